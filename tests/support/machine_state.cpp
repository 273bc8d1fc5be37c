/*
 * Copies the emulated machine out of the globals mc68k, rti and memory, and names the first place
 * where two such copies differ. The comparison runs from the CPU record through the RTI word and
 * the sharing of pages to the page bytes, and the last stage relies on the sharing having matched.
 * Only the naming of a CPU field looks at the live mc68k again, and then for its layout, not its
 * values.
 */
#include "tests/support/machine_state.h"

#include <cstdio>

#include "host/rti.h"
#include "machine/memory.h"

namespace {

// The name of the public CPU field that holds the record's byte at `offset`.
std::string cpu_field_at(size_t offset) {
    const auto* base = reinterpret_cast<const unsigned char*>(&mc68k);
    struct Field {
        const char* name;
        const void* first;
        size_t size;
        int count;
    };
    const Field fields[] = {
        {"reg", &mc68k.reg[0], sizeof mc68k.reg[0], 16},
        {"USP", &mc68k.USP, sizeof mc68k.USP, 1},
        {"SSP", &mc68k.SSP, sizeof mc68k.SSP, 1},
        {"PC", &mc68k.PC, sizeof mc68k.PC, 1},
        {"SR", &mc68k.SR, sizeof mc68k.SR, 1},
        {"VSR", &mc68k.VSR, sizeof mc68k.VSR, 1},
        {"step_count", &mc68k.step_count, sizeof mc68k.step_count, 1},
        {"disassembly_address", &mc68k.disassembly_address, sizeof mc68k.disassembly_address, 1},
        {"breakpoints", &mc68k.breakpoints[0], sizeof mc68k.breakpoints[0], breakpoint_slots},
        {"cc", &mc68k.cc, sizeof mc68k.cc, 1},
    };
    for (const Field& field : fields) {
        const auto start = static_cast<size_t>(static_cast<const unsigned char*>(field.first) - base);
        if (offset < start || offset >= start + field.size * field.count) continue;
        if (field.count == 1) return field.name;
        // With four-byte registers, byte 9 of reg lies in reg[2].
        return std::string(field.name) + "[" + std::to_string((offset - start) / field.size) + "]";
    }
    // Reached for padding and for fields that the table leaves out, such as previous_sr.
    return "another field at byte " + std::to_string(offset);
}

std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

}  // namespace

MachineState MachineState::take() {
    MachineState state;
    const auto* record = reinterpret_cast<const unsigned char*>(static_cast<const void*>(&mc68k));
    state.cpu_.assign(record, record + sizeof(MC68K));
    state.rti_control_ = rti.control;
    state.sharer_.assign(page_table_entries, -1);
    std::map<const uint8_t*, int32_t> first_entry;
    for (int32_t entry = 0; entry < page_table_entries; ++entry) {
        const uint8_t* page = memory.page_at(static_cast<uint32_t>(entry));
        if (page == nullptr) continue;
        // emplace keeps an entry that is already there, and entries are visited in rising order,
        // so the lowest one stands. If entries 0 and 5 hold one page, both get sharer 0 and its
        // bytes are stored once, under 0.
        const auto [at, added] = first_entry.emplace(page, entry);
        state.sharer_[entry] = at->second;
        if (added) state.pages_[entry].assign(page, page + page_size);
    }
    return state;
}

std::string MachineState::difference_from(const MachineState& other) const {
    for (size_t i = 0; i < cpu_.size(); ++i) {
        // Both states must come from take(), which gives their vectors equal sizes; nothing here
        // checks the other's length.
        if (cpu_[i] != other.cpu_[i]) return "the CPU record's " + cpu_field_at(i);
    }
    if (rti_control_ != other.rti_control_) return "the RTI control word";
    for (int32_t entry = 0; entry < page_table_entries; ++entry) {
        if (sharer_[entry] != other.sharer_[entry]) return "page table entry " + hex(static_cast<uint32_t>(entry));
    }
    for (const auto& [entry, bytes] : pages_) {
        // Equal sharer lists mean equal keys in pages_, so at() finds the entry.
        const std::vector<uint8_t>& others = other.pages_.at(entry);
        for (uint32_t offset = 0; offset < page_size; ++offset) {
            if (bytes[offset] != others[offset])
                return "the byte at " + hex(static_cast<uint32_t>(entry) << 16 | offset);
        }
    }
    return "";
}
