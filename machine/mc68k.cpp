// CPU control: set-up, reset, the CHK and invalid-code entries, the dump.
#include "machine/mc68k.h"

#include "executor/form_table.h"
#include "executor/listing.h"
#include "platform/console.h"
#include "platform/settings_file.h"
#include "machine/memory.h"
#include "platform/process.h"
#include "platform/profile.h"

void MC68K::load_settings() {
    form_table.ensure_built();
    // Interrupt accept (0x0010) plus display code (0x0020), so the reset below prints its line.
    VSR = 0x0030;
    interrupt_delay_step =
        static_cast<uint32_t>(platform::profile_int("system", "interrupt_delay_step", 256, settings_file_path));
    // reset() does not touch SR, so S is set here for the A7 it loads to be the supervisor stack
    // pointer.
    SR = SR | sr::s;
    reset();
}

void MC68K::reset() {
    if (VSR & vsr::display_code) console.print("MC68K Reset\n");
    // CPU Active goes off before PC and A7 change and comes back only after both are loaded. The
    // other registers and step_count keep their values.
    VSR.fetch_and(static_cast<uint16_t>(~vsr::cpu_active));
    PC = memory.read_long(0x000004);
    A(7) = memory.read_long(0x000000);
    platform::sleep_ms(1);
    VSR.fetch_or(vsr::cpu_active);
}

void MC68K::chk_exception(uint32_t pc) {
    if (VSR & vsr::display_code) console.print("CHK interrupt\n");
    trap(6, pc);
}

void MC68K::invalid_code() {
    if (VSR & vsr::display_code) {
        listing::write_words(PC, 1);
        console.print("General Invalid Code\n");
    }
    // The run ends after this step; the raise stops a stretch of fast steps.
    set_run_count(1);
    cpu_attention.raise(Attention::changed);
    // Skips just the opcode word, $1000 to $1002, without taking an exception. The listing above
    // needs PC before this change.
    PC = PC + 2;
}

void MC68K::dump_registers() {
    auto r = [this](int n) { return static_cast<unsigned long>(reg[n].load()); };
    console.print("D0  =%08lX D1  =%08lX D2  =%08lX D3  =%08lX PC  =%08lX\n", r(0), r(1), r(2), r(3),
                  static_cast<unsigned long>(PC.load()));
    console.print("D4  =%08lX D5  =%08lX D6  =%08lX D7  =%08lX\n", r(4), r(5), r(6), r(7));
    console.print("A0  =%08lX A1  =%08lX A2  =%08lX A3  =%08lX SSP =%08lX\n", r(8), r(9), r(10), r(11),
                  static_cast<unsigned long>(SSP.load()));
    console.print("A4  =%08lX A5  =%08lX A6  =%08lX A7  =%08lX USP =%08lX\n", r(12), r(13), r(14), r(15),
                  static_cast<unsigned long>(USP.load()));
    // "SR  =", four hex digits and a space fill ten columns, so bit 15 prints under T and bit 13
    // under S.
    console.print("          T S  <I>   XNZVC\nSR  =");
    // One copy keeps the hex and binary forms in agreement if SR changes meanwhile.
    uint16_t status = SR;
    console.print("%04lX ", static_cast<unsigned long>(status));
    char bits[17];
    // Bit 15 goes first: 0x2004 becomes 0010000000000100.
    for (int bit = 15; bit >= 0; --bit) bits[15 - bit] = status >> bit & 1 ? '1' : '0';
    bits[16] = 0;
    console.print("%s", bits);
    console.print("                              VSR =%04X\n", static_cast<unsigned>(VSR.load()));
}
