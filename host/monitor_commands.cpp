#include "host/monitor_commands.h"

#include "host/monitor_command_handlers.h"
#include "host/rti.h"
#include "machine/mc68k.h"

namespace monitor_commands {

// g: run until stopped.
void go(Monitor&) {
    mc68k.set_step_count(0xFFFFFFFF);
    mc68k.VSR.fetch_or(vsr::cpu_active);
}

// t: trace a count of steps (none or 0: one step).
void trace(Monitor& monitor) {
    monitor.first_number = 0;
    monitor.operands(1).hex(monitor.first_number);
    mc68k.set_step_count(monitor.first_number != 0 ? monitor.first_number : 1);
    mc68k.VSR.fetch_or(vsr::cpu_active);
}

// p1, p2: toggle a process's active bit. p1 sets the count first, so a CPU
// that it wakes never starts on the count of an earlier run.
void process_active(Monitor& monitor) {
    switch (monitor.next_letter()) {
    case '1':
        mc68k.set_step_count(1);
        mc68k.VSR.fetch_xor(vsr::cpu_active);
        break;
    case '2':
        rti.control.fetch_xor(rti_control::active);
        break;
    }
}

// c2: the RTI process; c1 and any other c: the CPU.
void choose_process(Monitor& monitor) {
    monitor.process = monitor.next_letter() == '2' ? monitor_process::rti : monitor_process::cpu;
}

// q: shut the program down.
void quit(Monitor&) { request_shutdown(); }

}  // namespace monitor_commands

namespace {

using namespace monitor_commands;

constexpr MonitorCommandEntry commands[] = {
    {'?', help},           {'!', switch_table}, {'b', breakpoints}, {'c', choose_process},
    {'d', dump},           {'e', enter},        {'g', go},          {'m', pages},
    {'p', process_active}, {'q', quit},         {'r', registers},   {'t', trace},
    {'u', disassemble},    {'w', files},        {'x', switch_toggle},
};

}  // namespace

MonitorCommand find_monitor_command(unsigned char letter) {
    for (const MonitorCommandEntry& entry : commands) {
        if (entry.letter == letter) return entry.run;
    }
    return nullptr;
}
