// Lines 1-3: MOVE.B, MOVE.L and MOVEA.L, MOVE.W and MOVEA.W.
#include "executor/alu.h"
#include "executor/bind.h"
#include "executor/ea.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

// The source is read before the destination is decoded, because its extension words come first and
// a step it makes to An must be seen by a destination using the same register.
template <class S>
struct Move {
    template <Mode Src, Mode Dst>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        uint32_t value = in.source<S, Src>(opcode).read();
        in.destination<S, Dst>(opcode).write(value);
        alu::logical<S>(cpu, value);
        in.advance_pc();
    }
};

// The loaded value replaces any step that the source made to the same An.
template <class S>
struct Movea {
    template <Mode Src>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        uint32_t value = in.source<S, Src>(opcode).read();
        // All 32 bits are replaced even in the word size: $8000 loads $FFFF8000. No condition
        // codes are set, unlike in Move.
        cpu.A(opcode >> 9 & 7) = sign_extend<S>(value);
        in.advance_pc();
    }
};

}  // namespace

void add_line1_3_forms(FormTable& t) {
    // Destination mode 001 has no byte row, so those words end up as the invalid form.
    t.add({.picture = "0001 xxx MMM mmm yyy", .mnemonic = "MOVE", .size = Size::byte,
           .operands = {ea(modes::data), move_ea(modes::data_alterable)}, .bind = bind_modes<Move<Byte>>});
    t.add({.picture = "0010 xxx MMM mmm yyy", .mnemonic = "MOVE", .size = Size::longword,
           .operands = {ea(modes::all), move_ea(modes::data_alterable)}, .bind = bind_modes<Move<Long>>});
    // This picture overlaps the MOVE row above. Both can stand because modes::data_alterable
    // leaves out An, so those words are still free; accepting An there would abort the build.
    t.add({.picture = "0010 xxx 001 mmm yyy", .mnemonic = "MOVEA", .size = Size::longword,
           .operands = {ea(modes::all), ax()}, .bind = bind_mode<Movea<Long>>});
    t.add({.picture = "0011 xxx MMM mmm yyy", .mnemonic = "MOVE", .size = Size::word,
           .operands = {ea(modes::all), move_ea(modes::data_alterable)}, .bind = bind_modes<Move<Word>>});
    t.add({.picture = "0011 xxx 001 mmm yyy", .mnemonic = "MOVEA", .size = Size::word,
           .operands = {ea(modes::all), ax()}, .bind = bind_mode<Movea<Word>>});
}
