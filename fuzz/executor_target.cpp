// Fuzz target: the executor. The input sets the registers, which of a few
// pages exist (device pages among them, so absent ones reach the device
// decode), the exception vectors, the program at PC and how many steps to
// run; each step runs through the run loop with tracing on or off as the
// input says. After every step the two stack pointers keep their rule: A7
// is the active one, and the inactive one waits in USP (S set) or SSP (S
// clear), moved only by the TRAP sequence, the stack swap and MOVE An,USP.
// After the run no page has come or gone and the ROM pages are unchanged.
#include <cstring>
#include <vector>

#include "executor/form_table.h"
#include "fuzz/fresh_machine.h"
#include "fuzz/harness.h"
#include "machine/mc68k.h"
#include "machine/memory.h"

namespace {

constexpr uint16_t candidate_pages[] = {0x00, 0x01, 0x02, 0x80, 0xE8, 0xE9, 0xF0, 0xFF};
constexpr uint32_t base_entries = 0x100;
constexpr uint32_t vector_count = 256;
constexpr int most_steps = 64;
constexpr uint16_t cpu_switches = vsr::interrupt_accept | vsr::display_code_jump | vsr::display_device_access |
                                  vsr::auto_display_register | vsr::break_point;

// The bytes go into the pages straight (ROM included); absent pages get none.
void place(uint32_t address, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i, ++address)
        if (uint8_t* page = memory.page_at(address >> 16)) page[address & 0xFFFF] = bytes[i];
}

void place_long(uint32_t address, uint32_t value) {
    const uint8_t bytes[] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    place(address, bytes, sizeof bytes);
}

struct StackPointers {
    bool supervisor;
    uint32_t a7, usp, ssp;
};

StackPointers stack_pointers() {
    return {(mc68k.SR & sr::s) != 0, mc68k.A(7), mc68k.USP, mc68k.SSP};
}

// (A7)+ or -(A7) as the source operand: the instruction may move A7 before
// it traps (CHK, a division by zero).
bool steps_a7_first(uint16_t opcode) {
    const int mode = opcode >> 3 & 7;
    return (mode == 3 || mode == 4) && (opcode & 7) == 7;
}

bool is_move_to_usp(uint16_t opcode) { return (opcode & 0xFFF8) == 0x4E60; }

void check_stack_pointers(const StackPointers& before, const StackPointers& after, uint16_t opcode) {
    if (before.supervisor && after.supervisor) {
        fuzz::require(after.usp == before.usp || is_move_to_usp(opcode), "USP waits while S is set");
    } else if (!before.supervisor && !after.supervisor) {
        fuzz::require(after.ssp == before.ssp, "SSP waits while S is clear");
    } else if (before.supervisor) {
        fuzz::require(after.a7 == before.usp, "leaving supervisor state makes USP the active A7");
    } else {
        fuzz::require(after.a7 == before.ssp - 6, "an exception frame goes on the supervisor stack");
        fuzz::require(after.usp == before.a7 || steps_a7_first(opcode), "the user's A7 waits in USP");
    }
}

struct PageSnapshot {
    uint8_t* table[base_entries];
    std::vector<std::vector<uint8_t>> rom;  // the contents of pages $F0-$FF that exist
};

PageSnapshot snapshot_pages() {
    PageSnapshot snapshot;
    for (uint32_t entry = 0; entry < base_entries; ++entry) {
        snapshot.table[entry] = memory.page_at(entry);
        if (entry >= 0xF0 && snapshot.table[entry])
            snapshot.rom.emplace_back(snapshot.table[entry], snapshot.table[entry] + page_size);
    }
    return snapshot;
}

void check_pages(const PageSnapshot& before) {
    size_t rom = 0;
    for (uint32_t entry = 0; entry < base_entries; ++entry) {
        uint8_t* page = memory.page_at(entry);
        fuzz::require(page == before.table[entry], "no page comes or goes");
        fuzz::require(memory.page_at(entry | 0xFF00) == page, "the aliases show their base page");
        if (entry >= 0xF0 && page)
            fuzz::require(std::memcmp(page, before.rom[rom++].data(), page_size) == 0, "ROM pages keep their bytes");
    }
}

void set_up(fuzz::InputReader& input) {
    fuzz::fresh_machine();
    const uint8_t present = input.byte();
    for (size_t i = 0; i < std::size(candidate_pages); ++i)
        if (present >> i & 1) memory.alloc_page(candidate_pages[i]);

    for (auto& r : mc68k.reg) r = input.take<uint32_t>();
    mc68k.USP = input.take<uint32_t>();
    mc68k.SSP = input.take<uint32_t>();
    mc68k.PC = input.take<uint32_t>();
    mc68k.SR = input.take<uint16_t>();
    mc68k.VSR = input.take<uint16_t>() & cpu_switches;
    mc68k.interrupt_delay = input.byte();
    mc68k.breakpoints[0] = input.take<uint32_t>();
    const uint32_t handler = input.take<uint32_t>();
    for (uint32_t vector = 0; vector < vector_count; ++vector) place_long(4 * vector, handler);
}

void step(bool tracing) {
    if (tracing) mc68k.VSR.fetch_or(vsr::display_code);
    else mc68k.VSR.fetch_and(static_cast<uint16_t>(~vsr::display_code));
    mc68k.set_step_count(1);
    mc68k.VSR.fetch_or(vsr::cpu_active);
    mc68k.run_steps();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silence_console();
    form_table.ensure_built();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(data, size);
    set_up(input);
    const int steps = 1 + input.byte() % most_steps;
    const uint64_t tracing = input.take<uint64_t>();
    place(mc68k.PC, input.rest(), input.rest_size());
    const PageSnapshot pages = snapshot_pages();

    for (int i = 0; i < steps; ++i) {
        const StackPointers before = stack_pointers();
        const uint16_t opcode = memory.read_word(mc68k.PC & 0x00FFFFFF);
        step(tracing >> i & 1);
        check_stack_pointers(before, stack_pointers(), opcode);
    }
    check_pages(pages);
    return 0;
}
