// Line 0, bits: BTST, BCHG, BCLR and BSET with the bit number in Dn
// (dynamic) or in an extension word (static), and MOVEP.
#include <type_traits>

#include "executor/alu.h"
#include "executor/bind.h"
#include "executor/ea.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

enum class BitChange { test, change, clear, set };

// All 32 bits of a data register, one byte of memory; the bit number modulo
// the width. The number is taken before the operand, so BCHG D0,D0 changes
// the bit that D0 named.
template <BitChange change, bool static_number>
struct BitOperation {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        using S = std::conditional_t<M == Mode::dn, Long, Byte>;
        Decoder in(cpu);
        uint32_t number = static_number ? in.immediate<Byte>() : uint32_t(cpu.D(opcode >> 9 & 7));
        auto operand = in.source<S, M>(opcode);
        uint32_t bit = 1u << (number & (8 * S::bytes - 1));
        uint32_t value = operand.read();
        alu::test_bit(cpu, value, bit);
        if constexpr (change == BitChange::change) operand.write(value ^ bit);
        else if constexpr (change == BitChange::clear) operand.write(value & ~bit);
        else if constexpr (change == BitChange::set) operand.write(value | bit);
        in.advance_pc();
    }
};

// MOVEP: the bytes of Dn, high first, at d16(An), d16+2(An) ..., one byte
// access each in ascending order.
template <class S, bool to_memory>
void movep(MC68K& cpu, uint16_t opcode) {
    Decoder in(cpu);
    uint32_t address = in.ea<S, Mode::disp>(opcode & 7).address();
    auto dn = in.ea<S, Mode::dn>(opcode >> 9 & 7);
    if constexpr (to_memory) {
        uint32_t value = dn.read();
        for (int shift = 8 * (S::bytes - 1); shift >= 0; shift -= 8, address += 2)
            memory.write_byte(address, static_cast<uint8_t>(value >> shift));
    } else {
        uint32_t value = 0;
        for (int i = 0; i < S::bytes; ++i, address += 2) value = value << 8 | memory.read_byte(address);
        dn.write(value);
    }
    in.advance_pc();
}

const char* const bit_names[4] = {"BTST", "BCHG", "BCLR", "BSET"};

template <bool static_number>
constexpr Binder bit_binders[4] = {
    bind_mode<BitOperation<BitChange::test, static_number>>, bind_mode<BitOperation<BitChange::change, static_number>>,
    bind_mode<BitOperation<BitChange::clear, static_number>>, bind_mode<BitOperation<BitChange::set, static_number>>};

}  // namespace

void add_line0_bit_forms(FormTable& t) {
    // BTST reads only: it takes the PC-relative modes, and the dynamic form an immediate byte.
    for (unsigned tt = 0; tt < 4; ++tt) {
        ModeSet accepted = tt == 0 ? modes::data : modes::data_alterable;
        t.add({.picture = Picture("0000 xxx1 ttmm myyy").with('t', tt), .mnemonic = bit_names[tt],
               .operands = {dx(), ea(accepted, Size::byte)}, .bind = bit_binders<false>[tt]});
        t.add({.picture = Picture("0000 1000 ttmm myyy").with('t', tt), .mnemonic = bit_names[tt],
               .operands = {bit_number(), ea(accepted & ~mode_bit(Mode::imm))}, .bind = bit_binders<true>[tt]});
    }
    const OperandShape displaced = reg(Mode::disp, Field::y);
    t.add({.picture = "0000 xxx1 0000 1yyy", .mnemonic = "MOVEP", .size = Size::word, .operands = {displaced, dx()},
           .handler = movep<Word, false>});
    t.add({.picture = "0000 xxx1 0100 1yyy", .mnemonic = "MOVEP", .size = Size::longword,
           .operands = {displaced, dx()}, .handler = movep<Long, false>});
    t.add({.picture = "0000 xxx1 1000 1yyy", .mnemonic = "MOVEP", .size = Size::word, .operands = {dx(), displaced},
           .handler = movep<Word, true>});
    t.add({.picture = "0000 xxx1 1100 1yyy", .mnemonic = "MOVEP", .size = Size::longword,
           .operands = {dx(), displaced}, .handler = movep<Long, true>});
}
