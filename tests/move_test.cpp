// MOVE and MOVEA: flags, register rules, operand order, lengths, listing
// lines and the invalid encodings of lines 1-3.
#include "tests/step_case.h"

namespace {

using namespace step_case;

// Runs single MOVE and MOVEA instructions through the step fixture and checks the decoded form
// table against the encoding rules. A StepCase holds the instruction words, the state before and
// the expected registers, memory, SR, PC and printed text; run() takes them one at a time. The
// code sits at $1000, so pc_after less $1000 is the instruction's length in bytes. The tests at
// the end go through all opcodes from $1000 to $3FFF, and their counts of valid and invalid forms
// must add up to that range.
class Move : public StepTest {};

// The low five SR bits are X N Z V C, from $10 down to $01. MOVE keeps X, sets N and Z from the
// moved value at its own size and clears V and C: in the first case $2713 has X, V and C set, and
// the byte $F0 gives $2718, X and N. MOVEA touches none of them, so its cases give no sr_after.
TEST_F(Move, FlagsAndRegisterWidths) {
    // The two cases with $00010000 belong together: the long is not zero, but its low word is, so
    // only MOVE.W sets Z. Data registers keep the bits above the operand size, while MOVEA.W fills
    // the whole address register by sign extension.
    const StepCase cases[] = {
        {.name = "byte keeps the upper 24 bits; N from bit 7; X kept, V C cleared",
         .words = {0x1001}, .before = {{D0, 0x12345678}, {D1, 0x000000F0}}, .after = {{D0, 0x123456F0}},
         .sr = 0x2713, .sr_after = 0x2718, .pc_after = 0x1002, .listing = "MOVE.B D1,D0\n"},
        {.name = "MOVE.W #0 clears the low word only; Z set, N cleared", .words = {0x363C, 0x0000},
         .before = {{D3, 0xABCD1234}}, .after = {{D3, 0xABCD0000}}, .sr = 0x2708, .sr_after = 0x2704,
         .pc_after = 0x1004, .listing = "MOVE.W #$0000,D3\n"},
        {.name = "MOVE.L D0,D1 of $00010000 clears Z", .words = {0x2200}, .before = {{D0, 0x00010000}},
         .after = {{D1, 0x00010000}}, .sr = 0x2704, .sr_after = 0x2700, .pc_after = 0x1002,
         .listing = "MOVE.L D0,D1\n"},
        {.name = "MOVE.W D0,D1 of $00010000 sets Z", .words = {0x3200},
         .before = {{D0, 0x00010000}, {D1, 0xFFFFFFFF}}, .after = {{D1, 0xFFFF0000}}, .sr = 0x2700,
         .sr_after = 0x2704, .pc_after = 0x1002, .listing = "MOVE.W D0,D1\n"},
        {.name = "MOVE.L of a negative long sets N", .words = {0x2401}, .before = {{D1, 0x80000000}},
         .after = {{D2, 0x80000000}}, .sr = 0x2000, .sr_after = 0x2008, .pc_after = 0x1002,
         .listing = "MOVE.L D1,D2\n"},
        {.name = "MOVE.W An takes the low word", .words = {0x3009}, .before = {{A1, 0x12348765}},
         .after = {{D0, 0x00008765}}, .sr = 0x2700, .sr_after = 0x2708, .pc_after = 0x1002,
         .listing = "MOVE.W A1,D0\n"},
        {.name = "MOVEA.W sign-extends and leaves SR", .words = {0x307C, 0x8000}, .after = {{A0, 0xFFFF8000}},
         .sr = 0x271F, .pc_after = 0x1004, .listing = "MOVEA.W #$8000,A0\n"},
        {.name = "MOVEA.L #0 sets no Z", .words = {0x227C, 0x0000, 0x0000}, .before = {{A1, 0xFFFFFFFF}},
         .after = {{A1, 0}}, .sr = 0x2700, .pc_after = 0x1006, .listing = "MOVEA.L #$00000000,A1\n"},
        {.name = "MOVEA.L D0,A7 changes only the active stack pointer", .words = {0x2E40},
         .before = {{D0, 0x5000}, {A7, 0x8000}, {usp, 0x1111}, {ssp, 0x2222}}, .after = {{A7, 0x5000}},
         .pc_after = 0x1002, .listing = "MOVEA.L D0,A7\n"},
        {.name = "MOVEA.W A6,A3", .words = {0x364E}, .before = {{A6, 0x0001FFFF}}, .after = {{A3, 0xFFFFFFFF}},
         .pc_after = 0x1002, .listing = "MOVEA.W A6,A3\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// The source is read and its register stepped before the destination address is worked out, which
// shows when both operands use one register. MOVE.B (A0)+,(A0)+ reads $3000, steps A0 to $3001,
// writes there and leaves $3002. A register that is itself the source is taken before the
// destination's predecrement, and a MOVEA result replaces the step made by its own source. Byte
// steps are 1, except on A7, where they are 2 so that the stack stays even.
TEST_F(Move, StepsAndSameRegisterRules) {
    // In the last case the extension word $9800 selects all 32 bits of A1 as index, listed as X9.
    // A1 has already gone from $3000 to $3002, so the write goes to $2000 + $3002 = $5002; the
    // unstepped value would give $5000.
    const StepCase cases[] = {
        {.name = "MOVE.B D0,-(A7) keeps A7 even", .words = {0x1F00}, .before = {{D0, 0xAB}, {A7, 0x2000}},
         .after = {{A7, 0x1FFE}}, .memory_after = {{0x1FFE, 1, 0xAB}}, .sr_after = 0x2708, .pc_after = 0x1002,
         .listing = "MOVE.B D0,-(A7)\n"},
        {.name = "MOVE.B (A7)+,D0 raises A7 by 2", .words = {0x101F}, .before = {{A7, 0x3000}},
         .memory_before = {{0x3000, 1, 0x80}}, .after = {{D0, 0x80}, {A7, 0x3002}}, .sr_after = 0x2708,
         .pc_after = 0x1002, .listing = "MOVE.B (A7)+,D0\n"},
        {.name = "MOVE.B (A6)+,D0 raises A6 by 1", .words = {0x101E}, .before = {{A6, 0x3000}},
         .memory_before = {{0x3000, 1, 0x01}}, .after = {{D0, 0x01}, {A6, 0x3001}}, .sr_after = 0x2700,
         .pc_after = 0x1002, .listing = "MOVE.B (A6)+,D0\n"},
        {.name = "MOVE.B (A0)+,(A0)+", .words = {0x10D8}, .before = {{A0, 0x3000}},
         .memory_before = {{0x3000, 1, 0x5A}}, .after = {{A0, 0x3002}}, .memory_after = {{0x3001, 1, 0x5A}},
         .sr_after = 0x2700, .pc_after = 0x1002, .listing = "MOVE.B (A0)+,(A0)+\n"},
        {.name = "MOVE.L A0,-(A0) stores the value from before", .words = {0x2108}, .before = {{A0, 0x4000}},
         .after = {{A0, 0x3FFC}}, .memory_after = {{0x3FFC, 4, 0x4000}}, .sr_after = 0x2700, .pc_after = 0x1002,
         .listing = "MOVE.L A0,-(A0)\n"},
        {.name = "MOVE.W A0,-(A0) stores the low word and takes N from it", .words = {0x3108},
         .before = {{A0, 0x8000}}, .after = {{A0, 0x7FFE}}, .memory_after = {{0x7FFE, 2, 0x8000}},
         .sr_after = 0x2708, .pc_after = 0x1002, .listing = "MOVE.W A0,-(A0)\n"},
        {.name = "MOVEA.L (A0)+,A0 keeps the loaded value", .words = {0x2058}, .before = {{A0, 0x3000}},
         .memory_before = {{0x3000, 4, 0x12345678}}, .after = {{A0, 0x12345678}}, .pc_after = 0x1002,
         .listing = "MOVEA.L (A0)+,A0\n"},
        {.name = "MOVEA.W -(A0),A0 keeps the loaded value", .words = {0x3060}, .before = {{A0, 0x3002}},
         .memory_before = {{0x3000, 2, 0x0042}}, .after = {{A0, 0x0042}}, .pc_after = 0x1002,
         .listing = "MOVEA.W -(A0),A0\n"},
        {.name = "MOVE.W -(A1),-(A1)", .words = {0x3321}, .before = {{A1, 0x5000}},
         .memory_before = {{0x4FFE, 2, 0xBEEF}}, .after = {{A1, 0x4FFC}}, .memory_after = {{0x4FFC, 2, 0xBEEF}},
         .sr_after = 0x2708, .pc_after = 0x1002, .listing = "MOVE.W -(A1),-(A1)\n"},
        {.name = "MOVE.W (A0)+,(A0) writes one step up", .words = {0x3098}, .before = {{A0, 0x3000}},
         .memory_before = {{0x3000, 2, 0x1234}}, .after = {{A0, 0x3002}}, .memory_after = {{0x3002, 2, 0x1234}},
         .sr_after = 0x2700, .pc_after = 0x1002, .listing = "MOVE.W (A0)+,(A0)\n"},
        {.name = "an index register stepped by the source is used stepped", .words = {0x3199, 0x9800},
         .before = {{A0, 0x2000}, {A1, 0x3000}}, .memory_before = {{0x3000, 2, 0x4242}}, .after = {{A1, 0x3002}},
         .memory_after = {{0x5002, 2, 0x4242}}, .sr_after = 0x2700, .pc_after = 0x1004,
         .listing = "MOVE.W (A1)+,$00(A0,X9)\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Source extension words come before destination ones, whatever the two modes are. A PC-relative
// address counts from its extension word at $1002, not from the opcode: displacement $0010 gives
// $1012, and $FFFE gives $1000, so that case reads its own opcode $30BA. Short absolute addresses
// are sign-extended, which puts $8000 at $FFFF8000.
TEST_F(Move, AddressingModesLengthsAndExtensionOrder) {
    // The three cases that index by D1 = $0000FFF0 plant different words at both candidate
    // addresses, so a wrong index width loads the wrong value instead of failing by chance. As a
    // word the index is -16 and gives $3000 - $10 + 2 = $2FF2; as a long it gives $12FF2. Bit 11
    // of the brief word makes the choice.
    const StepCase cases[] = {
        {.name = "d16(PC) source is based on its extension word", .words = {0x303A, 0x0010},
         .memory_before = {{0x1012, 2, 0x7FFF}}, .after = {{D0, 0x7FFF}}, .sr_after = 0x2700, .pc_after = 0x1004,
         .listing = "MOVE.W $0010(PC),D0\n"},
        {.name = "d8(PC,Xn) source", .words = {0x323B, 0x0006}, .before = {{D0, 0x0000FFFE}},
         .memory_before = {{0x1006, 2, 0x1234}}, .after = {{D1, 0x1234}}, .sr_after = 0x2700, .pc_after = 0x1004,
         .listing = "MOVE.W $06(PC,X0),D1\n"},
        {.name = "byte immediate is the low byte of its word", .words = {0x103C, 0xFF12}, .after = {{D0, 0x12}},
         .sr_after = 0x2700, .pc_after = 0x1004, .listing = "MOVE.B #$12,D0\n"},
        {.name = "abs.W source $8000 is $FFFF8000", .words = {0x3038, 0x8000}, .after = {{D0, 0xFFFF}},
         .sr_after = 0x2708, .pc_after = 0x1004, .listing = "MOVE.W $8000,D0\n",
         .more_text = "\t<DEVICE>\tR2\tFFFF8000\n"},
        {.name = "a write to the ROM area is dropped; the flags are set", .words = {0x31C0, 0x8000},
         .before = {{D0, 0x8000}}, .sr_after = 0x2708, .pc_after = 0x1004, .listing = "MOVE.W D0,$8000\n"},
        {.name = "MOVE.L #imm,abs.L is five words", .words = {0x23FC, 0x1234, 0x5678, 0x0000, 0x3000},
         .memory_after = {{0x3000, 4, 0x12345678}}, .sr_after = 0x2700, .pc_after = 0x100A,
         .listing = "MOVE.L #$12345678,$00003000\n"},
        {.name = "abs.L to abs.W: source words first", .words = {0x31F9, 0x0001, 0x2000, 0x3000},
         .memory_before = {{0x12000, 2, 0x8001}}, .memory_after = {{0x3000, 2, 0x8001}}, .sr_after = 0x2708,
         .pc_after = 0x1008, .listing = "MOVE.W $00012000,$3000\n"},
        {.name = "d16(An) to d16(An)", .words = {0x2368, 0xFFFC, 0x0100}, .before = {{A0, 0x3004}, {A1, 0x4000}},
         .memory_before = {{0x3000, 4, 0xCAFEF00D}}, .memory_after = {{0x4100, 4, 0xCAFEF00D}},
         .sr_after = 0x2708, .pc_after = 0x1006, .listing = "MOVE.L $FFFC(A0),$0100(A1)\n"},
        {.name = "index word of D1 sign-extended", .words = {0x3430, 0x1002},
         .before = {{A0, 0x3000}, {D1, 0x0000FFF0}}, .memory_before = {{0x2FF2, 2, 0x1111}, {0x12FF2, 2, 0x2222}},
         .after = {{D2, 0x1111}}, .sr_after = 0x2700, .pc_after = 0x1004, .listing = "MOVE.W $02(A0,X1),D2\n"},
        {.name = "bits 10-8 of the brief word make no difference", .words = {0x3430, 0x1702},
         .before = {{A0, 0x3000}, {D1, 0x0000FFF0}}, .memory_before = {{0x2FF2, 2, 0x1111}, {0x12FF2, 2, 0x2222}},
         .after = {{D2, 0x1111}}, .sr_after = 0x2700, .pc_after = 0x1004, .listing = "MOVE.W $02(A0,X1),D2\n"},
        {.name = "index long of D1", .words = {0x3430, 0x1802}, .before = {{A0, 0x3000}, {D1, 0x0000FFF0}},
         .memory_before = {{0x2FF2, 2, 0x1111}, {0x12FF2, 2, 0x2222}}, .after = {{D2, 0x2222}},
         .sr_after = 0x2700, .pc_after = 0x1004, .listing = "MOVE.W $02(A0,X1),D2\n"},
        {.name = "#imm to d8(An,Xn): the brief word follows the immediate", .words = {0x21BC, 0x1122, 0x3344, 0x1804},
         .before = {{A0, 0x3000}, {D1, 0x10}}, .memory_after = {{0x3014, 4, 0x11223344}}, .sr_after = 0x2700,
         .pc_after = 0x1008, .listing = "MOVE.L #$11223344,$04(A0,X1)\n"},
        {.name = "odd address: one long write there", .words = {0x2080}, .before = {{A0, 0x3001}, {D0, 0x01020304}},
         .memory_after = {{0x3001, 4, 0x01020304}}, .sr_after = 0x2700, .pc_after = 0x1002,
         .listing = "MOVE.L D0,(A0)\n"},
        {.name = "MOVE.B D0,abs.L", .words = {0x13C0, 0x0000, 0x3000}, .before = {{D0, 0x77}},
         .memory_after = {{0x3000, 1, 0x77}}, .sr_after = 0x2700, .pc_after = 0x1006,
         .listing = "MOVE.B D0,$00003000\n"},
        {.name = "MOVE.W d16(PC),(A0)", .words = {0x30BA, 0xFFFE}, .before = {{A0, 0x3000}},
         .memory_after = {{0x3000, 2, 0x30BA}}, .sr_after = 0x2700, .pc_after = 0x1004,
         .listing = "MOVE.W $FFFE(PC),(A0)\n"},
        {.name = "an unmapped source reads all ones", .words = {0x31F9, 0x00FF, 0x0000, 0x3000},
         .memory_after = {{0x3000, 2, 0xFFFF}}, .sr_after = 0x2708, .pc_after = 0x1008,
         .listing = "MOVE.W $00FF0000,$3000\n", .more_text = "\t<DEVICE>\tR2\t00FF0000\n"},
        {.name = "memory to memory: one read, then one write", .words = {0x33F9, 0x0050, 0x0000, 0x0060, 0x0000},
         .sr_after = 0x2708, .pc_after = 0x100A, .listing = "MOVE.W $00500000,$00600000\n",
         .more_text = "\t<DEVICE>\tR2\t00500000\n\t<DEVICE>\tW2\t00600000\tFFFF\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// These opcodes break the rules in different ways. $1008 reads a byte from an address register,
// $1040 writes a byte to one, and $1048 does both. $15C0, $17C0 and $19C0 have a PC-relative or
// immediate destination, which cannot be written. $103D, $207D, $3E3F and $203F use source mode 7
// with register 5 or 7, which names no addressing mode.
TEST_F(Move, NamedInvalidEncodingsTakeTheInvalidCodePath) {
    run_invalid({0x1008, 0x1040, 0x103D, 0x15C0, 0x207D, 0x3E3F, 0x1048, 0x17C0, 0x19C0, 0x203F});
}

TEST(MoveForms, ExactlyTheInvalidEncodingsOfLines1To3AreInvalid) {
    // This test does not use the step fixture, so it builds the table itself before it looks up
    // forms.
    form_table.build();
    int invalid = 0;
    for (unsigned opcode = 0x1000; opcode < 0x4000; ++opcode) {
        const Form& form = form_table.form(static_cast<uint16_t>(opcode));
        // Invalid forms are only counted; their text and length are not compared with anything.
        if (form.invalid) {
            ++invalid;
            continue;
        }
        // Mnemonic and length agree with the encoding.
        unsigned size = opcode >> 12;
        // Bits 8-6 are the destination mode, and mode 1, an address register, is what makes a MOVE
        // a MOVEA. The size field is 1 for byte, 2 for long and 3 for word, so long comes before
        // word.
        bool movea = (opcode >> 6 & 7) == 1;
        const char* mnemonic = movea ? (size == 2 ? "MOVEA.L " : "MOVEA.W ")
                                     : (size == 1 ? "MOVE.B " : size == 2 ? "MOVE.L " : "MOVE.W ");
        // rfind with start position 0 can match only at the beginning, so this is a prefix test;
        // the blank that ends each mnemonic keeps a longer name from passing.
        ASSERT_EQ(std::string(form.format).rfind(mnemonic, 0), 0u) << std::hex << opcode << " " << form.format;
        int operand_bytes = size == 1 ? 1 : size == 2 ? 4 : 2;
        // The source field has the mode above the register, the destination field the register
        // above the mode, hence the swapped shifts. The operand size matters for immediates: $23FC
        // is MOVE.L #imm,abs.L and comes to 1 + 2 + 2 = 5 words.
        int words = 1 + mode_extension_words(mode_of(opcode >> 3 & 7, opcode & 7), operand_bytes) +
                    mode_extension_words(mode_of(opcode >> 6 & 7, opcode >> 9 & 7), operand_bytes);
        ASSERT_EQ(form.length, words) << std::hex << opcode;
    }
    // Words and longs each allow 61 sources and 58 destinations, 3538 forms. Bytes lose the eight
    // address registers on both sides, leaving 53 * 50 = 2650. That makes 9726 valid forms out of
    // 12288 opcodes, and 2562 are left.
    EXPECT_EQ(invalid, 2562);
}

TEST_F(Move, EveryFormAdvancesPcByItsLength) {
    // The filter lets every opcode through, so the returned count must equal the number of valid
    // forms: bytes once, then words and longs at 3538 each. A form wrongly left out would show
    // here even if all the others advance PC correctly.
    EXPECT_EQ(check_lengths(0x1000, 0x4000, [](uint16_t) { return true; }), 2650 + 2 * 3538);
}

}  // namespace
