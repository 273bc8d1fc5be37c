#include "host/monitor_commands.h"

#include "machine/mc68k.h"

namespace {

// ? : the help text.
void help(Monitor&) {}

// ! : the switch table.
void switches(Monitor&) {}

// bs, bc, bl: breakpoints.
void breakpoints(Monitor&) {}

// c1, c2: the current process.
void choose_process(Monitor&) {}

// d: memory dump.
void dump(Monitor&) {}

// ec, es, el: enter a byte, word or long word.
void enter(Monitor&) {}

// g: run until stopped.
void go(Monitor&) {
    mc68k.set_step_count(0xFFFFFFFF);
    mc68k.VSR.fetch_or(vsr::cpu_active);
}

// ma, mf, ml: memory pages.
void pages(Monitor&) {}

// p1, p2: toggle a process's active bit.
void process_active(Monitor&) {}

// q: shut the program down.
void quit(Monitor&) { request_shutdown(); }

// r: registers.
void registers(Monitor&) {}

// t: trace a count of steps (none or 0: one step).
void trace(Monitor& monitor) {
    monitor.first_number = 0;
    monitor.operands(1).hex(monitor.first_number);
    mc68k.set_step_count(monitor.first_number != 0 ? monitor.first_number : 1);
    mc68k.VSR.fetch_or(vsr::cpu_active);
}

// u: disassemble.
void disassemble(Monitor&) {}

// wd, wr, we: files and the redirect.
void files(Monitor&) {}

// xb, xd, xi, xj, xm, xr: switches.
void switch_toggle(Monitor&) {}

constexpr MonitorCommandEntry commands[] = {
    {'?', help},     {'!', switches},       {'b', breakpoints}, {'c', choose_process},
    {'d', dump},     {'e', enter},          {'g', go},          {'m', pages},
    {'p', process_active}, {'q', quit},     {'r', registers},   {'t', trace},
    {'u', disassemble},    {'w', files},    {'x', switch_toggle},
};

}  // namespace

MonitorCommand find_monitor_command(unsigned char letter) {
    for (const MonitorCommandEntry& entry : commands) {
        if (entry.letter == letter) return entry.run;
    }
    return nullptr;
}
