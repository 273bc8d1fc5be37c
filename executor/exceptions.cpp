// Exception entry and the two stack pointers.
#include "executor/ea.h"
#include "executor/listing.h"
#include "machine/mc68k.h"

// The stacks swap before the pushes, so the frame lands on the supervisor stack, and PC goes first
// so that rte pops the status word first. Vector 8 loads PC from address 32.
void MC68K::trap(uint32_t vector, uint32_t pc) {
    uint16_t status = this->status();
    swap_stacks(status, status | sr::s);
    push<Long>(*this, pc);
    push<Word>(*this, status);
    set_status(static_cast<uint16_t>((status | sr::s) & ~sr::t));
    PC = memory.read_long(4 * vector);
}

void MC68K::swap_stacks(uint16_t before, uint16_t after) {
    if ((before ^ after) & sr::s) {
        if (after & sr::s) {
            USP = A(7);
            A(7) = SSP;
        } else {
            SSP = A(7);
            A(7) = USP;
        }
    }
}

void MC68K::write_sr(uint16_t value) {
    uint16_t before = status();
    previous_sr = before;
    set_status(value);
    swap_stacks(before, value);
}

void MC68K::user_state_trap(uint16_t opcode) {
    listing::write_user_state(PC, opcode);
    // The stacked PC is the refused instruction's own address, whereas TRAP stacks PC + 2.
    trap(8, PC);
}
