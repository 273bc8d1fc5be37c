// u: the disassembly listing.
#include "host/monitor_command_handlers.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "platform/threads.h"

namespace monitor_commands {

// Two numbers: address (made even) and count; one: the address and 24
// lines; none: 24 lines from where the last listing stopped.
void disassemble(Monitor& monitor) {
    monitor.first_number = 0;
    monitor.second_number = 0;
    const int found = monitor.operands(1).hex(monitor.first_number, 8).hex(monitor.second_number, 8).found();
    const uint32_t count = found >= 2 ? monitor.second_number : 0x18;
    if (found >= 1) mc68k.disassembly_address = monitor.first_number & ~uint32_t{1};
    // A long listing still gives way to the shutdown.
    for (uint32_t line = 0; line < count && !platform::stop_requested(); ++line) {
        mc68k.disassemble(memory.read_word(mc68k.disassembly_address));
    }
}

}  // namespace monitor_commands
