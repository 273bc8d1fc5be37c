// The monitor's loop with its own command table, for the line examples that
// start runs: t with and without a count, the t continuation, g, and lines
// that do nothing.
#include <gtest/gtest.h>

#include "host/monitor.h"
#include "machine/mc68k.h"
#include "tests/support/console_capture.h"

namespace {

struct Case {
    const char* line;
    uint32_t step_count;  // 0: no run started
};

TEST(MonitorRunControl, LinesAndTheRunsTheyStart) {
    const Case cases[] = {
        {"t5\n", 5},           // the 5 after t is taken as a letter: none
        {"t 10\n", 0x10},      // the count is hexadecimal
        {"t\n", 1},            // no count: one step
        {"t0\n", 1},
        {"tg\n", 0xFFFFFFFF},  // t with no count, then g
        {"tb\n", 0xB},         // b after t is the count, then b runs
        {"g\n", 0xFFFFFFFF},
        {" g\n", 0},           // a leading blank: nothing
        {"G\n", 0},            // upper case: nothing
        {"T5\n", 0},
    };
    for (const Case& c : cases) {
        mc68k.set_step_count(0);
        mc68k.VSR.fetch_and(static_cast<uint16_t>(~vsr::cpu_active));
        ConsoleInput in(c.line);
        ConsoleCapture out;
        monitor.run();
        EXPECT_EQ(mc68k.step_count.load(), c.step_count) << c.line;
        EXPECT_EQ((mc68k.VSR & vsr::cpu_active) != 0, c.step_count != 0) << c.line;
        EXPECT_EQ(out.text(), "M68K>M68K>") << c.line;
    }
}

}  // namespace
