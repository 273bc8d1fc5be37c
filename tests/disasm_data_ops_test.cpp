// The rows of lines 0, 8, 9, B, C and D as the disassembler lists them:
// operands as encoded, the data register from bits 11-9 whatever the source,
// immediates at their own width, and the encodings that list as "???".
#include <cstdio>
#include <string>
#include <vector>

#include "tests/disasm_fixture.h"

namespace {

// One instruction and its expected listing. The words go into memory at $1000 and the first is
// also handed to the disassembler, so the row tests both the choice of mnemonic and the reading of
// the words after it.
struct Case {
    std::vector<uint16_t> words;  // a "???" row lists its first word only
    // What follows the address and the column of words, including the line end. Immediates and
    // displacements appear as encoded, in hexadecimal and without a sign: $FFFE(A0) stands for an
    // offset of -2.
    const char* text;
    uint32_t next;
};

TEST_F(DisassemblerTest, RowsOfTheDataLines) {
    const Case cases[] = {
        // Line 0, immediates.
        {{0x0000, 0x0012}, "ORI.B #$12,D0\n", 0x1004},
        {{0x0000, 0xFF12}, "ORI.B #$12,D0\n", 0x1004},
        {{0x0030, 0x0001, 0xA004}, "ORI.B #$01,$04(A0,X10)\n", 0x1006},
        {{0x003C, 0x00FF}, "ORI #$FF,CCR\n", 0x1004},
        {{0x007C, 0x2700}, "ORI #$2700,SR\n", 0x1004},
        {{0x0C68, 0x1234, 0x0010}, "CMPI.W #$1234,$0010(A0)\n", 0x1006},
        {{0x0A86, 0x8000, 0x0001}, "EORI.L #$80000001,D6\n", 0x1006},
        {{0x04B9, 0x0000, 0x0001, 0x00FF, 0x8000}, "SUBI.L #$00000001,$00FF8000\n", 0x100A},
        {{0x0039, 0x0001, 0x0000, 0x2000}, "ORI.B #$01,$00002000\n", 0x1008},
        {{0x00B9, 0x0000, 0x0001, 0x0000, 0x2000}, "ORI.L #$00000001,$00002000\n", 0x100A},
        {{0x023C, 0x00EF}, "ANDI #$EF,CCR\n", 0x1004},
        {{0x0A7C, 0x2000}, "EORI #$2000,SR\n", 0x1004},
        {{0x0008}, "???\n", 0x1002},
        {{0x003D}, "???\n", 0x1002},
        {{0x047C}, "???\n", 0x1002},
        {{0x0C7A}, "???\n", 0x1002},
        {{0x00C0}, "???\n", 0x1002},
        {{0x0E00}, "???\n", 0x1002},
        {{0x0E88}, "???\n", 0x1002},
        {{0x003A}, "???\n", 0x1002},
        {{0x00BA}, "???\n", 0x1002},
        // Line 0, bits and MOVEP.
        {{0x0100}, "BTST D0,D0\n", 0x1002},
        {{0x0F3C, 0x00FF}, "BTST D7,#$FF\n", 0x1004},
        {{0x0800, 0x0005}, "BTST #$5,D0\n", 0x1004},
        {{0x0800, 0x001F}, "BTST #$1F,D0\n", 0x1004},
        {{0x08C0, 0xFF07}, "BSET #$7,D0\n", 0x1004},
        {{0x083B, 0x0003, 0x7002}, "BTST #$3,$02(PC,X7)\n", 0x1006},
        {{0x0B70, 0x1802}, "BCHG D5,$02(A0,X1)\n", 0x1004},
        {{0x08F9, 0x0001, 0x00FF, 0x8000}, "BSET #$1,$00FF8000\n", 0x1008},
        {{0x013A, 0x0010}, "BTST D0,$0010(PC)\n", 0x1004},
        {{0x083A, 0x0000, 0x0010}, "BTST #$0,$0010(PC)\n", 0x1006},
        {{0x0188, 0xFFFE}, "MOVEP.W D0,$FFFE(A0)\n", 0x1004},
        {{0x0F88, 0x0010}, "MOVEP.W D7,$0010(A0)\n", 0x1004},
        {{0x0FC9, 0x0000}, "MOVEP.L D7,$0000(A1)\n", 0x1004},
        {{0x0F49, 0x0004}, "MOVEP.L $0004(A1),D7\n", 0x1004},
        {{0x0108, 0x0002}, "MOVEP.W $0002(A0),D0\n", 0x1004},
        {{0x017A}, "???\n", 0x1002},
        {{0x087A}, "???\n", 0x1002},
        {{0x01BB}, "???\n", 0x1002},
        {{0x08FA}, "???\n", 0x1002},
        {{0x013D}, "???\n", 0x1002},
        {{0x083C}, "???\n", 0x1002},
        {{0x0808}, "???\n", 0x1002},
        // Lines 8 and C.
        {{0x8000}, "OR.B D0,D0\n", 0x1002},
        {{0xC000}, "AND.B D0,D0\n", 0x1002},
        {{0xC03C, 0x12AB}, "AND.B #$AB,D0\n", 0x1004},
        {{0x80BC, 0x1234, 0x5678}, "OR.L #$12345678,D0\n", 0x1006},
        {{0xC6F8, 0x1000}, "MULU $1000,D3\n", 0x1004},
        {{0xCBF9, 0x00FF, 0x8000}, "MULS $00FF8000,D5\n", 0x1006},
        {{0x80FC, 0x1234}, "DIVU #$1234,D0\n", 0x1004},
        {{0x803A, 0x0010}, "OR.B $0010(PC),D0\n", 0x1004},
        {{0x803B, 0x5008}, "OR.B $08(PC,X5),D0\n", 0x1004},
        {{0x8030, 0xA104}, "OR.B $04(A0,X10),D0\n", 0x1004},
        {{0x8168, 0xFFFE}, "OR.W D0,$FFFE(A0)\n", 0x1004},
        {{0x8770, 0x9002}, "OR.W D3,$02(A0,X9)\n", 0x1004},
        {{0xC141}, "EXG D1,D0\n", 0x1002},
        {{0xC549}, "EXG A1,A2\n", 0x1002},
        {{0xC38A}, "EXG A2,D1\n", 0x1002},
        {{0x8FFF}, "???\n", 0x1002},
        {{0xCFFF}, "???\n", 0x1002},
        {{0x8100}, "???\n", 0x1002},  // SBCD
        {{0xC100}, "???\n", 0x1002},  // ABCD
        {{0xC180}, "???\n", 0x1002},
        {{0x8140}, "???\n", 0x1002},
        {{0x8008}, "???\n", 0x1002},
        {{0xC0C8}, "???\n", 0x1002},
        {{0x813A}, "???\n", 0x1002},
        // Lines 9 and D.
        {{0xD041}, "ADD.W D1,D0\n", 0x1002},
        {{0x9000}, "SUB.B D0,D0\n", 0x1002},
        {{0xD000}, "ADD.B D0,D0\n", 0x1002},
        {{0x9638, 0x1234}, "SUB.B $1234,D3\n", 0x1004},
        {{0xD639, 0x00FF, 0x8000}, "ADD.B $00FF8000,D3\n", 0x1006},
        {{0x903C, 0x12AB}, "SUB.B #$AB,D0\n", 0x1004},
        {{0x94FC, 0x8000}, "SUBA.W #$8000,A2\n", 0x1004},
        {{0xD3FC, 0x0001, 0x0000}, "ADDA.L #$00010000,A1\n", 0x1006},
        {{0xD732, 0xA123}, "ADD.B D3,$23(A2,X10)\n", 0x1004},
        {{0x9308}, "SUBX.B -(A0),-(A1)\n", 0x1002},
        {{0x9E40}, "SUB.W D0,D7\n", 0x1002},
        {{0xDFFC, 0xFFFF, 0xFFFE}, "ADDA.L #$FFFFFFFE,A7\n", 0x1006},
        {{0x9FFF}, "???\n", 0x1002},
        {{0xDFFF}, "???\n", 0x1002},
        {{0x9008}, "???\n", 0x1002},
        {{0xD13A}, "???\n", 0x1002},
        {{0x90FD}, "???\n", 0x1002},
        // Line B.
        {{0xB000}, "CMP.B D0,D0\n", 0x1002},
        {{0xB03C, 0x00FF}, "CMP.B #$FF,D0\n", 0x1004},
        {{0xB238, 0x0400}, "CMP.B $0400,D1\n", 0x1004},
        {{0xB0B9, 0x00E8, 0x0000}, "CMP.L $00E80000,D0\n", 0x1006},
        {{0xB6FC, 0xF000}, "CMPA.W #$F000,A3\n", 0x1004},
        {{0xB5FC, 0x0000, 0x8000}, "CMPA.L #$00008000,A2\n", 0x1006},
        {{0xB3E8, 0xFFFE}, "CMPA.L $FFFE(A0),A1\n", 0x1004},
        {{0xBFFC, 0x0000, 0x0000}, "CMPA.L #$00000000,A7\n", 0x1006},
        {{0xB50F}, "CMPM.B (A7)+,(A2)+\n", 0x1002},
        {{0xB380}, "EOR.L D1,D0\n", 0x1002},
        {{0xB731, 0x1F05}, "EOR.B D3,$05(A1,X1)\n", 0x1004},
        {{0xBFFF}, "???\n", 0x1002},
        {{0xB17C}, "???\n", 0x1002},
        {{0xB13A}, "???\n", 0x1002},
        {{0xB008}, "???\n", 0x1002},
    };
    for (const Case& c : cases) {
        // Memory must hold the row's words before the call, since the extension words and the word
        // column are read from there and not from the argument.
        put_words(0x1000, c.words);
        // The disassembler moves this address past each instruction it lists, so it has to be set
        // back for every row; otherwise the next row would be read from where the last one ended.
        mc68k.disassembly_address = 0x1000;
        // The capture gathers text across calls, so without this the comparison would also see the
        // rows before.
        capture.clear();
        // The caller passes the opcode word it has already read. The row is chosen from this
        // argument, so it must equal the word stored at $1000 for the column and the text to
        // agree.
        mc68k.disassemble(c.words[0]);
        EXPECT_EQ(capture.text(), "00001000 " + words_column(c.words) + c.text);
        // This catches a row whose text is right but whose length is wrong, which would put the
        // following instruction of a longer listing out of step. The text is printed on failure to
        // identify the row.
        EXPECT_EQ(mc68k.disassembly_address, c.next) << c.text;
    }
}

}  // namespace
