// Line 0, immediate data: ORI, ANDI, SUBI, ADDI, EORI and CMPI in three
// sizes, the CCR forms, the privileged SR forms with the stack swap and the
// user-state trap, and the invalid encodings.
#include "tests/step_case.h"

namespace {

using namespace step_case;

// The rows lean on StepCase's defaults. Without .sr a case starts with SR at 0x2700, supervisor
// state with mask 7; the words lie at 0x1000, so an instruction of two words ends at 0x1004; and
// memory that is not given holds 0.
class Immediate : public StepTest {};

// The low bits of SR are X = $10, N = 8, Z = 4, V = 2 and C = 1. For a byte, $7F + 1 = $80 turns
// negative and overflows, N and V, so SR ends in $0A. $80 + $80 = $100 leaves 0 with a carry and
// an overflow: X, Z, V and C make $17. The word sum $FFFF + 1 also leaves 0 and carries, but does
// not overflow, hence $15.
TEST_F(Immediate, FlagsAndRegisterWidths) {
    // Subtraction sets X and C on a borrow: 0 - 1 = $FF gives X, N and C, $19. $80 - 1 = $7F only
    // overflows, and its start at $1D shows that the other four flags are cleared. CMPI computes
    // $7FFF - $FFFF = $8000 with N, V and C, stores nothing and keeps the X it found, hence $1B.
    // The logical operations keep X too and clear V and C. Byte and word results leave the upper
    // part of the register as it was.
    const StepCase cases[] = {
        {.name = "ADDI.B overflows into the sign", .words = {0x0600, 0x0001}, .before = {{D0, 0x1234567F}},
         .after = {{D0, 0x12345680}}, .sr_after = 0x270A, .pc_after = 0x1004, .listing = "ADDI.B #$01,D0\n"},
        {.name = "ADDI.B $80 + $80", .words = {0x0600, 0x0080}, .before = {{D0, 0x80}}, .after = {{D0, 0}},
         .sr_after = 0x2717, .pc_after = 0x1004, .listing = "ADDI.B #$80,D0\n"},
        {.name = "ADDI.W carries out of the word", .words = {0x0641, 0x0001}, .before = {{D1, 0xFFFF}},
         .after = {{D1, 0}}, .sr_after = 0x2715, .pc_after = 0x1004, .listing = "ADDI.W #$0001,D1\n"},
        {.name = "SUBI.B $80 - 1 overflows", .words = {0x0400, 0x0001}, .before = {{D0, 0x80}}, .after = {{D0, 0x7F}},
         .sr = 0x271D, .sr_after = 0x2702, .pc_after = 0x1004, .listing = "SUBI.B #$01,D0\n"},
        {.name = "SUBI.B 0 - 1 borrows", .words = {0x0400, 0x0001}, .after = {{D0, 0xFF}}, .sr_after = 0x2719,
         .pc_after = 0x1004, .listing = "SUBI.B #$01,D0\n"},
        {.name = "CMPI.W keeps X and D0", .words = {0x0C40, 0xFFFF}, .before = {{D0, 0x7FFF}}, .sr = 0x2710,
         .sr_after = 0x271B, .pc_after = 0x1004, .listing = "CMPI.W #$FFFF,D0\n"},
        {.name = "ANDI.B keeps the upper 24 bits", .words = {0x0200, 0x000F}, .before = {{D0, 0x123456F3}},
         .after = {{D0, 0x12345603}}, .sr_after = 0x2700, .pc_after = 0x1004, .listing = "ANDI.B #$0F,D0\n"},
        {.name = "ANDI.W keeps the upper 16 bits", .words = {0x0242, 0x00FF}, .before = {{D2, 0x12345678}},
         .after = {{D2, 0x12340078}}, .sr = 0x2713, .sr_after = 0x2710, .pc_after = 0x1004,
         .listing = "ANDI.W #$00FF,D2\n"},
        {.name = "EORI.L", .words = {0x0A86, 0x8000, 0x0001}, .before = {{D6, 0x00000001}}, .after = {{D6, 0x80000000}},
         .sr_after = 0x2708, .pc_after = 0x1006, .listing = "EORI.L #$80000001,D6\n"},
        {.name = "ADDI.L", .words = {0x0680, 0x1234, 0x5678}, .before = {{D0, 1}}, .after = {{D0, 0x12345679}},
         .sr_after = 0x2700, .pc_after = 0x1006, .listing = "ADDI.L #$12345678,D0\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// The immediate's words come before those of the address, and a displacement is signed: $3010 +
// $FFFF_FFF0 is $3000. A byte access through A7 steps by 2 to keep the stack even, where A6 steps
// by 1. In the indexed row, $A004 selects A2 as a word index with displacement 4, so the address
// is $3000 + $10 + 4 = $3014; the listing numbers A2 as X10, after the eight data registers.
TEST_F(Immediate, MemoryDestinations) {
    // Addresses from $00500000 are logged as device accesses, which makes reads and writes visible
    // in order. The reads give all ones: $FFFF - $1234 = $EDCB sets only N, and CMPI logs no
    // write, while ADDI.B reads $FF, adds 1 and writes 00 with X, Z and C set. The sum $FFFFFFF0 +
    // $20 wraps to $10. The word at the odd address is changed where it stands and the program
    // goes on.
    const StepCase cases[] = {
        {.name = "ORI.W #$8000,$0010(A0)", .words = {0x0068, 0x8000, 0x0010}, .before = {{A0, 0x3000}},
         .memory_before = {{0x3010, 2, 0x0001}}, .memory_after = {{0x3010, 2, 0x8001}}, .sr = 0x2713,
         .sr_after = 0x2718, .pc_after = 0x1006, .listing = "ORI.W #$8000,$0010(A0)\n"},
        {.name = "ANDI.L #imm,$FFF0(A0)", .words = {0x02A8, 0x1234, 0x5678, 0xFFF0}, .before = {{A0, 0x3010}},
         .memory_before = {{0x3000, 4, 0xFFFFFFFF}}, .memory_after = {{0x3000, 4, 0x12345678}}, .sr_after = 0x2700,
         .pc_after = 0x1008, .listing = "ANDI.L #$12345678,$FFF0(A0)\n"},
        {.name = "SUBI.L #imm,$FFF0(A0)", .words = {0x04A8, 0x0000, 0x0001, 0xFFF0}, .before = {{A0, 0x3010}},
         .memory_after = {{0x3000, 4, 0xFFFFFFFF}}, .sr_after = 0x2719, .pc_after = 0x1008,
         .listing = "SUBI.L #$00000001,$FFF0(A0)\n"},
        {.name = "CMPI.W reads and never writes", .words = {0x0C68, 0x1234, 0x0010}, .before = {{A0, 0x00500000}},
         .sr_after = 0x2708, .pc_after = 0x1006, .listing = "CMPI.W #$1234,$0010(A0)\n",
         .more_text = "\t<DEVICE>\tR2\t00500010\n"},
        {.name = "ADDI.B reads, then writes the same address", .words = {0x0639, 0x0001, 0x0050, 0x0000},
         .sr_after = 0x2715, .pc_after = 0x1008, .listing = "ADDI.B #$01,$00500000\n",
         .more_text = "\t<DEVICE>\tR1\t00500000\n\t<DEVICE>\tW1\t00500000\t00\n"},
        {.name = "SUBI.L #1,-(A7)", .words = {0x04A7, 0x0000, 0x0001}, .before = {{A7, 0x3004}},
         .memory_before = {{0x3000, 4, 2}}, .after = {{A7, 0x3000}}, .memory_after = {{0x3000, 4, 1}},
         .sr_after = 0x2700, .pc_after = 0x1006, .listing = "SUBI.L #$00000001,-(A7)\n"},
        {.name = "ORI.B #1,(A7)+ steps by 2", .words = {0x001F, 0x0001}, .before = {{A7, 0x3000}},
         .after = {{A7, 0x3002}}, .memory_after = {{0x3000, 1, 1}}, .sr_after = 0x2700, .pc_after = 0x1004,
         .listing = "ORI.B #$01,(A7)+\n"},
        {.name = "ORI.B #1,-(A7) steps by 2", .words = {0x0027, 0x0001}, .before = {{A7, 0x3000}},
         .after = {{A7, 0x2FFE}}, .memory_after = {{0x2FFE, 1, 1}}, .sr_after = 0x2700, .pc_after = 0x1004,
         .listing = "ORI.B #$01,-(A7)\n"},
        {.name = "ORI.B #1,-(A6) steps by 1", .words = {0x0026, 0x0001}, .before = {{A6, 0x3000}},
         .after = {{A6, 0x2FFF}}, .memory_after = {{0x2FFF, 1, 1}}, .sr_after = 0x2700, .pc_after = 0x1004,
         .listing = "ORI.B #$01,-(A6)\n"},
        {.name = "ORI.B #1,$0020(A0) wraps the address", .words = {0x0028, 0x0001, 0x0020},
         .before = {{A0, 0xFFFFFFF0}}, .memory_after = {{0x0010, 1, 1}}, .sr_after = 0x2700, .pc_after = 0x1006,
         .listing = "ORI.B #$01,$0020(A0)\n"},
        {.name = "ORI.W at an odd address", .words = {0x0050, 0x0001}, .before = {{A0, 0x3001}},
         .memory_after = {{0x3001, 2, 1}}, .sr_after = 0x2700, .pc_after = 0x1004, .listing = "ORI.W #$0001,(A0)\n"},
        {.name = "EORI.B #imm,$04(A0,X10)", .words = {0x0A30, 0x00FF, 0xA004}, .before = {{A0, 0x3000}, {A2, 0x10}},
         .memory_after = {{0x3014, 1, 0xFF}}, .sr_after = 0x2708, .pc_after = 0x1006,
         .listing = "EORI.B #$FF,$04(A0,X10)\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Only the low byte of the immediate word counts, so $AAFF acts as $FF, and the upper byte of SR,
// with T, S and the mask, must come through unchanged: $A7FF becomes $A700. These forms are not
// privileged, so the last row runs in user state without a trap.
TEST_F(Immediate, CcrForms) {
    const StepCase cases[] = {
        {.name = "ORI #$10,CCR sets X only", .words = {0x003C, 0x0010}, .sr_after = 0x2710, .pc_after = 0x1004,
         .listing = "ORI #$10,CCR\n"},
        {.name = "ORI #$FF,CCR sets the whole low byte", .words = {0x003C, 0xAAFF}, .sr_after = 0x27FF,
         .pc_after = 0x1004, .listing = "ORI #$FF,CCR\n"},
        {.name = "ANDI #$00,CCR keeps the upper byte", .words = {0x023C, 0x0000}, .sr = 0xA7FF, .sr_after = 0xA700,
         .pc_after = 0x1004, .listing = "ANDI #$00,CCR\n"},
        {.name = "EORI #$04,CCR toggles Z", .words = {0x0A3C, 0x0004}, .sr = 0x2704, .sr_after = 0x2700,
         .pc_after = 0x1004, .listing = "EORI #$04,CCR\n"},
        {.name = "ORI to CCR in user state", .words = {0x003C, 0x0001}, .sr = 0x0000, .sr_after = 0x0001,
         .pc_after = 0x1004, .listing = "ORI #$01,CCR\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Clearing S changes which stack A7 stands for: the old A7, $5000, is saved in SSP and A7 takes
// $4000 from USP. For ANDI, $2715 & $DFFF = $0715; for EORI, $2700 ^ $2000 = $0700.
TEST_F(Immediate, SrFormsInSupervisorState) {
    // prev_sr holds the SR from before the instruction, even when the value does not change, as
    // with ORI #$2000. S stays set there, so the stacks must not be swapped. Setting T gives
    // $A700, and the step still ends at the next instruction.
    const StepCase cases[] = {
        {.name = "ANDI #$DFFF,SR leaves supervisor state", .words = {0x027C, 0xDFFF},
         .before = {{A7, 0x5000}, {usp, 0x4000}}, .after = {{A7, 0x4000}, {ssp, 0x5000}, {prev_sr, 0x2715}},
         .sr = 0x2715, .sr_after = 0x0715, .pc_after = 0x1004, .listing = "ANDI #$DFFF,SR\n"},
        {.name = "EORI #$2000,SR leaves supervisor state", .words = {0x0A7C, 0x2000},
         .before = {{A7, 0x5000}, {usp, 0x4000}}, .after = {{A7, 0x4000}, {ssp, 0x5000}, {prev_sr, 0x2700}},
         .sr_after = 0x0700, .pc_after = 0x1004, .listing = "EORI #$2000,SR\n"},
        {.name = "ORI #$2000,SR changes only previous_sr", .words = {0x007C, 0x2000},
         .before = {{A7, 0x5000}, {usp, 0x4000}}, .after = {{prev_sr, 0x2700}}, .pc_after = 0x1004,
         .listing = "ORI #$2000,SR\n"},
        {.name = "ORI #$8000,SR sets T", .words = {0x007C, 0x8000}, .after = {{prev_sr, 0x2700}}, .sr_after = 0xA700,
         .pc_after = 0x1004, .listing = "ORI #$8000,SR\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// In user state the SR forms print their user-state line, with tracing on
// or off, and take vector 8 with the instruction's own address stacked.
TEST_F(Immediate, SrFormsInUserStateTrap) {
    // The vector's address is 4 * 8 = $20.
    const MemoryValue vector = {0x20, 4, 0x00005000};
    const struct {
        uint16_t opcode;
        const char* listing;
    } forms[] = {
        {0x007C, "ORI #$0700,SR <User State! TRAP!>\n"},
        {0x027C, "ANDI #$0700,SR <User State! TRAP!>\n"},
        {0x0A7C, "EORI #$0700,SR <User State! TRAP!>\n"},
    };
    for (const auto& form : forms) {
        for (bool tracing : {false, true}) {
            // The frame takes 6 bytes of the supervisor stack: $9000 - 6 = $8FFA holds the old SR
            // and $8FFC the address $1000. The user's A7 is kept in USP, and SR gains only S,
            // $0013 to $2013. The immediate is never applied, as the mask stays 0.
            run({.name = form.listing, .words = {form.opcode, 0x0700}, .before = {{A7, 0x6000}, {ssp, 0x9000}},
                 .memory_before = {vector}, .after = {{A7, 0x8FFA}, {usp, 0x6000}},
                 .memory_after = {{0x8FFA, 2, 0x0013}, {0x8FFC, 4, 0x1000}}, .sr = 0x0013, .sr_after = 0x2013,
                 .pc_after = 0x5000, .listing = form.listing, .tracing = tracing});
        }
    }
}

// The low six bits hold mode and register. In $003D they are mode 7, register 5, which names no
// operand. Register 4, the immediate, stands for CCR or SR only in the byte and word forms of ORI,
// ANDI and EORI, so $043C and the long $00BC are invalid.
TEST_F(Immediate, InvalidEncodings) {
    // ORI.B #,CCR's neighbours, size 11, ORI.B to An, SUBI.B to #imm, CMPI.B to d16(PC), ORI.L to #imm, line $0E.
    run_invalid({0x003D, 0x00C0, 0x0008, 0x043C, 0x0C3A, 0x00BC, 0x0E00, 0x0E88, 0x0CFF});
}

}  // namespace
