// The handlers behind the monitor's command letters, one source per group.
// Each takes the monitor with its current letter at line[position]; the
// two-letter ones look at next_letter() themselves.
#pragma once

#include "host/monitor.h"

namespace monitor_commands {

// Run control and processes (monitor_commands.cpp).
void go(Monitor& monitor);
void trace(Monitor& monitor);
void process_active(Monitor& monitor);
void choose_process(Monitor& monitor);
void quit(Monitor& monitor);

// Switches and help (monitor_commands_switches.cpp, monitor_commands_help.cpp).
void switch_toggle(Monitor& monitor);
void switch_table(Monitor& monitor);
void help(Monitor& monitor);

// Breakpoints and registers (monitor_commands_cpu.cpp).
void breakpoints(Monitor& monitor);
void registers(Monitor& monitor);

// Memory, listing and files (monitor_commands_memory.cpp,
// monitor_commands_listing.cpp, monitor_commands_files.cpp).
void dump(Monitor& monitor);
void enter(Monitor& monitor);
void pages(Monitor& monitor);
void disassemble(Monitor& monitor);
void files(Monitor& monitor);

}  // namespace monitor_commands
