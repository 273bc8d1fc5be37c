// Fuzz target: the monitor's line interpreter. The input is what the user
// types at the prompt, cut into lines as the console read delivers them (up
// to a line end, at most 255 bytes), each interpreted against a machine with
// a few pages and an idle CPU (no CPU thread runs, so g and t only set the
// run fields). Every command is reachable; file names cannot leave the
// scratch folder, and the two commands whose work grows with an operand
// (the line count of u, the range of wd) are skipped above a bound, so that
// one input stays quick.
#include <cstring>

#include "fuzz/fresh_machine.h"
#include "fuzz/harness.h"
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

void set_up_machine() {
    fuzz::fresh_machine();
    for (uint16_t page : machine_pages) memory.alloc_page(page);
    monitor = Monitor{};
    rti.control = 0;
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

// One pass of the monitor loop, with the line given instead of read.
void type_line(const char* text, size_t length) {
    monitor.prompt();
    std::memset(monitor.line, 0, sizeof monitor.line);
    monitor.first_number = first_number_default;
    std::memcpy(monitor.line, text, length);
    fuzz::confine_names(monitor.line, length);
    if (!too_costly(monitor)) monitor.interpret();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    set_up_machine();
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
    return 0;
}
