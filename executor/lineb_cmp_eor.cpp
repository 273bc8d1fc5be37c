// Line B: CMP, CMPA, CMPM and EOR.
#include "executor/families.h"
#include "executor/two_operand.h"

void add_lineB_forms(FormTable& t) {
    add_ea_to_dn_rows<op::Cmp>(t, 0xB, "CMP", modes::all);
    add_ea_to_an_rows<op::Cmp>(t, 0xB, "CMPA");
    add_dn_to_ea_rows<op::Eor>(t, 0xB, "EOR", modes::data_alterable);
    add_register_pair_rows<op::Cmp, Mode::postinc>(t, 0xB, 1, "CMPM");
}
