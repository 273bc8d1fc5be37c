// Results and condition codes, apart from the instruction sequencing: a
// handler reads its operands, calls one of these, writes the result.
// Values are taken and given zero-extended at the operation size S.
#pragma once

#include <cstdint>

#include "executor/size.h"
#include "machine/mc68k.h"

namespace alu {

constexpr uint16_t ccr_bits = sr::x | sr::n | sr::z | sr::v | sr::c;

// Replaces the condition codes named in `mask` by `bits`.
[[gnu::always_inline]] inline void set_ccr(MC68K& cpu, uint16_t mask, uint16_t bits) {
    cpu.SR = static_cast<uint16_t>((cpu.SR & ~mask) | bits);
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
    set_ccr(cpu, sr::n | sr::z | sr::v | sr::c, nz<S>(result));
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

// ADD, ADDI, ADDQ: dst + src; X N Z V C.
template <class S>
[[gnu::always_inline]] inline uint32_t add(MC68K& cpu, uint32_t src, uint32_t dst) {
    uint32_t result = clip<S>(dst + src);
    set_ccr(cpu, ccr_bits, nz<S>(result) | with_x(add_vc<S>(src, dst, result)));
    return result;
}

// SUB, SUBI, SUBQ, NEG (dst 0): dst - src; X N Z V C.
template <class S>
[[gnu::always_inline]] inline uint32_t sub(MC68K& cpu, uint32_t src, uint32_t dst) {
    uint32_t result = clip<S>(dst - src);
    set_ccr(cpu, ccr_bits, nz<S>(result) | with_x(sub_vc<S>(src, dst, result)));
    return result;
}

// CMP, CMPA, CMPI, CMPM: the flags of dst - src; X kept.
template <class S>
[[gnu::always_inline]] inline void cmp(MC68K& cpu, uint32_t src, uint32_t dst) {
    uint32_t result = clip<S>(dst - src);
    set_ccr(cpu, sr::n | sr::z | sr::v | sr::c, nz<S>(result) | sub_vc<S>(src, dst, result));
}

// ADDX: dst + src + X. A zero result keeps Z, any other clears it.
template <class S>
uint32_t addx(MC68K& cpu, uint32_t src, uint32_t dst) {
    uint32_t result = clip<S>(dst + src + (cpu.SR & sr::x ? 1 : 0));
    uint16_t z = result == 0 ? cpu.SR & sr::z : 0;
    set_ccr(cpu, ccr_bits, static_cast<uint16_t>((nz<S>(result) & sr::n) | z | with_x(add_vc<S>(src, dst, result))));
    return result;
}

// SUBX, NEGX (dst 0): dst - src - X. A zero result keeps Z, any other clears it.
template <class S>
uint32_t subx(MC68K& cpu, uint32_t src, uint32_t dst) {
    uint32_t result = clip<S>(dst - src - (cpu.SR & sr::x ? 1 : 0));
    uint16_t z = result == 0 ? cpu.SR & sr::z : 0;
    set_ccr(cpu, ccr_bits, static_cast<uint16_t>((nz<S>(result) & sr::n) | z | with_x(sub_vc<S>(src, dst, result))));
    return result;
}

}  // namespace alu

// The sixteen conditions of Bcc and DBcc (bits 11-8): T F HI LS CC CS NE EQ
// VC VS PL MI GE LT GT LE.
constexpr bool condition(uint16_t sr_value, unsigned cc) {
    bool c = sr_value & sr::c, v = sr_value & sr::v, z = sr_value & sr::z, n = sr_value & sr::n;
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
