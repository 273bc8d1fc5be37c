// MOVEM: both register orders, both sizes, the predecrement store of a
// listed An, the postincrement load, mask 0, and the encodings it refuses.
#include "tests/step_case.h"

namespace {

using namespace step_case;

class Movem : public StepTest {};

TEST_F(Movem, StoreAllRegistersToPredecrementedA7) {
    // MOVEM leaves the condition codes alone, so all five start set. A mask of $FFFF reads the
    // same in either bit order, which leaves the addresses below to prove where each register
    // goes.
    StepCase c{.name = "MOVEM.L D0-A7,-(A7)", .words = {0x48E7, 0xFFFF}, .sr = 0x271F, .pc_after = 0x1004,
               .listing = "MOVEM.L D0/D1/D2/D3/D4/D5/D6/D7/A0/A1/A2/A3/A4/A5/A6/A7,-(A7)\n"};
    // A7 is left out because it is also the address register and gets its own entry below. Each of
    // the other fifteen holds a different value, D0 $01010101 up to A6 $0F0F0F0F, so two swapped
    // registers would show.
    for (int r = 0; r < 15; ++r) {
        const uint32_t value = 0x01010101u * static_cast<uint32_t>(r + 1);
        c.before.push_back({r, value});
        c.memory_after.push_back({0x7FC0u + 4 * r, 4, value});
    }
    c.before.push_back({A7, 0x8000});
    c.memory_after.push_back({0x7FFC, 4, 0x8000});  // A7 as it was, written first
    // Sixteen longs take $40 bytes, so A7 ends at $8000 - $40 = $7FC0, the address where D0 lies.
    c.after = {{A7, 0x7FC0}};
    run(c);
}

TEST_F(Movem, OrdersSizesAndAddressing) {
    // Mask bit 0 is D0 and bit 15 is A7, but for -(An) the order is reversed: $8010 with -(A3)
    // names D0 by bit 15 and A3 by bit 4. The store then runs downwards, A3 to $200E and D0 to
    // $200C. The listing names registers from bit 15 down in both orders. In the indexed cases the
    // same D3 gives $2000 - 4 + 4 = $2000 as a word and $2000 + $FFFC + 4 = $12000 as a long, so a
    // wrong index size reads another address.
    const StepCase cases[] = {
        {.name = "register order: D0 at the lowest address", .words = {0x4890, 0x8001},
         .before = {{D0, 0x1234ABCD}, {A0, 0x2000}, {A7, 0x00005678}},
         .memory_after = {{0x2000, 2, 0xABCD}, {0x2002, 2, 0x5678}}, .pc_after = 0x1004,
         .listing = "MOVEM.W A7/D0,(A0)\n"},
        {.name = "-(A3) with A3 listed stores A3 as it was", .words = {0x48A3, 0x8010},
         .before = {{D0, 0x1234ABCD}, {A3, 0x00002010}}, .after = {{A3, 0x200C}},
         .memory_after = {{0x200C, 2, 0xABCD}, {0x200E, 2, 0x2010}}, .pc_after = 0x1004,
         .listing = "MOVEM.W D0/A3,-(A3)\n"},
        {.name = "(A0)+ with A0 listed: the final address replaces the loaded value", .words = {0x4C98, 0x0102},
         .before = {{A0, 0x2000}}, .memory_before = {{0x2000, 2, 0x8000}, {0x2002, 2, 0x1234}},
         .after = {{D1, 0xFFFF8000}, {A0, 0x2004}}, .pc_after = 0x1004, .listing = "MOVEM.W (A0)+,A0/D1\n"},
        {.name = "(A0) loading A0 runs on from its first value", .words = {0x4CD0, 0x0301},
         .before = {{A0, 0x2000}},
         .memory_before = {{0x2000, 4, 0x11111111}, {0x2004, 4, 0x22222222}, {0x2008, 4, 0x33333333}},
         .after = {{D0, 0x11111111}, {A0, 0x22222222}, {A1, 0x33333333}}, .pc_after = 0x1004,
         .listing = "MOVEM.L (A0),A1/A0/D0\n"},
        {.name = "a word load is sign-extended into Dn and An alike", .words = {0x4C90, 0x0202},
         .before = {{A0, 0x2000}}, .memory_before = {{0x2000, 2, 0x8000}, {0x2002, 2, 0x8000}},
         .after = {{D1, 0xFFFF8000}, {A1, 0xFFFF8000}}, .pc_after = 0x1004, .listing = "MOVEM.W (A0),A1/D1\n"},
        {.name = "d8(A2,D3.W) uses the sign-extended low word", .words = {0x4CF2, 0x0001, 0x3004},
         .before = {{D3, 0x0000FFFC}, {A2, 0x2000}}, .memory_before = {{0x2000, 4, 0xCAFEF00D}},
         .after = {{D0, 0xCAFEF00D}}, .pc_after = 0x1006, .listing = "MOVEM.L $04(A2,X3),D0\n"},
        {.name = "d8(A2,D3.L) uses all of D3; bits 10-8 do not count", .words = {0x4CF2, 0x0001, 0x3F04},
         .before = {{D3, 0x0000FFFC}, {A2, 0x2000}}, .memory_before = {{0x12000, 4, 0xCAFEF00D}},
         .after = {{D0, 0xCAFEF00D}}, .pc_after = 0x1006, .listing = "MOVEM.L $04(A2,X3),D0\n"},
        {.name = "abs.L takes the two words after the mask", .words = {0x48F9, 0x0003, 0x0000, 0x3000},
         .before = {{D0, 0x10203040}, {D1, 0x50607080}},
         .memory_after = {{0x3000, 4, 0x10203040}, {0x3004, 4, 0x50607080}}, .pc_after = 0x1008,
         .listing = "MOVEM.L D1/D0,$00003000\n"},
        {.name = "d16(PC) is based at the word after the mask", .words = {0x4CFA, 0x0003, 0x0010},
         .memory_before = {{0x1014, 4, 0xAAAA0001}, {0x1018, 4, 0xBBBB0002}},
         .after = {{D0, 0xAAAA0001}, {D1, 0xBBBB0002}}, .pc_after = 0x1006, .listing = "MOVEM.L $0010(PC),D1/D0\n"},
        {.name = "abs.W store", .words = {0x48B8, 0x4000, 0x3000}, .before = {{A6, 0x12345678}},
         .memory_after = {{0x3000, 2, 0x5678}}, .sr = 0x0015, .pc_after = 0x1006, .listing = "MOVEM.W A6,$3000\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// No operand access (an unmapped address would show one), An unchanged.
TEST_F(Movem, MaskZeroMovesNothing) {
    // An empty mask still leaves the instruction at full length: abs.L passes the opcode, the mask
    // and two address words, so PC ends at $1000 + 8. The listing keeps its comma beside the empty
    // register list.
    const StepCase cases[] = {
        {.name = "-(A0)", .words = {0x48E0, 0x0000}, .before = {{A0, 0x00500000}}, .pc_after = 0x1004,
         .listing = "MOVEM.L ,-(A0)\n"},
        {.name = "(A0)+", .words = {0x4CD8, 0x0000}, .before = {{A0, 0x00500000}}, .pc_after = 0x1004,
         .listing = "MOVEM.L (A0)+,\n"},
        {.name = "abs.L", .words = {0x4CB9, 0x0000, 0x0050, 0x0000}, .pc_after = 0x1008,
         .listing = "MOVEM.W $00500000,\n"},
    };
    for (const StepCase& c : cases) run(c);
}

TEST_F(Movem, RefusedModesAreInvalid) {
    // Store with An, (An)+, d16(PC), #imm; load with Dn, An, -(An), #imm.
    for (uint16_t opcode : {0x4888, 0x4898, 0x48D8, 0x48BA, 0x48FC, 0x4C80, 0x4CC8, 0x4CA0, 0x4CE7, 0x4CBC}) {
        // PC moves past the opcode word alone, since a refused encoding takes no mask or address
        // words. A store to Dn is not among the opcodes because those bits encode EXT.
        run({.name = "invalid", .words = {opcode}, .before = {{A0, 0x2000}}, .pc_after = 0x1002,
             .listing = "General Invalid Code\n", .ends_run = true});
    }
}

}  // namespace
