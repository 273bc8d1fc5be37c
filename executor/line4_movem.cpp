// Line 4, MOVEM: registers to memory and memory to registers, word and long.
// The mask word comes first; its bit i names register i (D0-D7, A0-A7), or
// register 15 - i for -(An). SR does not change.
#include "executor/bind.h"
#include "executor/ea.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

template <class S, bool to_memory>
struct Movem {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        const uint16_t mask = in.word();
        // -(An) and (An)+ start at An and step per register, not once.
        constexpr bool stepped = M == Mode::predec || M == Mode::postinc;
        const unsigned an = opcode & 7;
        uint32_t address = in.ea<S, stepped ? Mode::ind : M>(an).address();
        if constexpr (M == Mode::predec) {
            // An changes only at the end, so a listed An is stored as it was.
            for (int i = 0; i < 16; ++i) {
                if (!(mask >> i & 1)) continue;
                address -= S::bytes;
                write_memory<S>(address, cpu.reg[15 - i]);
            }
            cpu.A(an) = address;
        } else if constexpr (to_memory) {
            for (int i = 0; i < 16; ++i) {
                if (!(mask >> i & 1)) continue;
                write_memory<S>(address, cpu.reg[i]);
                address += S::bytes;
            }
        } else {
            for (int i = 0; i < 16; ++i) {
                if (!(mask >> i & 1)) continue;
                cpu.reg[i] = sign_extend<S>(read_memory<S>(address));
                address += S::bytes;
            }
            // The final address replaces a value loaded into a listed An.
            if constexpr (M == Mode::postinc) cpu.A(an) = address;
        }
        in.advance_pc();
    }
};

constexpr ModeSet store_modes = (modes::control & modes::alterable) | mode_bit(Mode::predec);
constexpr ModeSet load_modes = modes::control | mode_bit(Mode::postinc);

}  // namespace

void add_line4_movem_forms(FormTable& t) {
    t.add({.picture = "0100 1000 10mm myyy", .mnemonic = "MOVEM", .size = Size::word,
           .operands = {register_list(), ea(store_modes)}, .bind = bind_mode<Movem<Word, true>>});
    t.add({.picture = "0100 1000 11mm myyy", .mnemonic = "MOVEM", .size = Size::longword,
           .operands = {register_list(), ea(store_modes)}, .bind = bind_mode<Movem<Long, true>>});
    t.add({.picture = "0100 1100 10mm myyy", .mnemonic = "MOVEM", .size = Size::word,
           .operands = {ea(load_modes), register_list()}, .bind = bind_mode<Movem<Word, false>>});
    t.add({.picture = "0100 1100 11mm myyy", .mnemonic = "MOVEM", .size = Size::longword,
           .operands = {ea(load_modes), register_list()}, .bind = bind_mode<Movem<Long, false>>});
}
