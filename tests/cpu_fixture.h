// A CPU with a zeroed record, RAM in page $00 and a freshly built table of
// forms; console output captured. Rows that only a test needs go into lines
// A and F, which no family uses: form_table.build(rows) in the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "executor/form_table.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "tests/support/console_capture.h"

inline void clear_cpu(MC68K& cpu) {
    for (auto& r : cpu.reg) r = 0;
    cpu.USP = 0;
    cpu.SSP = 0;
    cpu.PC = 0;
    cpu.SR = 0;
    cpu.VSR = 0;
    cpu.nmi_pending = 0;
    cpu.mfp_pending = 0;
    cpu.scc_pending = 0;
    cpu.io_pending = 0;
    cpu.interrupt_delay = 0;
    cpu.interrupt_delay_step = 0;
    cpu.set_step_count(0);
    cpu.disassembly_address = 0;
    cpu.previous_sr = 0;
    for (auto& b : cpu.breakpoints) b = 0;
}

// Stores `words` at address, address + 2, ...
inline void put_words(uint32_t address, const std::vector<uint16_t>& words) {
    for (uint16_t w : words) {
        memory.write_word(address, w);
        address += 2;
    }
}

// The listing's words column for `words`: four digits and a blank each,
// padded with blanks to 25 characters.
inline std::string words_column(const std::vector<uint16_t>& words) {
    std::string column;
    for (uint16_t w : words) {
        char word[8];
        std::snprintf(word, sizeof word, "%04X ", w);
        column += word;
    }
    column.resize(25, ' ');
    return column;
}

// The ALU helpers set the condition codes that a step keeps apart from SR;
// this brackets a direct call of one as execute() brackets a handler.
struct InsideStep {
    explicit InsideStep(MC68K& cpu) : cpu_(cpu) { cpu_.load_condition_codes(); }
    ~InsideStep() { cpu_.store_condition_codes(); }
    MC68K& cpu_;
};

// The two ways the run loop steps an instruction; the tables run each case
// both ways.
enum class StepPath { checked, fast };
constexpr StepPath both_paths[] = {StepPath::checked, StepPath::fast};
inline const char* name_of(StepPath path) { return path == StepPath::fast ? "fast step" : "checked step"; }
inline void PrintTo(StepPath path, std::ostream* out) { *out << name_of(path); }
// A checked step traces or not; a fast step never does.
struct StepRun {
    StepPath path;
    bool tracing;
};
constexpr StepRun traced_and_untraced[] = {
    {StepPath::checked, true}, {StepPath::checked, false}, {StepPath::fast, false}};

class CpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory.free_all();
        ASSERT_EQ(memory.alloc_page(0x00), 1);
        clear_cpu(mc68k);
        form_table.build();
    }
    void TearDown() override { memory.free_all(); }

    // Executes the instruction at PC as the run loop's checked step does.
    static void step() { mc68k.execute(memory.read_word(mc68k.PC & 0x00FFFFFF)); }

    // Executes it as one step of a stretch of the run loop's fast steps,
    // with SR's own condition bits the complement of the real ones while it
    // runs (cc holds those), so that a handler that reads SR where it must
    // read cc goes wrong. Tracing must be off. The step counts: a count of 1
    // is posted first when step_count is 0.
    static void fast_step() {
        if (mc68k.step_count == 0) mc68k.set_step_count(1);
        ASSERT_TRUE(mc68k.fast_step(static_cast<uint16_t>(~mc68k.SR))) << "not a step the fast path takes";
    }
    static void step(StepPath path) { path == StepPath::fast ? fast_step() : step(); }

    ConsoleCapture capture;
};
