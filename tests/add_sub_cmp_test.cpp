// Lines 9, B and D: ADD, ADDA, ADDX, SUB, SUBA, SUBX, CMP, CMPA and CMPM:
// flags, register widths, steps, lengths, the read order of the register-pair
// memory forms, and the invalid encodings.
#include "tests/step_case.h"

namespace {

using namespace step_case;

// Runs single 68000 instructions from tables of StepCase rows. A row gives the opcode words, the
// registers, memory and SR beforehand, and the registers, memory, SR, PC and listing text expected
// afterwards. Each table is handed row by row to run, while words that must not decode go to
// run_invalid. The code sits at $1000, so pc_after gives the instruction's length: $1002 is one
// word, $1006 three. The low five bits of SR are X $10, N 8, Z 4, V 2 and C 1, so $2711 means X
// and C.
class AddSubCmp : public StepTest {};

// Data registers change only in the operand's width, but address registers always change or
// compare in full, with a word source sign-extended first. ADD and SUB copy the carry into X, CMP
// and CMPA leave X alone, and ADDA and SUBA touch no flag.
TEST_F(AddSubCmp, FlagsAndRegisterWidths) {
    // In the first row $78 + $F0 = $168, so the byte becomes $68 and the carry sets X and C. The
    // first CMPA.W row tells three mistakes apart: $00018000 - $FFFF8000 borrows and gives C
    // alone, a zero-extended source would give no flags, and a compare of the low words would give
    // Z. Rows that start from $271F or $2719 prove that stale flags are cleared, or, for ADDA,
    // kept.
    const StepCase cases[] = {
        {.name = "ADD.B keeps the upper 24 bits; carry", .words = {0xD001}, .before = {{D0, 0x12345678}, {D1, 0xF0}},
         .after = {{D0, 0x12345668}}, .sr_after = 0x2711, .pc_after = 0x1002, .listing = "ADD.B D1,D0\n"},
        {.name = "ADD.W overflows into the sign", .words = {0xD041}, .before = {{D0, 0x7FFF}, {D1, 1}},
         .after = {{D0, 0x8000}}, .sr = 0x271F, .sr_after = 0x270A, .pc_after = 0x1002, .listing = "ADD.W D1,D0\n"},
        {.name = "ADD.B $80 + $80", .words = {0xD001}, .before = {{D0, 0x80}, {D1, 0x80}}, .after = {{D0, 0}},
         .sr_after = 0x2717, .pc_after = 0x1002, .listing = "ADD.B D1,D0\n"},
        {.name = "ADD.L $FFFFFFFF + 1", .words = {0xD081}, .before = {{D0, 0xFFFFFFFF}, {D1, 1}}, .after = {{D0, 0}},
         .sr_after = 0x2715, .pc_after = 0x1002, .listing = "ADD.L D1,D0\n"},
        {.name = "SUB.B 0 - 1 borrows", .words = {0x9001}, .before = {{D0, 0x12345600}, {D1, 1}},
         .after = {{D0, 0x123456FF}}, .sr_after = 0x2719, .pc_after = 0x1002, .listing = "SUB.B D1,D0\n"},
        {.name = "SUB.W $8000 - 1 overflows", .words = {0x9041}, .before = {{D0, 0x8000}, {D1, 1}},
         .after = {{D0, 0x7FFF}}, .sr = 0x2719, .sr_after = 0x2702, .pc_after = 0x1002, .listing = "SUB.W D1,D0\n"},
        {.name = "SUB.L 1 - $80000000", .words = {0x9081}, .before = {{D0, 1}, {D1, 0x80000000}},
         .after = {{D0, 0x80000001}}, .sr_after = 0x271B, .pc_after = 0x1002, .listing = "SUB.L D1,D0\n"},
        {.name = "CMP.W equal keeps X and D0", .words = {0xB041}, .before = {{D0, 0x1234}, {D1, 0x1234}},
         .sr = 0x2710, .sr_after = 0x2714, .pc_after = 0x1002, .listing = "CMP.W D1,D0\n"},
        {.name = "CMP.L 1 - 2 leaves X clear", .words = {0xB081}, .before = {{D0, 1}, {D1, 2}}, .sr_after = 0x2709,
         .pc_after = 0x1002, .listing = "CMP.L D1,D0\n"},
        {.name = "CMPA.W sign-extends its source", .words = {0xB0C1}, .before = {{A0, 0x00018000}, {D1, 0x8000}},
         .sr_after = 0x2701, .pc_after = 0x1002, .listing = "CMPA.W D1,A0\n"},
        {.name = "CMPA.W #$FFFF,A0 with A0 all ones", .words = {0xB0FC, 0xFFFF}, .before = {{A0, 0xFFFFFFFF}},
         .sr = 0x2710, .sr_after = 0x2714, .pc_after = 0x1004, .listing = "CMPA.W #$FFFF,A0\n"},
        {.name = "CMPA.L compares all 32 bits", .words = {0xB3C0}, .before = {{A1, 0x80000000}, {D0, 1}},
         .sr_after = 0x2702, .pc_after = 0x1002, .listing = "CMPA.L D0,A1\n"},
        {.name = "ADDA.W sign-extends and leaves SR", .words = {0xD0C1}, .before = {{A0, 0x00010000}, {D1, 0xFFFF}},
         .after = {{A0, 0x0000FFFF}}, .sr = 0x271F, .pc_after = 0x1002, .listing = "ADDA.W D1,A0\n"},
        {.name = "SUBA.W #$8000,A1", .words = {0x92FC, 0x8000}, .after = {{A1, 0x00008000}}, .pc_after = 0x1004,
         .listing = "SUBA.W #$8000,A1\n"},
        {.name = "ADD.W A1,D0 adds the low word", .words = {0xD049}, .before = {{A1, 0x12348001}, {D0, 0x00010001}},
         .after = {{D0, 0x00018002}}, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "ADD.W A1,D0\n"},
        {.name = "ADDA.W A1,A0 adds the low word sign-extended", .words = {0xD0C9},
         .before = {{A1, 0x00018000}, {A0, 0x00010000}}, .after = {{A0, 0x00008000}}, .pc_after = 0x1002,
         .listing = "ADDA.W A1,A0\n"},
        {.name = "ADD.L D0,D0 doubles", .words = {0xD080}, .before = {{D0, 0x40000000}}, .after = {{D0, 0x80000000}},
         .sr_after = 0x270A, .pc_after = 0x1002, .listing = "ADD.L D0,D0\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// ADDX and SUBX take X as a third operand and can clear Z but never set it. That lets a chain over
// several words end with Z telling whether the whole number is zero, provided Z was set before the
// first step. The first two rows differ only in the incoming Z: $FF + 0 + 1 gives 0 with a carry
// in both, and Z stays as it was.
TEST_F(AddSubCmp, ExtendedArithmetic) {
    // When both operands use the same register, the source steps first. ADDX.W from A0 = $2004
    // takes its source at $2002 and its destination at $2000, so $1234 + $1111 = $2345 is stored
    // at $2000. Byte steps on A7 are 2, which keeps the stack pointer even, and 1 on other
    // registers. CMPM subtracts source from destination: 5 - 7 borrows and gives N and C.
    const StepCase cases[] = {
        {.name = "ADDX.B zero result keeps a set Z", .words = {0xD101}, .before = {{D1, 0xFF}}, .sr = 0x2714,
         .sr_after = 0x2715, .pc_after = 0x1002, .listing = "ADDX.B D1,D0\n"},
        {.name = "ADDX.B zero result leaves a clear Z", .words = {0xD101}, .before = {{D1, 0xFF}}, .sr = 0x2710,
         .sr_after = 0x2711, .pc_after = 0x1002, .listing = "ADDX.B D1,D0\n"},
        {.name = "SUBX.L 0 - 0 - X", .words = {0x9181}, .after = {{D0, 0xFFFFFFFF}}, .sr = 0x2714,
         .sr_after = 0x2719, .pc_after = 0x1002, .listing = "SUBX.L D1,D0\n"},
        {.name = "SUBX.B 5 - 3 - X clears every flag", .words = {0x9101}, .before = {{D0, 5}, {D1, 3}},
         .after = {{D0, 1}}, .sr = 0x2714, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "SUBX.B D1,D0\n"},
        {.name = "ADDX.W -(A0),-(A0): destination below the source", .words = {0xD148}, .before = {{A0, 0x2004}},
         .memory_before = {{0x2000, 2, 0x1234}, {0x2002, 2, 0x1111}}, .after = {{A0, 0x2000}},
         .memory_after = {{0x2000, 2, 0x2345}}, .sr = 0x2704, .sr_after = 0x2700, .pc_after = 0x1002,
         .listing = "ADDX.W -(A0),-(A0)\n"},
        {.name = "ADDX.B -(A7),-(A6) steps A7 by 2 and A6 by 1", .words = {0xDD0F},
         .before = {{A7, 0x3002}, {A6, 0x2001}}, .memory_before = {{0x3000, 1, 0x01}, {0x2000, 1, 0x02}},
         .after = {{A7, 0x3000}, {A6, 0x2000}}, .memory_after = {{0x2000, 1, 0x04}}, .sr = 0x2710,
         .sr_after = 0x2700, .pc_after = 0x1002, .listing = "ADDX.B -(A7),-(A6)\n"},
        {.name = "SUBX.L -(A1),-(A2)", .words = {0x9589}, .before = {{A1, 0x3004}, {A2, 0x2004}},
         .memory_before = {{0x3000, 4, 0x00000001}, {0x2000, 4, 0x00000001}}, .after = {{A1, 0x3000}, {A2, 0x2000}},
         .memory_after = {{0x2000, 4, 0xFFFFFFFF}}, .sr = 0x2714, .sr_after = 0x2719, .pc_after = 0x1002,
         .listing = "SUBX.L -(A1),-(A2)\n"},
        {.name = "CMPM.B (A0)+,(A0)+: destination above the source", .words = {0xB108}, .before = {{A0, 0x2000}},
         .memory_before = {{0x2000, 1, 0x05}, {0x2001, 1, 0x05}}, .after = {{A0, 0x2002}}, .sr = 0x2710,
         .sr_after = 0x2714, .pc_after = 0x1002, .listing = "CMPM.B (A0)+,(A0)+\n"},
        {.name = "CMPM.B (A7)+,(A6)+", .words = {0xBD0F}, .before = {{A7, 0x8000}, {A6, 0x3000}},
         .memory_before = {{0x8000, 1, 7}, {0x3000, 1, 5}}, .after = {{A7, 0x8002}, {A6, 0x3001}},
         .sr_after = 0x2709, .pc_after = 0x1002, .listing = "CMPM.B (A7)+,(A6)+\n"},
        {.name = "CMPM.L (A1)+,(A2)+", .words = {0xB589}, .before = {{A1, 0x3000}, {A2, 0x2000}},
         .memory_before = {{0x3000, 4, 0x80000000}, {0x2000, 4, 0x00000001}}, .after = {{A1, 0x3004}, {A2, 0x2004}},
         .sr_after = 0x270B, .pc_after = 0x1002, .listing = "CMPM.L (A1)+,(A2)+\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Unmapped addresses log each access as it happens, which shows the order:
// the destination is read before the source.
TEST_F(AddSubCmp, RegisterPairMemoryFormsReadTheDestinationFirst) {
    // Address stepping and reading run in opposite orders: ADDX.W steps to the source $00502002
    // before the destination $00502000, yet reads $00502000 first. The unmapped reads yield all
    // ones, so $FFFF + $FFFF = $FFFE. As both operands are equal, swapped reads would leave
    // registers and flags the same, and only the order in more_text would reveal them. CMPM logs
    // two reads and no write.
    const StepCase cases[] = {
        {.name = "ADDX.W", .words = {0xD148}, .before = {{A0, 0x00502004}}, .after = {{A0, 0x00502000}},
         .sr_after = 0x2719, .pc_after = 0x1002, .listing = "ADDX.W -(A0),-(A0)\n",
         .more_text = "\t<DEVICE>\tR2\t00502000\n\t<DEVICE>\tR2\t00502002\n\t<DEVICE>\tW2\t00502000\tFFFE\n"},
        {.name = "SUBX.B", .words = {0x9308}, .before = {{A0, 0x00503001}, {A1, 0x00504001}},
         .after = {{A0, 0x00503000}, {A1, 0x00504000}}, .sr = 0x2710, .sr_after = 0x2719, .pc_after = 0x1002,
         .listing = "SUBX.B -(A0),-(A1)\n",
         .more_text = "\t<DEVICE>\tR1\t00504000\n\t<DEVICE>\tR1\t00503000\n\t<DEVICE>\tW1\t00504000\tFF\n"},
        {.name = "CMPM.W", .words = {0xB74E}, .before = {{A6, 0x00508000}, {A3, 0x00503000}},
         .after = {{A6, 0x00508002}, {A3, 0x00503002}}, .sr_after = 0x2704, .pc_after = 0x1002,
         .listing = "CMPM.W (A6)+,(A3)+\n", .more_text = "\t<DEVICE>\tR2\t00503000\n\t<DEVICE>\tR2\t00508000\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Covers the side effects of the operand's address: how far a register steps, where PC-relative
// addresses start, and how many extension words are consumed.
TEST_F(AddSubCmp, AddressingStepsAndLengths) {
    // ADDA.L (A0)+,A0 reads $100 at $3000, steps A0 to $3004 and only then adds, giving $3104;
    // adding to the old A0 would give $3100. PC-relative addresses count from the extension word
    // at $1002, not from the opcode: $1002 + $10 = $1012. The indexed displacement is a signed
    // byte, so $FE is -2 and $1002 - 2 + $100 = $1100. The listing numbers index registers
    // straight through, which makes A2 X10. A byte immediate still takes a whole word, hence
    // $1004.
    const StepCase cases[] = {
        {.name = "ADDA.L (A1)+,A0", .words = {0xD1D9}, .before = {{A1, 0x3000}},
         .memory_before = {{0x3000, 4, 0x00012345}}, .after = {{A1, 0x3004}, {A0, 0x00012345}}, .pc_after = 0x1002,
         .listing = "ADDA.L (A1)+,A0\n"},
        {.name = "SUBA.L -(A7),A2", .words = {0x95E7}, .before = {{A7, 0x3004}, {A2, 0x10}},
         .memory_before = {{0x3000, 4, 0x11}}, .after = {{A7, 0x3000}, {A2, 0xFFFFFFFF}}, .pc_after = 0x1002,
         .listing = "SUBA.L -(A7),A2\n"},
        {.name = "ADDA.W (A7)+,A0", .words = {0xD0DF}, .before = {{A7, 0x3000}}, .memory_before = {{0x3000, 2, 0x8000}},
         .after = {{A7, 0x3002}, {A0, 0xFFFF8000}}, .pc_after = 0x1002, .listing = "ADDA.W (A7)+,A0\n"},
        {.name = "ADDA.L (A0)+,A0 adds to the stepped A0", .words = {0xD1D8}, .before = {{A0, 0x3000}},
         .memory_before = {{0x3000, 4, 0x100}}, .after = {{A0, 0x3104}}, .pc_after = 0x1002,
         .listing = "ADDA.L (A0)+,A0\n"},
        {.name = "SUB.B (A7)+,D0", .words = {0x901F}, .before = {{A7, 0x3000}}, .after = {{A7, 0x3002}},
         .sr_after = 0x2704, .pc_after = 0x1002, .listing = "SUB.B (A7)+,D0\n"},
        {.name = "SUB.B (A6)+,D0", .words = {0x901E}, .before = {{A6, 0x3000}}, .after = {{A6, 0x3001}},
         .sr_after = 0x2704, .pc_after = 0x1002, .listing = "SUB.B (A6)+,D0\n"},
        {.name = "SUB.W D0,-(A7) reads and writes at the lowered A7", .words = {0x9167},
         .before = {{A7, 0x8000}, {D0, 1}}, .memory_before = {{0x7FFE, 2, 0x0003}}, .after = {{A7, 0x7FFE}},
         .memory_after = {{0x7FFE, 2, 0x0002}}, .sr_after = 0x2700, .pc_after = 0x1002,
         .listing = "SUB.W D0,-(A7)\n"},
        {.name = "ADD.L D1,$0010(A0)", .words = {0xD3A8, 0x0010}, .before = {{A0, 0x3000}, {D1, 0x10}},
         .memory_before = {{0x3010, 4, 0xFFFFFFF0}}, .memory_after = {{0x3010, 4, 0}}, .sr_after = 0x2715,
         .pc_after = 0x1004, .listing = "ADD.L D1,$0010(A0)\n"},
        {.name = "ADD.W $0010(PC),D0", .words = {0xD07A, 0x0010}, .memory_before = {{0x1012, 2, 0x4321}},
         .after = {{D0, 0x4321}}, .sr_after = 0x2700, .pc_after = 0x1004, .listing = "ADD.W $0010(PC),D0\n"},
        {.name = "ADD.L $FE(PC,A2.L),D0", .words = {0xD0BB, 0xA8FE}, .before = {{A2, 0x100}},
         .memory_before = {{0x1100, 4, 0x12345678}}, .after = {{D0, 0x12345678}}, .sr_after = 0x2700,
         .pc_after = 0x1004, .listing = "ADD.L $FE(PC,X10),D0\n"},
        {.name = "ADD.B #$34 ignores the high byte", .words = {0xD03C, 0x1234}, .after = {{D0, 0x34}},
         .sr_after = 0x2700, .pc_after = 0x1004, .listing = "ADD.B #$34,D0\n"},
        {.name = "ADD.L #imm is three words", .words = {0xD0BC, 0x1234, 0x5678}, .after = {{D0, 0x12345678}},
         .sr_after = 0x2700, .pc_after = 0x1006, .listing = "ADD.L #$12345678,D0\n"},
        {.name = "CMP.B abs.L is three words and writes nothing", .words = {0xB239, 0x0000, 0x3000},
         .memory_before = {{0x3000, 1, 0x01}}, .sr_after = 0x2709, .pc_after = 0x1006,
         .listing = "CMP.B $00003000,D1\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// An address register is no byte operand, which rules out $9008 and also the last word, $B00F
// (CMP.B A7,D0), though the word form ADD.W A1,D0 above is valid. PC-relative and immediate
// operands can be read but not written, so they fail as destinations.
TEST_F(AddSubCmp, InvalidEncodings) {
    // SUB.B An,Dn, ADD.B to d16(PC), CMPA.L with mode 7 register 5, SUB.W to #imm, ADD.L from mode 7 register 7.
    run_invalid({0x9008, 0xD13A, 0xB1FD, 0x917C, 0xD0BF, 0xB00F});
}

}  // namespace
