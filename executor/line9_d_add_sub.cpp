// Lines 9 and D: SUB, SUBA, SUBX and ADD, ADDA, ADDX, one rule for both.
#include "executor/families.h"
#include "executor/two_operand.h"

namespace {

template <class Op, class Extended, class Address>
void add_arithmetic_line(FormTable& t, unsigned line, const char* name, const char* extended,
                         const char* address) {
    add_ea_to_dn_rows<Op>(t, line, name, modes::all);
    // Register modes are left out on purpose: in this direction their opcode words belong to the
    // SUBX and ADDX rows below.
    add_dn_to_ea_rows<Op>(t, line, name, modes::memory_alterable);
    add_ea_to_an_rows<Address>(t, line, address);
    // The extended forms exist only as Dy,Dx and -(Ay),-(Ax), hence one call for each mode with
    // its own selector value.
    add_register_pair_rows<Extended, Mode::dn>(t, line, 0, extended);
    add_register_pair_rows<Extended, Mode::predec>(t, line, 1, extended);
}

}  // namespace

void add_line9_d_forms(FormTable& t) {
    add_arithmetic_line<op::Sub, op::Subx, op::SubAddress>(t, 0x9, "SUB", "SUBX", "SUBA");
    add_arithmetic_line<op::Add, op::Addx, op::AddAddress>(t, 0xD, "ADD", "ADDX", "ADDA");
}
