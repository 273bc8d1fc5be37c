// One instruction stepped from a given state, as the run loop's checked step
// and as one of its fast steps, each checked against the whole expected
// state: all sixteen registers, USP, SSP, previous_sr, SR, PC, the step
// count and every byte of pages $00 and $01 (so a stray write shows), plus
// the console text (listing line and any unmapped-access line).
//
//   {.name = "MOVE.B D1,D0", .words = {0x1001}, .before = {{D0, 0x12345678}, {D1, 0xF0}},
//    .after = {{D0, 0x123456F0}}, .sr = 0x2710, .sr_after = 0x2718, .pc_after = 0x1002,
//    .listing = "MOVE.B D1,D0\n"}
//
// The instruction's words stand at `pc` (default $1000); registers and
// memory that a case does not name start at 0 and must not change. The
// expected console text is the address column (when tracing), the words
// column of all of `words`, `listing`, then `more_text`.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/cpu_fixture.h"

namespace step_case {

enum RegisterId : int { D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6, A7, usp, ssp, prev_sr };

struct RegisterValue {
    int id;
    uint32_t value;
};

struct MemoryValue {
    uint32_t address;
    int bytes;  // 1, 2 or 4
    uint32_t value;
};

struct StepCase {
    const char* name = "";
    std::vector<uint16_t> words = {};
    std::vector<RegisterValue> before = {};
    std::vector<MemoryValue> memory_before = {};
    std::vector<RegisterValue> after = {};       // registers that change
    std::vector<MemoryValue> memory_after = {};  // memory that changes
    uint16_t sr = 0x2700;
    int sr_after = -1;                       // -1: SR unchanged
    uint32_t pc_after = 0;
    const char* listing = nullptr;           // nullptr: the text is not checked
    const char* more_text = "";
    bool tracing = true;
    bool ends_run = false;                   // the invalid-code path: step count becomes 1
    uint32_t pc = 0x1000;
};

constexpr int checked_pages = 2;

inline void put(const MemoryValue& m) {
    if (m.bytes == 1) memory.write_byte(m.address, static_cast<uint8_t>(m.value));
    else if (m.bytes == 2) memory.write_word(m.address, static_cast<uint16_t>(m.value));
    else memory.write_long(m.address, m.value);
}

// A CPU test whose pages $00 and $01 are RAM.
class StepTest : public CpuTest {
protected:
    void SetUp() override {
        CpuTest::SetUp();
        ASSERT_EQ(memory.alloc_page(0x01), 1);
    }

    // Runs the case twice from the same state: as a checked step, then as
    // one step of a stretch of fast steps (tracing off, SR's condition bits
    // stale), and checks the whole state after each. The step count starts
    // at 5: the checked step leaves it (the run loop counts), unless the
    // invalid-code entry sets it to 1 for the run's last step; the fast step
    // counts it down to 4, or ends the run at 0. The listing is checked after
    // the checked step; the fast step must print the same unmapped-access
    // lines.
    void run(const StepCase& c) {
        SCOPED_TRACE(c.name);
        std::string checked_accesses;
        for (StepPath path : both_paths) {
            SCOPED_TRACE(name_of(path));
            const bool fast = path == StepPath::fast;
            for (int page = 0; page < checked_pages; ++page) std::memset(memory.page_at(page), 0, page_size);
            clear_cpu(mc68k);
            for (const MemoryValue& m : c.memory_before) put(m);
            put_words(c.pc, c.words);
            uint32_t regs[19] = {};
            for (const RegisterValue& r : c.before) regs[r.id] = r.value;
            load(regs);
            mc68k.PC = c.pc;
            mc68k.SR = c.sr;
            mc68k.VSR = c.tracing && !fast ? vsr::display_code : 0;
            mc68k.set_step_count(5);

            std::vector<uint8_t> expected(checked_pages * page_size);
            for (int page = 0; page < checked_pages; ++page)
                std::memcpy(expected.data() + page * page_size, memory.page_at(page), page_size);
            for (const MemoryValue& m : c.memory_after) {
                for (int i = 0; i < m.bytes; ++i)
                    expected[m.address + i] = static_cast<uint8_t>(m.value >> 8 * (m.bytes - 1 - i));
            }
            for (const RegisterValue& r : c.after) regs[r.id] = r.value;

            capture.clear();
            step(path);

            uint32_t now[19];
            store(now);
            for (int id = 0; id < 19; ++id) EXPECT_EQ(now[id], regs[id]) << register_name(id);
            EXPECT_EQ(mc68k.SR, c.sr_after < 0 ? c.sr : c.sr_after);
            EXPECT_EQ(mc68k.PC, c.pc_after);
            const uint32_t count_after = fast ? (c.ends_run ? 0 : 4) : (c.ends_run ? 1 : 5);
            EXPECT_EQ(mc68k.step_count, count_after);
            for (int page = 0; page < checked_pages; ++page) {
                const uint8_t* now_bytes = memory.page_at(page);
                const uint8_t* want = expected.data() + page * page_size;
                if (std::memcmp(now_bytes, want, page_size) == 0) continue;
                uint32_t offset = 0;
                while (now_bytes[offset] == want[offset]) ++offset;
                ADD_FAILURE() << "byte at " << std::hex << page * page_size + offset << " is "
                              << unsigned(now_bytes[offset]) << ", expected " << unsigned(want[offset]);
            }
            if (fast) {
                EXPECT_EQ(unmapped_accesses(capture.text()), checked_accesses);
            } else {
                checked_accesses = unmapped_accesses(capture.text());
                if (c.listing) {
                    EXPECT_EQ(capture.text(), expected_text(c));
                }
            }
        }
    }

    // Each word takes the invalid-code path: PC past the word, the run ended,
    // nothing else changed.
    void run_invalid(std::initializer_list<uint16_t> opcodes) {
        for (uint16_t opcode : opcodes) {
            run({.name = "invalid", .words = {opcode}, .before = {{A0, 0x3000}, {D0, 0x12}}, .sr = 0x2715,
                 .pc_after = 0x1002, .listing = "General Invalid Code\n", .ends_run = true});
        }
    }

    // Steps every bound word in [first, end) that `include` accepts, with the
    // address registers at $4000 and zero extension words, both ways, and
    // checks that PC advances by the form's length. Returns how many words
    // it stepped.
    static int check_lengths(unsigned first, unsigned end, bool (*include)(uint16_t opcode)) {
        int stepped = 0;
        for (unsigned word = first; word < end; ++word) {
            uint16_t opcode = static_cast<uint16_t>(word);
            const Form& form = form_table.form(opcode);
            if (form.invalid || !include(opcode)) continue;
            ++stepped;
            for (StepPath path : both_paths) {
                for (int n = 0; n < 8; ++n) {
                    mc68k.D(n) = 0;
                    mc68k.A(n) = 0x4000;
                }
                mc68k.PC = 0x1000;
                put_words(0x1000, {opcode, 0, 0, 0, 0});
                step(path);
                EXPECT_EQ(mc68k.PC, 0x1000u + 2 * form.length) << name_of(path) << " " << std::hex << opcode;
            }
        }
        return stepped;
    }

    static std::string expected_text(const StepCase& c) {
        char address[16] = "";
        if (c.tracing) std::snprintf(address, sizeof address, "%08X ", c.pc);
        return address + words_column(c.words) + c.listing + c.more_text;
    }

private:
    // The unmapped-access lines of a console text.
    static std::string unmapped_accesses(const std::string& text) {
        std::string lines;
        for (size_t at = 0; at < text.size();) {
            size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            if (text.compare(at, 10, "\t<DEVICE>\t") == 0) lines.append(text, at, end - at);
            at = end;
        }
        return lines;
    }
    static const char* register_name(int id) {
        static const char* const names[19] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "A0", "A1",
                                              "A2", "A3", "A4", "A5", "A6", "A7", "USP", "SSP", "previous_sr"};
        return names[id];
    }
    static void load(const uint32_t (&regs)[19]) {
        for (int n = 0; n < 16; ++n) mc68k.reg[n] = regs[n];
        mc68k.USP = regs[usp];
        mc68k.SSP = regs[ssp];
        mc68k.previous_sr = regs[prev_sr];
    }
    static void store(uint32_t (&regs)[19]) {
        for (int n = 0; n < 16; ++n) regs[n] = mc68k.reg[n];
        regs[usp] = mc68k.USP;
        regs[ssp] = mc68k.SSP;
        regs[prev_sr] = mc68k.previous_sr;
    }
};

}  // namespace step_case
