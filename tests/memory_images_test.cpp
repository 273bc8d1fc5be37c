// Filling the memory map from the settings file: messages, page placement,
// load files and the copy of page $FF to page $00.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "machine/memory.h"
#include "tests/support/console_capture.h"
#include "tests/support/resident_memory.h"

namespace {

// A byte pattern that differs from page to page and within a page.
uint8_t pattern(uint32_t position) { return static_cast<uint8_t>((position >> 16) * 0x35 + position * 7 + 1); }

std::string pattern_file(uint32_t size) {
    std::string bytes(size, '\0');
    for (uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(pattern(i));
    return bytes;
}

// The program folder holds pexul.ini and the files it names.
class MemoryImages : public ::testing::Test {
protected:
    void SetUp() override { memory.free_all(); }
    void TearDown() override { memory.free_all(); }
    std::string load(const std::string& settings) {
        folder.write("pexul.ini", settings);
        ConsoleCapture capture;
        memory.load_images();
        return capture.text();
    }
    uint8_t at(uint32_t address) { return memory.page_at(address >> 16)[address & 0xFFFF]; }
    int present_pages() {
        int count = 0;
        for (uint32_t page = 0; page < 256; ++page) count += memory.page_at(page) != nullptr;
        return count;
    }

    WorkFolder folder;
};

TEST_F(MemoryImages, MessagesInOrderAndPagesInPlace) {
    folder.write("rom.bin", pattern_file(0x100000));
    folder.write("empty.bin", "");
    folder.write("sram.bin", "SRAM!");
    folder.write("low.bin", "low");
    folder.write("cross.bin", "0123456789ABCDEF");
    folder.write("span.bin", pattern_file(0x10010));
    std::string text = load(
        "[memory]\n00f0=rom.bin\n0010=missing.bin\n0020=empty.bin\n01e5=sram.bin\n0000=low.bin\n"
        "[load]\n05F5FFF8=cross.bin\n000ffff8=span.bin\n00400000=nofile.bin\n");
    EXPECT_EQ(text,
              "00F0 <= rom.bin\n"
              ".0020 <= empty.bin\n"
              "01E5 <= sram.bin\n"
              "0000 <= low.bin\n"
              "\n"
              "05F5FFF8 <= cross.bin\n"
              "000FFFF8 <= span.bin\n"
              "faile load ... <nofile.bin>\n"
              "\n"
              "memcopy 0x00ff -> 0x0000\n");

    EXPECT_EQ(present_pages(), 16 + 3);  // $F0-$FF, $10, $E5, $00
    for (uint32_t offset : {0x000000u, 0x012345u, 0x05FFF7u, 0x060008u, 0x0FFFFFu})
        EXPECT_EQ(at(0xF00000 + offset), pattern(offset)) << std::hex << offset;
    // The load runs into the ROM pages, across $F5 into $F6.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory.page_at(0xF5)) + 0xFFF8, 8), "01234567");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory.page_at(0xF6)), 8), "89ABCDEF");
    // Bytes for the absent pages $0F and $11 are skipped, page $10 takes its part.
    EXPECT_EQ(at(0x100000), pattern(8));
    EXPECT_EQ(at(0x10FFFF), pattern(0x10007));
    EXPECT_EQ(memory.page_at(0x20), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(memory.page_at(0xE5)), 6), std::string("SRAM!\0", 6));
    // Page $00 is now a copy of page $FF.
    EXPECT_EQ(at(0x000000), pattern(0xF0000));
    EXPECT_EQ(at(0x00FFFF), pattern(0xFFFFF));
}

TEST_F(MemoryImages, ImageRunsOnInPagesAndPastPageFF) {
    folder.write("big.bin", pattern_file(0x20000));
    folder.write("part.bin", pattern_file(0x1000A));
    std::string text = load("[memory]\n00ff=big.bin\n0030=part.bin\n");
    EXPECT_EQ(text, "00FF <= big.bin\n0030 <= part.bin\n\n\nmemcopy 0x00ff -> 0x0000\n");
    EXPECT_EQ(present_pages(), 4);
    EXPECT_EQ(at(0xFF0010), pattern(0x10));
    EXPECT_EQ(at(0x000010), pattern(0x10));  // the second 64 KB were overwritten by the copy
    EXPECT_EQ(at(0x310009), pattern(0x10009));
    EXPECT_EQ(at(0x31000A), 0);
    EXPECT_EQ(at(0x31FFFF), 0);
}

// An image larger than the 16 MB space wraps over the 256 pages; the pages
// it passes are released, so only the last 16 MB stay.
TEST_F(MemoryImages, ImageThatWrapsKeepsOnlyTheMapResident) {
    if (!freed_memory_leaves_the_process) GTEST_SKIP() << "resident memory is not measured here";
    const uint64_t before = resident_bytes();
    {
        std::ofstream(folder.file("huge.img"));
    }
    ASSERT_EQ(::truncate(folder.file("huge.img").c_str(), off_t{64} << 20), 0);
    EXPECT_EQ(load("[memory]\n0000=huge.img\n"), "0000 <= huge.img\n\n\nmemcopy 0x00ff -> 0x0000\n");
    EXPECT_EQ(present_pages(), 256);
    EXPECT_LT(static_cast<int64_t>(resident_bytes() - before), int64_t{24} << 20);
}

TEST_F(MemoryImages, PageFFIsCopiedOnlyWhenPage00IsPresent) {
    folder.write("rom.bin", "R");
    EXPECT_EQ(load("[memory]\n00ff=rom.bin\n"), "00FF <= rom.bin\n\n\n");
    EXPECT_EQ(load("[memory]\n0000=none.bin\n"), ".\n\n");
    EXPECT_EQ(load("[memory]\n0000=none.bin\n00ff=rom.bin\n"), ".00FF <= rom.bin\n\n\nmemcopy 0x00ff -> 0x0000\n");
    EXPECT_EQ(at(0), 'R');
}

TEST_F(MemoryImages, MalformedEntryEndsItsSection) {
    folder.write("a.bin", "a");
    folder.write("b.bin", "b");
    std::string text = load(
        "[memory]\n0010 = a.bin ignored words\n00001=b.bin\n0012=b.bin\n"
        "[load]\n00100000=b.bin\n123456789=a.bin\n00100001=a.bin\n");
    EXPECT_EQ(text, "0010 <= a.bin\n\n00100000 <= b.bin\n\n");
    EXPECT_EQ(present_pages(), 1);
    EXPECT_EQ(at(0x100000), 'b');
    EXPECT_EQ(at(0x100001), 0);
}

TEST_F(MemoryImages, LoadingStartsFromAnEmptyTable) {
    ASSERT_EQ(memory.alloc_page(0x50), 1);
    EXPECT_EQ(load(""), "\n\n");
    EXPECT_EQ(present_pages(), 0);
    EXPECT_EQ(memory.page_at(0x150), nullptr);
}

}  // namespace
