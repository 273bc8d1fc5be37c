// The monitor's loop with a command table of the test's own, which records
// every letter looked up: prompts, the line read, the command-letter rule
// with the t continuation, the first number's reset, q and the end of input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/monitor.h"
#include "host/monitor_commands.h"
#include "tests/support/console_capture.h"
#include "tests/support/main_window_stand_in.h"

namespace {

struct Lookup {
    unsigned char letter;
    uint16_t position;
    uint32_t first_number;  // at the lookup, before the command runs
    bool operator==(const Lookup&) const = default;
};

std::vector<Lookup> lookups;

void trace(Monitor& m) {
    m.first_number = 0;
    m.operands(1).hex(m.first_number);
}
void quit(Monitor&) { request_shutdown(); }
void other(Monitor&) {}

class MonitorLoop : public ::testing::Test {
protected:
    void SetUp() override {
        lookups.clear();
        monitor = Monitor{};
    }
    // Runs the loop over the input to its end; returns what it printed.
    std::string run(const std::string& input) {
        ConsoleInput in(input);
        ConsoleCapture out;
        monitor.run();
        return out.text();
    }
    MainWindowStandIn main_window_stand_in;
};

}  // namespace

// The test's command table: t reads its count as the real one does.
MonitorCommand find_monitor_command(unsigned char letter) {
    lookups.push_back({letter, monitor.position, monitor.first_number});
    switch (letter) {
    case 't': return trace;
    case 'q': return quit;
    case 'b': case 'g': case 'x': return other;
    default: return nullptr;
    }
}

namespace {

TEST_F(MonitorLoop, PromptsOncePerLineAndAskForShutdownAtTheEndOfInput) {
    EXPECT_EQ(run("\n\n"), "M68K>M68K>M68K>");
    EXPECT_TRUE(lookups.empty()) << "an empty line does nothing";
    EXPECT_EQ(main_window_stand_in.destroys_seen(), 1);
    EXPECT_EQ(monitor.process, monitor_process::cpu);

    monitor.process = monitor_process::rti;
    EXPECT_EQ(run(""), "RTI >");
    monitor.process = 9;
    EXPECT_EQ(run(""), "M68K>");
    EXPECT_EQ(monitor.process, monitor_process::cpu);
}

TEST_F(MonitorLoop, OnlyTContinuesWithTheNextCharacter) {
    struct Case {
        const char* line;
        std::vector<Lookup> expected;
    };
    const Case cases[] = {
        // t5: the 5 after t is looked up as a letter and ends the line.
        {"t5\n", {{'t', 0, 0x100}, {'5', 1, 5}}},
        // tg: t finds no count, then g runs.
        {"tg\n", {{'t', 0, 0x100}, {'g', 1, 0}}},
        // tb: t takes $B, then b runs with the character after it.
        {"tb 1\n", {{'t', 0, 0x100}, {'b', 1, 0xB}}},
        {"ttg\n", {{'t', 0, 0x100}, {'t', 1, 0}, {'g', 2, 0}}},
        // A blank after t ends the line.
        {"t 10 g\n", {{'t', 0, 0x100}}},
        {"gt\n", {{'g', 0, 0x100}}},
        {" g\n", {}},
        {"\tg\n", {}},
        {"G\n", {{'G', 0, 0x100}}},
        {"\x80g\n", {{0x80, 0, 0x100}}},
        {"t", {{'t', 0, 0x100}, {'\0', 1, 0}}},
    };
    for (const Case& c : cases) {
        lookups.clear();
        run(c.line);
        EXPECT_EQ(lookups, c.expected) << c.line;
    }
}

TEST_F(MonitorLoop, FirstNumberIsResetOnEveryLineOtherFieldsKeepTheirValues) {
    monitor.first_number = 7;
    monitor.second_number = 8;
    monitor.small_number = 9;
    run("x\nt3\nx\n");
    ASSERT_EQ(lookups.size(), 4u);
    EXPECT_EQ(lookups[0].first_number, 0x100u);
    EXPECT_EQ(lookups[3].first_number, 0x100u) << "t's count does not carry to the next line";
    EXPECT_EQ(monitor.second_number, 8u);
    EXPECT_EQ(monitor.small_number, 9u);
}

TEST_F(MonitorLoop, LongLinesArriveInPiecesOf255Bytes) {
    run(std::string(300, 'g') + "\n" + "x");
    ASSERT_EQ(lookups.size(), 3u);
    EXPECT_EQ(lookups[0].letter, 'g');
    EXPECT_EQ(lookups[1].letter, 'g') << "the 45 bytes after the first 255 are a line of their own";
    EXPECT_EQ(lookups[2].letter, 'x') << "a last line needs no line end";
}

TEST_F(MonitorLoop, QSendsTheDestroyMessage) {
    run("q\n");
    EXPECT_EQ(main_window_stand_in.destroys_seen(), 2) << "one for q, one for the end of input";
}

}  // namespace
