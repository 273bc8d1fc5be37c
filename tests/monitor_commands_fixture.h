// The monitor's commands, one line at a time through the loop's interpreter
// and the real command table, with no worker thread running: a zeroed CPU in
// the supervisor state with two switches on, no pages, the CPU process.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/monitor.h"
#include "host/rti.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "tests/cpu_fixture.h"
#include "tests/support/console_capture.h"

class MonitorCommands : public ::testing::Test {
protected:
    void SetUp() override {
        memory.free_all();
        clear_cpu(mc68k);
        mc68k.SR = sr::s;
        mc68k.VSR = 0x0030;
        rti.control = 0;
        monitor = Monitor{};
        monitor.process = monitor_process::cpu;
    }
    void TearDown() override { memory.free_all(); }

    // Interprets one line as the loop does after reading it; returns what
    // the command printed.
    std::string type(const std::string& text) {
        std::memset(monitor.line, 0, sizeof monitor.line);
        std::memcpy(monitor.line, text.data(), text.size());
        std::memcpy(monitor.line + text.size(), "\r\n", 2);
        monitor.first_number = first_number_default;
        capture.clear();
        monitor.interpret();
        return capture.text();
    }

    ConsoleCapture capture;
};
