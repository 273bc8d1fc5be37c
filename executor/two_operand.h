// Two-operand operations of lines 0, 8, 9, B, C and D: one ALU operation
// combines a source with a destination, in the forms <ea>,Dn, Dn,<ea>,
// #imm,<ea>, <ea>,An and the register-pair forms of ADDX, SUBX and CMPM.
//
// An operation is a tag with `apply<S>(cpu, src, dst)`: it sets the flags and
// gives the result, or gives nothing when the destination is only compared.
// A form is a class template over the size and the operation, with the
// `run` that bind.h instantiates per addressing mode; the add_*_rows helpers
// register a form in the sizes of its size field.
#pragma once

#include <array>
#include <type_traits>

#include "executor/alu.h"
#include "executor/bind.h"
#include "executor/ea.h"
#include "executor/form_table.h"

namespace op {

struct Add {
    template <class S> static uint32_t apply(MC68K& cpu, uint32_t s, uint32_t d) { return alu::add<S>(cpu, s, d); }
};
struct Sub {
    template <class S> static uint32_t apply(MC68K& cpu, uint32_t s, uint32_t d) { return alu::sub<S>(cpu, s, d); }
};
struct Cmp {
    template <class S> static void apply(MC68K& cpu, uint32_t s, uint32_t d) { alu::cmp<S>(cpu, s, d); }
};
struct Addx {
    template <class S> static uint32_t apply(MC68K& cpu, uint32_t s, uint32_t d) { return alu::addx<S>(cpu, s, d); }
};
struct Subx {
    template <class S> static uint32_t apply(MC68K& cpu, uint32_t s, uint32_t d) { return alu::subx<S>(cpu, s, d); }
};

// ADDA, SUBA: all 32 bits, SR untouched.
struct AddAddress {
    template <class S> static uint32_t apply(MC68K&, uint32_t s, uint32_t d) { return d + s; }
};
struct SubAddress {
    template <class S> static uint32_t apply(MC68K&, uint32_t s, uint32_t d) { return d - s; }
};

// OR, AND, EOR; `combine` serves the CCR and SR forms as well.
template <uint32_t (*bits)(uint32_t, uint32_t)>
struct Logical {
    static constexpr uint32_t combine(uint32_t a, uint32_t b) { return bits(a, b); }
    template <class S>
    static uint32_t apply(MC68K& cpu, uint32_t s, uint32_t d) {
        uint32_t result = clip<S>(bits(s, d));
        alu::logical<S>(cpu, result);
        return result;
    }
};
constexpr uint32_t or_bits(uint32_t a, uint32_t b) { return a | b; }
constexpr uint32_t and_bits(uint32_t a, uint32_t b) { return a & b; }
constexpr uint32_t eor_bits(uint32_t a, uint32_t b) { return a ^ b; }
using Or = Logical<or_bits>;
using And = Logical<and_bits>;
using Eor = Logical<eor_bits>;

// Applies Op to src and dst, the value read from `destination`, and writes
// the result there unless Op only compares.
template <class Op, class S, class E>
void combine_into(MC68K& cpu, uint32_t src, uint32_t dst, const E& destination) {
    if constexpr (std::is_void_v<decltype(Op::template apply<S>(cpu, src, dst))>) {
        Op::template apply<S>(cpu, src, dst);
    } else {
        destination.write(Op::template apply<S>(cpu, src, dst));
    }
}

// The same with the destination read here: a read-modify-write, or a read
// alone for an operation that writes nothing.
template <class Op, class S, class E>
[[gnu::always_inline]] inline void combine_into_ea(MC68K& cpu, uint32_t src, const E& destination) {
    if constexpr (std::is_void_v<decltype(Op::template apply<S>(cpu, src, 0))>) {
        Op::template apply<S>(cpu, src, destination.read());
    } else {
        destination.modify([&](uint32_t dst) { return Op::template apply<S>(cpu, src, dst); });
    }
}

}  // namespace op

// OP <ea>,Dn: the register of bits 11-9 is the destination.
template <class S, class Op>
struct EaToDataRegister {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        uint32_t src = in.source<S, M>(opcode).read();
        auto dn = in.ea<S, Mode::dn>(opcode >> 9 & 7);
        op::combine_into_ea<Op, S>(cpu, src, dn);
        in.advance_pc();
    }
};

// OP <ea>,An: a word source sign-extended, the operation on all 32 bits.
template <class S, class Op>
struct EaToAddressRegister {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        uint32_t src = sign_extend<S>(in.source<S, M>(opcode).read());
        auto an = in.ea<Long, Mode::an>(opcode >> 9 & 7);
        op::combine_into_ea<Op, Long>(cpu, src, an);
        in.advance_pc();
    }
};

// OP Dn,<ea>: the register of bits 11-9 is the source; the <ea> is read,
// then written at the same address.
template <class S, class Op>
struct DataRegisterToEa {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        uint32_t src = in.ea<S, Mode::dn>(opcode >> 9 & 7).read();
        auto destination = in.source<S, M>(opcode);
        op::combine_into_ea<Op, S>(cpu, src, destination);
        in.advance_pc();
    }
};

// OPI #imm,<ea>: the immediate first, then the <ea>'s extension words.
template <class S, class Op>
struct ImmediateToEa {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        uint32_t src = in.immediate<S>();
        auto destination = in.source<S, M>(opcode);
        op::combine_into_ea<Op, S>(cpu, src, destination);
        in.advance_pc();
    }
};

// ADDX, SUBX (Dy,Dx and -(Ay),-(Ax)) and CMPM ((Ay)+,(Ax)+): both addresses
// first, source then destination, then the destination read before the
// source.
template <class S, class Op, Mode M>
void register_pair(MC68K& cpu, uint16_t opcode) {
    Decoder in(cpu);
    auto source = in.ea<S, M>(opcode & 7);
    auto destination = in.ea<S, M>(opcode >> 9 & 7);
    uint32_t dst = destination.read();
    uint32_t src = source.read();
    op::combine_into<Op, S>(cpu, src, dst, destination);
    in.advance_pc();
}

// ---- Rows ----

// One row of Form in size S. A byte operation never takes An: a byte row
// refuses it in every <ea>.
template <class S, template <class, class> class Form, class Op>
void add_sized_row(FormTable& t, Picture picture, const char* mnemonic, Size size,
                   std::array<OperandShape, max_operands> operands) {
    if constexpr (S::bytes == 1) {
        for (OperandShape& shape : operands) shape.accepted &= static_cast<ModeSet>(~mode_bit(Mode::an));
    }
    t.add({.picture = picture, .mnemonic = mnemonic, .size = size, .operands = operands,
           .bind = bind_mode<Form<S, Op>>});
}

// Form in the three sizes of field 's' of the picture.
template <template <class, class> class Form, class Op>
void add_three_sizes(FormTable& t, Picture picture, const char* mnemonic,
                     std::array<OperandShape, max_operands> operands) {
    add_sized_row<Byte, Form, Op>(t, picture.with('s', 0), mnemonic, Size::byte, operands);
    add_sized_row<Word, Form, Op>(t, picture.with('s', 1), mnemonic, Size::word, operands);
    add_sized_row<Long, Form, Op>(t, picture.with('s', 2), mnemonic, Size::longword, operands);
}

// OP.S <ea>,Dn, op-modes 000-010 of `line`.
template <class Op>
void add_ea_to_dn_rows(FormTable& t, unsigned line, const char* mnemonic, ModeSet accepted) {
    add_three_sizes<EaToDataRegister, Op>(t, Picture("llll xxx0 ssmm myyy").with('l', line), mnemonic,
                                          {ea(accepted), dx()});
}

// OP.S Dn,<ea>, op-modes 100-110 of `line`.
template <class Op>
void add_dn_to_ea_rows(FormTable& t, unsigned line, const char* mnemonic, ModeSet accepted) {
    add_three_sizes<DataRegisterToEa, Op>(t, Picture("llll xxx1 ssmm myyy").with('l', line), mnemonic,
                                          {dx(), ea(accepted)});
}

// OPA.W and OPA.L <ea>,An, op-modes 011 and 111 of `line`.
template <class Op>
void add_ea_to_an_rows(FormTable& t, unsigned line, const char* mnemonic) {
    Picture picture = Picture("llll xxxw 11mm myyy").with('l', line);
    t.add({.picture = picture.with('w', 0), .mnemonic = mnemonic, .size = Size::word,
           .operands = {ea(modes::all), ax()}, .bind = bind_mode<EaToAddressRegister<Word, Op>>});
    t.add({.picture = picture.with('w', 1), .mnemonic = mnemonic, .size = Size::longword,
           .operands = {ea(modes::all), ax()}, .bind = bind_mode<EaToAddressRegister<Long, Op>>});
}

// Register-pair rows of op-modes 100-110 with <ea> mode `mode_field` (000 or
// 001), both registers in mode M.
template <class Op, Mode M>
void add_register_pair_rows(FormTable& t, unsigned line, unsigned mode_field, const char* mnemonic) {
    Picture picture = Picture("llll xxx1 ssmm myyy").with('l', line).with('m', mode_field);
    const std::array<OperandShape, max_operands> operands = {reg(M, Field::y), reg(M, Field::x)};
    t.add({.picture = picture.with('s', 0), .mnemonic = mnemonic, .size = Size::byte, .operands = operands,
           .handler = register_pair<Byte, Op, M>});
    t.add({.picture = picture.with('s', 1), .mnemonic = mnemonic, .size = Size::word, .operands = operands,
           .handler = register_pair<Word, Op, M>});
    t.add({.picture = picture.with('s', 2), .mnemonic = mnemonic, .size = Size::longword, .operands = operands,
           .handler = register_pair<Long, Op, M>});
}
