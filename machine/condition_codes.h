// The condition codes while instructions run, kept apart from SR in the
// form the instructions set them cheapest: N and Z in one signed word (a
// result sign-extended to 64 bits sets both with one store), V, C and X as
// bytes of 0 or 1. MC68K folds them into SR's low five bits whenever SR is
// read from outside a step.
#pragma once

#include <cstdint>

// SR's condition code bits (machine/mc68k.h names the others).
namespace sr {
constexpr uint16_t c = 0x0001;
constexpr uint16_t v = 0x0002;
constexpr uint16_t z = 0x0004;
constexpr uint16_t n = 0x0008;
constexpr uint16_t x = 0x0010;
}  // namespace sr

struct ConditionCodes {
    // N is the sign; Z is set when the low 32 bits are 0. Both set is the
    // sign bit alone.
    int64_t nz = 1;
    uint8_t v = 0;
    uint8_t c = 0;
    uint8_t x = 0;

    static constexpr uint16_t all_bits = sr::x | sr::n | sr::z | sr::v | sr::c;

    [[gnu::always_inline]] bool n_set() const { return nz < 0; }
    [[gnu::always_inline]] bool z_set() const { return static_cast<uint32_t>(nz) == 0; }
    static constexpr int64_t nz_of(bool n, bool z) { return (n ? INT64_MIN : 0) | (z ? 0 : 1); }

    // X N Z V C at their SR positions.
    uint16_t bits() const {
        return static_cast<uint16_t>(x << 4 | (n_set() ? sr::n : 0) | (z_set() ? sr::z : 0) | v << 1 | c);
    }
    // From SR's low five bits.
    void set_bits(uint16_t value) {
        nz = nz_of(value & sr::n, value & sr::z);
        v = value >> 1 & 1;
        c = value & 1;
        x = value >> 4 & 1;
    }
};
