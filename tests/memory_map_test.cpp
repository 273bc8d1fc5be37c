// The memory map: aliases, ROM drop, unmapped lines, page allocation and
// accesses that run past the end of a page.
#include <gtest/gtest.h>

#include <string>

#include "machine/memory.h"
#include "tests/support/console_capture.h"
#include "tests/support/resident_memory.h"

namespace {

// Drives byte, word and long accesses and page allocation on the global memory map, and checks
// both the values and the console lines that absent pages print. The upper 16 bits of an address
// pick the page and the lower 16 the offset; of the page number only the low byte counts, so each
// page appears under 256 aliases. The fixture frees the whole map around each test, which then
// allocates what it needs. Where an access must not count as unmapped, a ConsoleCapture has to
// stay empty.
class MemoryMap : public ::testing::Test {
protected:
    void SetUp() override { memory.free_all(); }
    void TearDown() override { memory.free_all(); }
};

TEST_F(MemoryMap, EveryPageIsSeenUnderAllUpperByteValues) {
    ASSERT_EQ(memory.alloc_page(0x00), 1);
    ASSERT_EQ(memory.alloc_page(0x7F), 1);
    ConsoleCapture capture;
    // The high byte goes to the lower address: $12 to $1000 and $34 to $1001.
    memory.write_word(0x00001000, 0x1234);
    EXPECT_EQ(memory.read_byte(0x00001000), 0x12);
    for (uint32_t upper = 0; upper < 256; ++upper) {
        uint32_t alias = upper << 24;
        EXPECT_EQ(memory.read_word(alias | 0x00001000), 0x1234) << upper;
        // Each alias writes its own slot, four bytes apart, so no write hides an earlier one. The
        // loop below reads the slots back through upper byte 0.
        memory.write_long(alias | 0x007F0000 | upper * 4, 0xA5000000 | upper);
        EXPECT_EQ(memory.page_at(alias >> 16 | 0x7F), memory.page_at(0x7F));
        EXPECT_EQ(memory.page_at(alias >> 16 | 0x01), nullptr);
    }
    for (uint32_t upper = 0; upper < 256; ++upper)
        EXPECT_EQ(memory.read_long(0x007F0000 | upper * 4), 0xA5000000 | upper) << upper;
    EXPECT_EQ(memory.read_byte(0x01001001), 0x34);
    EXPECT_EQ(capture.text(), "");
}

// An odd address is not rounded down: the value is built from that byte and the ones after it,
// highest first.
TEST_F(MemoryMap, WordAtOddAddressTakesThatByteAsHighByte) {
    ASSERT_EQ(memory.alloc_page(0x00), 1);
    memory.write_byte(0x2001, 0xAB);
    memory.write_byte(0x2002, 0xCD);
    memory.write_byte(0x2003, 0xEF);
    memory.write_byte(0x2004, 0x01);
    EXPECT_EQ(memory.read_word(0x2001), 0xABCD);
    EXPECT_EQ(memory.read_long(0x2001), 0xABCDEF01u);
    memory.write_long(0x3003, 0x11223344);
    EXPECT_EQ(memory.read_byte(0x3003), 0x11);
    EXPECT_EQ(memory.read_byte(0x3006), 0x44);
}

TEST_F(MemoryMap, WritesToTheRomAreaAreDroppedSilentlyInEveryAlias) {
    // The low page bytes are $F0, $F8, $FF and $FE, each under a different upper byte.
    const uint32_t addresses[] = {0x00F00000, 0x12F80000, 0xFFFFFFFC, 0x80FE1234};
    // The second round has no ROM pages at all. Even then a write prints nothing, unlike a write
    // to an absent page below $F0.
    for (bool present : {true, false}) {
        memory.free_all();
        // The counter is wider than a byte so that it can reach $100 and end the loop.
        for (uint16_t page = 0xF0; present && page <= 0xFF; ++page) ASSERT_EQ(memory.alloc_page(page), 1);
        ConsoleCapture capture;
        for (uint32_t address : addresses) {
            memory.write_byte(address, 0x5A);
            memory.write_word(address, 0x5A5A);
            memory.write_long(address, 0x5A5A5A5A);
        }
        EXPECT_EQ(capture.text(), "") << "present " << present;
        // With the pages absent the reads below would give all ones and print their lines.
        if (!present) continue;
        for (uint32_t address : addresses) EXPECT_EQ(memory.read_long(address), 0u) << std::hex << address;
    }
}

TEST_F(MemoryMap, RomPagesReadTheirContentsOrTheUnmappedLine) {
    ASSERT_EQ(memory.alloc_page(0xF0), 1);
    // Set through the page pointer, because write_byte drops anything sent to the ROM area.
    memory.page_at(0xF0)[0] = 0x4E;
    ConsoleCapture capture;
    EXPECT_EQ(memory.read_byte(0x00F00000), 0x4E);
    EXPECT_EQ(memory.read_byte(0x12F00000), 0x4E);
    EXPECT_EQ(memory.read_byte(0x12F80000), 0xFF);
    EXPECT_EQ(capture.text(), "\t<DEVICE>\tR1\t12F80000\n");
}

// One access to an absent page: width is in bytes and picks the byte, word or long call, and
// expected is the complete console line. The line keeps the full 32-bit address, and a write adds
// its data with two digits per byte.
struct UnmappedCase {
    int width;
    bool write;
    uint32_t address;
    uint32_t value;  // written, or expected read
    const char* expected;
};

TEST_F(MemoryMap, UnmappedAccessesPrintTheirLineAndReadAllOnes) {
    const UnmappedCase cases[] = {
        {1, false, 0x00400010, 0xFF, "\t<DEVICE>\tR1\t00400010\n"},
        {2, false, 0xAB400003, 0xFFFF, "\t<DEVICE>\tR2\tAB400003\n"},
        {4, false, 0x00400010, 0xFFFFFFFF, "\t<DEVICE>\tR4\t00400010\n"},
        {1, true, 0x00400010, 0x5A, "\t<DEVICE>\tW1\t00400010\t5A\n"},
        {1, true, 0x00E80030, 0x05, "\t<DEVICE>\tW1\t00E80030\t05\n"},
        {2, true, 0x01400000, 0x00EF, "\t<DEVICE>\tW2\t01400000\t00EF\n"},
        {4, true, 0xFFEFFFFE, 0x0000BEEF, "\t<DEVICE>\tW4\tFFEFFFFE\t0000BEEF\n"},
    };
    for (const UnmappedCase& c : cases) {
        // A new capture for each case, so the text compared is that access's line alone.
        ConsoleCapture capture;
        if (c.write) {
            if (c.width == 1) memory.write_byte(c.address, static_cast<uint8_t>(c.value));
            if (c.width == 2) memory.write_word(c.address, static_cast<uint16_t>(c.value));
            if (c.width == 4) memory.write_long(c.address, c.value);
        } else {
            // The result is widened without sign, so all ones from a byte read is 0xFF and from a
            // word read 0xFFFF.
            uint32_t read = c.width == 1 ? memory.read_byte(c.address)
                          : c.width == 2 ? memory.read_word(c.address)
                                         : memory.read_long(c.address);
            EXPECT_EQ(read, c.value) << c.expected;
        }
        EXPECT_EQ(capture.text(), c.expected);
    }
}

TEST_F(MemoryMap, AllocatedPageIsZeroedAndMirroredUnderItsLowByte) {
    ASSERT_EQ(memory.alloc_page(0x1E5), 1);
    uint8_t* page = memory.page_at(0xE5);
    ASSERT_NE(page, nullptr);
    for (uint32_t upper = 0; upper < 256; ++upper) EXPECT_EQ(memory.page_at(upper << 8 | 0xE5), page);
    // ASSERT ends the test at the first nonzero byte instead of reporting up to 65536 of them.
    for (uint32_t offset = 0; offset < page_size; ++offset) ASSERT_EQ(page[offset], 0) << offset;
}

TEST_F(MemoryMap, AllocatingAgainReplacesThePageWithAZeroedOne) {
    ASSERT_EQ(memory.alloc_page(0x40), 1);
    memory.write_long(0x3F400100, 0xCAFEBABE);
    EXPECT_EQ(memory.read_long(0x00400100), 0xCAFEBABEu);
    ASSERT_EQ(memory.alloc_page(0x40), 1);
    EXPECT_EQ(memory.read_long(0x00400100), 0u);
    // Read through the alias that wrote the value: replacing a page has to switch all its aliases,
    // or this one would still lead to the old page.
    EXPECT_EQ(memory.read_long(0x3F400100), 0u);
}

TEST_F(MemoryMap, FreedPageIsUnmappedInEveryAlias) {
    ASSERT_EQ(memory.alloc_page(0x40), 1);
    ASSERT_EQ(memory.alloc_page(0x41), 1);
    // $140 is an alias of page $40, so freeing by any page number with that low byte removes the
    // page itself.
    memory.free_page(0x140);
    for (uint32_t upper = 0; upper < 256; ++upper) {
        EXPECT_EQ(memory.page_at(upper << 8 | 0x40), nullptr);
        EXPECT_NE(memory.page_at(upper << 8 | 0x41), nullptr);
    }
    ConsoleCapture capture;
    EXPECT_EQ(memory.read_byte(0x00400000), 0xFF);
    EXPECT_EQ(memory.read_byte(0x3F400000), 0xFF);
    memory.free_page(0x40);  // already empty: nothing happens
    EXPECT_EQ(capture.text(), "\t<DEVICE>\tR1\t00400000\n\t<DEVICE>\tR1\t3F400000\n");
}

// An access that loaded the page pointer before the monitor freed or replaced
// the page must still find valid bytes (the sanitizers catch a release).
// Pages freed or replaced are released at once: thousands of cycles of
// written pages keep the process near the map's own 16 MB.
TEST_F(MemoryMap, FreedAndReplacedPagesAreReleased) {
    if (!freed_memory_leaves_the_process) GTEST_SKIP() << "resident memory is not measured here";
    const uint64_t before = resident_bytes();
    // 3000 pages of 64 KB are about 187 MB, far over the limit below if old pages were kept.
    for (int cycle = 0; cycle < 3000; ++cycle) {
        const uint16_t page = static_cast<uint16_t>(0x40 + cycle % 8);
        ASSERT_EQ(memory.alloc_page(page), 1);
        // The writes are spread over the whole page so that the system really backs it with memory
        // and it counts as resident.
        for (uint32_t offset = 0; offset < page_size; offset += 1024)
            memory.write_long(uint32_t{page} << 16 | offset, 0x5A5A5A5A);
        // Even cycles use the even pages $40 to $46 and free them. The odd pages stay and are
        // replaced eight cycles later, so both ways of releasing a page are covered.
        if (cycle % 2 == 0) memory.free_page(page);
    }
    // The difference is taken as signed because the process may also have shrunk, and an unsigned
    // result would then be huge.
    EXPECT_LT(static_cast<int64_t>(resident_bytes() - before), int64_t{16} << 20);
    EXPECT_EQ(memory.read_long(0x00410000), 0x5A5A5A5Au);
    EXPECT_EQ(memory.page_at(0x40), nullptr);
}

TEST_F(MemoryMap, WordAndLongRunOnIntoTheNextPresentPage) {
    ASSERT_EQ(memory.alloc_page(0x10), 1);
    ASSERT_EQ(memory.alloc_page(0x11), 1);
    ConsoleCapture capture;
    memory.write_word(0x0010FFFF, 0xABCD);
    EXPECT_EQ(memory.page_at(0x10)[0xFFFF], 0xAB);
    EXPECT_EQ(memory.page_at(0x11)[0x0000], 0xCD);
    EXPECT_EQ(memory.read_word(0x0510FFFF), 0xABCD);

    // The three addresses split the long 3+1, 2+2 and 1+3 bytes between pages $10 and $11.
    for (uint32_t address : {0x0010FFFDu, 0x0010FFFEu, 0x0010FFFFu}) {
        memory.write_long(address, 0x01020304);
        EXPECT_EQ(memory.read_long(address), 0x01020304u) << std::hex << address;
        EXPECT_EQ(memory.read_byte(address + 3), 0x04);
    }
    EXPECT_EQ(capture.text(), "");
}

TEST_F(MemoryMap, RunOnIntoAnAbsentPageGivesThatPagesByteLines) {
    ASSERT_EQ(memory.alloc_page(0x10), 1);
    memory.page_at(0x10)[0xFFFF] = 0x12;
    {
        ConsoleCapture capture;
        EXPECT_EQ(memory.read_word(0x0010FFFF), 0x12FF);
        // Bytes $00 and $12 come from page $10 and two $FF from the absent page, each with its own
        // R1 line. The lines keep the upper byte $20 of the access.
        EXPECT_EQ(memory.read_long(0x2010FFFE), 0x0012FFFFu);
        EXPECT_EQ(capture.text(),
                  "\t<DEVICE>\tR1\t00110000\n"
                  "\t<DEVICE>\tR1\t20110000\n\t<DEVICE>\tR1\t20110001\n");
    }
    {
        ConsoleCapture capture;
        memory.write_long(0x0010FFFE, 0xA1B2C3D4);
        EXPECT_EQ(memory.page_at(0x10)[0xFFFE], 0xA1);
        EXPECT_EQ(memory.page_at(0x10)[0xFFFF], 0xB2);
        EXPECT_EQ(capture.text(), "\t<DEVICE>\tW1\t00110000\tC3\n\t<DEVICE>\tW1\t00110001\tD4\n");
    }
}

// The page of the first byte decides. If it is absent, the access is one R2 or W4 line and the
// present page after it is not touched.
TEST_F(MemoryMap, AbsentFirstPageMakesTheWholeAccessUnmapped) {
    ASSERT_EQ(memory.alloc_page(0x11), 1);
    ConsoleCapture capture;
    EXPECT_EQ(memory.read_word(0x0010FFFF), 0xFFFF);
    memory.write_long(0x0010FFFE, 0x11223344);
    EXPECT_EQ(capture.text(), "\t<DEVICE>\tR2\t0010FFFF\n\t<DEVICE>\tW4\t0010FFFE\t11223344\n");
    // Had the long been split, $33 and $44 would stand here.
    EXPECT_EQ(memory.read_word(0x00110000), 0);
}

TEST_F(MemoryMap, RunOnIntoTheRomAreaDropsTheRomBytes) {
    ASSERT_EQ(memory.alloc_page(0xEF), 1);
    ASSERT_EQ(memory.alloc_page(0xF0), 1);
    ConsoleCapture capture;
    // $55 falls on the last byte before the ROM area and is stored; $66 falls on $F00000 and is
    // dropped without a line.
    memory.write_word(0x00EFFFFF, 0x5566);
    EXPECT_EQ(memory.page_at(0xEF)[0xFFFF], 0x55);
    EXPECT_EQ(memory.page_at(0xF0)[0x0000], 0x00);
    EXPECT_EQ(capture.text(), "");
}

TEST_F(MemoryMap, RunOnPastTheTopOfTheAddressSpaceWrapsToZero) {
    ASSERT_EQ(memory.alloc_page(0xFF), 1);
    ASSERT_EQ(memory.alloc_page(0x00), 1);
    memory.page_at(0xFF)[0xFFFF] = 0x60;
    memory.page_at(0x00)[0x0000] = 0x0E;
    // The second byte's address, $FFFFFFFF + 1, wraps to 0, so the word takes $60 from page $FF
    // and $0E from page $00.
    EXPECT_EQ(memory.read_word(0xFFFFFFFF), 0x600E);
}

}  // namespace
