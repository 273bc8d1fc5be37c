// Line 7: MOVEQ. Bit 8 is not examined: every word of the line is MOVEQ.
#include "executor/alu.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

void moveq(MC68K& cpu, uint16_t opcode) {
    uint32_t value = sign_extend<Byte>(opcode);
    cpu.D(opcode >> 9 & 7) = value;
    alu::logical<Long>(cpu, value);
    cpu.PC = cpu.PC + 2;
}

}  // namespace

void add_line7_forms(FormTable& t) {
    t.add({.picture = "0111 xxxb dddd dddd", .mnemonic = "MOVEQ", .operands = {moveq_data(), dx()},
           .handler = moveq});
}
