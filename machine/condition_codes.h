// The condition codes while instructions run, kept apart from SR in the
// form the instructions set them cheapest: N and Z in one signed word (a
// result sign-extended to 64 bits sets both with one store), V, C and X as
// bytes of 0 or 1. MC68K folds them into SR's low five bits whenever SR is
// read from outside a step.
#pragma once

#include <cstdint>

struct ConditionCodes {
    // N is the sign; Z is set when the low 32 bits are 0. Both set is the
    // sign bit alone.
    int64_t nz = 1;
    uint8_t v = 0;
    uint8_t c = 0;
    uint8_t x = 0;

    // SR's bit positions.
    static constexpr uint16_t c_bit = 0x0001, v_bit = 0x0002, z_bit = 0x0004, n_bit = 0x0008, x_bit = 0x0010;
    static constexpr uint16_t all_bits = x_bit | n_bit | z_bit | v_bit | c_bit;

    [[gnu::always_inline]] bool n_set() const { return nz < 0; }
    [[gnu::always_inline]] bool z_set() const { return static_cast<uint32_t>(nz) == 0; }
    static constexpr int64_t nz_of(bool n, bool z) { return (n ? INT64_MIN : 0) | (z ? 0 : 1); }

    // X N Z V C at their SR positions.
    uint16_t bits() const {
        return static_cast<uint16_t>(x << 4 | (n_set() ? n_bit : 0) | (z_set() ? z_bit : 0) | v << 1 | c);
    }
    // From SR's low five bits.
    void set_bits(uint16_t sr) {
        nz = nz_of(sr & n_bit, sr & z_bit);
        v = sr >> 1 & 1;
        c = sr & 1;
        x = sr >> 4 & 1;
    }
};
