// Read-modify-write operands where the one-lookup path must give way to the
// general accesses: an odd word, a long across a page end, ROM, no page.
#include <string>

#include "tests/cpu_fixture.h"

namespace {

// Each test runs as a checked step and as a fast step.
class ReadModifyWrite : public CpuTest, public ::testing::WithParamInterface<StepPath> {
protected:
    // Steps the instruction `opcode` at $1000 with A0 = `address`.
    void step_at(uint16_t opcode, uint32_t address) {
        memory.write_word(0x1000, opcode);
        mc68k.PC = 0x1000;
        mc68k.A(0) = address;
        mc68k.SR = 0x2700;
        step(GetParam());
        EXPECT_EQ(mc68k.PC, 0x1002u);
    }
};

INSTANTIATE_TEST_SUITE_P(BothPaths, ReadModifyWrite, ::testing::ValuesIn(both_paths),
                         [](const ::testing::TestParamInfo<StepPath>& info) {
                             return info.param == StepPath::fast ? "fast" : "checked";
                         });

TEST_P(ReadModifyWrite, OddWordIsSplitIntoBytes) {
    memory.write_byte(0x2001, 0x12);
    memory.write_byte(0x2002, 0xFF);
    step_at(0x5250, 0x2001);  // ADDQ.W #1,(A0)
    EXPECT_EQ(memory.read_byte(0x2001), 0x13);
    EXPECT_EQ(memory.read_byte(0x2002), 0x00);
    EXPECT_EQ(mc68k.SR, 0x2700);
}

TEST_P(ReadModifyWrite, LongAcrossThePageEndReachesTheNextPage) {
    ASSERT_EQ(memory.alloc_page(0x01), 1);
    memory.write_word(0x10000, 0xFFFF);
    step_at(0x5290, 0xFFFE);  // ADDQ.L #1,(A0)
    EXPECT_EQ(memory.read_word(0xFFFE), 0x0001);
    EXPECT_EQ(memory.read_word(0x10000), 0x0000);
}

TEST_P(ReadModifyWrite, RomIsReadAndNotWritten) {
    ASSERT_EQ(memory.alloc_page(0xF0), 1);
    uint8_t* rom = memory.page_at(0xF0);
    rom[0x10] = 0x5A;
    step_at(0x4610, 0xF00010);  // NOT.B (A0)
    EXPECT_EQ(memory.read_byte(0xF00010), 0x5A);
    EXPECT_EQ(mc68k.SR, 0x2708);  // N from $A5
}

TEST_P(ReadModifyWrite, AbsentPageReadsAndWritesAsUnmapped) {
    step_at(0x5250, 0x300000);  // ADDQ.W #1,(A0)
    EXPECT_NE(capture.text().find("\t<DEVICE>\tR2\t00300000\n\t<DEVICE>\tW2\t00300000\t0000\n"), std::string::npos)
        << capture.text();
    EXPECT_EQ(mc68k.SR, 0x2715);  // $FFFF + 1: X Z C
}

}  // namespace
