// One instruction: the interrupt check, the trace listing, the handler.
#include "executor/form_table.h"
#include "executor/listing.h"
#include "machine/mc68k.h"

namespace {

// The address column, then the rest of the line unless the word has no form
// (the invalid-code entry prints its own) or is privileged and met in user
// state (the user-state trap prints its own line). Kept out of line, so that
// a step without tracing does not pay for this call's registers.
[[gnu::noinline]] void trace(MC68K& cpu, uint16_t opcode) {
    uint32_t pc = cpu.PC;
    listing::write_address(pc);
    const Form& form = form_table.form(opcode);
    if (form.invalid || (form.privileged && !(cpu.SR & sr::s))) return;
    listing::write(pc, opcode, "");
}

}  // namespace

void MC68K::execute(uint16_t opcode) {
    if (check_interrupts()) return;
    if (VSR & vsr::display_code) trace(*this, opcode);
    load_condition_codes();
    form_table.handler(opcode)(*this, opcode);
    store_condition_codes();
}
