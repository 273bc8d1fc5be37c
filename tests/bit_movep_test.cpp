// Line 0, bits: BTST, BCHG, BCLR and BSET in their dynamic and static forms,
// and MOVEP with its byte accesses in ascending order.
#include "tests/step_case.h"

namespace {

using namespace step_case;

// Adds no state or helpers to StepTest; the separate name groups these tests so that a gtest
// filter can select them.
class BitMovep : public StepTest {};

// Z becomes the complement of the bit as it stood before the instruction changed it, and the other
// flags stay. In the first row 33 modulo 32 is 1 and bit 1 of 2 is set, so $271F loses only Z and
// becomes $271B. In memory the operand is one byte and the number counts modulo 8: 33 again
// selects bit 1, which is clear in $FD, so Z is set. BCHG D0,D0 must fetch the number before it
// writes: $21 selects bit 1, and flipping that bit gives $23.
TEST_F(BitMovep, BitInstructions) {
    // Code starts at $1000, so pc_after also checks the instruction length. A static bit number
    // comes before the address extension and shifts the PC base: $1002 + $10 is $1012 for BTST D0,
    // but $1004 + $10 is $1014 for BTST #1. Of $FF0A only the low byte 10 counts, giving $400 in
    // Dn and, as 10 modulo 8 is 2, $04 in memory. A byte predecrement moves A7 by 2 to keep the
    // stack pointer even. The device read yields $FF, so clearing bit 3 writes $F7.
    const StepCase cases[] = {
        {.name = "BTST D1,D0 takes the number modulo 32", .words = {0x0300}, .before = {{D1, 33}, {D0, 2}},
         .sr = 0x271F, .sr_after = 0x271B, .pc_after = 0x1002, .listing = "BTST D1,D0\n"},
        {.name = "BTST D1,(A0) takes the number modulo 8", .words = {0x0310}, .before = {{D1, 33}, {A0, 0x3000}},
         .memory_before = {{0x3000, 1, 0xFD}}, .sr = 0x2700, .sr_after = 0x2704, .pc_after = 0x1002,
         .listing = "BTST D1,(A0)\n"},
        {.name = "BSET #31,D2", .words = {0x08C2, 0x001F}, .after = {{D2, 0x80000000}}, .sr_after = 0x2704,
         .pc_after = 0x1004, .listing = "BSET #$1F,D2\n"},
        {.name = "BSET #31,(A0) sets bit 7", .words = {0x08D0, 0x001F}, .before = {{A0, 0x3000}},
         .memory_after = {{0x3000, 1, 0x80}}, .sr_after = 0x2704, .pc_after = 0x1004, .listing = "BSET #$1F,(A0)\n"},
        {.name = "BCLR #3,D0", .words = {0x0880, 0x0003}, .before = {{D0, 0xFFFFFFFF}}, .after = {{D0, 0xFFFFFFF7}},
         .sr = 0x2704, .sr_after = 0x2700, .pc_after = 0x1004, .listing = "BCLR #$3,D0\n"},
        {.name = "BCLR #3,(A1) of $08", .words = {0x0891, 0x0003}, .before = {{A1, 0x3000}},
         .memory_before = {{0x3000, 1, 0x08}}, .memory_after = {{0x3000, 1, 0x00}}, .sr = 0x2704, .sr_after = 0x2700,
         .pc_after = 0x1004, .listing = "BCLR #$3,(A1)\n"},
        {.name = "BCLR writes the byte back even when the bit was clear", .words = {0x0891, 0x0003},
         .before = {{A1, 0x00500000}}, .sr_after = 0x2700, .pc_after = 0x1004, .listing = "BCLR #$3,(A1)\n",
         .more_text = "\t<DEVICE>\tR1\t00500000\n\t<DEVICE>\tW1\t00500000\tF7\n"},
        {.name = "BCHG D0,(A0) from its old value", .words = {0x0150}, .before = {{A0, 0x3000}, {D0, 4}},
         .memory_before = {{0x3000, 1, 0x10}}, .memory_after = {{0x3000, 1, 0x00}}, .sr = 0x271B,
         .sr_after = 0x271B, .pc_after = 0x1002, .listing = "BCHG D0,(A0)\n"},
        {.name = "BCHG D0,D0 takes the number before the change", .words = {0x0140}, .before = {{D0, 0x21}},
         .after = {{D0, 0x23}}, .sr_after = 0x2704, .pc_after = 0x1002, .listing = "BCHG D0,D0\n"},
        {.name = "a static number takes the low byte: $FF0A is bit 10 of Dn", .words = {0x08C0, 0xFF0A},
         .after = {{D0, 0x400}}, .sr_after = 0x2704, .pc_after = 0x1004, .listing = "BSET #$A,D0\n"},
        {.name = "... and bit 2 of a byte", .words = {0x08D0, 0xFF0A}, .before = {{A0, 0x3000}},
         .memory_after = {{0x3000, 1, 0x04}}, .sr_after = 0x2704, .pc_after = 0x1004, .listing = "BSET #$A,(A0)\n"},
        {.name = "BTST D0,#$80", .words = {0x013C, 0x0080}, .before = {{D0, 7}}, .sr = 0x2704, .sr_after = 0x2700,
         .pc_after = 0x1004, .listing = "BTST D0,#$80\n"},
        {.name = "BTST D0,d16(PC) from P + 2", .words = {0x013A, 0x0010}, .memory_before = {{0x1012, 1, 0x01}},
         .sr_after = 0x2700, .pc_after = 0x1004, .listing = "BTST D0,$0010(PC)\n"},
        {.name = "BTST #1,d16(PC) from P + 4", .words = {0x083A, 0x0001, 0x0010}, .memory_before = {{0x1014, 1, 0x02}},
         .sr_after = 0x2700, .pc_after = 0x1006, .listing = "BTST #$1,$0010(PC)\n"},
        {.name = "BSET #0,-(A7) steps by 2", .words = {0x08E7, 0x0000}, .before = {{A7, 0x3000}},
         .after = {{A7, 0x2FFE}}, .memory_after = {{0x2FFE, 1, 0x01}}, .sr_after = 0x2704, .pc_after = 0x1004,
         .listing = "BSET #$0,-(A7)\n"},
        {.name = "BSET #0,-(A6) steps by 1", .words = {0x08E6, 0x0000}, .before = {{A6, 0x3000}},
         .after = {{A6, 0x2FFF}}, .memory_after = {{0x2FFF, 1, 0x01}}, .sr_after = 0x2704, .pc_after = 0x1004,
         .listing = "BSET #$0,-(A6)\n"},
        {.name = "BSET #1,abs.L is four words", .words = {0x08F9, 0x0001, 0x0000, 0x3000},
         .memory_after = {{0x3000, 1, 0x02}}, .sr_after = 0x2704, .pc_after = 0x1008,
         .listing = "BSET #$1,$00003000\n"},
        {.name = "BCLR D5,$02(A0,X1)", .words = {0x0BB0, 0x1802}, .before = {{D5, 8 + 7}, {A0, 0x3000}, {D1, 1}},
         .memory_before = {{0x3003, 1, 0x80}}, .memory_after = {{0x3003, 1, 0x00}}, .sr_after = 0x2700,
         .pc_after = 0x1004, .listing = "BCLR D5,$02(A0,X1)\n"},
    };
    // Rows use designated initializers, so a new row must name its fields in the order StepCase
    // declares them.
    for (const StepCase& c : cases) run(c);
}

// MOVEP takes the encodings in which a dynamic bit instruction would have address mode 1, so
// decoding must keep the two apart: $0150 is BCHG D0,(A0), but $0148 is MOVEP.L into D0.
TEST_F(BitMovep, Movep) {
    // The bytes lie two addresses apart, high byte first. With A0 = $3000 and displacement 1 the
    // word load takes $AB from $3001 and $CD from $3003, skips the bytes between, and leaves the
    // upper half $1234 of D0 alone. The displacement is signed: $FFFE is -2, so $3002 becomes
    // $3000. The device rows are needed because final register or memory contents can't show the
    // order or the width of the accesses.
    const StepCase cases[] = {
        {.name = "MOVEP.W d16(A0),D0 reads every other byte", .words = {0x0108, 0x0001},
         .before = {{A0, 0x3000}, {D0, 0x12345678}},
         .memory_before = {{0x3000, 1, 0x11}, {0x3001, 1, 0xAB}, {0x3002, 1, 0x22}, {0x3003, 1, 0xCD}},
         .after = {{D0, 0x1234ABCD}}, .sr = 0x271F, .pc_after = 0x1004, .listing = "MOVEP.W $0001(A0),D0\n"},
        {.name = "MOVEP.L D1,$0000(A2)", .words = {0x03CA, 0x0000}, .before = {{A2, 0x3000}, {D1, 0x11223344}},
         .memory_after = {{0x3000, 1, 0x11}, {0x3002, 1, 0x22}, {0x3004, 1, 0x33}, {0x3006, 1, 0x44}},
         .pc_after = 0x1004, .listing = "MOVEP.L D1,$0000(A2)\n"},
        {.name = "MOVEP.L $FFFE(A1),D7", .words = {0x0F49, 0xFFFE}, .before = {{A1, 0x3002}},
         .memory_before = {{0x3000, 1, 0x01}, {0x3002, 1, 0x02}, {0x3004, 1, 0x03}, {0x3006, 1, 0x04}},
         .after = {{D7, 0x01020304}}, .pc_after = 0x1004, .listing = "MOVEP.L $FFFE(A1),D7\n"},
        {.name = "MOVEP.W D7,$0010(A0) keeps Z", .words = {0x0F88, 0x0010}, .before = {{A0, 0x3000}, {D7, 0x0000ABCD}},
         .memory_after = {{0x3010, 1, 0xAB}, {0x3012, 1, 0xCD}}, .sr = 0x2704, .pc_after = 0x1004,
         .listing = "MOVEP.W D7,$0010(A0)\n"},
        // One byte access each, in ascending order, through the memory map.
        {.name = "MOVEP.L load order", .words = {0x0148, 0x0000}, .before = {{A0, 0x00503000}},
         .after = {{D0, 0xFFFFFFFF}}, .pc_after = 0x1004, .listing = "MOVEP.L $0000(A0),D0\n",
         .more_text = "\t<DEVICE>\tR1\t00503000\n\t<DEVICE>\tR1\t00503002\n\t<DEVICE>\tR1\t00503004\n"
                      "\t<DEVICE>\tR1\t00503006\n"},
        {.name = "MOVEP.W store order", .words = {0x0389, 0x0001}, .before = {{A1, 0x00504000}, {D1, 0x1234}},
         .pc_after = 0x1004, .listing = "MOVEP.W D1,$0001(A1)\n",
         .more_text = "\t<DEVICE>\tW1\t00504001\t12\n\t<DEVICE>\tW1\t00504003\t34\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// The last code, $0F7C, is BCHG D7 to #imm. Dynamic BTST does accept an immediate operand, as the
// BTST D0,#$80 row above shows, so the forms can't share one set of address modes.
TEST_F(BitMovep, InvalidEncodings) {
    // BCHG to d16(PC), static BCHG to d16(PC), BCLR to d8(PC,Xn), static BSET to #imm, BTST mode 7 register 5,
    // static BTST to #imm, static BTST to An.
    run_invalid({0x017A, 0x087A, 0x01BB, 0x08FC, 0x013D, 0x083C, 0x0808, 0x0F7C});
}

}  // namespace
