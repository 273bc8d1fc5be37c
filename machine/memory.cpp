// The page table: allocation, release and mirroring of the 256 base pages.
#include "machine/memory.h"

#include <cstdlib>

Memory memory;

namespace {

constexpr uint32_t base_entries = 0x100;

}  // namespace

int Memory::alloc_page(uint16_t page_number) {
    auto* page = static_cast<uint8_t*>(std::calloc(page_size, 1));
    if (!page) return 0;
    publish(page_index(page_number), page);
    return 1;
}

void Memory::free_page(uint16_t page_number) {
    uint32_t entry = page_index(page_number);
    if (table_[entry].load(std::memory_order_relaxed)) publish(entry, nullptr);
}

void Memory::mirror_pages() {
    for (uint32_t entry = 0; entry < base_entries; ++entry) mirror_entry(entry);
}

void Memory::free_all() {
    for (uint32_t entry = 0; entry < base_entries; ++entry) free_page(static_cast<uint16_t>(entry));
}

// Puts a page (or none) into a base entry and its aliases and releases the
// page it replaces, all while the stepper is held between two steps.
void Memory::publish(uint32_t base_entry, uint8_t* page) {
    steps_.hold();
    uint8_t* old = table_[base_entry].exchange(page, std::memory_order_acq_rel);
    mirror_entry(base_entry);
    std::free(old);
    steps_.release();
}

// Fills the base entry's aliases, and the fast tables at the base entry and
// its aliases.
void Memory::mirror_entry(uint32_t base_entry) {
    uint8_t* page = table_[base_entry].load(std::memory_order_relaxed);
    const bool writable = !is_rom(base_entry << 16);
    for (uint32_t entry = base_entry; entry < page_table_entries; entry += base_entries) {
        if (entry != base_entry) table_[entry].store(page, std::memory_order_release);
        const uintptr_t base = page ? reinterpret_cast<uintptr_t>(page) - (uintptr_t{entry} << 16) : 0;
        read_base_[entry].store(base, std::memory_order_release);
        write_base_[entry].store(writable ? base : 0, std::memory_order_release);
    }
}
