// Line E: the eight shifts and rotates, against hand-worked cases and
// against a plain one-bit-per-step model of each operation.
#include <cstdio>
#include <random>
#include <string>

#include "executor/alu.h"
#include "tests/step_case.h"

namespace {

using namespace step_case;
using alu::Shift;

// One-letter masks for the condition codes, used to pick X out of an incoming SR and to pack the
// model's flags, so the expected values can be compared with SR bit for bit.
constexpr uint16_t X = sr::x, N = sr::n, Z = sr::z, V = sr::v, C = sr::c;

// Both sweeps index this table and shift_names with the same number, so the two must stay in the
// same order; otherwise the expected listing would name another operation than the opcode
// performs.
constexpr Shift all_shifts[8] = {Shift::asr, Shift::asl, Shift::lsr, Shift::lsl,
                                 Shift::roxr, Shift::roxl, Shift::ror, Shift::rol};
const char* const shift_names[8] = {"ASR", "ASL", "LSR", "LSL", "ROXR", "ROXL", "ROR", "ROL"};

// Result of the model: `value` holds only the operand's own width with zeros above it, so a caller
// comparing a whole register has to put the upper bits back itself.
struct Shifted {
    uint32_t value;
    uint16_t ccr;  // X N Z V C
};

// `count` steps of one bit each, as the instruction set describes them.
Shifted shift_by_steps(Shift op, int bits, uint32_t value, unsigned count, uint16_t ccr_in) {
    // Shifting 1u by 32 is undefined in C++, so the long mask is written out; for a byte the
    // formula gives $100 - 1 = $FF.
    const uint32_t mask = bits == 32 ? 0xFFFFFFFF : (1u << bits) - 1;
    auto msb = [&](uint32_t v) { return v >> (bits - 1) & 1; };
    uint32_t v = value & mask;
    // Only the X bit of `ccr_in` is looked at, so callers may pass a whole SR value.
    uint32_t x = ccr_in & X ? 1 : 0;
    uint32_t c = 0;
    bool overflow = false;
    // The sign before the first step is kept as the reference for ASL's overflow test.
    const uint32_t first_msb = msb(v);
    for (unsigned step = 0; step < count; ++step) {
        uint32_t out = 0;
        switch (op) {
        case Shift::asl:
        // ASL and LSL move the bits identically; they differ only in V, which is settled after the
        // switch.
        case Shift::lsl: out = msb(v); v = v << 1 & mask; break;
        // The right-hand side still sees the old `v`, so the sign is put back into the msb: byte
        // $80 becomes $40 | $80 = $C0.
        case Shift::asr: out = v & 1; v = v >> 1 | msb(v) << (bits - 1); break;
        case Shift::lsr: out = v & 1; v >>= 1; break;
        // A plain rotate feeds the bit that left straight back in at the other end: byte $81 gives
        // out = 1 and $02 | 1 = $03.
        case Shift::rol: out = msb(v); v = (v << 1 | out) & mask; break;
        case Shift::ror: out = v & 1; v = v >> 1 | out << (bits - 1); break;
        // Here `x` is still the bit from the previous step, because it is updated only after the
        // switch. X thus acts as one extra bit of the ring, and a byte needs 9 steps to come back
        // to its start.
        case Shift::roxl: out = msb(v); v = (v << 1 | x) & mask; break;
        case Shift::roxr: out = v & 1; v = v >> 1 | x << (bits - 1); break;
        }
        c = out;
        // ROL and ROR leave X as it came in; the other six copy each bit shifted out into it, so X
        // ends equal to the last one.
        if (op != Shift::rol && op != Shift::ror) x = out;
        // V is sticky: it records a sign change at any step, even if a later step restores the
        // sign. $C0 by 2 goes to $80 (no change) and then $00 (changed), so V is set.
        if (op == Shift::asl && msb(v) != first_msb) overflow = true;
    }
    // With no step taken nothing was shifted out: C is cleared, except that the rotates through X
    // copy X into it. X itself keeps its incoming value.
    if (count == 0) c = (op == Shift::roxl || op == Shift::roxr) ? x : 0;
    // N and Z describe the final value at the operand's width; V can be set only by ASL.
    const uint16_t ccr = static_cast<uint16_t>((x ? X : 0) | (msb(v) ? N : 0) | (v == 0 ? Z : 0) |
                                               (overflow ? V : 0) | (c ? C : 0));
    return {v, ccr};
}

// The operation is a template argument of alu::shift, so a value known only at run time needs one
// instantiation per case. The result is returned, while the flags are left in `cpu`.
template <class S>
uint32_t shift_with(Shift op, MC68K& cpu, uint32_t value, unsigned count) {
    switch (op) {
    case Shift::asr: return alu::shift<S, Shift::asr>(cpu, value, count);
    case Shift::asl: return alu::shift<S, Shift::asl>(cpu, value, count);
    case Shift::lsr: return alu::shift<S, Shift::lsr>(cpu, value, count);
    case Shift::lsl: return alu::shift<S, Shift::lsl>(cpu, value, count);
    case Shift::roxr: return alu::shift<S, Shift::roxr>(cpu, value, count);
    case Shift::roxl: return alu::shift<S, Shift::roxl>(cpu, value, count);
    case Shift::ror: return alu::shift<S, Shift::ror>(cpu, value, count);
    case Shift::rol: return alu::shift<S, Shift::rol>(cpu, value, count);
    }
    // Reached only if `op` is none of the eight enumerators.
    return 0;
}

// Picks the operand type from a size in bytes; anything other than 1 or 2 is treated as a long.
uint32_t shift_sized(int bytes, Shift op, MC68K& cpu, uint32_t value, unsigned count) {
    if (bytes == 1) return shift_with<Byte>(op, cpu, value, count);
    if (bytes == 2) return shift_with<Word>(op, cpu, value, count);
    return shift_with<Long>(op, cpu, value, count);
}

// The register form "1110 ccc d ss i tt yyy" of operation `op`.
uint16_t register_form(Shift op, int size_field, bool count_in_register, unsigned count_field, unsigned dy) {
    // The encoding leans on the enumerator's number: its low bit becomes the direction bit 8 (1 is
    // left) and the rest the type in bits 3-4. LSL.L D1,D0 has number 3, size field 2 and count
    // field 1: $E000 + $200 + $100 + $80 + $20 + $08 = $E3A8.
    const unsigned o = static_cast<unsigned>(op);
    return static_cast<uint16_t>(0xE000 | count_field << 9 | (o & 1) << 8 | size_field << 6 |
                                 (count_in_register ? 0x20 : 0) | (o >> 1) << 3 | dy);
}

class Shifts : public StepTest {};

TEST_F(Shifts, WorkedCases) {
    // Several rows start with flags set that the operation must clear. ASR.W #8 on $8000 starts
    // with X and C set; eight sign bits move in, giving $FF80, and the last bit out is the old bit
    // 7, a 0, so only N remains and SR ends as $2708.
    const StepCase cases[] = {
        {.name = "ASL.B #1: $40 to $80 sets N and V", .words = {0xE300}, .before = {{D0, 0x40}},
         .after = {{D0, 0x80}}, .sr = 0x2715, .sr_after = 0x270A, .pc_after = 0x1002, .listing = "ASL.B #$1,D0\n"},
        {.name = "ASL.B #2 on $C0: the msb changes at the second step", .words = {0xE500}, .before = {{D0, 0xC0}},
         .after = {{D0, 0x00}}, .sr = 0x2708, .sr_after = 0x2717, .pc_after = 0x1002, .listing = "ASL.B #$2,D0\n"},
        {.name = "ASL.W by a count of 0", .words = {0xE360}, .before = {{D0, 0x12348000}}, .sr = 0x2717,
         .sr_after = 0x2718, .pc_after = 0x1002, .listing = "ASL.W D1,D0\n"},
        {.name = "ASR.W #8 on $8000", .words = {0xE040}, .before = {{D0, 0x8000}}, .after = {{D0, 0xFF80}},
         .sr = 0x2711, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "ASR.W #$8,D0\n"},
        {.name = "ASR.L by 40 fills with the sign", .words = {0xE2A0}, .before = {{D0, 0x80000000}, {D1, 40}},
         .after = {{D0, 0xFFFFFFFF}}, .sr = 0x2700, .sr_after = 0x2719, .pc_after = 0x1002,
         .listing = "ASR.L D1,D0\n"},
        {.name = "LSL.L by 31", .words = {0xE3A8}, .before = {{D0, 1}, {D1, 31}}, .after = {{D0, 0x80000000}},
         .sr = 0x2711, .sr_after = 0x2708, .pc_after = 0x1002, .listing = "LSL.L D1,D0\n"},
        {.name = "LSL.L by 32: the last bit out started in bit 0", .words = {0xE3A8}, .before = {{D0, 1}, {D1, 32}},
         .after = {{D0, 0}}, .sr = 0x2700, .sr_after = 0x2715, .pc_after = 0x1002, .listing = "LSL.L D1,D0\n"},
        {.name = "LSL.L by 33", .words = {0xE3A8}, .before = {{D0, 1}, {D1, 33}}, .after = {{D0, 0}},
         .sr = 0x2711, .sr_after = 0x2704, .pc_after = 0x1002, .listing = "LSL.L D1,D0\n"},
        {.name = "LSR.B counts Dx AND 63", .words = {0xE228}, .before = {{D0, 0x12345603}, {D1, 0xFFFFFFC1}},
         .after = {{D0, 0x12345601}}, .sr = 0x2700, .sr_after = 0x2711, .pc_after = 0x1002,
         .listing = "LSR.B D1,D0\n"},
        {.name = "LSR.W #1 keeps the upper word", .words = {0xE248}, .before = {{D0, 0x12340001}},
         .after = {{D0, 0x12340000}}, .sr = 0x2700, .sr_after = 0x2715, .pc_after = 0x1002,
         .listing = "LSR.W #$1,D0\n"},
        {.name = "ROL.B #1 on $81 keeps X", .words = {0xE318}, .before = {{D0, 0x81}}, .after = {{D0, 0x03}},
         .sr = 0x2700, .sr_after = 0x2701, .pc_after = 0x1002, .listing = "ROL.B #$1,D0\n"},
        {.name = "ROR.B #1 leaves bit 8 out", .words = {0xE218}, .before = {{D0, 0x102}}, .after = {{D0, 0x101}},
         .sr = 0x271F, .sr_after = 0x2710, .pc_after = 0x1002, .listing = "ROR.B #$1,D0\n"},
        {.name = "ROR.B #1 on $03", .words = {0xE218}, .before = {{D0, 0x103}}, .after = {{D0, 0x181}},
         .sr = 0x2700, .sr_after = 0x2709, .pc_after = 0x1002, .listing = "ROR.B #$1,D0\n"},
        {.name = "ROR.W #8", .words = {0xE058}, .before = {{D0, 0xFFFF1234}}, .after = {{D0, 0xFFFF3412}},
         .sr = 0x2711, .sr_after = 0x2710, .pc_after = 0x1002, .listing = "ROR.W #$8,D0\n"},
        {.name = "ROXL.W by 64 (count 0) with X set: C is X", .words = {0xE370}, .before = {{D0, 0x1234}, {D1, 64}},
         .sr = 0x2712, .sr_after = 0x2711, .pc_after = 0x1002, .listing = "ROXL.W D1,D0\n"},
        {.name = "ROXL.W by 64 (count 0) with X clear", .words = {0xE370}, .before = {{D0, 0x1234}, {D1, 64}},
         .sr = 0x2703, .sr_after = 0x2700, .pc_after = 0x1002, .listing = "ROXL.W D1,D0\n"},
        {.name = "ROXR.L #1 brings X in at the msb", .words = {0xE290}, .after = {{D0, 0x80000000}}, .sr = 0x2715,
         .sr_after = 0x2708, .pc_after = 0x1002, .listing = "ROXR.L #$1,D0\n"},
        {.name = "ROXL.B #1 with X set on $80", .words = {0xE310}, .before = {{D0, 0x80}}, .after = {{D0, 0x01}},
         .sr = 0x2714, .sr_after = 0x2711, .pc_after = 0x1002, .listing = "ROXL.B #$1,D0\n"},
        {.name = "ASR.W (A0)+", .words = {0xE0D8}, .before = {{A0, 0x2000}}, .memory_before = {{0x2000, 2, 0x8001}},
         .after = {{A0, 0x2002}}, .memory_after = {{0x2000, 2, 0xC000}}, .sr = 0x2700, .sr_after = 0x2719,
         .pc_after = 0x1002, .listing = "ASR.W (A0)+\n"},
        {.name = "LSL.W abs.L", .words = {0xE3F9, 0x0001, 0x2340}, .memory_before = {{0x12340, 2, 0x4000}},
         .memory_after = {{0x12340, 2, 0x8000}}, .sr = 0x2715, .sr_after = 0x2708, .pc_after = 0x1006,
         .listing = "LSL.W $00012340\n"},
        {.name = "ROR.W (A1) keeps X", .words = {0xE6D1}, .before = {{A1, 0x2000}},
         .memory_before = {{0x2000, 2, 0x0001}}, .memory_after = {{0x2000, 2, 0x8000}}, .sr = 0x2700,
         .sr_after = 0x2709, .pc_after = 0x1002, .listing = "ROR.W (A1)\n"},
        {.name = "ROXL.W $0010(A2) reads once and writes once", .words = {0xE5EA, 0x0010},
         .before = {{A2, 0x004FFFF0}}, .sr = 0x2700, .sr_after = 0x2719, .pc_after = 0x1004,
         .listing = "ROXL.W $0010(A2)\n", .more_text = "\t<DEVICE>\tR2\t00500000\n\t<DEVICE>\tW2\t00500000\tFFFE\n"},
    };
    for (const StepCase& c : cases) run(c);
}

// Counts 0, 1, the width, the width + 1 and 63 from Dx, and the immediate
// counts 1 and 8, for every operation and size, with X in set and clear and
// N Z V C in all set: one step each, checked against the model.
TEST_F(Shifts, EdgeCountsOfEveryOperationAndSize) {
    // The first operand has its msb and bit 0 set, and the second has its msb clear, at all three
    // widths ($81, $E181 and the long; $18, $7E18 and the long), so both signs are covered for
    // every size.
    const uint32_t operands[2] = {0xA5C3E181, 0x3C5A7E18};
    for (int op = 0; op < 8; ++op) {
        for (int size = 0; size < 3; ++size) {
            // `size` is also the opcode's size field: 0, 1, 2 stand for 8, 16, 32 bits.
            const int bits = 8 << size;
            const char suffix = "BWL"[size];
            // The width + 1 is a full turn for the rotates through X and one step past the last
            // operand bit for the shifts. 101 and 108 cannot clash with a register count, which
            // goes no higher than 63 here.
            for (unsigned count : {0u, 1u, unsigned(bits), unsigned(bits) + 1, 63u, 101u, 108u}) {
                const bool immediate = count > 100;  // 101, 108: #1 and #8 in the opcode
                const unsigned steps = immediate ? count - 100 : count;
                for (uint32_t operand : operands) {
                    for (uint16_t x : {uint16_t(0), X}) {
                        // With N, Z, V and C all set on entry, a flag the instruction forgets to
                        // clear shows up as a mismatch.
                        const uint16_t sr_in = static_cast<uint16_t>(0x2700 | x | N | Z | V | C);
                        const Shifted want = shift_by_steps(all_shifts[op], bits, operand, steps, sr_in);
                        // Bits of D5 above the operand, which a byte or word operation must leave
                        // alone: $FFFFFF00 for a byte. The long case is separate because 1u << 32
                        // is undefined.
                        const uint32_t keep = bits == 32 ? 0 : ~((1u << bits) - 1);
                        char listing[32];
                        if (immediate)
                            std::snprintf(listing, sizeof listing, "%s.%c #$%u,D5\n", shift_names[op], suffix, steps);
                        else
                            std::snprintf(listing, sizeof listing, "%s.%c D3,D5\n", shift_names[op], suffix);
                        // An immediate count of 8 is encoded as 0, hence the `& 7`; in the
                        // register form the same field holds 3, for D3.
                        const uint16_t opcode = register_form(all_shifts[op], size, !immediate,
                                                              immediate ? steps & 7 : 3, 5);
                        const std::string name = std::string(listing) + " count " + std::to_string(steps) +
                                                 (x ? " X set" : " X clear");
                        // D3 has all bits above the low six set, so a register count gives the
                        // expected result only if it is taken modulo 64. In the immediate form D3
                        // plays no part.
                        run({.name = name.c_str(), .words = {opcode},
                             .before = {{D3, 0xFFFFFFC0 | count}, {D5, operand}},
                             .after = {{D5, (operand & keep) | want.value}}, .sr = sr_in,
                             .sr_after = 0x2700 | want.ccr, .pc_after = 0x1002, .listing = listing});
                    }
                }
            }
        }
    }
}

// Random operands, every count 0-63, X in set and clear: the ALU's result
// and flags are the model's.
TEST(ShiftModel, EveryOperationSizeAndCountMatchesOneBitSteps) {
    // The fixed seed makes the operands and flags the same on every run, so a reported mismatch
    // can be reproduced.
    std::mt19937 random(12);
    MC68K& cpu = mc68k;
    int mismatches = 0;
    for (int op = 0; op < 8; ++op) {
        for (int bytes : {1, 2, 4}) {
            for (unsigned count = 0; count < 64; ++count) {
                for (int trial = 0; trial < 40; ++trial) {
                    const uint32_t operand = static_cast<uint32_t>(random());
                    // The low five bits are the condition codes, drawn at random; the system byte
                    // stays at $27.
                    const uint16_t sr_in = static_cast<uint16_t>(0x2700 | (random() & 0x1F));
                    const Shifted want = shift_by_steps(all_shifts[op], 8 * bytes, operand, count, sr_in);
                    cpu.SR = sr_in;
                    uint32_t got;
                    {
                        // SR must be loaded before this object exists and read only after it is
                        // gone, because steps keep the condition codes apart from SR. The inner
                        // braces end its life before the comparison, and `got` is declared outside
                        // them to survive.
                        InsideStep step(cpu);
                        got = shift_sized(bytes, all_shifts[op], cpu, operand, count);
                    }
                    // `got` is compared unmasked although the operand has random upper bits, so
                    // alu::shift must return a byte or word with zeros above it.
                    if (got != want.value || cpu.SR != (0x2700 | want.ccr)) {
                        // Only the first ten mismatches are printed, out of 8 * 3 * 64 * 40 =
                        // 61,440 checks, but the count goes on and the final expectation shows the
                        // total.
                        if (++mismatches <= 10)
                            ADD_FAILURE() << shift_names[op] << " size " << bytes << " count " << count << std::hex
                                          << " of " << operand << " SR " << sr_in << ": got " << got << " SR "
                                          << cpu.SR << ", want " << want.value << " CCR " << want.ccr;
                    }
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(Shifts, MemoryFormsOnRegistersOrPcAndTypesAbove3AreInvalid) {
    // Size field 3 selects the memory forms. The first six opcodes have a valid type but name D0,
    // A0, D7, the two PC-relative modes or an immediate. $E8D0 names (A0), a valid operand, so it
    // is rejected for its type of 4 alone.
    for (uint16_t opcode : {0xE0C0, 0xE1C8, 0xE7C7, 0xE0FA, 0xE3FB, 0xE0FC, 0xE8C0, 0xE8D0, 0xEFFF}) {
        // PC moves past the opcode word only, even where the mode would normally call for
        // extension words.
        run({.name = "invalid", .words = {opcode}, .pc_after = 0x1002, .listing = "General Invalid Code\n",
             .ends_run = true});
    }
}

}  // namespace
