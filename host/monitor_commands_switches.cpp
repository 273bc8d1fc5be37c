// The x switches and the switch table of !.
#include "platform/console.h"
#include "host/monitor_command_handlers.h"
#include "host/rti.h"
#include "machine/mc68k.h"

namespace {

// The VSR bit that an x switch toggles; 0 for a letter that names none.
uint16_t switch_bit(unsigned char letter) {
    switch (letter) {
    case 'b': return vsr::break_point;
    case 'd': return vsr::display_code;
    case 'i': return vsr::interrupt_accept;
    case 'j': return vsr::display_code_jump;
    case 'm': return vsr::display_device_access;
    case 'r': return vsr::auto_display_register;
    default: return 0;
    }
}

int bit_value(uint16_t word, uint16_t bit) { return (word & bit) != 0 ? 1 : 0; }

}  // namespace

namespace monitor_commands {

// xb, xd, xi, xj, xm, xr: toggle a switch of the current process. The RTI
// process has only xm.
void switch_toggle(Monitor& monitor) {
    const uint16_t bit = switch_bit(monitor.next_letter());
    if (bit == 0) return;
    if (monitor.process != monitor_process::rti) {
        mc68k.VSR.fetch_xor(bit);
    } else if (bit == vsr::display_device_access) {
        rti.control.fetch_xor(rti_control::device_display);
    }
}

// !: the switches of both processes, in one message.
void switch_table(Monitor&) {
    const uint16_t cpu = mc68k.VSR;
    const uint16_t other = rti.control;
    console.print("\t\t\t\t\tMC68K\tRTI\n"
                  "xb\tBreak Point\t\t\t%d\n"
                  "xr\tAuto Display Register\t\t%d\n"
                  "xm\tDisplay MemErr,DevAccess\t%d\t%d\n"
                  "xj\tDisplay Code about jump\t\t%d\n"
                  "xd\tDisplay Code\t\t\t%d\n"
                  "xi\tInterrupt Accept\t\t%d\n"
                  "\tCPU Active\t\t\t%d\t%d\n",
                  bit_value(cpu, vsr::break_point), bit_value(cpu, vsr::auto_display_register),
                  bit_value(cpu, vsr::display_device_access),
                  bit_value(other, rti_control::device_display), bit_value(cpu, vsr::display_code_jump),
                  bit_value(cpu, vsr::display_code), bit_value(cpu, vsr::interrupt_accept),
                  bit_value(cpu, vsr::cpu_active), bit_value(other, rti_control::active));
}

}  // namespace monitor_commands
