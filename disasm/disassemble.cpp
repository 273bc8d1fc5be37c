// The listing line of the instruction at disassembly_address: the address
// column, then the words column and mnemonic text of its form, written by
// the same listing writer as the trace, so both show one text per opcode
// word. A word without a form lists as "???", one word long.
#include "executor/form_table.h"
#include "executor/listing.h"
#include "machine/mc68k.h"

void MC68K::disassemble(uint16_t opcode) {
    form_table.ensure_built();
    const uint32_t address = disassembly_address;
    listing::write_address(address);
    const int length = listing::write(address, opcode, "???\n");
    disassembly_address = address + 2 * static_cast<uint32_t>(length);
}
