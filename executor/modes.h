// The twelve addressing modes, and the mode sets that name what an
// instruction accepts.
#pragma once

#include <cstdint>

enum class Mode : uint8_t {
    dn,        // Dn
    an,        // An
    ind,       // (An)
    postinc,   // (An)+
    predec,    // -(An)
    disp,      // d16(An)
    index,     // d8(An,Xn)
    abs_w,     // abs.W
    abs_l,     // abs.L
    pc_disp,   // d16(PC)
    pc_index,  // d8(PC,Xn)
    imm,       // #imm
    none,      // mode 7 with register 5-7: no operand
};

constexpr int mode_count = 12;

// The mode named by a 3-bit mode field and a 3-bit register field.
constexpr Mode mode_of(unsigned mode_bits, unsigned reg_bits) {
    if (mode_bits < 7) return static_cast<Mode>(mode_bits);
    return reg_bits <= 4 ? static_cast<Mode>(7 + reg_bits) : Mode::none;
}

// Extension words that a mode adds after the instruction's own ones.
constexpr int mode_extension_words(Mode mode, int operand_bytes) {
    switch (mode) {
    case Mode::disp: case Mode::index: case Mode::abs_w: case Mode::pc_disp: case Mode::pc_index:
        return 1;
    case Mode::abs_l:
        return 2;
    case Mode::imm:
        return operand_bytes == 4 ? 2 : 1;
    default:
        return 0;
    }
}

// Sets of accepted modes, one bit per Mode.
using ModeSet = uint16_t;

constexpr ModeSet mode_bit(Mode mode) { return static_cast<ModeSet>(1u << static_cast<unsigned>(mode)); }
constexpr bool in_set(ModeSet set, Mode mode) { return mode != Mode::none && (set & mode_bit(mode)) != 0; }

namespace modes {
constexpr ModeSet all = 0x0FFF;
constexpr ModeSet data = all & ~mode_bit(Mode::an);
constexpr ModeSet memory = data & ~mode_bit(Mode::dn);
constexpr ModeSet alterable = mode_bit(Mode::dn) | mode_bit(Mode::an) | mode_bit(Mode::ind) |
                              mode_bit(Mode::postinc) | mode_bit(Mode::predec) | mode_bit(Mode::disp) |
                              mode_bit(Mode::index) | mode_bit(Mode::abs_w) | mode_bit(Mode::abs_l);
constexpr ModeSet data_alterable = alterable & ~mode_bit(Mode::an);
constexpr ModeSet memory_alterable = data_alterable & ~mode_bit(Mode::dn);
constexpr ModeSet control = mode_bit(Mode::ind) | mode_bit(Mode::disp) | mode_bit(Mode::index) |
                            mode_bit(Mode::abs_w) | mode_bit(Mode::abs_l) | mode_bit(Mode::pc_disp) |
                            mode_bit(Mode::pc_index);
}  // namespace modes
