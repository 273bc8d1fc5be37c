// Line E: ASL, ASR, LSL, LSR, ROL, ROR, ROXL and ROXR on a data register
// (count 1-8 in the opcode, or Dx AND 63) and on a word in memory (count 1).
#include "executor/alu.h"
#include "executor/bind.h"
#include "executor/ea.h"
#include "executor/encoded_values.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

using alu::Shift;

template <class S, Shift op>
struct ShiftRotate {
    // The count field holds 1-7 as it stands and 0 for 8, so this form never shifts by 0.
    static void by_count(MC68K& cpu, uint16_t opcode) { shift_register(cpu, opcode, quick_value(opcode)); }

    // Unlike the opcode count, this one can be 0, and 65 in Dx shifts by 1. It is taken before Dy
    // is written, so Dx and Dy may be the same register.
    static void by_register(MC68K& cpu, uint16_t opcode) {
        shift_register(cpu, opcode, cpu.D(opcode >> 9 & 7) & 63);
    }

    // The memory form, always a word.
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        // The operand is a Word whatever S is; rows_of binds only the Word instance.
        Decoder in(cpu);
        auto operand = in.source<Word, M>(opcode);
        operand.modify([&](uint32_t value) { return alu::shift<Word, op>(cpu, value, 1); });
        in.advance_pc();
    }

private:
    static void shift_register(MC68K& cpu, uint16_t opcode, unsigned count) {
        Decoder in(cpu);
        auto reg = in.ea<S, Mode::dn>(opcode & 7);
        reg.write(alu::shift<S, op>(cpu, reg.read(), count));
        in.advance_pc();
    }
};

struct ShiftRows {
    const char* mnemonic;
    // Also the source of the opcode's type and direction fields, so the order of shift_rows
    // carries no meaning.
    Shift op;
    Handler by_count[3];
    Handler by_register[3];
    Binder memory;
};

template <Shift op>
constexpr ShiftRows rows_of(const char* mnemonic) {
    return {mnemonic,
            op,
            {ShiftRotate<Byte, op>::by_count, ShiftRotate<Word, op>::by_count, ShiftRotate<Long, op>::by_count},
            {ShiftRotate<Byte, op>::by_register, ShiftRotate<Word, op>::by_register,
             ShiftRotate<Long, op>::by_register},
            bind_mode<ShiftRotate<Word, op>>};
}

const ShiftRows shift_rows[8] = {
    rows_of<Shift::asr>("ASR"),   rows_of<Shift::asl>("ASL"),   rows_of<Shift::lsr>("LSR"),
    rows_of<Shift::lsl>("LSL"),   rows_of<Shift::roxr>("ROXR"), rows_of<Shift::roxl>("ROXL"),
    rows_of<Shift::ror>("ROR"),   rows_of<Shift::rol>("ROL"),
};

}  // namespace

void add_lineE_forms(FormTable& t) {
    for (const ShiftRows& rows : shift_rows) {
        // This relies on the numbering of Shift: the low bit is the direction, the bits above it
        // the type. A value of 5 splits into type 2 and left 1, the opcode fields of ROXL.
        const unsigned type = static_cast<unsigned>(rows.op) >> 1;
        const unsigned left = static_cast<unsigned>(rows.op) & 1;
        for (unsigned s = 0; s < 3; ++s) {
            // The i bit stays open here and is filled twice below: 0 takes the count from bits
            // 11-9, 1 from the data register they name.
            Picture picture = Picture("1110 xxxd ssit tyyy").with('d', left).with('s', s).with('t', type);
            t.add({.picture = picture.with('i', 0), .mnemonic = rows.mnemonic, .size = sizes_by_field[s],
                   .operands = {shift_count(), dy()}, .handler = rows.by_count[s]});
            t.add({.picture = picture.with('i', 1), .mnemonic = rows.mnemonic, .size = sizes_by_field[s],
                   .operands = {dx(), dy()}, .handler = rows.by_register[s]});
        }
        // Size field 3 marks the memory form, and the type moves up to bits 10-9. Type 2 with left
        // 1 gives $E5C0 plus the <ea> bits.
        t.add({.picture = Picture("1110 0ttd 11mm myyy").with('t', type).with('d', left), .mnemonic = rows.mnemonic,
               .size = Size::word, .operands = {ea(modes::memory_alterable)}, .bind = rows.memory});
    }
}
