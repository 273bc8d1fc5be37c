// The monitor's command table: one short handler per command letter. A
// handler finds its letters at monitor.line[monitor.position] (the second
// letter of a two-letter command with next_letter()) and reads its operands
// with monitor.operands(1) or operands(2).
#pragma once

#include "host/monitor.h"

using MonitorCommand = void (*)(Monitor& monitor);

struct MonitorCommandEntry {
    unsigned char letter;
    MonitorCommand run;
};

// The handler of a command letter; null for a character that is not one.
MonitorCommand find_monitor_command(unsigned char letter);
