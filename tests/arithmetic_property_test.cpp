// Random operands through the instructions themselves, checked against a
// plain reference in wide host integers: ADD, ADDX, SUB, SUBX, CMP and CMPA
// (and the NEG and NEGX shape of SUB and SUBX from 0) in all three sizes;
// MULU, MULS, DIVU and DIVS against 64-bit host arithmetic.
#include <algorithm>
#include <cstdint>
#include <random>

#include "tests/cpu_fixture.h"

namespace {

// Each test draws operands, runs opcodes through execute, and compares the register and SR with
// values computed in 64-bit host integers. The add, subtract and compare tests get theirs from
// reference; the multiply and divide tests work them out in place. Incoming flags are random too,
// so kept and cleared flags are both exercised.
constexpr uint16_t X = sr::x, N = sr::n, Z = sr::z, V = sr::v, C = sr::c;
constexpr int rounds = 4000;

class ArithmeticProperty : public CpuTest {
protected:
    // The seed is fixed and googletest builds a new fixture for each test, so a failure repeats
    // with the same operands whichever other tests run.
    std::mt19937 rng{20260101};

    // Half the draws are edge values, because evenly spread 32-bit numbers would hardly ever hit
    // zero or a sign boundary.
    uint32_t random32() {
        // Edge values often: zero, a lone sign bit, all ones, small values.
        switch (rng() % 8) {
        case 0: return 0;
        // Any single bit can come up: a shift of 24 gives $80 and one of 16 gives $8000, the sign
        // bits of a byte and a word.
        case 1: return 0x80000000u >> (rng() % 32);
        case 2: return 0xFFFFFFFFu >> (rng() % 32);
        case 3: return rng() % 4;
        default: return static_cast<uint32_t>(rng());
        }
    }

    // Runs the one-word instruction with D0 = d0, D1 = d1, A0 = a0, SR's low
    // byte = ccr, as a checked step and as a fast step, which must end alike;
    // gives SR after.
    uint16_t execute(uint16_t opcode, uint32_t d0, uint32_t d1, uint32_t a0, uint16_t ccr) {
        put_words(0x1000, {opcode});
        uint32_t checked[4] = {};
        for (StepPath path : both_paths) {
            mc68k.PC = 0x1000;
            mc68k.D(0) = d0;
            mc68k.D(1) = d1;
            mc68k.A(0) = a0;
            mc68k.SR = static_cast<uint16_t>(0x2700 | ccr);
            step(path);
            EXPECT_EQ(mc68k.PC, 0x1002u) << name_of(path);
            const uint32_t now[4] = {mc68k.D(0), mc68k.D(1), mc68k.A(0), mc68k.SR};
            if (path == StepPath::checked) {
                std::copy(now, now + 4, checked);
                continue;
            }
            const char* const names[4] = {"D0", "D1", "A0", "SR"};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(now[i], checked[i]) << "fast step " << names[i] << std::hex << ", opcode " << opcode;
        }
        return mc68k.SR;
    }
};

enum class Kind { add, addx, sub, subx, cmp };

struct Reference {
    uint32_t result;
    uint16_t ccr;
};

// dst op src at `bits` (8, 16, 32) with the extend bit taken as `x_in`.
Reference reference(Kind kind, int bits, uint64_t src, uint64_t dst, uint16_t ccr_in) {
    const uint64_t mask = (uint64_t{1} << bits) - 1;
    const int64_t min = -(int64_t{1} << (bits - 1)), max = (int64_t{1} << (bits - 1)) - 1;
    // Expects v already masked to the operand size. At 8 bits $80 becomes 128 - 256 = -128.
    auto as_signed = [&](uint64_t v) { return (v >> (bits - 1) & 1) ? static_cast<int64_t>(v) - (int64_t{1} << bits) : static_cast<int64_t>(v); };
    const bool extended = kind == Kind::addx || kind == Kind::subx;
    const int64_t x = extended && (ccr_in & X) ? 1 : 0;
    src &= mask;
    dst &= mask;
    // The same sum is kept twice: wide reads the operands as unsigned and shows carry or borrow,
    // signed_wide reads them as signed and shows overflow. For bytes, $7F + 1 is 128 in both: no
    // carry, but above 127, so V.
    int64_t wide, signed_wide;
    if (kind == Kind::add || kind == Kind::addx) {
        wide = static_cast<int64_t>(dst + src) + x;
        signed_wide = as_signed(dst) + as_signed(src) + x;
    } else {
        wide = static_cast<int64_t>(dst) - static_cast<int64_t>(src) - x;
        signed_wide = as_signed(dst) - as_signed(src) - x;
    }
    const uint64_t r = static_cast<uint64_t>(wide) & mask;
    // A borrow leaves wide negative and a carry pushes it past the mask: for bytes, 0 - 1 is -1
    // and $FF + 1 is 256.
    const bool carry = wide < 0 || static_cast<uint64_t>(wide) > mask;
    uint16_t ccr = 0;
    if (r >> (bits - 1) & 1) ccr |= N;
    // The extended forms keep an incoming Z on a zero result and never set it themselves.
    if (r == 0) ccr |= extended ? (ccr_in & Z) : Z;
    if (signed_wide < min || signed_wide > max) ccr |= V;
    if (carry) ccr |= C;
    if (kind == Kind::cmp) ccr |= ccr_in & X;
    else if (carry) ccr |= X;
    return {static_cast<uint32_t>(r), ccr};
}

TEST_F(ArithmeticProperty, AddSubtractCompareAgainstWideIntegers) {
    struct Op {
        Kind kind;
        uint16_t opcode;  // size bits 7-6 are added
        const char* name;
    };
    const Op ops[] = {
        {Kind::add, 0xD001, "ADD D1,D0"},   {Kind::addx, 0xD101, "ADDX D1,D0"}, {Kind::sub, 0x9001, "SUB D1,D0"},
        {Kind::subx, 0x9101, "SUBX D1,D0"}, {Kind::cmp, 0xB001, "CMP D1,D0"},
    };
    const int widths[3] = {8, 16, 32};
    for (const Op& op : ops) {
        for (unsigned size = 0; size < 3; ++size) {
            const int bits = widths[size];
            // The bits of D0 above the operand, which must survive: $FFFFFF00 for a byte. 32 is
            // handled apart because shifting a 32-bit value by 32 is undefined.
            const uint32_t keep = bits == 32 ? 0 : ~((1u << bits) - 1);
            for (int i = 0; i < rounds; ++i) {
                uint32_t d0 = random32(), d1 = random32();
                if (i % 4 == 0) d0 &= keep;  // NEG and NEGX: 0 - src
                const uint16_t ccr = static_cast<uint16_t>(rng() & 0x1F);
                // The shift binds tighter than the OR: $D001 with size 2 becomes $D081, ADD.L.
                const uint16_t sr = execute(static_cast<uint16_t>(op.opcode | size << 6), d0, d1, 0, ccr);
                const Reference want = reference(op.kind, bits, d1, d0, ccr);
                const uint32_t d0_after = op.kind == Kind::cmp ? d0 : (d0 & keep) | want.result;
                ASSERT_EQ(mc68k.D(0), d0_after) << op.name << " size " << size << std::hex << " d0 " << d0 << " d1 " << d1;
                ASSERT_EQ(sr, 0x2700 | want.ccr) << op.name << " size " << size << std::hex << " d0 " << d0 << " d1 " << d1
                                                 << " ccr " << ccr;
            }
        }
    }
}

TEST_F(ArithmeticProperty, CmpaComparesTheSignExtendedSourceOnAll32Bits) {
    for (int i = 0; i < rounds; ++i) {
        const uint32_t a0 = random32(), d1 = random32();
        const uint16_t ccr = static_cast<uint16_t>(rng() & 0x1F);
        const uint16_t sr_word = execute(0xB0C1, 0, d1, a0, ccr);  // CMPA.W D1,A0
        // Widens the low word with its sign, so $8000 becomes $FFFF8000. The reference then
        // compares at 32 bits even for CMPA.W.
        const uint32_t extended = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(d1)));
        ASSERT_EQ(sr_word, 0x2700 | reference(Kind::cmp, 32, extended, a0, ccr).ccr) << std::hex << a0 << " " << d1;
        const uint16_t sr_long = execute(0xB1C1, 0, d1, a0, ccr);  // CMPA.L D1,A0
        ASSERT_EQ(sr_long, 0x2700 | reference(Kind::cmp, 32, d1, a0, ccr).ccr) << std::hex << a0 << " " << d1;
        ASSERT_EQ(mc68k.A(0), a0);
    }
}

TEST_F(ArithmeticProperty, MultiplyAgainst64BitProducts) {
    for (int i = 0; i < rounds; ++i) {
        const uint32_t d0 = random32(), d1 = random32();
        const uint16_t ccr = static_cast<uint16_t>(rng() & 0x1F);
        const uint64_t unsigned_product = uint64_t{d0 & 0xFFFF} * (d1 & 0xFFFF);
        const int64_t signed_product = int64_t{static_cast<int16_t>(d0)} * static_cast<int16_t>(d1);
        for (bool is_signed : {false, true}) {
            const uint16_t sr = execute(is_signed ? 0xC1C1 : 0xC0C1, d0, d1, 0, ccr);  // MULS / MULU D1,D0
            const uint32_t want = static_cast<uint32_t>(is_signed ? static_cast<uint64_t>(signed_product) : unsigned_product);
            ASSERT_EQ(mc68k.D(0), want) << std::hex << d0 << " " << d1 << " signed " << is_signed;
            // A 16 by 16 bit product always fits 32 bits, so V and C are clear. N is bit 31 even
            // for MULU: $FFFF * $FFFF = $FFFE0001 sets it.
            ASSERT_EQ(sr, 0x2700 | (ccr & X) | (want >> 31 ? N : 0) | (want == 0 ? Z : 0));
        }
    }
}

TEST_F(ArithmeticProperty, DivideAgainst64BitQuotients) {
    for (int i = 0; i < rounds; ++i) {
        uint32_t divisor = random32() & 0xFFFF;
        // Zero is replaced because dividing by it is undefined on the host and traps on the 68000.
        if (divisor == 0) divisor = 1 + rng() % 0xFFFF;
        const uint32_t dividend = random32() >> (rng() % 17);  // many quotients that fit
        const uint16_t ccr = static_cast<uint16_t>(rng() & 0x1F);
        for (bool is_signed : {false, true}) {
            int64_t quotient, remainder;
            bool fits;
            if (is_signed) {
                // The 64-bit types matter for -2147483648 / -1, which would overflow 32-bit host
                // division; here it gives 2147483648 and counts as not fitting. C++ truncates
                // toward zero as DIVS does: -7 / 2 is -3, remainder -1.
                const int64_t n = static_cast<int32_t>(dividend), d = static_cast<int16_t>(divisor);
                quotient = n / d;
                remainder = n % d;
                fits = quotient >= -32768 && quotient <= 32767;
            } else {
                quotient = int64_t{dividend} / divisor;
                remainder = int64_t{dividend} % divisor;
                fits = quotient <= 0xFFFF;
            }
            // The upper half of D1 is filled with $ABCD to show that only the low word divides.
            const uint16_t sr = execute(is_signed ? 0x81C1 : 0x80C1, dividend, 0xABCD0000 | divisor, 0, ccr);
            if (!fits) {
                // A quotient that does not fit leaves the dividend untouched and sets V.
                ASSERT_EQ(mc68k.D(0), dividend);
                ASSERT_EQ(sr, 0x2700 | (ccr & X) | V);
                continue;
            }
            const uint32_t q = static_cast<uint32_t>(quotient) & 0xFFFF;
            // The remainder goes in the high word and the quotient in the low: 7 / 2 gives
            // $00010003. N and Z follow the 16-bit quotient alone.
            ASSERT_EQ(mc68k.D(0), (static_cast<uint32_t>(remainder) & 0xFFFF) << 16 | q)
                << std::hex << dividend << " / " << divisor << " signed " << is_signed;
            ASSERT_EQ(sr, 0x2700 | (ccr & X) | (q & 0x8000 ? N : 0) | (q == 0 ? Z : 0));
        }
    }
}

}  // namespace
