// Lines 5-7: ADDQ, SUBQ, DBcc, Bcc, BRA, BSR, MOVEQ and the condition tests.
#include "tests/step_case.h"

namespace {

using namespace step_case;

// Adds nothing of its own: the cases start with their first word at $1000, and what the tests run
// them with comes from StepTest and the step_case names.
class Quick : public StepTest {};

// The low five bits of SR are X N Z V C, worth $10, 8, 4, 2 and 1, and a quick add or subtract to
// a data register rewrites all five. Several cases therefore start with flags set that the result
// must clear, so a handler that only sets bits fails here.
TEST_F(Quick, AddqAndSubqFlags) {
    // In the first case $FF + 1 gives a zero byte with a carry, so X, Z and C make $15, and the
    // upper 24 bits of D0 stay $123456. For $7F + 1 = $80 the result is negative and overflows: N
    // and V make $0A, while the X and C set beforehand must go.
    const StepCase cases[] = {
        {.name = "ADDQ.B #1 carries out of the byte", .words = {0x5200}, .before = {{D0, 0x123456FF}},
         .after = {{D0, 0x12345600}}, .sr = 0x2700, .sr_after = 0x2715, .pc_after = 0x1002,
         .listing = "ADDQ.B #$1,D0\n"},
        {.name = "quick field 0 is 8", .words = {0x5040}, .after = {{D0, 8}}, .sr = 0x271F, .sr_after = 0x2700,
         .pc_after = 0x1002, .listing = "ADDQ.W #$8,D0\n"},
        {.name = "ADDQ.B #1 on $7F overflows", .words = {0x5200}, .before = {{D0, 0x7F}}, .after = {{D0, 0x80}},
         .sr = 0x2711, .sr_after = 0x270A, .pc_after = 0x1002, .listing = "ADDQ.B #$1,D0\n"},
        {.name = "ADDQ.L #1 on $7FFFFFFF overflows", .words = {0x5280}, .before = {{D0, 0x7FFFFFFF}},
         .after = {{D0, 0x80000000}}, .sr_after = 0x270A, .pc_after = 0x1002, .listing = "ADDQ.L #$1,D0\n"},
        {.name = "ADDQ.W #2 on $0001: all flags rebuilt", .words = {0x5440}, .before = {{D0, 0xFFFF0001}},
         .after = {{D0, 0xFFFF0003}}, .sr = 0x271F, .sr_after = 0x2700, .pc_after = 0x1002,
         .listing = "ADDQ.W #$2,D0\n"},
        {.name = "SUBQ.L #1 on $80000000 overflows", .words = {0x5383}, .before = {{D3, 0x80000000}},
         .after = {{D3, 0x7FFFFFFF}}, .sr = 0x271D, .sr_after = 0x2702, .pc_after = 0x1002,
         .listing = "SUBQ.L #$1,D3\n"},
        {.name = "SUBQ.B #1 on $00 borrows", .words = {0x5300}, .before = {{D0, 0x12345600}},
         .after = {{D0, 0x123456FF}}, .sr_after = 0x2719, .pc_after = 0x1002, .listing = "SUBQ.B #$1,D0\n"},
        {.name = "SUBQ.W #1 keeps the high word", .words = {0x5342}, .before = {{D2, 0x12340000}},
         .after = {{D2, 0x1234FFFF}}, .sr_after = 0x2719, .pc_after = 0x1002, .listing = "SUBQ.W #$1,D2\n"},
        {.name = "SUBQ.W #8 to zero", .words = {0x5147}, .before = {{D7, 0xAAAA0008}}, .after = {{D7, 0xAAAA0000}},
         .sr = 0x2000, .sr_after = 0x2004, .pc_after = 0x1002, .listing = "SUBQ.W #$8,D7\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// With an address register as destination the size only picks the encoding: ADDQ.W on $0000FFFF
// gives $00010000, where the same operation on a data register would leave the high word alone.
// Stack adjustment depends on this, and condition codes that a preceding compare left must survive
// it.
TEST_F(Quick, AddqAndSubqToAnAddressRegisterUseAll32BitsAndLeaveSr) {
    const StepCase cases[] = {
        {.name = "ADDQ.L #4,A7", .words = {0x588F}, .before = {{A7, 0x7FFC}}, .after = {{A7, 0x8000}},
         .sr = 0x271F, .pc_after = 0x1002, .listing = "ADDQ.L #$4,A7\n"},
        {.name = "ADDQ.W #4,A7", .words = {0x584F}, .before = {{A7, 0x7FFC}}, .after = {{A7, 0x8000}},
         .sr = 0x2700, .pc_after = 0x1002, .listing = "ADDQ.W #$4,A7\n"},
        {.name = "ADDQ.W #1,A0 carries into the high word", .words = {0x5248}, .before = {{A0, 0x0000FFFF}},
         .after = {{A0, 0x00010000}}, .pc_after = 0x1002, .listing = "ADDQ.W #$1,A0\n"},
        {.name = "SUBQ.W #1,A0 borrows from the high word", .words = {0x5348}, .before = {{A0, 0x00010000}},
         .after = {{A0, 0x0000FFFF}}, .sr = 0x2704, .pc_after = 0x1002, .listing = "SUBQ.W #$1,A0\n"},
        {.name = "SUBQ.L #8,A7 wraps", .words = {0x518F}, .before = {{A7, 0x00000004}},
         .after = {{A7, 0xFFFFFFFC}}, .pc_after = 0x1002, .listing = "SUBQ.L #$8,A7\n"},
    };
    for (const StepCase& c : cases) run(c);
}

TEST_F(Quick, AddqAndSubqToMemory) {
    // The index case tells a long index from a word one: extension word $3802 selects all of D3,
    // so the address is $2000 + $10000 + 2 = $12002, while the low word alone would give $2002.
    // Byte steps through A7 move it by 2 to keep the stack pointer even, and A6 moves by 1. In the
    // last case the unmapped read supplies $FFFF, so the sum written back is 0 with X, Z and C
    // set; the log fixes both the number of accesses and their order.
    const StepCase cases[] = {
        {.name = "d16(An): one read, the sum written back there", .words = {0x52A8, 0x0010},
         .before = {{A0, 0x2000}}, .memory_before = {{0x2010, 4, 0xFFFFFFFF}}, .memory_after = {{0x2010, 4, 0}},
         .sr_after = 0x2715, .pc_after = 0x1004, .listing = "ADDQ.L #$1,$0010(A0)\n"},
        {.name = "d8(An,Xn) with the whole index register", .words = {0x5270, 0x3802},
         .before = {{A0, 0x2000}, {D3, 0x00010000}}, .memory_before = {{0x12002, 2, 0x0041}},
         .memory_after = {{0x12002, 2, 0x0042}}, .sr_after = 0x2700, .pc_after = 0x1004,
         .listing = "ADDQ.W #$1,$02(A0,X3)\n"},
        {.name = "ADDQ.B #1,(A7)+ steps A7 by 2", .words = {0x521F}, .before = {{A7, 0x3000}},
         .memory_before = {{0x3000, 1, 0x10}}, .after = {{A7, 0x3002}}, .memory_after = {{0x3000, 1, 0x11}},
         .sr_after = 0x2700, .pc_after = 0x1002, .listing = "ADDQ.B #$1,(A7)+\n"},
        {.name = "SUBQ.B #1,-(A7) steps A7 by 2", .words = {0x5327}, .before = {{A7, 0x3002}},
         .memory_before = {{0x3000, 1, 0x10}}, .after = {{A7, 0x3000}}, .memory_after = {{0x3000, 1, 0x0F}},
         .sr_after = 0x2700, .pc_after = 0x1002, .listing = "SUBQ.B #$1,-(A7)\n"},
        {.name = "ADDQ.B #1,(A6)+ steps A6 by 1", .words = {0x521E}, .before = {{A6, 0x3000}},
         .after = {{A6, 0x3001}}, .memory_after = {{0x3000, 1, 0x01}}, .sr_after = 0x2700, .pc_after = 0x1002,
         .listing = "ADDQ.B #$1,(A6)+\n"},
        {.name = "SUBQ.L #2,abs.L is three words", .words = {0x55B9, 0x0000, 0x3000},
         .memory_before = {{0x3000, 4, 0x00000001}}, .memory_after = {{0x3000, 4, 0xFFFFFFFF}},
         .sr_after = 0x2719, .pc_after = 0x1006, .listing = "SUBQ.L #$2,$00003000\n"},
        {.name = "ADDQ.W #3,abs.W", .words = {0x5678, 0x3000}, .memory_before = {{0x3000, 2, 0x7FFF}},
         .memory_after = {{0x3000, 2, 0x8002}}, .sr_after = 0x270A, .pc_after = 0x1004,
         .listing = "ADDQ.W #$3,$3000\n"},
        {.name = "one read, then one write to the same address", .words = {0x5279, 0x0050, 0x0000},
         .sr_after = 0x2715, .pc_after = 0x1006, .listing = "ADDQ.W #$1,$00500000\n",
         .more_text = "\t<DEVICE>\tR2\t00500000\n\t<DEVICE>\tW2\t00500000\t0000\n"},
    };
    for (const StepCase& c : cases) run(c);
}

TEST_F(Quick, InvalidEncodingsOfLine5) {
    // ADDQ.B/SUBQ.B to An, PC-relative and immediate destinations, and Scc.
    run_invalid({0x5208, 0x5308, 0x527A, 0x52BB, 0x527C, 0x537D, 0x57C0, 0x50C7, 0x51D0, 0x5FFF, 0x56F9});
}

// The condition is tested first, and a true one falls through to PC + 4 with the counter
// untouched. Otherwise the low word of Dn drops by 1, and the branch is taken unless that word has
// become $FFFF. None of this may change SR.
TEST_F(Quick, Dbcc) {
    // The target counts from the displacement word, not from the opcode: $1000 + 2 - 4 = $0FFE. In
    // the first case D0 goes from $00010000 to $0001FFFF and the loop ends, which a 32-bit test
    // for -1 would miss. The last target, $1002 - $8000 = $FFFF9002, shows that PC keeps all 32
    // bits.
    const StepCase cases[] = {
        {.name = "DBF with the low word 0 ends the loop", .words = {0x51C8, 0xFFFC}, .before = {{D0, 0x00010000}},
         .after = {{D0, 0x0001FFFF}}, .sr = 0x271F, .pc_after = 0x1004, .listing = "DBF D0,$00000FFE\n"},
        {.name = "DBF counting down branches", .words = {0x51C8, 0xFFFC}, .before = {{D0, 5}}, .after = {{D0, 4}},
         .pc_after = 0x0FFE, .listing = "DBF D0,$00000FFE\n"},
        {.name = "DBEQ with Z set does not count", .words = {0x57C9, 0x0010}, .before = {{D1, 5}}, .sr = 0x2704,
         .pc_after = 0x1004, .listing = "DBEQ D1,$00001012\n"},
        {.name = "DBEQ with Z clear counts", .words = {0x57C9, 0x0010}, .before = {{D1, 5}}, .after = {{D1, 4}},
         .pc_after = 0x1012, .listing = "DBEQ D1,$00001012\n"},
        {.name = "DBT never counts", .words = {0x50CF, 0x1234}, .before = {{D7, 0}}, .pc_after = 0x1004,
         .listing = "DBT D7,$00002236\n"},
        {.name = "DBF of $FFFF0000 wraps its low word only", .words = {0x51CA, 0x8000},
         .before = {{D2, 0xFFFF0001}}, .after = {{D2, 0xFFFF0000}}, .pc_after = 0xFFFF9002,
         .listing = "DBF D2,$FFFF9002\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Both branch sizes count from the opcode address plus 2, and a low byte of 0 selects the word
// displacement. BSR must save the address after its whole instruction, so the pushed value is
// $1004 for the word form and $1002 for the short one.
TEST_F(Quick, BranchesAndBsr) {
    // $FE is -2, which leads back to $1000. $FF is an ordinary -1 and not the mark of a longer
    // displacement, so BRA ends at the odd address $1001, which the branch itself accepts. The BSR
    // case with SR 0 gives the two stack pointers different values, so a push to the supervisor
    // stack would show.
    const StepCase cases[] = {
        {.name = "BNE to itself, taken", .words = {0x66FE}, .pc_after = 0x1000, .listing = "BNE $00001000\t($FE)\n"},
        {.name = "BNE not taken", .words = {0x66FE}, .sr = 0x2704, .pc_after = 0x1002,
         .listing = "BNE $00001000\t($FE)\n"},
        {.name = "BNE.W taken", .words = {0x6600, 0xFFFC}, .pc_after = 0x0FFE,
         .listing = "BNE $00000FFE\t($FFFC)\n"},
        {.name = "BNE.W not taken", .words = {0x6600, 0xFFFC}, .sr = 0x2704, .pc_after = 0x1004,
         .listing = "BNE $00000FFE\t($FFFC)\n"},
        {.name = "BRA $FF is a displacement of -1", .words = {0x60FF}, .pc_after = 0x1001,
         .listing = "BRA $00001001\t($FF)\n"},
        {.name = "BRA.W", .words = {0x6000, 0x1234}, .sr = 0x271F, .pc_after = 0x2236,
         .listing = "BRA $00002236\t($1234)\n"},
        {.name = "BSR.W pushes PC + 4", .words = {0x6100, 0x0100}, .before = {{A7, 0x8000}}, .after = {{A7, 0x7FFC}},
         .memory_after = {{0x7FFC, 4, 0x1004}}, .pc_after = 0x1102, .listing = "BSR $00001102\t($0100)\n"},
        {.name = "BSR short pushes PC + 2 on the user stack in user state", .words = {0x6180},
         .before = {{A7, 0x6000}, {ssp, 0x8000}}, .after = {{A7, 0x5FFC}}, .memory_after = {{0x5FFC, 4, 0x1002}},
         .sr = 0x0000, .pc_after = 0x0F82, .listing = "BSR $00000F82\t($80)\n"},
        {.name = "BGT.W taken with odd target", .words = {0x6E00, 0x0001}, .pc_after = 0x1003,
         .listing = "BGT $00001003\t($0001)\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// At the end of RAM, a displacement word that is read shows as an unmapped
// read: Bcc.W and DBcc read theirs only when they branch.
TEST_F(Quick, TheDisplacementWordIsReadOnlyWhenTheBranchIsTaken) {
    struct Case {
        uint16_t opcode;
        uint16_t sr;
        uint32_t pc_after;
        // The whole output expected from the step; empty means that the displacement word was not
        // touched.
        const char* text;
    };
    // A branch that is not taken still skips the word: $1FFFE + 4 = $20002. A taken one reads
    // $FFFF from the unmapped address, so the target is $20000 - 1 = $1FFFF.
    const Case cases[] = {
        {0x6700, 0x2700, 0x20002, ""},                               // BEQ.W, Z clear
        {0x6700, 0x2704, 0x1FFFF, "\t<DEVICE>\tR2\t00020000\n"},  // BEQ.W, Z set: -1
        {0x50C8, 0x2700, 0x20002, ""},                               // DBT
        {0x51C8, 0x2700, 0x1FFFF, "\t<DEVICE>\tR2\t00020000\n"},  // DBF with D0 = 5
    };
    for (const Case& c : cases) {
        for (StepPath path : both_paths) {
            mc68k.PC = 0x1FFFE;
            mc68k.SR = c.sr;
            // Set again for each step because DBF counts it down; at 5 it is far from running out,
            // so DBF must branch.
            mc68k.D(0) = 5;
            memory.write_word(0x1FFFE, c.opcode);
            // Emptied just before the step, so that the comparison sees the output of this step
            // alone.
            capture.clear();
            step(path);
            EXPECT_EQ(mc68k.PC, c.pc_after) << name_of(path) << std::hex << " " << c.opcode;
            EXPECT_EQ(capture.text(), c.text) << name_of(path) << std::hex << " " << c.opcode;
        }
    }
}

// Every condition against every combination of N Z V C, with X set and clear,
// through Bcc (codes 2-15) and DBcc (all 16: a true condition does not count).
TEST_F(Quick, ConditionTable) {
    using Test = bool (*)(bool n, bool z, bool v, bool c);
    // The index is the condition code in bits 11-8 of the opcode, so the order is fixed. Each odd
    // entry is the opposite of the even one before it. The signed tests compare N with V: with
    // both set and Z clear, GE (12) and GT (14) hold, LT (13) and LE (15) do not.
    const Test tests[16] = {
        [](bool, bool, bool, bool) { return true; },
        [](bool, bool, bool, bool) { return false; },
        [](bool, bool z, bool, bool c) { return !c && !z; },
        [](bool, bool z, bool, bool c) { return c || z; },
        [](bool, bool, bool, bool c) { return !c; },
        [](bool, bool, bool, bool c) { return c; },
        [](bool, bool z, bool, bool) { return !z; },
        [](bool, bool z, bool, bool) { return z; },
        [](bool, bool, bool v, bool) { return !v; },
        [](bool, bool, bool v, bool) { return v; },
        [](bool n, bool, bool, bool) { return !n; },
        [](bool n, bool, bool, bool) { return n; },
        [](bool n, bool, bool v, bool) { return (n && v) || (!n && !v); },
        [](bool n, bool, bool v, bool) { return (n && !v) || (!n && v); },
        [](bool n, bool z, bool v, bool) { return !z && ((n && v) || (!n && !v)); },
        [](bool n, bool z, bool v, bool) { return z || (n && !v) || (!n && v); },
    };
    for (StepPath path : both_paths) {
        SCOPED_TRACE(name_of(path));
        for (unsigned cc = 0; cc < 16; ++cc) {
            // Bit 4 is X, which is not passed to the tests: each mix of N Z V C runs once without
            // it and once with it, and the answer must be the same.
            for (unsigned flags = 0; flags < 32; ++flags) {
                bool n = flags & 8, z = flags & 4, v = flags & 2, c = flags & 1;
                bool expected = tests[cc](n, z, v, c);
                uint16_t status = static_cast<uint16_t>(0x2700 | flags);
                if (cc >= 2) {
                    mc68k.PC = 0x1000;
                    mc68k.SR = status;
                    // Code 7 gives $6710, BEQ with a displacement of 16: $1012 when taken, $1002
                    // when not.
                    put_words(0x1000, {static_cast<uint16_t>(0x6010 | cc << 8)});
                    step(path);
                    EXPECT_EQ(mc68k.PC, expected ? 0x1012u : 0x1002u) << "B" << cc << " flags " << flags;
                    EXPECT_EQ(mc68k.SR, status);
                }
                // The Bcc step has moved PC, and the DBcc words now replace its opcode, so the
                // state is set up afresh.
                mc68k.PC = 0x1000;
                mc68k.SR = status;
                // With 7 in the counter it cannot run out in one step, so falling through can only
                // come from a true condition.
                mc68k.D(3) = 7;
                put_words(0x1000, {static_cast<uint16_t>(0x50CB | cc << 8), 0x0010});
                step(path);
                EXPECT_EQ(mc68k.D(3), expected ? 7u : 6u) << "DB" << cc << " flags " << flags;
                // The sense is the reverse of Bcc: a true condition goes on to $1004, a false one
                // counts and branches to $1012.
                EXPECT_EQ(mc68k.PC, expected ? 0x1004u : 0x1012u) << "DB" << cc << " flags " << flags;
                EXPECT_EQ(mc68k.SR, status);
            }
        }
    }
}

TEST_F(Quick, ConditionNamesInTheListing) {
    const char* const names[16] = {"T", "F", "HI", "LS", "CC", "CS", "NE", "EQ",
                                   "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};
    for (unsigned cc = 0; cc < 16; ++cc) {
        // Both sides are strings, so the text is compared and not the addresses. Code 7 looks up
        // $57C8 and expects "DBEQ"; code 1 is listed as DBF.
        EXPECT_EQ(std::string(form_table.form(static_cast<uint16_t>(0x50C8 | cc << 8)).format), "DB" +
                  std::string(names[cc]) + " D%d,$%08X\n");
        // Codes 0 and 1 have names of their own here, unlike in DBcc, where they stay T and F.
        std::string b = cc == 0 ? "BRA" : cc == 1 ? "BSR" : std::string("B") + names[cc];
        // A nonzero low byte is the short form, which shows two digits of displacement; the zero
        // byte on the next check is the word form with four.
        EXPECT_EQ(std::string(form_table.form(static_cast<uint16_t>(0x6001 | cc << 8)).format), b + " $%08X\t($%02X)\n");
        EXPECT_EQ(std::string(form_table.form(static_cast<uint16_t>(0x6000 | cc << 8)).format), b + " $%08X\t($%04X)\n");
        EXPECT_EQ(form_table.form(static_cast<uint16_t>(0x6000 | cc << 8)).length, 2);
        // Length counts words, opcode included. A low byte of $FF must stay at 1, since a longer
        // form would make the step skip words that belong to the next instruction.
        EXPECT_EQ(form_table.form(static_cast<uint16_t>(0x60FF | cc << 8)).length, 1);
    }
}

// The byte is sign-extended to all 32 bits, N and Z follow the result, V and C are cleared and X
// is kept: SR $2717 with $80 becomes $2718.
TEST_F(Quick, Moveq) {
    const StepCase cases[] = {
        {.name = "MOVEQ #$80 sign-extends; X kept", .words = {0x7280}, .before = {{D1, 0x12345678}},
         .after = {{D1, 0xFFFFFF80}}, .sr = 0x2717, .sr_after = 0x2718, .pc_after = 0x1002,
         .listing = "MOVEQ #$80,D1\n"},
        {.name = "MOVEQ #0 sets Z", .words = {0x7000}, .before = {{D0, 0xFFFFFFFF}}, .after = {{D0, 0}},
         .sr = 0x2708, .sr_after = 0x2704, .pc_after = 0x1002, .listing = "MOVEQ #$00,D0\n"},
        {.name = "bit 8 set is MOVEQ all the same", .words = {0x7380}, .after = {{D1, 0xFFFFFF80}},
         .sr_after = 0x2708, .pc_after = 0x1002, .listing = "MOVEQ #$80,D1\n"},
        {.name = "MOVEQ #$7F,D7", .words = {0x7F7F}, .after = {{D7, 0x7F}}, .sr = 0x2703, .sr_after = 0x2700,
         .pc_after = 0x1002, .listing = "MOVEQ #$7F,D7\n"},
    };
    for (const StepCase& c : cases) run(c);
    for (unsigned opcode = 0x7000; opcode < 0x8000; ++opcode) {
        ASSERT_FALSE(form_table.form(static_cast<uint16_t>(opcode)).invalid) << std::hex << opcode;
    }
}

TEST_F(Quick, EveryAddqAndSubqFormAdvancesPcByItsLength) {
    // The filter drops size bits 11, which hold DBcc, whose branch would not advance PC by its
    // length. It lets 3,072 words through, and the count expected below leaves out the 416 invalid
    // ones among them. The end bound is exclusive: $6000 would pass the filter too.
    int stepped = check_lengths(0x5000, 0x6000, [](uint16_t opcode) { return (opcode & 0xC0) != 0xC0; });
    // 8 quick values x 2 directions x (3 sizes x 50 data-alterable encodings + 2 sizes x 8 An).
    EXPECT_EQ(stepped, 8 * 2 * (3 * 50 + 2 * 8));
}

}  // namespace
