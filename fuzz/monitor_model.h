// The fuzz target's own account of what a monitor line does: it reads the
// line's commands and operands itself (fuzz/operand_text.h) and applies
// them to a plain copy of what the commands change, so that a fault in the
// monitor's reading or in a command shows as a difference.
#pragma once

#include <cstdint>
#include <string>

namespace fuzz {

constexpr int model_breakpoint_slots = 32;
constexpr int model_pages = 0x100;

// What the monitor's commands read and change: its own fields, the CPU
// record's, the RTI control word and which pages of the 24-bit space exist.
struct MonitorState {
    uint8_t byte_value = 0, process = 0;
    uint16_t small_number = 0;
    uint32_t first_number = 0, second_number = 0, dump_address = 0, next_dump_address = 0;
    std::string file_name;
    uint32_t reg[16] = {}, usp = 0, ssp = 0, pc = 0, step_count = 0, listing_address = 0;
    uint16_t sr = 0, vsr = 0, rti_control = 0;
    uint32_t breakpoints[model_breakpoint_slots] = {};
    bool page[model_pages] = {};

    bool operator==(const MonitorState&) const = default;
};

// A value that ec, es or el enters (width 0: the line enters none).
struct EnteredValue {
    uint32_t address = 0, value = 0;
    int width = 0;
    bool refused = false;  // unaligned: nothing is written
};

// What the line does beyond the state.
struct LineEffects {
    EnteredValue entered;
    bool lists = false;  // u ran: `count` lines from the state's listing address
    uint32_t listing_count = 0;
    bool saves = false;  // wd ran, for the range [save_start, save_end)
    uint32_t save_start = 0, save_end = 0;
};

// Applies the line (NUL-terminated, as the monitor holds it) to `state`.
// After u the listing address is the listing's start: how far the listing
// then moves it depends on the instructions listed.
LineEffects apply_monitor_line(const char* line, MonitorState& state);

}  // namespace fuzz
