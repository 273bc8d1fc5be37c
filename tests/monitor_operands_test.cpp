// Reading a command's operands: the C library's conversions, white space
// skipped first, the stop at the first operand that does not match.
#include <gtest/gtest.h>

#include "host/monitor_operands.h"

namespace {

TEST(OperandReader, HexadecimalNumbers) {
    struct Case {
        const char* text;
        int width;
        bool found;
        uint32_t value;
    };
    // A width of 0 sets no limit. The long inputs exceed 64 bits, so a conversion that stops at
    // its largest value would fail them; the digits must wrap, and the minus sign then negates the
    // result.
    const Case cases[] = {
        {"10", 0, true, 0x10},
        {"  \t1aF", 0, true, 0x1AF},
        {"0x1234", 0, true, 0x1234},
        {"0X1234", 0, true, 0x1234},
        {"-1", 0, true, 0xFFFFFFFF},
        {"+20", 0, true, 0x20},
        {"123456789", 8, true, 0x12345678},
        {"12345", 4, true, 0x1234},
        {"1FF", 2, true, 0x1F},
        {"0x12", 4, true, 0x12},  // the width counts the prefix
        {"1000000000000000000123", 0, true, 0x123},  // the low 32 bits of any length
        {"-1000000000000000000001", 0, true, 0xFFFFFFFF},
        {"g", 0, false, 7},
        {"", 0, false, 7},
        {"   \n", 8, false, 7},
    };
    for (const Case& c : cases) {
        // The 7 is a marker: an operand that is not found must leave its field alone, as the last
        // three cases expect.
        uint32_t field = 7;
        OperandReader reader(c.text);
        reader.hex(field, c.width);
        EXPECT_EQ(reader.found(), c.found ? 1 : 0) << c.text;
        EXPECT_EQ(field, c.value) << c.text;
    }
}

TEST(OperandReader, NarrowFieldsKeepTheLowBits) {
    uint16_t small = 0;
    uint8_t byte = 0;
    OperandReader("12345 1ff").hex(small).hex(byte);
    EXPECT_EQ(small, 0x2345);
    EXPECT_EQ(byte, 0xFF);
    OperandReader("-1").decimal(small);
    EXPECT_EQ(small, 0xFFFF);
    OperandReader("70000").decimal(small);
    EXPECT_EQ(small, 70000 & 0xFFFF);
    // The value wraps even beyond 64 bits: 2^64 + 3 leaves 3, where a saturating conversion would
    // give $FFFF.
    OperandReader("18446744073709551619").decimal(small);  // 2^64 + 3
    EXPECT_EQ(small, 3);
}

TEST(OperandReader, OperandsFollowOneAnotherWithOrWithoutBlanks) {
    uint16_t reg = 0;
    uint32_t value = 0;
    OperandReader reader("3 1234");
    reader.decimal(reg).hex(value, 8);
    EXPECT_EQ(reader.found(), 2);
    EXPECT_EQ(reg, 3);
    EXPECT_EQ(value, 0x1234u);
    // "%d" stops at the first letter that is not a decimal digit: "12ab" is
    // 12, then ab.
    OperandReader("12ab").decimal(reg).hex(value, 8);
    EXPECT_EQ(reg, 12);
    EXPECT_EQ(value, 0xABu);
}

TEST(OperandReader, ReadingStopsAtTheFirstMismatch) {
    uint32_t start = 1, end = 2;
    char name[8] = "old";
    OperandReader reader(" 100 zz out.bin");
    // zz is no hexadecimal number, so the chain ends there with one operand found. end keeps its
    // 2, and out.bin is not taken as the name although it would match.
    reader.hex(start).hex(end).name(name, sizeof name);
    EXPECT_EQ(reader.found(), 1);
    EXPECT_EQ(start, 0x100u);
    EXPECT_EQ(end, 2u);
    EXPECT_STREQ(name, "old") << "later operands are not read";
}

TEST(OperandReader, NamesRunToWhiteSpaceAndAreCutToTheField) {
    char name[8] = "old";
    OperandReader reader("  dump.bin rest");
    reader.name(name, sizeof name);
    EXPECT_EQ(reader.found(), 1);
    // The field of 8 holds seven characters and the terminating zero, so dump.bin loses its last
    // letter and still counts as found.
    EXPECT_STREQ(name, "dump.bi");
    OperandReader empty("  \r\n");
    empty.name(name, sizeof name);
    EXPECT_EQ(empty.found(), 0);
    // A missing name leaves the old one untouched; wd without a name relies on this to write to
    // the last file again.
    EXPECT_STREQ(name, "dump.bi");
}

}  // namespace
