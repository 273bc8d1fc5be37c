// The rows of lines 6 and 7 as the disassembler lists them: branches with
// byte and word displacements, their targets in 32 bits, the condition
// names, MOVEQ whatever bit 8 holds; the operand rule on a few MOVEs; and
// what a line reads from where.
#include <cstdio>
#include <string>

#include "tests/disasm_fixture.h"

namespace {

struct Case {
    uint32_t address;
    std::initializer_list<uint16_t> words;
    const char* line;
    uint32_t next;
};

TEST_F(DisassemblerTest, BranchesMoveqAndTheOperandRule) {
    const Case cases[] = {
        {0x1000, {0x6002}, "00001000 6002                     BRA $00001004\t($02)\n", 0x1002},
        {0x1000, {0x66FE}, "00001000 66FE                     BNE $00001000\t($FE)\n", 0x1002},
        {0x1000, {0x60FF}, "00001000 60FF                     BRA $00001001\t($FF)\n", 0x1002},
        {0x2000, {0x6700, 0xFFFC}, "00002000 6700 FFFC                BEQ $00001FFE\t($FFFC)\n", 0x2004},
        {0x2000, {0x6100, 0x7FFE}, "00002000 6100 7FFE                BSR $0000A000\t($7FFE)\n", 0x2004},
        // The target is not reduced to 24 bits.
        {0x0010, {0x6180}, "00000010 6180                     BSR $FFFFFF92\t($80)\n", 0x0012},
        {0x1000, {0x7001}, "00001000 7001                     MOVEQ #$01,D0\n", 0x1002},
        {0x1000, {0x7EFF}, "00001000 7EFF                     MOVEQ #$FF,D7\n", 0x1002},
        {0x1000, {0x7101}, "00001000 7101                     MOVEQ #$01,D0\n", 0x1002},
        {0x1000, {0x7F80}, "00001000 7F80                     MOVEQ #$80,D7\n", 0x1002},
        // Source extension words before the destination's; the index register as X0-X15.
        {0x1000, {0x33E8, 0x0010, 0x0001, 0x0002}, "00001000 33E8 0010 0001 0002      MOVE.W $0010(A0),$00010002\n",
         0x1008},
        {0x1000, {0x2030, 0xB0FE}, "00001000 2030 B0FE                MOVE.L $FE(A0,X11),D0\n", 0x1004},
        // The longest column ends in one blank.
        {0x1000, {0x23FC, 0x1234, 0x5678, 0x00FF, 0x0000},
         "00001000 23FC 1234 5678 00FF 0000 MOVE.L #$12345678,$00FF0000\n", 0x100A},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list(c.address, c.words), c.line);
        EXPECT_EQ(mc68k.disassembly_address, c.next) << c.line;
    }
}

TEST_F(DisassemblerTest, EveryConditionNamesItsBranchInBothForms) {
    const char* const names[16] = {"BRA", "BSR", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                   "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};
    for (unsigned cc = 0; cc < 16; ++cc) {
        const uint16_t opcode = static_cast<uint16_t>(0x6000 | cc << 8);
        char expected[80];
        std::snprintf(expected, sizeof expected, "00001000 %04X                     %s $00000FF2\t($F0)\n",
                      opcode | 0xF0, names[cc]);
        EXPECT_EQ(list(0x1000, {static_cast<uint16_t>(opcode | 0xF0)}), expected);
        std::snprintf(expected, sizeof expected, "00001000 %04X 0100                %s $00001102\t($0100)\n",
                      opcode, names[cc]);
        EXPECT_EQ(list(0x1000, {opcode, 0x0100}), expected);
    }
}

TEST_F(DisassemblerTest, AWordBranchAtTheTopTakesItsDisplacementFromAddressZero) {
    ASSERT_EQ(memory.alloc_page(0xFF), 1);
    put_rom_words(0xFFFFFFFE, {0x6000});
    put_words(0x0000, {0x0010});
    EXPECT_EQ(list(0xFFFFFFFE), "FFFFFFFE 6000 0010                BRA $00000010\t($0010)\n");
    EXPECT_EQ(mc68k.disassembly_address, 0x00000002u);
}

TEST_F(DisassemblerTest, TheRowComesFromThePassedWordAndEveryValueFromMemory) {
    // Memory changed after the caller read the word: the row and the branch
    // byte follow the word passed; the column and MOVEQ's data follow memory.
    put_words(0x1000, {0x6000, 0x1234});
    mc68k.disassembly_address = 0x1000;
    mc68k.disassemble(0x6002);
    EXPECT_EQ(capture.text(), "00001000 6000                     BRA $00001004\t($02)\n");
    EXPECT_EQ(mc68k.disassembly_address, 0x1002u);

    capture.clear();
    put_words(0x1000, {0x7080});
    mc68k.disassembly_address = 0x1000;
    mc68k.disassemble(0x7201);
    EXPECT_EQ(capture.text(), "00001000 7080                     MOVEQ #$80,D1\n");
}

TEST_F(DisassemblerTest, AWordDisplacementInUnmappedMemoryIsReadForEachUse) {
    // Word 2 lies in page $01, which does not exist: the column shows FFFF,
    // and the displacement is read once for the target and once as shown.
    put_words(0xFFFE, {0x6000});
    EXPECT_EQ(list(0xFFFE),
              "0000FFFE \t<DEVICE>\tR2\t00010000\n"
              "6000 FFFF                \t<DEVICE>\tR2\t00010000\n"
              "\t<DEVICE>\tR2\t00010000\n"
              "BRA $0000FFFF\t($FFFF)\n");
    EXPECT_EQ(mc68k.disassembly_address, 0x00010002u);
}

}  // namespace
