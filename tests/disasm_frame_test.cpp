// The disassembler's frame: the address column, the "???" row for words
// without a form, the advance of disassembly_address and its wrap, and
// listing memory that is not there.
#include <cstdio>
#include <string>

#include "tests/disasm_fixture.h"

namespace {

TEST_F(DisassemblerTest, WordsWithoutAFormListAsOneWordQuestionMarks) {
    // Lines A and F, and ILLEGAL inside line 4; the words after them are not shown.
    for (uint16_t opcode : {0xA000, 0xAFFF, 0xF123, 0xFFFF, 0x4AFC}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "00001000 %04X                     ???\n", opcode);
        EXPECT_EQ(list(0x1000, {opcode, 0x1234, 0x5678}), expected);
        EXPECT_EQ(mc68k.disassembly_address, 0x1002u) << std::hex << opcode;
    }
}

TEST_F(DisassemblerTest, SuccessiveCallsListSuccessiveInstructions) {
    put_words(0x1000, {0x4E71, 0xA000, 0x4E71});
    mc68k.disassembly_address = 0x1000;
    for (int i = 0; i < 3; ++i) mc68k.disassemble(memory.read_word(mc68k.disassembly_address));
    EXPECT_EQ(capture.text(),
              "00001000 4E71                     NOP\n"
              "00001002 A000                     ???\n"
              "00001004 4E71                     NOP\n");
    EXPECT_EQ(mc68k.disassembly_address, 0x1006u);
}

TEST_F(DisassemblerTest, TheAddressWrapsAtTheTopOfTheAddressSpace) {
    ASSERT_EQ(memory.alloc_page(0xFF), 1);
    put_rom_words(0xFFFFFFFE, {0x4E71});
    EXPECT_EQ(list(0xFFFFFFFE), "FFFFFFFE 4E71                     NOP\n");
    EXPECT_EQ(mc68k.disassembly_address, 0u);
    put_rom_words(0xFFFFFFFE, {0xF000});
    EXPECT_EQ(list(0xFFFFFFFE), "FFFFFFFE F000                     ???\n");
    EXPECT_EQ(mc68k.disassembly_address, 0u);
}

TEST_F(DisassemblerTest, UnmappedMemoryListsAsFFFFWithTheMapsLinesAheadOfTheColumn) {
    // The caller's read of the opcode word and the column's read each log.
    mc68k.disassembly_address = 0x00500000;
    mc68k.disassemble(memory.read_word(mc68k.disassembly_address));
    EXPECT_EQ(capture.text(),
              "\t<DEVICE>\tR2\t00500000\n"
              "00500000 \t<DEVICE>\tR2\t00500000\n"
              "FFFF                     ???\n");
    EXPECT_EQ(mc68k.disassembly_address, 0x00500002u);
}

}  // namespace
