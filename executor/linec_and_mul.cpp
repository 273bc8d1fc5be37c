// Line C: AND, MULU, MULS and EXG. ABCD has no row and stays invalid.
#include "executor/families.h"
#include "executor/two_operand.h"

namespace {

// MULU, MULS <ea>,Dn: the low word of Dn by the source word into all of Dn.
template <uint32_t (*multiply)(MC68K&, uint32_t, uint32_t)>
struct Multiply {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        uint32_t src = in.source<Word, M>(opcode).read();
        auto dn = in.ea<Long, Mode::dn>(opcode >> 9 & 7);
        dn.write(multiply(cpu, src, dn.read()));
        in.advance_pc();
    }
};

// EXG: register x (bits 11-9) of one bank with register y (bits 2-0) of the
// other, all 32 bits; bank 0 holds D0-D7, bank 8 A0-A7.
template <int x_bank, int y_bank>
void exg(MC68K& cpu, uint16_t opcode) {
    SharedField<uint32_t>& x = cpu.reg[x_bank + (opcode >> 9 & 7)];
    SharedField<uint32_t>& y = cpu.reg[y_bank + (opcode & 7)];
    uint32_t old_x = x;
    x = y.load();
    y = old_x;
    cpu.PC = cpu.PC + 2;
}

}  // namespace

void add_lineC_forms(FormTable& t) {
    add_ea_to_dn_rows<op::And>(t, 0xC, "AND", modes::data);
    add_dn_to_ea_rows<op::And>(t, 0xC, "AND", modes::memory_alterable);
    t.add({.picture = "1100 xxx0 11mm myyy", .mnemonic = "MULU", .operands = {ea(modes::data, Size::word), dx()},
           .bind = bind_mode<Multiply<alu::mulu>>});
    t.add({.picture = "1100 xxx1 11mm myyy", .mnemonic = "MULS", .operands = {ea(modes::data, Size::word), dx()},
           .bind = bind_mode<Multiply<alu::muls>>});
    t.add({.picture = "1100 xxx1 0100 0yyy", .mnemonic = "EXG", .operands = {dy(), dx()}, .handler = exg<0, 0>});
    t.add({.picture = "1100 xxx1 0100 1yyy", .mnemonic = "EXG", .operands = {ay(), ax()}, .handler = exg<8, 8>});
    t.add({.picture = "1100 xxx1 1000 1yyy", .mnemonic = "EXG", .operands = {ay(), dx()}, .handler = exg<0, 8>});
}
