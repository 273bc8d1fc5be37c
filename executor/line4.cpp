// Line 4: single-operand, SR and CCR instructions, MOVEM, program control.
// NOP came first, with the frame, so the run loop had a form to step through.
#include "executor/ea.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

void nop(MC68K& cpu, uint16_t) { cpu.PC = cpu.PC + 2; }

}  // namespace

void add_line4_forms(FormTable& t) {
    t.add({.picture = "0100 1110 0111 0001", .mnemonic = "NOP", .handler = nop});
}
