// The monitor's memory views: dump with its text column, page list, range save.
#include <gtest/gtest.h>

#include <string>

#include "machine/memory.h"
#include "platform/files.h"
#include "tests/support/console_capture.h"

namespace {

// Compares what the global memory map prints for a dump and a page list, and what a range save
// writes to a file, with text built here byte by byte. The map outlives a single test, so the
// fixture empties it on both sides of each one, and a test first allocates the pages it needs.
// Bytes go in through put, which writes by page pointer; dump_line reads them back the same way to
// form the expected line, and ConsoleCapture holds the printed text for the comparison.
class MemoryViews : public ::testing::Test {
protected:
    void SetUp() override { memory.free_all(); }
    void TearDown() override { memory.free_all(); }
};

// Starts with a blank because the dump's first line opens with the eight digits of the start
// address, which a test puts in front.
const char* const dump_header = " +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F 0123456789ABCDEF\n";

std::string hex8(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// One dump line for the 16 bytes as they stand in memory, with its text column.
std::string dump_line(uint32_t address, const std::string& text) {
    std::string result = hex8(address) + " ";
    for (int k = 0; k < 16; ++k) {
        char cell[8];
        // The page must be present, since page_at gives null for an absent one. The sum wraps at
        // 32 bits, and the upper 16 bits pick the page: 0xFFFFFFF0 looks up 0xFFFF, an alias of
        // page 0xFF.
        std::snprintf(cell, sizeof cell, "%02X ", memory.page_at((address + k) >> 16)[(address + k) & 0xFFFF]);
        result += cell;
    }
    return result + text + "\n";
}

// Does not allocate, so the page must exist already. The page is looked up again for each byte,
// which lets a string run on into the next page.
void put(uint32_t address, const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i)
        memory.page_at((address + i) >> 16)[(address + i) & 0xFFFF] = static_cast<uint8_t>(bytes[i]);
}

// A lead byte is shown with its trail byte only when the two form a valid pair. Otherwise the lead
// becomes a dot and the next byte is judged on its own: 81 3F gives ".?" but E0 7F gives "..".
TEST_F(MemoryViews, DumpTextColumnShowsControlsAndShiftJisRules) {
    ASSERT_EQ(memory.alloc_page(0x00), 1);
    // Controls, blank, printable, and the single bytes that show themselves.
    put(0x1000, std::string("\x00\x1F\x7F Az\x80\xA0\xDF\xFD\xFE\xFF~!09", 16));
    // Lead bytes before valid and invalid trail bytes; a lead in column 15.
    put(0x1010, std::string("\x82\xA0\x81\x3F\xE0\x7F\x9F\x40\xFC\xFC\xFC\xFD\xE0\x80zz", 16));
    put(0x1020, std::string("abcdefghijklmno\x82", 16));
    put(0x1030, "\x41");  // a valid trail byte after the column-15 lead
    ConsoleCapture capture;
    memory.dump(0x1000);
    std::string text = capture.text();
    std::string expected = hex8(0x1000) + dump_header;
    expected += dump_line(0x1000, std::string("... Az\x80\xA0\xDF\xFD\xFE\xFF~!09"));
    expected += dump_line(0x1010, "\x82\xA0.?..\x9F@\xFC\xFC.\xFD\xE0\x80zz");
    // The lead in column 15 becomes a dot although $1030 holds a valid trail byte: a pair is not
    // formed across two lines.
    expected += dump_line(0x1020, "abcdefghijklmno.");
    expected += dump_line(0x1030, "A...............");
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(0, expected.size()), expected);
}

TEST_F(MemoryViews, DumpLeadByteInColumn15DoesNotReadTheNextByte) {
    ASSERT_EQ(memory.alloc_page(0x10), 1);
    put(0x10FFFF, "\x82");
    ConsoleCapture capture;
    // The dump covers 256 bytes, so its last byte is $10FF00 + $FF = $10FFFF, where the lead byte
    // stands.
    memory.dump(0x0010FF00);
    // Page $11 is absent: reading $110000 would print an unmapped line.
    EXPECT_EQ(capture.text().find("<DEVICE>"), std::string::npos);
    std::string last = dump_line(0x10FFF0, "................");
    EXPECT_EQ(capture.text().substr(capture.text().size() - last.size()), last);
}

TEST_F(MemoryViews, DumpWrapsAtTheTopOfTheAddressSpace) {
    ASSERT_EQ(memory.alloc_page(0xFF), 1);
    ASSERT_EQ(memory.alloc_page(0x00), 1);
    // Only 15 characters are stored; the sixteenth byte keeps the zero of a new page and shows as
    // the last dot in the expected line.
    put(0xFFFFF0, "top of memory..");
    put(0x000000, "bottom");
    ConsoleCapture capture;
    memory.dump(0xFFFFFFF0);
    std::string expected = "FFFFFFF0" + std::string(dump_header) + dump_line(0xFFFFFFF0, "top of memory...") +
                           dump_line(0x00000000, "bottom..........");
    EXPECT_EQ(capture.text().substr(0, expected.size()), expected);
    // The sixteenth line starts at $FFFFFFF0 + $F0, which wraps to $E0.
    EXPECT_NE(capture.text().find("\n000000E0 "), std::string::npos);
}

TEST_F(MemoryViews, DumpOfAnUnmappedRangeReadsEveryByteTwice) {
    ConsoleCapture capture;
    memory.dump(0x00400000);
    std::string text = capture.text();
    size_t lines = 0;
    for (size_t at = text.find("\t<DEVICE>\tR1\t"); at != std::string::npos; at = text.find("\t<DEVICE>\tR1\t", at + 1))
        ++lines;
    // 256 bytes, each read once for its hex cell and once for the text column.
    EXPECT_EQ(lines, 512u);
    // Each read's line comes out between the pieces of the dump line.
    std::string tail = "\t<DEVICE>\tR1\t004000FF\n\xFF\n";
    // The final read returns $FF, a byte that the text column shows as itself.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.find("00400000 \t<DEVICE>\tR1\t00400000\nFF \t<DEVICE>\tR1\t00400001\nFF "),
              std::string(hex8(0x00400000) + dump_header).size());
}

TEST_F(MemoryViews, ListPagesNamesEveryAliasInIndexOrder) {
    ASSERT_EQ(memory.alloc_page(0x00), 1);
    ConsoleCapture capture;
    memory.list_pages();
    std::string expected = "memory allocated addr\n";
    // One present page appears 256 times, as 0000, 0100 and so on up to FF00.
    for (uint32_t upper = 0; upper < 256; ++upper) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "%04X    ", upper << 8);
        expected += entry;
    }
    EXPECT_EQ(capture.text(), expected + "\n");

    for (uint16_t page = 1; page < 256; ++page) ASSERT_EQ(memory.alloc_page(page), 1);
    // The capture still holds the first list, which would otherwise stand in front of the second.
    capture.clear();
    memory.list_pages();
    expected = "memory allocated addr\n";
    for (uint32_t entry = 0; entry < 0x10000; ++entry) {
        char text[16];
        std::snprintf(text, sizeof text, "%04X    ", entry);
        expected += text;
    }
    EXPECT_EQ(capture.text(), expected + "\n");
}

TEST_F(MemoryViews, SaveRangeStopsAtThePageEnd) {
    ASSERT_EQ(memory.alloc_page(0x00), 1);
    ASSERT_EQ(memory.alloc_page(0x01), 1);
    // Offset $FFE0 + i holds i, so the byte at $FFF0 is $10 and the last two bytes of the page are
    // $1E and $1F.
    for (uint32_t i = 0; i < 0x20; ++i) memory.page_at(0x00)[0xFFE0 + i] = static_cast<uint8_t>(i);
    TempFolder folder;
    struct Case {
        uint32_t address, length, written;
        std::string contents;
    } cases[] = {
        {0x0000FFF0, 256, 16, std::string("\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F")},
        {0x2000FFFE, 0xFFFFFFFF, 2, "\x1E\x1F"},
        {0x0000FFE0, 3, 3, std::string("\x00\x01\x02", 3)},
        {0x00400000, 16, 0, ""},
    };
    for (const Case& c : cases) {
        platform::File file;
        // The cases share one file name, so create has to empty the old file: the last case
        // expects nothing where the one before left three bytes.
        ASSERT_TRUE(file.create(folder.file("range.bin").c_str()));
        // From $FFF0 only $10000 - $FFF0 = 16 bytes are left in the page, whatever length is asked
        // for. Page $01 is present, so it is the page end that stops the save and not a missing
        // page.
        EXPECT_EQ(memory.save_range(file, c.address, c.length), c.written) << std::hex << c.address;
        file.close();
        EXPECT_EQ(folder.read("range.bin"), c.contents) << std::hex << c.address;
    }
}

}  // namespace
