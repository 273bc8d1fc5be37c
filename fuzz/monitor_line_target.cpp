// Fuzz target: the monitor's line interpreter. The input is what the user
// types at the prompt, cut into lines as the console read delivers them (up
// to a line end, at most 255 bytes), each interpreted against a machine with
// a few pages and an idle CPU (no CPU thread runs, so g and t only set the
// run fields). Every command is reachable; file names cannot leave the
// scratch folder, and the two commands whose work grows with an operand
// (the line count of u, the range of wd) are skipped above a bound, so that
// one input stays quick. Output goes to memory, and past a few kilobytes per
// input it is dropped before it is formatted.
//
// Checks: d, u, bl and r where it prints the register dump change nothing
// of the machine (the CPU record, the RTI control word, the pages of the
// 24-bit space and their bytes) but u its listing address; and a
// value that ec, es or el writes to RAM reads back from the first line of a
// d at its address.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "fuzz/fresh_machine.h"
#include "fuzz/harness.h"
#include "fuzz/unchanged_machine.h"
#include "host/monitor.h"
#include "host/rti.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "platform/console.h"

namespace {

constexpr uint16_t machine_pages[] = {0x00, 0x01, 0xFF};
constexpr size_t read_size = monitor_line_size - 1;
constexpr uint32_t most_listing_lines = 0x100;
constexpr uint32_t most_saved_bytes = 0x20000;
constexpr size_t output_per_input = 4096;

char output[output_per_input];
size_t output_used = 0;

// The input's output goes on where it stopped before a check took the console.
void pause_output() { output_used += console.collected(); }
void resume_output() { console.collect(output + output_used, sizeof output - output_used); }

void set_up_machine() {
    fuzz::fresh_machine();
    for (uint16_t page : machine_pages) memory.alloc_page(page);
    monitor = Monitor{};
    rti.control = 0;
    output_used = 0;
    resume_output();
}

// True for a line whose command is u with more lines than the bound, or wd
// with a longer range: the operands are read as the command reads them.
bool too_costly(const Monitor& state) {
    size_t at = 0;
    while (state.line[at] == 't') ++at;  // after t the next letter runs too
    const char letter = state.line[at];
    if (letter == 'u') {
        uint32_t first = 0, count = 0;
        const int found = OperandReader(state.line + at + 1).hex(first, 8).hex(count, 8).found();
        return found >= 2 && count > most_listing_lines;
    }
    if (letter == 'w' && state.line[at + 1] == 'd') {
        uint32_t start = state.first_number, end = state.second_number;
        OperandReader(state.line + at + 2).hex(start).hex(end);
        return end > start && end - start > most_saved_bytes;
    }
    return false;
}

// What the commands that only look may not change: the machine (u's
// listing address excepted) and the RTI control word.
fuzz::UnchangedMachine before;
uint16_t rti_control_before = 0;
bool before_is_current = false;  // no line has run since it was taken

void take_state() {
    before.take(0, fuzz::UnchangedMachine::most_pages);
    rti_control_before = rti.control;
}

// r prints the register dump unless a register's name follows it.
bool prints_register_dump(const char* after_r) {
    while (std::isspace(static_cast<unsigned char>(*after_r))) ++after_r;
    for (const char* name : {"d", "a", "usp", "ssp", "sr", "pc", "vsr"})
        if (std::strncmp(after_r, name, std::strlen(name)) == 0) return false;
    return true;
}

bool only_looks(const char* line) {
    switch (line[0]) {
    case 'd':
    case 'u': return true;
    case 'b': return line[1] == 'l';
    case 'r': return prints_register_dump(line + 1);
    }
    return false;
}

// Where the value of the ec, es or el just run went, from the fields it was
// read into.
struct Entered {
    uint32_t address = 0, value = 0;
    int width = 0;  // 0: the line entered nothing
};

Entered entered(const Monitor& state) {
    if (state.line[0] != 'e') return {};
    switch (state.line[1]) {
    case 'c': return {state.first_number, state.byte_value, 1};
    case 's': return {state.second_number, state.small_number, 2};
    case 'l': return {state.first_number, state.second_number, 4};
    }
    return {};
}

// Writes land in an allocated page outside the ROM pages $F0-$FF; an
// aligned word or long lies in one page.
bool is_ram(const Entered& value) {
    if (value.address % value.width != 0) return false;
    return memory.page_at(value.address >> 16) != nullptr && (value.address & 0x00F00000) != 0x00F00000;
}

// Types "d address" and reads the value's bytes back from the dump's first
// line (after its header); the monitor's fields are kept as the input left
// them, and the output of the dump goes to a buffer of its own.
void check_read_back(const Entered& value) {
    const Monitor typed = monitor;
    char dump[128] = {};
    console.collect(dump, sizeof dump - 1);
    std::snprintf(monitor.line, sizeof monitor.line, "d %08X", value.address);
    monitor.interpret();
    monitor = typed;

    const char* line = std::strchr(dump, '\n');
    unsigned address = 0, bytes[4] = {};
    const int read = line == nullptr ? 0
                                     : std::sscanf(line + 1, "%8x %2x %2x %2x %2x", &address, &bytes[0],
                                                   &bytes[1], &bytes[2], &bytes[3]);
    fuzz::require(read == 5 && address == value.address, "d prints the line at its address");
    uint32_t shown = 0;
    for (int i = 0; i < value.width; ++i) shown = shown << 8 | bytes[i];
    fuzz::require(shown == value.value, "the value entered reads back with d");
}

// One pass of the monitor loop, with the line given instead of read.
void type_line(const char* text, size_t length) {
    monitor.prompt();
    std::memset(monitor.line, 0, sizeof monitor.line);
    monitor.first_number = first_number_default;
    std::memcpy(monitor.line, text, length);
    fuzz::confine_names(monitor.line, length);
    if (too_costly(monitor)) return;

    const bool checked = only_looks(monitor.line);
    if (checked && !before_is_current) take_state();
    monitor.interpret();
    before_is_current = checked;
    if (checked) {
        if (const char* change = before.change(monitor.line[0] == 'u')) fuzz::require(false, change);
        fuzz::require(rti.control == rti_control_before, "d, u, bl and r leave the RTI control word");
    }

    if (const Entered value = entered(monitor); value.width != 0 && is_ram(value)) {
        pause_output();
        check_read_back(value);
        resume_output();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up_machine();
    before_is_current = false;
    const char* text = reinterpret_cast<const char*>(data);
    for (size_t at = 0; at < size;) {
        size_t length = 0;
        while (at + length < size && length < read_size && text[at + length++] != '\n') {
        }
        type_line(text + at, length);
        at += length;
    }
    console.end_redirect();
    fuzz::clear_scratch_folder();
    // The pages go with the input that made them: an input that leaves
    // allocations behind is run once more, to look for leaks.
    memory.free_all();
    return 0;
}
