// Lines 8 and C and EOR: OR, AND, EOR, MULU, MULS, DIVU, DIVS and EXG, with
// the division overflow and the zero-divide exception.
#include "tests/step_case.h"

namespace {

using namespace step_case;

// Each case steps one instruction from $1000, so pc_after is $1002 plus 2 for each extension word
// unless an exception loads PC. The low five bits of sr and sr_after are X, N, Z, V and C, from
// $10 down to $01; a high byte of $27 is supervisor state with interrupt mask 7.
class LogicMulDiv : public StepTest {};

// N and Z come from the result at the operand size, V and C are cleared and X is kept. OR.B D5,D5
// with $F0 in the low byte starts from $2717 (X, Z, V, C) and ends at $2718 (X, N): bit 7 gives N
// although bit 31 of D5 is 0.
TEST_F(LogicMulDiv, LogicalOperations) {
    // The memory cases also pin the address arithmetic. Index word $1004 takes only the low word
    // of D1, so $3000 + $10 + $04 = $3014 even with $FFFF in the upper half. PC-relative addresses
    // count from the extension word: $1002 + $10 = $1012. A byte access through (A7)+ steps by 2,
    // not 1, which keeps the stack pointer even.
    const StepCase cases[] = {
        {.name = "OR.B D5,D5 sets N, clears V and C, keeps X", .words = {0x8A05}, .before = {{D5, 0x123456F0}},
         .sr = 0x2717, .sr_after = 0x2718, .pc_after = 0x1002, .listing = "OR.B D5,D5\n"},
        {.name = "AND.B keeps the upper 24 bits", .words = {0xC001}, .before = {{D0, 0x123456F3}, {D1, 0x0F}},
         .after = {{D0, 0x12345603}}, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "AND.B D1,D0\n"},
        {.name = "AND.W keeps the upper 16 bits", .words = {0xC441}, .before = {{D2, 0x12345678}, {D1, 0x00FF}},
         .after = {{D2, 0x12340078}}, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "AND.W D1,D2\n"},
        {.name = "AND.L to zero sets Z", .words = {0xC081}, .before = {{D0, 0xF0F0F0F0}, {D1, 0x0F0F0F0F}},
         .after = {{D0, 0}}, .sr = 0x2713, .sr_after = 0x2714, .pc_after = 0x1002, .listing = "AND.L D1,D0\n"},
        {.name = "OR.L D5,(A3)+", .words = {0x8B9B}, .before = {{D5, 0x12345678}, {A3, 0x3000}},
         .memory_before = {{0x3000, 4, 0x80000001}}, .after = {{A3, 0x3004}}, .memory_after = {{0x3000, 4, 0x92345679}},
         .sr_after = 0x2708, .pc_after = 0x1002, .listing = "OR.L D5,(A3)+\n"},
        {.name = "OR.W D0,(A1)+", .words = {0x8159}, .before = {{A1, 0x3000}, {D0, 1}}, .after = {{A1, 0x3002}},
         .memory_after = {{0x3000, 2, 1}}, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "OR.W D0,(A1)+\n"},
        {.name = "OR.W D0,-(A1)", .words = {0x8161}, .before = {{A1, 0x3002}, {D0, 1}}, .after = {{A1, 0x3000}},
         .memory_after = {{0x3000, 2, 1}}, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "OR.W D0,-(A1)\n"},
        {.name = "OR.W D0,$0010(A0)", .words = {0x8168, 0x0010}, .before = {{A0, 0x3000}, {D0, 0x8000}},
         .memory_after = {{0x3010, 2, 0x8000}}, .sr_after = 0x2708, .pc_after = 0x1004,
         .listing = "OR.W D0,$0010(A0)\n"},
        {.name = "OR.B D0,$04(A0,X1) with a word index", .words = {0x8130, 0x1004},
         .before = {{A0, 0x3000}, {D1, 0xFFFF0010}, {D0, 0x01}}, .memory_before = {{0x3014, 1, 0x80}},
         .memory_after = {{0x3014, 1, 0x81}}, .sr_after = 0x2708, .pc_after = 0x1004,
         .listing = "OR.B D0,$04(A0,X1)\n"},
        {.name = "OR.L #imm is three words", .words = {0x80BC, 0x0001, 0x0000}, .after = {{D0, 0x00010000}},
         .sr_after = 0x2700, .pc_after = 0x1006, .listing = "OR.L #$00010000,D0\n"},
        {.name = "OR.W $0010(PC),D0", .words = {0x807A, 0x0010}, .memory_before = {{0x1012, 2, 0x0F00}},
         .after = {{D0, 0x0F00}}, .sr_after = 0x2700, .pc_after = 0x1004, .listing = "OR.W $0010(PC),D0\n"},
        {.name = "OR.B D0,abs.L reads then writes the byte", .words = {0x8139, 0x0001, 0x2F4F},
         .before = {{D0, 0x40}}, .memory_before = {{0x12F4F, 1, 0x02}}, .memory_after = {{0x12F4F, 1, 0x42}},
         .sr_after = 0x2700, .pc_after = 0x1006, .listing = "OR.B D0,$00012F4F\n"},
        {.name = "OR.B (A7)+,D0", .words = {0x801F}, .before = {{A7, 0x3000}}, .after = {{A7, 0x3002}},
         .sr_after = 0x2704, .pc_after = 0x1002, .listing = "OR.B (A7)+,D0\n"},
        {.name = "EOR.L D1,D0", .words = {0xB380}, .before = {{D0, 0xFFFF0000}, {D1, 0xFFFFFFFF}},
         .after = {{D0, 0x0000FFFF}}, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "EOR.L D1,D0\n"},
        {.name = "EOR.B D3,$05(A1,X1)", .words = {0xB731, 0x1805}, .before = {{D3, 0xFF}, {A1, 0x3000}, {D1, 0x10}},
         .memory_before = {{0x3015, 1, 0x0F}}, .memory_after = {{0x3015, 1, 0xF0}}, .sr_after = 0x2708,
         .pc_after = 0x1004, .listing = "EOR.B D3,$05(A1,X1)\n"},
    };
    // The expectations need run() to start each case from cleared registers and memory: OR.W
    // D0,(A1)+ expects $0001 at $3000, where the OR.L case before it left $92345679.
    for (const StepCase& c : cases) run(c);
}

// Both factors are the low words only, and the product replaces all 32 bits of Dn. N is bit 31 of
// the product even for MULU: $FFFF by $FFFF is $FFFE0001, so N is set, and the $ABCD and $1234 in
// the upper halves play no part.
TEST_F(LogicMulDiv, Multiply) {
    // The signed cases tell MULS from MULU: -1 by -1 must give 1, where an unsigned product of the
    // same words would be $FFFE0001. $8000 by $7FFF is -32768 times 32767, which is $C0008000.
    const StepCase cases[] = {
        {.name = "MULU $FFFF by $FFFF", .words = {0xC0C1}, .before = {{D0, 0xABCDFFFF}, {D1, 0x1234FFFF}},
         .after = {{D0, 0xFFFE0001}}, .sr = 0x2713, .sr_after = 0x2718, .pc_after = 0x1002,
         .listing = "MULU D1,D0\n"},
        {.name = "MULS $8000 by $7FFF", .words = {0xC1C1}, .before = {{D0, 0x8000}, {D1, 0x7FFF}},
         .after = {{D0, 0xC0008000}}, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "MULS D1,D0\n"},
        {.name = "MULS -1 by -1", .words = {0xC1C1}, .before = {{D0, 0x0000FFFF}, {D1, 0xFFFF}},
         .after = {{D0, 1}}, .sr = 0x270F, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "MULS D1,D0\n"},
        {.name = "MULU by 0", .words = {0xC0FC, 0x0000}, .before = {{D0, 0x1234}}, .after = {{D0, 0}},
         .sr_after = 0x2704, .pc_after = 0x1004, .listing = "MULU #$0000,D0\n"},
        {.name = "MULU (A0)+ steps by 2", .words = {0xC6D8}, .before = {{A0, 0x3000}, {D3, 3}},
         .memory_before = {{0x3000, 2, 0x0100}}, .after = {{A0, 0x3002}, {D3, 0x300}}, .sr_after = 0x2700,
         .pc_after = 0x1002, .listing = "MULU (A0)+,D3\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// A 32-bit dividend over a 16-bit divisor leaves the quotient in the low word of Dn and the
// remainder in the high word: $12345 by 7 is $299C remainder 1, hence $0001299C. N and Z follow
// the 16-bit quotient, so 5 by 7 sets Z despite its remainder. A quotient that does not fit sets V
// and leaves Dn as it was; the MC68000 leaves N and Z undefined then, and these cases fix them at
// 0.
TEST_F(LogicMulDiv, Divide) {
    // Signed division truncates toward zero and the remainder takes the dividend's sign: -7 by 2
    // is -3 remainder -1, hence $FFFFFFFD, where rounding down would give -4 remainder 1. A
    // quotient of -32768 still fits, 40000 does not. $80000000 by -1 overflows even 32 bits, which
    // is undefined behaviour for a plain int32_t division in C++, so a handler must catch it
    // before dividing.
    const StepCase cases[] = {
        {.name = "DIVU $00012345 by 7", .words = {0x80C1}, .before = {{D0, 0x00012345}, {D1, 7}},
         .after = {{D0, 0x0001299C}}, .sr = 0x271F, .sr_after = 0x2710, .pc_after = 0x1002, .listing = "DIVU D1,D0\n"},
        {.name = "DIVU $00012345 by $10", .words = {0x80C1}, .before = {{D0, 0x00012345}, {D1, 0x10}},
         .after = {{D0, 0x00051234}}, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "DIVU D1,D0\n"},
        {.name = "DIVU overflow", .words = {0x80C1}, .before = {{D0, 0x00100000}, {D1, 0x10}}, .sr = 0x271D,
         .sr_after = 0x2712, .pc_after = 0x1002, .listing = "DIVU D1,D0\n"},
        {.name = "DIVU $FFFF by 1", .words = {0x80C1}, .before = {{D0, 0xFFFF}, {D1, 1}}, .sr_after = 0x2708,
         .pc_after = 0x1002, .listing = "DIVU D1,D0\n"},
        {.name = "DIVU 5 by 7", .words = {0x80C1}, .before = {{D0, 5}, {D1, 7}}, .after = {{D0, 0x00050000}},
         .sr_after = 0x2704, .pc_after = 0x1002, .listing = "DIVU D1,D0\n"},
        {.name = "DIVS -100 by 7", .words = {0x81C1}, .before = {{D0, 0xFFFFFF9C}, {D1, 7}},
         .after = {{D0, 0xFFFEFFF2}}, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "DIVS D1,D0\n"},
        {.name = "DIVS 100 by -7", .words = {0x81C1}, .before = {{D0, 100}, {D1, 0xFFF9}},
         .after = {{D0, 0x0002FFF2}}, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "DIVS D1,D0\n"},
        {.name = "DIVS -7 by 2", .words = {0x81C1}, .before = {{D0, 0xFFFFFFF9}, {D1, 2}},
         .after = {{D0, 0xFFFFFFFD}}, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "DIVS D1,D0\n"},
        {.name = "DIVS -32768 by 1", .words = {0x81C1}, .before = {{D0, 0xFFFF8000}, {D1, 1}},
         .after = {{D0, 0x00008000}}, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "DIVS D1,D0\n"},
        {.name = "DIVS 40000 by 1 overflows", .words = {0x81C1}, .before = {{D0, 40000}, {D1, 1}},
         .sr_after = 0x2702, .pc_after = 0x1002, .listing = "DIVS D1,D0\n"},
        {.name = "DIVS $80000000 by -1 overflows", .words = {0x81C1}, .before = {{D0, 0x80000000}, {D1, 0xFFFF}},
         .sr = 0x271D, .sr_after = 0x2712, .pc_after = 0x1002, .listing = "DIVS D1,D0\n"},
        {.name = "DIVS #$FFF9 divides by -7", .words = {0x81FC, 0xFFF9}, .before = {{D0, 100}},
         .after = {{D0, 0x0002FFF2}}, .sr_after = 0x2708, .pc_after = 0x1004, .listing = "DIVS #$FFF9,D0\n"},
        {.name = "DIVU (A0)+ that overflows still steps A0", .words = {0x80D8}, .before = {{A0, 0x3000}, {D0, 0x20000}},
         .memory_before = {{0x3000, 2, 1}}, .after = {{A0, 0x3002}}, .sr_after = 0x2702, .pc_after = 0x1002,
         .listing = "DIVU (A0)+,D0\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// The zero-divide exception: the divisor read with its step done, Dn kept,
// C cleared, N Z V kept, the frame on the supervisor stack with the address
// of the next instruction, PC from vector 5.
TEST_F(LogicMulDiv, ZeroDivisorTakesTheZeroDivideException) {
    // Vector 5 lies at 5 * 4 = $14 and holds the handler address that pc_after expects.
    const MemoryValue vector = {0x14, 4, 0x00004000};
    // The frame takes six bytes, the status word lowest and the return address two bytes above it:
    // $8000 - 6 = $7FFA. The stacked status is the old one with C already cleared. From user
    // state, $800F is stacked as $800E while SR becomes $200E, with trace off and supervisor on;
    // A7 goes to usp and the frame to $9000 - 6 = $8FFA. Only the low word of a register divisor
    // counts, so $00010000 divides by zero.
    const StepCase cases[] = {
        {.name = "DIVU (A0)+ in supervisor state", .words = {0x80D8},
         .before = {{A0, 0x3000}, {D0, 0x12345678}, {A7, 0x8000}}, .memory_before = {vector},
         .after = {{A0, 0x3002}, {A7, 0x7FFA}}, .memory_after = {{0x7FFA, 2, 0x271E}, {0x7FFC, 4, 0x1002}},
         .sr = 0x271F, .sr_after = 0x271E, .pc_after = 0x4000, .listing = "DIVU (A0)+,D0\n"},
        {.name = "DIVS d16(A1) in user state swaps to the supervisor stack", .words = {0x83E9, 0x0010},
         .before = {{A1, 0x3000}, {D1, 0xFFFFFFFF}, {A7, 0x6000}, {ssp, 0x9000}}, .memory_before = {vector},
         .after = {{A7, 0x8FFA}, {usp, 0x6000}}, .memory_after = {{0x8FFA, 2, 0x800E}, {0x8FFC, 4, 0x1004}},
         .sr = 0x800F, .sr_after = 0x200E, .pc_after = 0x4000, .listing = "DIVS $0010(A1),D1\n"},
        {.name = "a divisor whose low word is 0", .words = {0x80C1}, .before = {{D1, 0x00010000}, {A7, 0x8000}},
         .memory_before = {vector}, .after = {{A7, 0x7FFA}}, .memory_after = {{0x7FFA, 2, 0x2700}, {0x7FFC, 4, 0x1002}},
         .pc_after = 0x4000, .listing = "DIVU D1,D0\n"},
        {.name = "DIVS #0 stacks the address after the immediate", .words = {0x81FC, 0x0000},
         .before = {{A7, 0x8000}}, .memory_before = {vector}, .after = {{A7, 0x7FFA}},
         .memory_after = {{0x7FFA, 2, 0x2704}, {0x7FFC, 4, 0x1004}}, .sr = 0x2705, .sr_after = 0x2704,
         .pc_after = 0x4000, .listing = "DIVS #$0000,D0\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// EXG swaps all 32 bits and touches no flags, which the first case checks by starting with all
// five set.
TEST_F(LogicMulDiv, Exchange) {
    // The listing names the register of bits 2-0 first, so $CB8D prints A5,D5. D5 with itself must
    // come out unchanged, which an exchange by repeated XOR in place would turn into 0. In the
    // last case usp and ssp hold other values than A7, so a swap that went to a saved stack
    // pointer would show.
    const StepCase cases[] = {
        {.name = "EXG D5,A5", .words = {0xCB8D}, .before = {{D5, 0x11111111}, {A5, 0x00105000}},
         .after = {{D5, 0x00105000}, {A5, 0x11111111}}, .sr = 0x271F, .pc_after = 0x1002, .listing = "EXG A5,D5\n"},
        {.name = "EXG D5,D5", .words = {0xCB45}, .before = {{D5, 0x11111111}}, .pc_after = 0x1002,
         .listing = "EXG D5,D5\n"},
        {.name = "EXG D1,D0", .words = {0xC141}, .before = {{D0, 1}, {D1, 2}}, .after = {{D0, 2}, {D1, 1}},
         .pc_after = 0x1002, .listing = "EXG D1,D0\n"},
        {.name = "EXG A7,A2 exchanges the active stack pointer only", .words = {0xC54F},
         .before = {{A7, 0x8000}, {A2, 0x2000}, {usp, 0x1111}, {ssp, 0x2222}}, .after = {{A7, 0x2000}, {A2, 0x8000}},
         .pc_after = 0x1002, .listing = "EXG A7,A2\n"},
    };
    for (const StepCase& c : cases) run(c);
}

TEST_F(LogicMulDiv, InvalidEncodings) {
    // SBCD, ABCD, OR.W Dn,Dn, AND.L Dn,Dn, MULU An, OR to d16(PC), EOR to #imm, DIVS mode 7 register 5.
    run_invalid({0x8100, 0x8108, 0xC100, 0xC10F, 0x8140, 0x8188, 0xC180, 0xC0C8, 0x813A, 0xB17C, 0x81FD});
}

}  // namespace
