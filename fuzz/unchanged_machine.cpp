#include "fuzz/unchanged_machine.h"

#include <cstring>

namespace fuzz {

void UnchangedMachine::take(uint32_t first, int count) {
    std::memcpy(cpu_, static_cast<const void*>(&mc68k), sizeof cpu_);
    taken_listing_address_ = listing_address_ = mc68k.disassembly_address;
    first_ = first;
    count_ = count < most_pages ? count : most_pages;
    for (int i = 0; i < count_; ++i) {
        pages_[i] = memory.page_at(static_cast<uint16_t>(first_ + i));
        if (pages_[i] != nullptr) std::memcpy(bytes_[i], pages_[i], page_size);
    }
}

const char* UnchangedMachine::change(bool listing_moves) {
    // The record is compared with the listing address as it was taken; the
    // address itself must be the last one allowed.
    const uint32_t listing_address = mc68k.disassembly_address;
    if (listing_moves) listing_address_ = listing_address;
    if (listing_address != listing_address_) return "the listing address moved";
    mc68k.disassembly_address = taken_listing_address_;
    const bool same_record = std::memcmp(cpu_, static_cast<const void*>(&mc68k), sizeof cpu_) == 0;
    mc68k.disassembly_address = listing_address;
    if (!same_record) return "a field of the CPU record changed";
    for (int i = 0; i < count_; ++i) {
        if (memory.page_at(static_cast<uint16_t>(first_ + i)) != pages_[i]) return "a page came or went";
        if (pages_[i] != nullptr && std::memcmp(pages_[i], bytes_[i], page_size) != 0)
            return "a byte of memory changed";
    }
    return nullptr;
}

}  // namespace fuzz
