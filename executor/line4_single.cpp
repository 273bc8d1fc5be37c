// Line 4, one operand and the status register: NEGX, CLR, NEG, NOT, TST,
// TAS, SWAP, EXT, MOVE from SR, MOVE to CCR, MOVE to SR, CHK, LEA and PEA.
// NBCD and ILLEGAL have no row and stay invalid.
#include "executor/alu.h"
#include "executor/bind.h"
#include "executor/ea.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

// Which of the two accesses an operation makes to its one <ea>.
enum class Access { read_write, write_only, read_only };

// An operation on one <ea> of size S: `op` takes the operand (0 when it is
// not read), sets the flags and gives the value to write.
template <class S, uint32_t (*op)(MC68K&, uint32_t), Access access = Access::read_write>
struct SingleOperand {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        auto operand = in.source<S, M>(opcode);
        if constexpr (access == Access::read_only) op(cpu, operand.read());
        else if constexpr (access == Access::write_only) operand.write(op(cpu, 0));
        else operand.modify([&](uint32_t value) { return op(cpu, value); });
        in.advance_pc();
    }
};

template <class S>
using Negx = SingleOperand<S, alu::negx<S>>;
template <class S>
using Clr = SingleOperand<S, alu::clear<S>, Access::write_only>;
template <class S>
using Neg = SingleOperand<S, alu::neg<S>>;
template <class S>
using Not = SingleOperand<S, alu::invert<S>>;
template <class S>
using Tst = SingleOperand<S, alu::test<S>, Access::read_only>;

uint32_t status_register(MC68K& cpu, uint32_t) { return cpu.status(); }

uint32_t load_ccr(MC68K& cpu, uint32_t value) {
    cpu.set_status(static_cast<uint16_t>((cpu.status() & 0xFF00) | (value & 0xFF)));
    return value;
}

// Reached only with S set (the row is privileged); the stack swap follows.
uint32_t load_sr(MC68K& cpu, uint32_t value) {
    cpu.write_sr(static_cast<uint16_t>(value));
    return value;
}

// The bound is read only when the register is not negative; a failed check
// stacks the address of the next instruction.
struct Chk {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        auto bound = in.source<Word, M>(opcode);
        const int32_t value = static_cast<int16_t>(in.ea<Word, Mode::dn>(opcode >> 9 & 7).read());
        if (value < 0) {
            alu::set_ccr(cpu, sr::n, sr::n);
        } else if (value > static_cast<int16_t>(bound.read())) {
            alu::set_ccr(cpu, sr::n, 0);
        } else {
            in.advance_pc();
            return;
        }
        cpu.chk_exception(in.next());
    }
};

struct Lea {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        cpu.A(opcode >> 9 & 7) = in.source<Long, M>(opcode).address();
        in.advance_pc();
    }
};

// The address is formed after A7 is lowered, so an A7 base is the lowered A7.
struct Pea {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        const uint32_t sp = cpu.A(7) - 4;
        cpu.A(7) = sp;
        Decoder in(cpu);
        write_memory<Long>(sp, in.source<Long, M>(opcode).address());
        in.advance_pc();
    }
};

void swap(MC68K& cpu, uint16_t opcode) {
    Decoder in(cpu);
    auto reg = in.ea<Long, Mode::dn>(opcode & 7);
    const uint32_t value = reg.read();
    const uint32_t result = value << 16 | value >> 16;
    reg.write(result);
    alu::logical<Long>(cpu, result);
    in.advance_pc();
}

// EXT.W and EXT.L: the low From of Dn sign-extended into its low To.
template <class From, class To>
void ext(MC68K& cpu, uint16_t opcode) {
    Decoder in(cpu);
    auto reg = in.ea<To, Mode::dn>(opcode & 7);
    const uint32_t result = clip<To>(sign_extend<From>(reg.read()));
    reg.write(result);
    alu::logical<To>(cpu, result);
    in.advance_pc();
}

struct SizedRow {
    const char* mnemonic;
    unsigned group;  // bits 11-8
    std::array<Binder, 3> by_size;
};

const SizedRow sized_rows[] = {
    {"NEGX", 0x0, bind_sizes<Negx>()}, {"CLR", 0x2, bind_sizes<Clr>()}, {"NEG", 0x4, bind_sizes<Neg>()},
    {"NOT", 0x6, bind_sizes<Not>()},   {"TST", 0xA, bind_sizes<Tst>()},
};

}  // namespace

void add_line4_single_forms(FormTable& t) {
    for (const SizedRow& row : sized_rows) {
        for (unsigned s = 0; s < 3; ++s) {
            t.add({.picture = Picture("0100 gggg ssmm myyy").with('g', row.group).with('s', s),
                   .mnemonic = row.mnemonic, .size = sizes_by_field[s], .operands = {ea(modes::data_alterable)},
                   .bind = row.by_size[s]});
        }
    }
    t.add({.picture = "0100 1010 11mm myyy", .mnemonic = "TAS", .operands = {ea(modes::data_alterable)},
           .bind = bind_mode<SingleOperand<Byte, alu::test_and_set>>});

    t.add({.picture = "0100 0000 11mm myyy", .mnemonic = "MOVE",
           .operands = {literal("SR"), ea(modes::data_alterable)},
           .bind = bind_mode<SingleOperand<Word, status_register, Access::write_only>>});
    t.add({.picture = "0100 0100 11mm myyy", .mnemonic = "MOVE",
           .operands = {ea(modes::data, Size::word), literal("CCR")},
           .bind = bind_mode<SingleOperand<Word, load_ccr, Access::read_only>>});
    t.add({.picture = "0100 0110 11mm myyy", .mnemonic = "MOVE",
           .operands = {ea(modes::data, Size::word), literal("SR")},
           .bind = bind_mode<SingleOperand<Word, load_sr, Access::read_only>>, .privileged = true});

    t.add({.picture = "0100 xxx1 10mm myyy", .mnemonic = "CHK", .operands = {ea(modes::data, Size::word), dx()},
           .bind = bind_mode<Chk>});
    t.add({.picture = "0100 xxx1 11mm myyy", .mnemonic = "LEA", .operands = {ea(modes::control), ax()},
           .bind = bind_mode<Lea>});
    t.add({.picture = "0100 1000 01mm myyy", .mnemonic = "PEA", .operands = {ea(modes::control)},
           .bind = bind_mode<Pea>});

    t.add({.picture = "0100 1000 0100 0yyy", .mnemonic = "SWAP", .operands = {dy()}, .handler = swap});
    t.add({.picture = "0100 1000 1000 0yyy", .mnemonic = "EXT", .size = Size::word, .operands = {dy()},
           .handler = ext<Byte, Word>});
    t.add({.picture = "0100 1000 1100 0yyy", .mnemonic = "EXT", .size = Size::longword, .operands = {dy()},
           .handler = ext<Word, Long>});
}
