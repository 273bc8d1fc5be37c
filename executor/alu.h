// Results and condition codes, apart from the instruction sequencing: a
// handler reads its operands, calls one of these, writes the result.
// Values are taken and given zero-extended at the operation size S. The
// condition codes are those of a step, MC68K::cc (machine/condition_codes.h),
// which the step folds into SR when it ends.
#pragma once

#include <cstdint>

#include "executor/size.h"
#include "machine/mc68k.h"

namespace alu {

constexpr uint16_t ccr_bits = ConditionCodes::all_bits;

// Replaces the condition codes named in `mask` by `bits` (SR positions).
[[gnu::always_inline]] inline void set_ccr(MC68K& cpu, uint16_t mask, uint16_t bits) {
    ConditionCodes& f = cpu.cc;
    if (mask & (sr::n | sr::z)) {
        bool n = mask & sr::n ? (bits & sr::n) != 0 : f.n_set();
        bool z = mask & sr::z ? (bits & sr::z) != 0 : f.z_set();
        f.nz = ConditionCodes::nz_of(n, z);
    }
    if (mask & sr::v) f.v = bits >> 1 & 1;
    if (mask & sr::c) f.c = bits & 1;
    if (mask & sr::x) f.x = bits >> 4 & 1;
}

// N and Z of a result: sign-extended from the size to 64 bits.
template <class S>
[[gnu::always_inline]] inline int64_t nz_word(uint32_t result) {
    return static_cast<int64_t>(static_cast<int32_t>(sign_extend<S>(result)));
}

// N is the msb shifted down to bit 3.
template <class S>
constexpr uint16_t nz(uint32_t result) {
    return static_cast<uint16_t>((result >> (8 * S::bytes - 4) & sr::n) | (clip<S>(result) == 0 ? sr::z : 0));
}

// Moves and logical operations: N and Z from the result, V and C cleared,
// X kept.
template <class S>
[[gnu::always_inline]] inline void logical(MC68K& cpu, uint32_t result) {
    cpu.cc.nz = nz_word<S>(result);
    cpu.cc.v = 0;
    cpu.cc.c = 0;
}

// dst + src + carry_in with the V and C of the sum: V when both operands
// have one sign and the result the other, C on a carry out of the msb.
template <class S>
constexpr uint16_t add_vc(uint32_t src, uint32_t dst, uint32_t result) {
    uint32_t overflow = (src ^ result) & (dst ^ result);
    uint32_t carry = (src & dst) | (~result & (src | dst));
    return static_cast<uint16_t>((overflow & S::msb ? sr::v : 0) | (carry & S::msb ? sr::c : 0));
}

// dst - src - borrow_in with the V and C of the difference: V when the
// operands differ in sign and the result differs from dst, C on a borrow.
template <class S>
constexpr uint16_t sub_vc(uint32_t src, uint32_t dst, uint32_t result) {
    uint32_t overflow = (src ^ dst) & (result ^ dst);
    uint32_t borrow = (src & ~dst) | (result & (src | ~dst));
    return static_cast<uint16_t>((overflow & S::msb ? sr::v : 0) | (borrow & S::msb ? sr::c : 0));
}

// X is set like C.
constexpr uint16_t with_x(uint16_t vc) { return static_cast<uint16_t>(vc | (vc & sr::c) << 4); }

// dst + src or dst - src at the size with the carry (borrow) and the
// overflow. The x86-64 host's add and subtract at the operand's width set
// exactly these in CF and OF; elsewhere they come from add_vc and sub_vc.
struct Outcome {
    uint32_t result;  // at the size
    uint8_t carry;
    uint8_t overflow;
};

#if defined(__x86_64__)
#define PEXUL_SIZED_OP(op)                                                                                 \
    if constexpr (S::bytes == 1) asm(op "b %b3, %b0" : "+r"(dst), "=@ccc"(c), "=@cco"(o) : "r"(src));     \
    else if constexpr (S::bytes == 2) asm(op "w %w3, %w0" : "+r"(dst), "=@ccc"(c), "=@cco"(o) : "r"(src)); \
    else asm(op "l %3, %0" : "+r"(dst), "=@ccc"(c), "=@cco"(o) : "r"(src))
#endif

template <class S, bool subtract>
[[gnu::always_inline]] inline Outcome add_or_subtract(uint32_t src, uint32_t dst) {
#if defined(__x86_64__)
    bool c, o;
    if constexpr (subtract) PEXUL_SIZED_OP("sub");
    else PEXUL_SIZED_OP("add");
    return {clip<S>(dst), c, o};
#else
    uint32_t result = clip<S>(subtract ? dst - src : dst + src);
    uint16_t vc = subtract ? sub_vc<S>(src, dst, result) : add_vc<S>(src, dst, result);
    return {result, static_cast<uint8_t>((vc & sr::c) != 0), static_cast<uint8_t>((vc & sr::v) != 0)};
#endif
}
#undef PEXUL_SIZED_OP

// The N, Z, V and C of an outcome, and X like C unless `keep_x`.
template <class S, bool keep_x = false>
[[gnu::always_inline]] inline uint32_t set_arithmetic(MC68K& cpu, const Outcome& out) {
    cpu.cc.nz = nz_word<S>(out.result);
    cpu.cc.v = out.overflow;
    cpu.cc.c = out.carry;
    if constexpr (!keep_x) cpu.cc.x = out.carry;
    return out.result;
}

// ADD, ADDI, ADDQ: dst + src; X N Z V C.
template <class S>
[[gnu::always_inline]] inline uint32_t add(MC68K& cpu, uint32_t src, uint32_t dst) {
    return set_arithmetic<S>(cpu, add_or_subtract<S, false>(src, dst));
}

// SUB, SUBI, SUBQ, NEG (dst 0): dst - src; X N Z V C.
template <class S>
[[gnu::always_inline]] inline uint32_t sub(MC68K& cpu, uint32_t src, uint32_t dst) {
    return set_arithmetic<S>(cpu, add_or_subtract<S, true>(src, dst));
}

// CMP, CMPA, CMPI, CMPM: the flags of dst - src; X kept.
template <class S>
[[gnu::always_inline]] inline void cmp(MC68K& cpu, uint32_t src, uint32_t dst) {
    set_arithmetic<S, true>(cpu, add_or_subtract<S, true>(src, dst));
}

// ADDX: dst + src + X. A zero result keeps Z, any other clears it.
template <class S>
uint32_t addx(MC68K& cpu, uint32_t src, uint32_t dst) {
    uint32_t result = clip<S>(dst + src + cpu.cc.x);
    uint16_t z = result == 0 && cpu.cc.z_set() ? sr::z : 0;
    set_ccr(cpu, ccr_bits, static_cast<uint16_t>((nz<S>(result) & sr::n) | z | with_x(add_vc<S>(src, dst, result))));
    return result;
}

// SUBX, NEGX (dst 0): dst - src - X. A zero result keeps Z, any other clears it.
template <class S>
uint32_t subx(MC68K& cpu, uint32_t src, uint32_t dst) {
    uint32_t result = clip<S>(dst - src - cpu.cc.x);
    uint16_t z = result == 0 && cpu.cc.z_set() ? sr::z : 0;
    set_ccr(cpu, ccr_bits, static_cast<uint16_t>((nz<S>(result) & sr::n) | z | with_x(sub_vc<S>(src, dst, result))));
    return result;
}

}  // namespace alu

// The sixteen conditions of Bcc and DBcc (bits 11-8): T F HI LS CC CS NE EQ
// VC VS PL MI GE LT GT LE.
constexpr bool condition(bool n, bool z, bool v, bool c, unsigned cc) {
    switch (cc & 15) {
    case 0: return true;
    case 1: return false;
    case 2: return !c && !z;
    case 3: return c || z;
    case 4: return !c;
    case 5: return c;
    case 6: return !z;
    case 7: return z;
    case 8: return !v;
    case 9: return v;
    case 10: return !n;
    case 11: return n;
    case 12: return n == v;
    case 13: return n != v;
    case 14: return !z && n == v;
    default: return z || n != v;
    }
}

// The condition on an SR value.
constexpr bool condition(uint16_t sr_value, unsigned cc) {
    return condition(sr_value & sr::n, sr_value & sr::z, sr_value & sr::v, sr_value & sr::c, cc);
}

// The condition on the CPU's condition codes (inside a step); T and F read none.
template <unsigned cc>
[[gnu::always_inline]] inline bool condition_holds(MC68K& cpu) {
    const ConditionCodes& f = cpu.cc;
    if constexpr (cc < 2) return cc == 0;
    else return condition(f.n_set(), f.z_set(), f.v != 0, f.c != 0, cc);
}

// ---- Multiply and divide (lines 8 and C) ----
namespace alu {

// MULU, MULS: the 32-bit product of two words; N and Z from it, V and C
// cleared, X kept.
inline uint32_t mulu(MC68K& cpu, uint32_t src, uint32_t dst) {
    uint32_t product = clip<Word>(src) * clip<Word>(dst);
    logical<Long>(cpu, product);
    return product;
}

inline uint32_t muls(MC68K& cpu, uint32_t src, uint32_t dst) {
    int32_t product = static_cast<int16_t>(src) * static_cast<int16_t>(dst);
    logical<Long>(cpu, static_cast<uint32_t>(product));
    return static_cast<uint32_t>(product);
}

// A division whose quotient does not fit a word leaves the dividend: V set,
// N, Z and C cleared, X kept.
inline uint32_t division_overflow(MC68K& cpu, uint32_t dividend) {
    set_ccr(cpu, sr::n | sr::z | sr::v | sr::c, sr::v);
    return dividend;
}

// The remainder in the high word, the quotient in the low word; N and Z from
// the quotient word, V and C cleared.
inline uint32_t quotient_and_remainder(MC68K& cpu, uint32_t quotient, uint32_t remainder) {
    set_ccr(cpu, sr::n | sr::z | sr::v | sr::c, nz<Word>(quotient));
    return clip<Word>(remainder) << 16 | clip<Word>(quotient);
}

// DIVU: the 32-bit dividend by the unsigned word divisor, which is not 0.
inline uint32_t divu(MC68K& cpu, uint32_t divisor, uint32_t dividend) {
    uint32_t quotient = dividend / clip<Word>(divisor);
    if (quotient > 0xFFFF) return division_overflow(cpu, dividend);
    return quotient_and_remainder(cpu, quotient, dividend % clip<Word>(divisor));
}

// DIVS: signed, truncated towards zero, the remainder with the dividend's
// sign. In 64 bits, so that $80000000 by -1 is an overflow, not a host fault.
inline uint32_t divs(MC68K& cpu, uint32_t divisor, uint32_t dividend) {
    int64_t n = static_cast<int32_t>(dividend);
    int64_t d = static_cast<int16_t>(divisor);
    int64_t quotient = n / d;
    if (quotient < -32768 || quotient > 32767) return division_overflow(cpu, dividend);
    return quotient_and_remainder(cpu, static_cast<uint32_t>(quotient), static_cast<uint32_t>(n % d));
}

}  // namespace alu

// ---- Single-operand instructions, shifts and rotates (lines 4 and E) ----
namespace alu {

// NEG: 0 - d.
template <class S>
uint32_t neg(MC68K& cpu, uint32_t d) { return sub<S>(cpu, d, 0); }

// NEGX: 0 - d - X.
template <class S>
uint32_t negx(MC68K& cpu, uint32_t d) { return subx<S>(cpu, d, 0); }

// NOT: every bit inverted.
template <class S>
uint32_t invert(MC68K& cpu, uint32_t d) {
    uint32_t result = clip<S>(~d);
    logical<S>(cpu, result);
    return result;
}

// CLR: 0, whatever the operand.
template <class S>
uint32_t clear(MC68K& cpu, uint32_t) {
    logical<S>(cpu, 0);
    return 0;
}

// TST: the flags of the operand, which stays.
template <class S>
uint32_t test(MC68K& cpu, uint32_t d) {
    logical<S>(cpu, d);
    return d;
}

// TAS: the flags of the byte, then its bit 7 set.
inline uint32_t test_and_set(MC68K& cpu, uint32_t d) {
    logical<Byte>(cpu, d);
    return clip<Byte>(d | 0x80);
}

// The eight shifts and rotates; bit 0 is the direction (1 left), bits 2-1
// the type as the opcode encodes both.
enum class Shift : uint8_t { asr, asl, lsr, lsl, roxr, roxl, ror, rol };

// The shifted or rotated operand and its flags, for `count` 0 to 63 (the
// register form takes Dx AND 63). Each result equals `count` one-bit steps;
// 64-bit arithmetic keeps every host shift below its width.
template <class S, Shift op>
uint32_t shift(MC68K& cpu, uint32_t value, unsigned count) {
    constexpr unsigned n = 8 * S::bytes;
    constexpr bool extended = op == Shift::roxl || op == Shift::roxr;
    const uint64_t v = clip<S>(value);
    const uint64_t x = cpu.cc.x;
    if (count == 0) {  // unchanged; C is X for ROXd, else cleared; X stays
        set_ccr(cpu, sr::n | sr::z | sr::v | sr::c, nz<S>(value) | (extended && x ? sr::c : 0));
        return clip<S>(value);
    }
    uint64_t result;
    bool carry;
    bool overflow = false;
    if constexpr (op == Shift::asl || op == Shift::lsl) {
        result = v << count;
        carry = count <= n && (v >> (n - count) & 1);
        if constexpr (op == Shift::asl) {
            // The msb changes at some step unless the top count + 1 bits are
            // all equal; past the width every bit has been the msb, then 0.
            if (count >= n) {
                overflow = v != 0;
            } else {
                uint64_t top = ((uint64_t{1} << (count + 1)) - 1) << (n - 1 - count);
                overflow = (v & top) != 0 && (v & top) != top;
            }
        }
    } else if constexpr (op == Shift::lsr) {
        result = v >> count;
        carry = count <= n && (v >> (count - 1) & 1);
    } else if constexpr (op == Shift::asr) {
        const int64_t s = static_cast<int32_t>(sign_extend<S>(value));
        result = static_cast<uint64_t>(s >> count);
        carry = (s >> (count - 1)) & 1;
    } else if constexpr (op == Shift::rol || op == Shift::ror) {
        const unsigned e = count % n;
        if (e == 0) result = v;
        else if constexpr (op == Shift::rol) result = v << e | v >> (n - e);
        else result = v >> e | v << (n - e);
        carry = op == Shift::rol ? (result & 1) : (result >> (n - 1) & 1);
    } else {
        // X and the operand rotate together as one n + 1 bit value.
        const uint64_t w = x << n | v;
        const unsigned e = count % (n + 1);
        uint64_t rotated = w;
        if (e != 0 && op == Shift::roxl) rotated = w << e | w >> (n + 1 - e);
        if (e != 0 && op == Shift::roxr) rotated = w >> e | w << (n + 1 - e);
        result = rotated;
        carry = rotated >> n & 1;
    }
    const uint32_t r = clip<S>(static_cast<uint32_t>(result));
    const uint16_t flags = static_cast<uint16_t>(nz<S>(r) | (overflow ? sr::v : 0) | (carry ? sr::c : 0));
    if constexpr (op == Shift::rol || op == Shift::ror) set_ccr(cpu, sr::n | sr::z | sr::v | sr::c, flags);
    else set_ccr(cpu, ccr_bits, static_cast<uint16_t>(flags | (carry ? sr::x : 0)));
    return r;
}

}  // namespace alu

// ---- Bit instructions (line 0) ----
namespace alu {

// BTST, BCHG, BCLR, BSET: Z from the tested bit before any change; nothing
// else changes.
inline void test_bit(MC68K& cpu, uint32_t value, uint32_t bit) {
    set_ccr(cpu, sr::z, value & bit ? 0 : sr::z);
}

}  // namespace alu
