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
// Checks: what each line changes (the monitor's number and name fields, the
// registers, SR, PC, VSR, the step count, the breakpoint slots, the RTI
// control word, the process, which pages exist, the listing and dump
// addresses, the bytes that ec, es and el enter) is what a model of the
// commands makes of the line, reading its operands with a reader of its own
// (fuzz/monitor_model.h), and a page that stays keeps its memory; d, u, bl and
// r where it prints the register dump change nothing of the machine (the
// CPU record, the RTI control word, the pages of the 24-bit space and their
// bytes) but u its listing address; and a value that ec, es or el writes to
// RAM reads back from the first line of a d at its address.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "fuzz/fresh_machine.h"
#include "fuzz/harness.h"
#include "fuzz/monitor_model.h"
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

// True for a line whose u lists more lines than the bound, or whose wd
// saves a longer range.
bool too_costly(const fuzz::LineEffects& line) {
    if (line.lists && line.listing_count > most_listing_lines) return true;
    return line.saves && line.save_end > line.save_start && line.save_end - line.save_start > most_saved_bytes;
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

// What the commands change, as the model holds it.
fuzz::MonitorState current_state() {
    fuzz::MonitorState s;
    s.byte_value = monitor.byte_value;
    s.process = monitor.process;
    s.small_number = monitor.small_number;
    s.first_number = monitor.first_number;
    s.second_number = monitor.second_number;
    s.dump_address = monitor.dump_address;
    s.next_dump_address = monitor.next_dump_address;
    s.file_name.assign(monitor.file_name, strnlen(monitor.file_name, sizeof monitor.file_name));
    for (int i = 0; i < 16; ++i) s.reg[i] = mc68k.reg[i];
    s.usp = mc68k.USP;
    s.ssp = mc68k.SSP;
    s.pc = mc68k.PC;
    s.step_count = mc68k.step_count;
    s.listing_address = mc68k.disassembly_address;
    s.sr = mc68k.SR;
    s.vsr = mc68k.VSR;
    s.rti_control = rti.control;
    for (int i = 0; i < fuzz::model_breakpoint_slots; ++i) s.breakpoints[i] = mc68k.breakpoints[i];
    for (int i = 0; i < fuzz::model_pages; ++i) s.page[i] = memory.page_at(static_cast<uint16_t>(i)) != nullptr;
    return s;
}

// The first part of the state in which the monitor differs from the model.
const char* difference(const fuzz::MonitorState& model, const fuzz::MonitorState& actual) {
    if (model.byte_value != actual.byte_value || model.small_number != actual.small_number ||
        model.first_number != actual.first_number || model.second_number != actual.second_number)
        return "a command stores the numbers that its line holds";
    if (model.dump_address != actual.dump_address || model.next_dump_address != actual.next_dump_address)
        return "d dumps at the address that its line holds, or goes on from the last dump";
    if (model.file_name != actual.file_name) return "wd and wr take the file name that their line holds";
    if (std::memcmp(model.reg, actual.reg, sizeof model.reg) != 0 || model.usp != actual.usp ||
        model.ssp != actual.ssp)
        return "r stores the register that its line names";
    if (model.sr != actual.sr || model.pc != actual.pc) return "rsr and rpc store the value that their line holds";
    if (model.vsr != actual.vsr || model.rti_control != actual.rti_control)
        return "the switches and run commands change the bits that they name";
    if (model.step_count != actual.step_count) return "t, g and p1 set the step count";
    if (model.listing_address != actual.listing_address) return "u lists from the address that its line holds";
    if (std::memcmp(model.breakpoints, actual.breakpoints, sizeof model.breakpoints) != 0)
        return "bs and bc change the slot that the scan or the line names";
    if (std::memcmp(model.page, actual.page, sizeof model.page) != 0)
        return "ma and mf act on the page that their line names";
    if (model.process != actual.process) return "c chooses the process that its line names";
    return nullptr;
}

// A listing moves its address past each instruction: 2 to 10 bytes a line.
void check_listing(const fuzz::MonitorState& model, const fuzz::LineEffects& line, fuzz::MonitorState& actual) {
    if (!line.lists) return;
    const uint32_t moved = actual.listing_address - model.listing_address;
    fuzz::require(moved >= 2 * line.listing_count && moved <= 10 * line.listing_count,
                  "u lists the lines that its line asks for, from its address");
    actual.listing_address = model.listing_address;
}

// The bytes at the entered value's address, where a page holds them.
struct EnteredBytes {
    uint8_t* at[4] = {};
    uint8_t before[4] = {};

    void take(const fuzz::EnteredValue& value) {
        for (int i = 0; i < value.width; ++i) {
            const uint32_t address = value.address + static_cast<uint32_t>(i);
            uint8_t* page = memory.page_at(static_cast<uint16_t>(address >> 16));
            at[i] = page != nullptr ? page + (address & 0xFFFF) : nullptr;
            before[i] = at[i] != nullptr ? *at[i] : 0;
        }
    }
};

// Writes land in an allocated page outside the ROM pages $F0-$FF; an
// aligned word or long lies in one page.
bool lands_in_ram(const fuzz::EnteredValue& value, const EnteredBytes& bytes) {
    return value.width != 0 && !value.refused && (value.address & 0x00F00000) != 0x00F00000 &&
           bytes.at[0] != nullptr;
}

// The entered value is in RAM; elsewhere a page's bytes stay.
void check_entered(const fuzz::EnteredValue& value, const EnteredBytes& bytes) {
    const bool writes = lands_in_ram(value, bytes);
    for (int i = 0; i < value.width; ++i) {
        if (bytes.at[i] == nullptr) continue;
        const auto expected = static_cast<uint8_t>(value.value >> 8 * (value.width - 1 - i));
        fuzz::require(*bytes.at[i] == (writes ? expected : bytes.before[i]),
                      writes ? "ec, es and el write the value that their line holds at its address"
                             : "a refused or ROM write leaves the bytes");
    }
}

// Types "d address" and reads the value's bytes back from the dump's first
// line (after its header); the monitor's fields are kept as the input left
// them, and the output of the dump goes to a buffer of its own.
void check_read_back(const fuzz::EnteredValue& value) {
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

// The pages that stay keep their memory (ma of an allocated page among them).
void check_pages_kept(uint8_t* const (&before)[fuzz::model_pages]) {
    for (int i = 0; i < fuzz::model_pages; ++i) {
        uint8_t* page = memory.page_at(static_cast<uint16_t>(i));
        fuzz::require(page == nullptr || before[i] == nullptr || page == before[i],
                      "a page that stays keeps its memory");
    }
}

// One pass of the monitor loop, with the line given instead of read: the
// model reads the line first, and what the monitor did must match it.
void type_line(const char* text, size_t length) {
    monitor.prompt();
    std::memset(monitor.line, 0, sizeof monitor.line);
    monitor.first_number = first_number_default;
    std::memcpy(monitor.line, text, length);
    fuzz::confine_names(monitor.line, length);

    fuzz::MonitorState model = current_state();
    const fuzz::LineEffects line = fuzz::apply_monitor_line(monitor.line, model);
    if (too_costly(line)) return;
    EnteredBytes entered;
    entered.take(line.entered);
    uint8_t* pages_before[fuzz::model_pages];
    for (int i = 0; i < fuzz::model_pages; ++i) pages_before[i] = memory.page_at(static_cast<uint16_t>(i));

    const bool checked = only_looks(monitor.line);
    if (checked && !before_is_current) take_state();
    monitor.interpret();
    before_is_current = checked;
    if (checked) {
        if (const char* change = before.change(monitor.line[0] == 'u')) fuzz::require(false, change);
        fuzz::require(rti.control == rti_control_before, "d, u, bl and r leave the RTI control word");
    }

    fuzz::MonitorState actual = current_state();
    check_listing(model, line, actual);
    if (const char* wrong = difference(model, actual)) fuzz::require(false, wrong);
    check_pages_kept(pages_before);
    check_entered(line.entered, entered);
    if (lands_in_ram(line.entered, entered)) {
        pause_output();
        check_read_back(line.entered);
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
