// Line 8: OR, DIVU and DIVS. SBCD has no row and stays invalid.
#include "executor/families.h"
#include "executor/two_operand.h"

namespace {

constexpr uint32_t zero_divide_vector = 5;

// DIVU, DIVS <ea>,Dn. A zero divisor, read with its (An)+ or -(An) step
// done, leaves Dn, clears C and takes the zero-divide exception, which
// stacks the address of the next instruction.
template <uint32_t (*divide)(MC68K&, uint32_t, uint32_t)>
struct Divide {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        uint32_t divisor = in.source<Word, M>(opcode).read();
        auto dn = in.ea<Long, Mode::dn>(opcode >> 9 & 7);
        if (divisor == 0) {
            alu::set_ccr(cpu, sr::c, 0);
            cpu.trap(zero_divide_vector, in.next());
            return;
        }
        dn.write(divide(cpu, divisor, dn.read()));
        in.advance_pc();
    }
};

}  // namespace

void add_line8_forms(FormTable& t) {
    add_ea_to_dn_rows<op::Or>(t, 0x8, "OR", modes::data);
    add_dn_to_ea_rows<op::Or>(t, 0x8, "OR", modes::memory_alterable);
    t.add({.picture = "1000 xxx0 11mm myyy", .mnemonic = "DIVU", .operands = {ea(modes::data, Size::word), dx()},
           .bind = bind_mode<Divide<alu::divu>>});
    t.add({.picture = "1000 xxx1 11mm myyy", .mnemonic = "DIVS", .operands = {ea(modes::data, Size::word), dx()},
           .bind = bind_mode<Divide<alu::divs>>});
}
