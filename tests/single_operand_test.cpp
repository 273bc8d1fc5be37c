// Line 4, one operand and the status register: NEGX, CLR, NEG, NOT, TST,
// TAS, SWAP, EXT, the SR and CCR moves, CHK, LEA and PEA. An unmapped
// operand shows each access as its own line, so a read that must not happen,
// or must happen once, is seen in the console text.
#include "tests/step_case.h"

namespace {

using namespace step_case;

// Runs single 68000 instructions and compares the machine with literal expectations. Each test
// builds StepCase rows that give the instruction words, the registers, memory and SR beforehand,
// and the state and console text expected afterwards, then hands each one to run from the fixture
// base. The rows share conventions: the code starts at $1000, SR is $2700 when .sr is left out,
// and .after and .sr_after appear where an instruction changes something. The fixture adds no
// state of its own, so a new case needs only a new row.
class SingleOperand : public StepTest {};

// The low five bits of SR are X=$10, N=$08, Z=$04, V=$02 and C=$01, so every .sr_after can be
// checked by adding them up. NEG.B of $80 computes 0 - $80 = $80: negative, overflowed and
// borrowed, giving $08+$02+$01+$10 = $1B. The starting SR usually holds the opposite of the
// expected flags, so a flag that the instruction fails to touch shows up as a difference.
TEST_F(SingleOperand, NegateNotClearTestAndTas) {
    // NEGX needs several rows because its Z is sticky: a nonzero result clears it, while a zero
    // result leaves it as it was, which lets a multi-word negation test the whole value at the
    // end. With D0 = 0 and X clear, $270E becomes $2704 but $270B becomes $2700. With X set, 0 - 0
    // - 1 = $FFFF borrows, so $2714 becomes $2719. NOT, CLR, TST and TAS leave X alone but clear V
    // and C, which is why $271B ends as $2714 when the result is zero.
    const StepCase cases[] = {
        {.name = "NEG.B of $80 keeps $80 with N, V, C and X", .words = {0x4400}, .before = {{D0, 0x12345680}},
         .sr = 0x2704, .sr_after = 0x271B, .pc_after = 0x1002, .listing = "NEG.B D0\n"},
        {.name = "NEG.W of 0 sets Z and clears C and X", .words = {0x4440}, .before = {{D0, 0xFFFF0000}},
         .sr = 0x271B, .sr_after = 0x2704, .pc_after = 0x1002, .listing = "NEG.W D0\n"},
        {.name = "NEG.L -(A1)", .words = {0x44A1}, .before = {{A1, 0x2004}},
         .memory_before = {{0x2000, 4, 0x00000001}}, .after = {{A1, 0x2000}},
         .memory_after = {{0x2000, 4, 0xFFFFFFFF}}, .sr = 0x2700, .sr_after = 0x2719, .pc_after = 0x1002,
         .listing = "NEG.L -(A1)\n"},
        {.name = "NEGX.W of 0 with X set: $FFFF, a nonzero result clears Z", .words = {0x4041},
         .before = {{D1, 0xABCD0000}}, .after = {{D1, 0xABCDFFFF}}, .sr = 0x2714, .sr_after = 0x2719,
         .pc_after = 0x1002, .listing = "NEGX.W D1\n"},
        {.name = "NEGX.L of 0 with X clear leaves Z set", .words = {0x4080}, .sr = 0x270E, .sr_after = 0x2704,
         .pc_after = 0x1002, .listing = "NEGX.L D0\n"},
        {.name = "NEGX.L of 0 with X clear leaves Z clear", .words = {0x4080}, .sr = 0x270B, .sr_after = 0x2700,
         .pc_after = 0x1002, .listing = "NEGX.L D0\n"},
        {.name = "NEGX.B of $80 with X clear sets V", .words = {0x4000}, .before = {{D0, 0x80}}, .sr = 0x2700,
         .sr_after = 0x271B, .pc_after = 0x1002, .listing = "NEGX.B D0\n"},
        {.name = "NEGX.B of 1 gives $FF with V clear", .words = {0x4000}, .before = {{D0, 0x01}},
         .after = {{D0, 0xFF}}, .sr = 0x2702, .sr_after = 0x2719, .pc_after = 0x1002, .listing = "NEGX.B D0\n"},
        {.name = "NOT.W (A1)+", .words = {0x4659}, .before = {{A1, 0x2000}}, .memory_before = {{0x2000, 2, 0x0F0F}},
         .after = {{A1, 0x2002}}, .memory_after = {{0x2000, 2, 0xF0F0}}, .sr = 0x2717, .sr_after = 0x2718,
         .pc_after = 0x1002, .listing = "NOT.W (A1)+\n"},
        {.name = "NOT.L of all ones sets Z", .words = {0x4682}, .before = {{D2, 0xFFFFFFFF}}, .after = {{D2, 0}},
         .sr = 0x271B, .sr_after = 0x2714, .pc_after = 0x1002, .listing = "NOT.L D2\n"},
        {.name = "CLR.L -(A0) writes without a read", .words = {0x42A0}, .before = {{A0, 0x2004}},
         .memory_before = {{0x2000, 4, 0xFFFFFFFF}}, .after = {{A0, 0x2000}}, .memory_after = {{0x2000, 4, 0}},
         .sr = 0x271B, .sr_after = 0x2714, .pc_after = 0x1002, .listing = "CLR.L -(A0)\n"},
        {.name = "CLR.B keeps the upper bits of Dn", .words = {0x4203}, .before = {{D3, 0x123456FF}},
         .after = {{D3, 0x12345600}}, .sr = 0x2700, .sr_after = 0x2704, .pc_after = 0x1002, .listing = "CLR.B D3\n"},
        {.name = "CLR.W of an unmapped word: one write, no read", .words = {0x4279, 0x0050, 0x0000},
         .sr = 0x2700, .sr_after = 0x2704, .pc_after = 0x1006, .listing = "CLR.W $00500000\n",
         .more_text = "\t<DEVICE>\tW2\t00500000\t0000\n"},
        {.name = "TST.B abs.W reads at $FFFF8000", .words = {0x4A38, 0x8000}, .sr = 0x2717, .sr_after = 0x2718,
         .pc_after = 0x1004, .listing = "TST.B $8000\n", .more_text = "\t<DEVICE>\tR1\tFFFF8000\n"},
        {.name = "TST.L of 0 keeps X", .words = {0x4A80}, .sr = 0x271B, .sr_after = 0x2714, .pc_after = 0x1002,
         .listing = "TST.L D0\n"},
        {.name = "TST.W $0010(A0)", .words = {0x4A68, 0x0010}, .before = {{A0, 0x2000}},
         .memory_before = {{0x2010, 2, 0x8000}}, .sr = 0x2700, .sr_after = 0x2708, .pc_after = 0x1004,
         .listing = "TST.W $0010(A0)\n"},
        {.name = "TAS of a zero byte sets Z and stores $80", .words = {0x4AD0}, .before = {{A0, 0x2000}},
         .memory_after = {{0x2000, 1, 0x80}}, .sr = 0x271B, .sr_after = 0x2714, .pc_after = 0x1002,
         .listing = "TAS (A0)\n"},
        {.name = "TAS reads, then writes its byte", .words = {0x4AF9, 0x0050, 0x0001}, .sr = 0x2700,
         .sr_after = 0x2708, .pc_after = 0x1006, .listing = "TAS $00500001\n",
         .more_text = "\t<DEVICE>\tR1\t00500001\n\t<DEVICE>\tW1\t00500001\tFF\n"},
        {.name = "TAS D0 keeps the upper bits", .words = {0x4AC0}, .before = {{D0, 0x12345601}},
         .after = {{D0, 0x12345681}}, .sr = 0x2700, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "TAS D0\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Both instructions set N and Z from their result, clear V and C and keep X, so SWAP takes $271F
// to $2710. SWAP judges the full 32 bits after the exchange: $00008000 becomes $80000000 and sets
// N.
TEST_F(SingleOperand, SwapAndExt) {
    // EXT.W copies bit 7 through bits 8-15 and must leave bits 16-31 alone, so $12345680 becomes
    // $1234FF80. EXT.L copies bit 15 through the upper word, overwriting what was there: $FFFF7FFF
    // becomes $00007FFF, and N is cleared although bit 31 was set before.
    const StepCase cases[] = {
        {.name = "SWAP", .words = {0x4843}, .before = {{D3, 0x12345678}}, .after = {{D3, 0x56781234}},
         .sr = 0x271F, .sr_after = 0x2710, .pc_after = 0x1002, .listing = "SWAP D3\n"},
        {.name = "SWAP sets N from bit 31", .words = {0x4840}, .before = {{D0, 0x00008000}},
         .after = {{D0, 0x80000000}}, .sr = 0x2700, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "SWAP D0\n"},
        {.name = "EXT.W of $80 keeps the upper word", .words = {0x4880}, .before = {{D0, 0x12345680}},
         .after = {{D0, 0x1234FF80}}, .sr = 0x2713, .sr_after = 0x2718, .pc_after = 0x1002, .listing = "EXT.W D0\n"},
        {.name = "EXT.W of 0 sets Z", .words = {0x4887}, .before = {{D7, 0x12340000}}, .sr = 0x2700,
         .sr_after = 0x2704, .pc_after = 0x1002, .listing = "EXT.W D7\n"},
        {.name = "EXT.L of $FFFF", .words = {0x48C7}, .before = {{D7, 0x0000FFFF}}, .after = {{D7, 0xFFFFFFFF}},
         .sr = 0x2700, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "EXT.L D7\n"},
        {.name = "EXT.L of $7FFF", .words = {0x48C1}, .before = {{D1, 0xFFFF7FFF}}, .after = {{D1, 0x00007FFF}},
         .sr = 0x270F, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "EXT.L D1\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Writing SR can change the S bit ($2000), and with it which stack pointer A7 stands for. On
// leaving supervisor state the old A7 has to be kept in ssp and A7 loaded from usp. The prev_sr
// expectations equal the SR value from before the write.
TEST_F(SingleOperand, StatusRegisterMoves) {
    // In the (A7)+ row the order matters: the word $8015 is read at $7FFE, A7 steps to $8000, and
    // only then does the clear S bit swap the stacks. Swapping first would add the step to the
    // user stack pointer and leave ssp at $7FFE. The D1 row keeps S set, so A7 must stay at $8000.
    // The CCR rows replace the whole low byte, unused bits 5-7 included, and never the upper one.
    const StepCase cases[] = {
        {.name = "MOVE SR,D0 replaces the low word only", .words = {0x40C0}, .before = {{D0, 0xFFFFFFFF}},
         .after = {{D0, 0xFFFF2700}}, .pc_after = 0x1002, .listing = "MOVE SR,D0\n"},
        {.name = "MOVE SR,-(A7) in user state", .words = {0x40E7}, .before = {{A7, 0x6000}},
         .after = {{A7, 0x5FFE}}, .memory_after = {{0x5FFE, 2, 0x001F}}, .sr = 0x001F, .pc_after = 0x1002,
         .listing = "MOVE SR,-(A7)\n"},
        {.name = "MOVE SR to memory: one write, no read", .words = {0x40F9, 0x0050, 0x0000}, .sr = 0x2715,
         .pc_after = 0x1006, .listing = "MOVE SR,$00500000\n", .more_text = "\t<DEVICE>\tW2\t00500000\t2715\n"},
        {.name = "MOVE #$0700,CCR changes only the low byte", .words = {0x44FC, 0x0700}, .sr = 0x271F,
         .sr_after = 0x2700, .pc_after = 0x1004, .listing = "MOVE #$0700,CCR\n"},
        {.name = "MOVE (A0),CCR takes all eight low bits", .words = {0x44D0}, .before = {{A0, 0x2000}},
         .memory_before = {{0x2000, 2, 0x00FF}}, .sr = 0x0000, .sr_after = 0x00FF, .pc_after = 0x1002,
         .listing = "MOVE (A0),CCR\n"},
        {.name = "MOVE #$0000,SR enters user state", .words = {0x46FC, 0x0000},
         .before = {{A7, 0x8000}, {usp, 0x5000}}, .after = {{A7, 0x5000}, {ssp, 0x8000}, {prev_sr, 0x2700}},
         .sr = 0x2700, .sr_after = 0x0000, .pc_after = 0x1004, .listing = "MOVE #$0000,SR\n"},
        {.name = "MOVE (A7)+,SR pops before the swap", .words = {0x46DF},
         .before = {{A7, 0x7FFE}, {usp, 0x5000}}, .memory_before = {{0x7FFE, 2, 0x8015}},
         .after = {{A7, 0x5000}, {ssp, 0x8000}, {prev_sr, 0x2704}}, .sr = 0x2704, .sr_after = 0x8015,
         .pc_after = 0x1002, .listing = "MOVE (A7)+,SR\n"},
        {.name = "MOVE D1,SR keeping S", .words = {0x46C1}, .before = {{D1, 0xFFFF271F}, {A7, 0x8000}},
         .after = {{prev_sr, 0x2000}}, .sr = 0x2000, .sr_after = 0x271F, .pc_after = 0x1002,
         .listing = "MOVE D1,SR\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// In user state MOVE to SR prints its line whether or not tracing is on,
// reads nothing, steps no register and traps through vector 8.
TEST_F(SingleOperand, MoveToSrInUserStateTraps) {
    struct Form {
        // The opcode followed by its extension words, if the operand needs them.
        std::vector<uint16_t> words;
        // Serves as both the case name and the exact console line expected, newline included.
        const char* text;
    };
    // The forms cover a register, a stepping address, an immediate and an unmapped address. The
    // last would add a <DEVICE> line if the source were read, and the second would move A0 away
    // from $3000 if the operand were evaluated before the privilege check.
    const Form forms[] = {
        {{0x46C1}, "MOVE D1,SR <User State! TRAP!>\n"},
        {{0x46D8}, "MOVE (A0)+,SR <User State! TRAP!>\n"},
        {{0x46FC, 0x2700}, "MOVE #$2700,SR <User State! TRAP!>\n"},
        {{0x46F9, 0x0050, 0x0000}, "MOVE $00500000,SR <User State! TRAP!>\n"},
    };
    for (const Form& f : forms) {
        for (bool tracing : {true, false}) {
            // Vector 8 lies at 8 * 4 = $20. Entry saves the user A7 in usp, takes ssp = $9000 and
            // pushes six bytes, ending at $8FFA with the old SR there and the PC at $8FFC. The
            // stacked PC is $1000, the address of the refused instruction itself and not of the
            // next one. SR gains only S, so $0013 becomes $2013.
            run({.name = f.text, .words = f.words, .before = {{D1, 0x2700}, {A0, 0x3000}, {A7, 0x6000}, {ssp, 0x9000}},
                 .memory_before = {{0x20, 4, 0x4000}}, .after = {{A7, 0x8FFA}, {usp, 0x6000}},
                 .memory_after = {{0x8FFA, 2, 0x0013}, {0x8FFC, 4, 0x1000}}, .sr = 0x0013, .sr_after = 0x2013,
                 .pc_after = 0x4000, .listing = f.text, .tracing = tracing});
        }
    }
}

// A failed check stacks the address after the CHK and enters through
// vector 6; a negative register sets N without reading the bound, a register
// above the bound clears N after reading it once.
TEST_F(SingleOperand, Chk) {
    // Vector 6 lies at 6 * 4 = $18. The rows that trap need it to point at $4000, which is then
    // their .pc_after.
    const std::vector<MemoryValue> vector6 = {{0x18, 4, 0x4000}};
    // The flag change comes before the stacking, so the saved SR already carries the new N: $2717
    // is stacked as $271F for a negative register. A check that passes leaves SR as it was. Both
    // values compare as signed words: a bound of $FFFF is -1, so 0 is above it, and $ABCD0010
    // counts as $0010. In the indexed row $2000 + $04 + $00010000 = $12004, while using only the
    // low word of D1 would read $2004.
    const StepCase cases[] = {
        {.name = "negative register: N set, the bound not read", .words = {0x41B9, 0x0050, 0x0000},
         .before = {{D0, 0x00008000}, {A7, 0x8000}}, .memory_before = vector6, .after = {{A7, 0x7FFA}},
         .memory_after = {{0x7FFA, 2, 0x271F}, {0x7FFC, 4, 0x1006}}, .sr = 0x2717, .sr_after = 0x271F,
         .pc_after = 0x4000, .listing = "CHK $00500000,D0\n", .more_text = "CHK interrupt\n"},
        {.name = "above the bound: N cleared, the bound read once", .words = {0x41B9, 0x0050, 0x0000},
         .before = {{D0, 0x12340000}, {A7, 0x8000}}, .memory_before = vector6, .after = {{A7, 0x7FFA}},
         .memory_after = {{0x7FFA, 2, 0x2717}, {0x7FFC, 4, 0x1006}}, .sr = 0x271F, .sr_after = 0x2717,
         .pc_after = 0x4000, .listing = "CHK $00500000,D0\n",
         .more_text = "\t<DEVICE>\tR2\t00500000\nCHK interrupt\n"},
        {.name = "0 > -1 from (A0)", .words = {0x4190}, .before = {{A0, 0x2000}, {A7, 0x8000}},
         .memory_before = {{0x18, 4, 0x4000}, {0x2000, 2, 0xFFFF}}, .after = {{A7, 0x7FFA}},
         .memory_after = {{0x7FFA, 2, 0x2000}, {0x7FFC, 4, 0x1002}}, .sr = 0x2008, .sr_after = 0x2000,
         .pc_after = 0x4000, .listing = "CHK (A0),D0\n", .more_text = "CHK interrupt\n"},
        {.name = "CHK D1,D3: equal to the bound passes", .words = {0x4781}, .before = {{D1, 0x7FFF}, {D3, 0x7FFF}},
         .sr = 0x271F, .pc_after = 0x1002, .listing = "CHK D1,D3\n"},
        {.name = "CHK #$0010 looks at the low word only", .words = {0x41BC, 0x0010}, .before = {{D0, 0xABCD0010}},
         .sr = 0x2700, .pc_after = 0x1004, .listing = "CHK #$0010,D0\n"},
        {.name = "CHK d8(A0,D1.L) reads its bound once, at A0 + d8 + all of D1", .words = {0x41B0, 0x1804},
         .before = {{D0, 0x0050}, {D1, 0x00010000}, {A0, 0x2000}}, .memory_before = {{0x12004, 2, 0x0100}},
         .sr = 0x2708, .pc_after = 0x1004, .listing = "CHK $04(A0,X1),D0\n"},
        {.name = "CHK (A0)+ steps A0 without reading the bound", .words = {0x4198},
         .before = {{D0, 0xFFFF}, {A0, 0x00500000}, {A7, 0x8000}}, .memory_before = vector6,
         .after = {{A0, 0x00500002}, {A7, 0x7FFA}}, .memory_after = {{0x7FFA, 2, 0x2708}, {0x7FFC, 4, 0x1002}},
         .sr = 0x2700, .sr_after = 0x2708, .pc_after = 0x4000, .listing = "CHK (A0)+,D0\n",
         .more_text = "CHK interrupt\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// LEA and PEA compute an address without reading what it points to, and they leave the flags
// alone, so these rows give no .sr_after.
TEST_F(SingleOperand, LeaAndPea) {
    // In the indexed row both the index word and the displacement are sign-extended: $2000 - $10 -
    // $02 = $1FEE, with the upper word $1234 of A1 ignored. The listing numbers index registers
    // 0-15 with the address registers from 8, so A1 prints as X9. The PC-relative base is the
    // address of the extension word, $1002, and adding $FFFE (-2) gives $1000.
    const StepCase cases[] = {
        {.name = "LEA d8(A0,A1.W) adds the sign-extended low word", .words = {0x45F0, 0x90FE},
         .before = {{A0, 0x2000}, {A1, 0x1234FFF0}}, .after = {{A2, 0x1FEE}}, .sr = 0x271F, .pc_after = 0x1004,
         .listing = "LEA $FE(A0,X9),A2\n"},
        {.name = "LEA abs.L", .words = {0x47F9, 0x00FF, 0x0000}, .after = {{A3, 0x00FF0000}}, .pc_after = 0x1006,
         .listing = "LEA $00FF0000,A3\n"},
        {.name = "LEA d16(PC)", .words = {0x41FA, 0xFFFE}, .after = {{A0, 0x1000}}, .pc_after = 0x1004,
         .listing = "LEA $FFFE(PC),A0\n"},
        {.name = "PEA d16(A7) uses the lowered A7", .words = {0x486F, 0x0010}, .before = {{A7, 0x8000}},
         .after = {{A7, 0x7FFC}}, .memory_after = {{0x7FFC, 4, 0x800C}}, .sr = 0x271F, .pc_after = 0x1004,
         .listing = "PEA $0010(A7)\n"},
        {.name = "PEA (A0)", .words = {0x4850}, .before = {{A0, 0x00ABCDEF}, {A7, 0x8000}}, .after = {{A7, 0x7FFC}},
         .memory_after = {{0x7FFC, 4, 0x00ABCDEF}}, .pc_after = 0x1002, .listing = "PEA (A0)\n"},
    };
    for (const StepCase& c : cases) run(c);
}

TEST_F(SingleOperand, UnimplementedAndUnacceptedWordsAreInvalid) {
    // NBCD, ILLEGAL, CLR with size 11, PEA An, TST.W #imm, TAS d16(PC), LEA (An)+, MOVE SR,An and
    // bits 8-6 = 100.
    for (uint16_t opcode : {0x4800, 0x4AFC, 0x42C0, 0x4848, 0x4A7C, 0x4AFA, 0x41D8, 0x40C8, 0x4100}) {
        // The PC stops at $1002 even for encodings whose operand would take an extension word,
        // such as $4A7C, so the word is rejected before any operand is fetched. Unlike the
        // trapping cases above, no exception is entered: the run is expected to end.
        run({.name = "invalid", .words = {opcode}, .pc_after = 0x1002, .listing = "General Invalid Code\n",
             .ends_run = true});
    }
}

}  // namespace
