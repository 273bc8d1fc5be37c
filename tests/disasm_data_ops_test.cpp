// The rows of lines 0, 8, 9, B, C and D as the disassembler lists them:
// operands as encoded, the data register from bits 11-9 whatever the source,
// immediates at their own width, and the encodings that list as "???".
#include <cstdio>
#include <string>
#include <vector>

#include "tests/disasm_fixture.h"

namespace {

struct Case {
    std::vector<uint16_t> words;  // a "???" row lists its first word only
    const char* text;
    uint32_t next;
};

TEST_F(DisassemblerTest, LinesOf8To9BCAndD) {
    const Case cases[] = {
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
        put_words(0x1000, c.words);
        mc68k.disassembly_address = 0x1000;
        capture.clear();
        mc68k.disassemble(c.words[0]);
        EXPECT_EQ(capture.text(), "00001000 " + words_column(c.words) + c.text);
        EXPECT_EQ(mc68k.disassembly_address, c.next) << c.text;
    }
}

}  // namespace
