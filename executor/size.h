// Operand sizes: everything that differs between byte, word and long.
#pragma once

#include <cstdint>

struct Byte {
    using type = uint8_t;
    static constexpr int bytes = 1;
    static constexpr uint32_t mask = 0xFF;
    static constexpr uint32_t msb = 0x80;
};

struct Word {
    using type = uint16_t;
    static constexpr int bytes = 2;
    static constexpr uint32_t mask = 0xFFFF;
    static constexpr uint32_t msb = 0x8000;
};

struct Long {
    using type = uint32_t;
    static constexpr int bytes = 4;
    static constexpr uint32_t mask = 0xFFFFFFFF;
    static constexpr uint32_t msb = 0x80000000;
};

template <class S>
constexpr uint32_t clip(uint32_t value) { return value & S::mask; }

template <class S>
constexpr bool negative(uint32_t value) { return (value & S::msb) != 0; }

template <class S>
constexpr uint32_t sign_extend(uint32_t value) {
    if constexpr (S::bytes == 1) return static_cast<uint32_t>(static_cast<int8_t>(value));
    else if constexpr (S::bytes == 2) return static_cast<uint32_t>(static_cast<int16_t>(value));
    else return value;
}

// The size of a table row, for its suffix and its immediate operands.
enum class Size : uint8_t { none, byte, word, longword };

// The sizes of the two-bit size field 00, 01 and 10.
constexpr Size sizes_by_field[3] = {Size::byte, Size::word, Size::longword};

constexpr int size_bytes(Size size) {
    return size == Size::byte ? 1 : size == Size::word ? 2 : size == Size::longword ? 4 : 0;
}
