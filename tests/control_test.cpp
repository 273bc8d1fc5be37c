// Program control of line 4: traps, returns, STOP, RESET, LINK, UNLK, the
// USP moves, JSR and JMP, with the two stack pointers and the user-state trap.
#include "tests/step_case.h"

namespace {

using namespace step_case;

// Adds nothing to StepTest; it gives the program control tests their own suite name.
class ProgramControl : public StepTest {};

// An exception pushes six bytes, SR at the lower address and PC two bytes above it, then sets S,
// clears T and loads PC from four times the vector number. TRAP #15 is vector 47, so it reads $BC;
// from user state A7 = $7000 is saved in USP, and the frame sits at $9000 - 6 = $8FFA. TRAP #0 is
// vector 32, at $80. In supervisor state A7 is already the active supervisor stack pointer, so the
// stored SSP of $5678 plays no part.
TEST_F(ProgramControl, TrapsAndReturns) {
    // RTE pops the word for SR and the long for PC, moving A7 from $7FFA to $8000. If the new SR
    // has S clear, that $8000 must go to SSP before A7 takes the $5000 from USP; swapping before
    // the pops would read the frame from the wrong stack. RTR pops the same six bytes but uses
    // only the low byte: $FFFF over $2700 gives $27FF, and a stacked $2000 can't raise user code
    // to supervisor state.
    const StepCase cases[] = {
        {.name = "TRAP #15 in user state swaps to the supervisor stack", .words = {0x4E4F},
         .before = {{A7, 0x7000}, {ssp, 0x9000}}, .memory_before = {{0xBC, 4, 0x4000}},
         .after = {{A7, 0x8FFA}, {usp, 0x7000}}, .memory_after = {{0x8FFA, 2, 0x8315}, {0x8FFC, 4, 0x1002}},
         .sr = 0x8315, .sr_after = 0x2315, .pc_after = 0x4000, .listing = "TRAP #$F\n"},
        {.name = "TRAP #0 in supervisor state pushes on A7 itself", .words = {0x4E40},
         .before = {{A7, 0x8000}, {usp, 0x1234}, {ssp, 0x5678}}, .memory_before = {{0x80, 4, 0x3000}},
         .after = {{A7, 0x7FFA}}, .memory_after = {{0x7FFA, 2, 0x2704}, {0x7FFC, 4, 0x1002}}, .sr = 0x2704,
         .pc_after = 0x3000, .listing = "TRAP #$0\n"},
        {.name = "TRAPV with V clear", .words = {0x4E76}, .before = {{A7, 0x8000}}, .sr = 0x271D,
         .pc_after = 0x1002, .listing = "TRAPV\n"},
        {.name = "TRAPV with V set", .words = {0x4E76}, .before = {{A7, 0x8000}},
         .memory_before = {{0x1C, 4, 0x3000}}, .after = {{A7, 0x7FFA}},
         .memory_after = {{0x7FFA, 2, 0x2702}, {0x7FFC, 4, 0x1002}}, .sr = 0x2702, .pc_after = 0x3000,
         .listing = "TRAPV\n"},
        {.name = "RTE keeping S", .words = {0x4E73}, .before = {{A7, 0x7FFA}, {usp, 0x5000}},
         .memory_before = {{0x7FFA, 2, 0x2704}, {0x7FFC, 4, 0x3000}}, .after = {{A7, 0x8000}, {prev_sr, 0x2700}},
         .sr = 0x2700, .sr_after = 0x2704, .pc_after = 0x3000, .listing = "RTE\n"},
        {.name = "RTE to user state", .words = {0x4E73}, .before = {{A7, 0x7FFA}, {usp, 0x5000}, {ssp, 0x1111}},
         .memory_before = {{0x7FFA, 2, 0x8010}, {0x7FFC, 4, 0x3000}},
         .after = {{A7, 0x5000}, {ssp, 0x8000}, {prev_sr, 0x2700}}, .sr = 0x2700, .sr_after = 0x8010,
         .pc_after = 0x3000, .listing = "RTE\n"},
        {.name = "RTR takes the whole low byte and keeps the high byte", .words = {0x4E77},
         .before = {{A7, 0x7FFA}}, .memory_before = {{0x7FFA, 2, 0xFFFF}, {0x7FFC, 4, 0x3000}},
         .after = {{A7, 0x8000}}, .sr = 0x2700, .sr_after = 0x27FF, .pc_after = 0x3000, .listing = "RTR\n"},
        {.name = "RTR never changes S", .words = {0x4E77}, .before = {{A7, 0x7FFA}},
         .memory_before = {{0x7FFA, 2, 0x2000}, {0x7FFC, 4, 0x3000}}, .after = {{A7, 0x8000}}, .sr = 0x001F,
         .sr_after = 0x0000, .pc_after = 0x3000, .listing = "RTR\n"},
        {.name = "RTS", .words = {0x4E75}, .before = {{A7, 0x7FFC}}, .memory_before = {{0x7FFC, 4, 0x00123457}},
         .after = {{A7, 0x8000}}, .sr = 0x001F, .pc_after = 0x00123457, .listing = "RTS\n"},
    };
    for (const StepCase& c : cases) run(c);
}

TEST_F(ProgramControl, StopResetNopAndTheUspMoves) {
    // STOP replaces the whole SR, so it needs the same stack swap as RTE: $0015 has S clear, which
    // stores A7 = $8000 in SSP and makes USP's $5000 the new A7. With $2704 S stays set and
    // neither pointer moves. In both rows prev_sr receives the SR from before the load. MOVE to
    // USP writes the inactive pointer, so A7 stays; MOVE USP,A7 replaces the active one.
    const StepCase cases[] = {
        {.name = "STOP loads SR and leaves supervisor state", .words = {0x4E72, 0x0015},
         .before = {{A7, 0x8000}, {usp, 0x5000}}, .after = {{A7, 0x5000}, {ssp, 0x8000}, {prev_sr, 0x2700}},
         .sr = 0x2700, .sr_after = 0x0015, .pc_after = 0x1004, .listing = "STOP #$0015\n"},
        {.name = "STOP keeping S", .words = {0x4E72, 0x2704}, .before = {{A7, 0x8000}, {usp, 0x5000}},
         .after = {{prev_sr, 0x2000}}, .sr = 0x2000, .sr_after = 0x2704, .pc_after = 0x1004,
         .listing = "STOP #$2704\n"},
        {.name = "RESET changes nothing but PC", .words = {0x4E70}, .before = {{A7, 0x8000}}, .sr = 0x271F,
         .pc_after = 0x1002, .listing = "RESET\n"},
        {.name = "NOP", .words = {0x4E71}, .sr = 0x0000, .pc_after = 0x1002, .listing = "NOP\n"},
        {.name = "MOVE A3,USP leaves A7", .words = {0x4E63}, .before = {{A3, 0x12345678}, {A7, 0x8000}},
         .after = {{usp, 0x12345678}}, .pc_after = 0x1002, .listing = "MOVE A3,USP\n"},
        {.name = "MOVE USP,A3", .words = {0x4E6B}, .before = {{usp, 0x00ABCDEF}}, .after = {{A3, 0x00ABCDEF}},
         .pc_after = 0x1002, .listing = "MOVE USP,A3\n"},
        {.name = "MOVE USP,A7 replaces the active stack pointer", .words = {0x4E6F},
         .before = {{usp, 0x6000}, {A7, 0x8000}}, .after = {{A7, 0x6000}}, .pc_after = 0x1002,
         .listing = "MOVE USP,A7\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// In user state a privileged instruction prints its user-state line, with
// tracing or without, stacks its own address and enters through vector 8.
TEST_F(ProgramControl, PrivilegedInstructionsInUserState) {
    // The words are a vector because STOP has an immediate word after its opcode, while the others
    // are one word long.
    struct Privileged {
        std::vector<uint16_t> words;
        const char* text;
    };
    // These entries share one expected outcome, since the privilege check must come before any
    // effect of the instruction itself.
    const Privileged instructions[] = {
        {{0x4E73}, "RTE <User State! TRAP!>\n"},
        {{0x4E72, 0x0015}, "STOP #$0015 <User State! TRAP!>\n"},
        {{0x4E70}, "RESET <User State! TRAP!>\n"},
        {{0x4E63}, "MOVE A3,USP <User State! TRAP!>\n"},
        {{0x4E6B}, "MOVE USP,A3 <User State! TRAP!>\n"},
    };
    for (const Privileged& p : instructions) {
        // The expected text is the same for both values, so the message must not depend on the
        // trace setting.
        for (bool tracing : {true, false}) {
            // The start values expose an instruction that ran anyway: RTE would pop from $6000,
            // and MOVE A3,USP would leave $3333 in USP instead of the user A7 of $6000. The
            // stacked PC is $1000, not $1002 as for TRAP, so the frame names the refused
            // instruction. Vector 8 is read at $20.
            run({.name = p.text, .words = p.words,
                 .before = {{A3, 0x3333}, {A7, 0x6000}, {usp, 0x5555}, {ssp, 0x9000}},
                 .memory_before = {{0x20, 4, 0x4000}, {0x6000, 4, 0x7777}},
                 .after = {{A7, 0x8FFA}, {usp, 0x6000}},
                 .memory_after = {{0x8FFA, 2, 0x0019}, {0x8FFC, 4, 0x1000}}, .sr = 0x0019, .sr_after = 0x2019,
                 .pc_after = 0x4000, .listing = p.text, .tracing = tracing});
        }
    }
}

TEST_F(ProgramControl, LinkAndUnlk) {
    // LINK lowers A7 by 4, stores the register there, copies A7 into it and then adds the signed
    // displacement: $8000 becomes $7FFC, and less 16 that is $7FEC. With A7 as the register, the
    // value stored is the already lowered $7FFC, and adding 8 gives $8004. UNLK A6 undoes the
    // first row exactly. UNLK A7 loads $6000 from $8000 and still applies the step of 4 to the
    // loaded value, giving $6004.
    const StepCase cases[] = {
        {.name = "LINK A6,#-16", .words = {0x4E56, 0xFFF0}, .before = {{A6, 0x12345678}, {A7, 0x8000}},
         .after = {{A6, 0x7FFC}, {A7, 0x7FEC}}, .memory_after = {{0x7FFC, 4, 0x12345678}}, .sr = 0x271F,
         .pc_after = 0x1004, .listing = "LINK A6,#$FFF0\n"},
        {.name = "LINK A7 pushes the lowered A7", .words = {0x4E57, 0x0008}, .before = {{A7, 0x8000}},
         .after = {{A7, 0x8004}}, .memory_after = {{0x7FFC, 4, 0x7FFC}}, .pc_after = 0x1004,
         .listing = "LINK A7,#$0008\n"},
        {.name = "UNLK A6", .words = {0x4E5E}, .before = {{A6, 0x7FFC}, {A7, 0x7FEC}},
         .memory_before = {{0x7FFC, 4, 0x12345678}}, .after = {{A6, 0x12345678}, {A7, 0x8000}}, .sr = 0x271F,
         .pc_after = 0x1002, .listing = "UNLK A6\n"},
        {.name = "UNLK A7 is the long at the old A7 plus 4", .words = {0x4E5F}, .before = {{A7, 0x8000}},
         .memory_before = {{0x8000, 4, 0x6000}}, .after = {{A7, 0x6004}}, .pc_after = 0x1002,
         .listing = "UNLK A7\n"},
    };
    for (const StepCase& c : cases) run(c);
}

TEST_F(ProgramControl, JsrAndJmp) {
    // The return address is pushed before the target is computed, so a target based on A7 sees the
    // lowered value: $7FFC for (A7), and $1002 + $7FFC for the PC form indexed by A7. The pushed
    // address depends on the length: $1002, $1004 or $1006. Word values are sign-extended, so
    // $8000 becomes $FFFF8000 in PC, and D1.W = $FFFE counts as -2, giving $3000 - 2 + 2. JMP
    // shares the address forms but pushes nothing.
    const StepCase cases[] = {
        {.name = "JSR (A7) jumps to the lowered A7", .words = {0x4E97}, .before = {{A7, 0x8000}},
         .after = {{A7, 0x7FFC}}, .memory_after = {{0x7FFC, 4, 0x1002}}, .sr = 0x271F, .pc_after = 0x7FFC,
         .listing = "JSR (A7)\n"},
        {.name = "JSR d16(An)", .words = {0x4EA8, 0xFFFE}, .before = {{A0, 0x3002}, {A7, 0x8000}},
         .after = {{A7, 0x7FFC}}, .memory_after = {{0x7FFC, 4, 0x1004}}, .pc_after = 0x3000,
         .listing = "JSR $FFFE(A0)\n"},
        {.name = "JSR d8(A0,D1.W) adds the sign-extended low word", .words = {0x4EB0, 0x1002},
         .before = {{A0, 0x3000}, {D1, 0x0001FFFE}, {A7, 0x8000}}, .after = {{A7, 0x7FFC}},
         .memory_after = {{0x7FFC, 4, 0x1004}}, .pc_after = 0x3000, .listing = "JSR $02(A0,X1)\n"},
        {.name = "JSR abs.W", .words = {0x4EB8, 0x8000}, .before = {{A7, 0x8000}}, .after = {{A7, 0x7FFC}},
         .memory_after = {{0x7FFC, 4, 0x1004}}, .pc_after = 0xFFFF8000, .listing = "JSR $8000\n"},
        {.name = "JSR abs.L returns past both words", .words = {0x4EB9, 0x0000, 0x3000}, .before = {{A7, 0x8000}},
         .after = {{A7, 0x7FFC}}, .memory_after = {{0x7FFC, 4, 0x1006}}, .pc_after = 0x3000,
         .listing = "JSR $00003000\n"},
        {.name = "JSR d16(PC)", .words = {0x4EBA, 0x0100}, .before = {{A7, 0x8000}}, .after = {{A7, 0x7FFC}},
         .memory_after = {{0x7FFC, 4, 0x1004}}, .pc_after = 0x1102, .listing = "JSR $0100(PC)\n"},
        {.name = "JSR d8(PC,A7.L) indexes the lowered A7", .words = {0x4EBB, 0xF800}, .before = {{A7, 0x8000}},
         .after = {{A7, 0x7FFC}}, .memory_after = {{0x7FFC, 4, 0x1004}}, .pc_after = 0x1002 + 0x7FFC,
         .listing = "JSR $00(PC,X15)\n"},
        {.name = "JSR in user state pushes on the user stack", .words = {0x4E90},
         .before = {{A0, 0x3000}, {A7, 0x6000}, {ssp, 0x8000}}, .after = {{A7, 0x5FFC}},
         .memory_after = {{0x5FFC, 4, 0x1002}}, .sr = 0x0000, .pc_after = 0x3000, .listing = "JSR (A0)\n"},
        {.name = "JMP (A0)", .words = {0x4ED0}, .before = {{A0, 0x3001}, {A7, 0x8000}}, .pc_after = 0x3001,
         .listing = "JMP (A0)\n"},
        {.name = "JMP d8(PC,D0.W)", .words = {0x4EFB, 0x0006}, .before = {{D0, 0xFFFF0010}}, .pc_after = 0x1018,
         .listing = "JMP $06(PC,X0)\n"},
        {.name = "JMP abs.L", .words = {0x4EF9, 0x00FC, 0x0000}, .pc_after = 0x00FC0000,
         .listing = "JMP $00FC0000\n"},
    };
    for (const StepCase& c : cases) run(c);
}

TEST_F(ProgramControl, UndefinedEncodingsTakeTheInvalidCodePath) {
    // $4E74, $4E78-$4E7F; JSR and JMP with Dn, An, (An)+, -(An), #imm and mode 7 registers 5-7.
    for (uint16_t opcode : {0x4E74, 0x4E78, 0x4E7B, 0x4E7F, 0x4E80, 0x4E8F, 0x4E98, 0x4EA7, 0x4EBC, 0x4EBD,
                            0x4EC1, 0x4ECA, 0x4EDF, 0x4EE0, 0x4EFC, 0x4EFD, 0x4EFF}) {
        // No exception is entered here: PC just passes the one opcode word, and the run is marked
        // as ended.
        run({.name = "invalid", .words = {opcode}, .before = {{A7, 0x8000}}, .sr = 0x2715, .pc_after = 0x1002,
             .listing = "General Invalid Code\n", .ends_run = true});
    }
}

TEST_F(ProgramControl, JsrAndJmpLengthsAndFormsMatchTheirModes) {
    // Counts the valid forms, so that a table with too many entries marked invalid can't pass by
    // skipping the length check.
    int bound = 0;
    // Covers all 128 opcodes: JSR in the first 64, JMP in the second.
    for (unsigned opcode = 0x4E80; opcode < 0x4F00; ++opcode) {
        const Form& form = form_table.form(static_cast<uint16_t>(opcode));
        if (form.invalid) continue;
        ++bound;
        Mode mode = mode_of(opcode >> 3 & 7, opcode & 7);
        // One opcode word plus the extension words of the address mode, so (An) has length 1,
        // d16(An) 2 and abs.L 3.
        EXPECT_EQ(form.length, 1 + mode_extension_words(mode, 4)) << std::hex << opcode;
    }
    // That is 24 register forms and 4 others for each instruction, 56 in all.
    EXPECT_EQ(bound, 2 * (3 * 8 + 4));  // (An), d16(An), d8(An,Xn) by 8 registers; abs and PC forms
}

}  // namespace
