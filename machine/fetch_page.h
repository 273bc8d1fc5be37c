// The page of the run loop's last opcode fetch, kept for the instruction's
// extension words: an even address on that page is one masked compare and
// one load. The CPU thread's own, set only inside a stretch of steps and
// dropped when it ends, as pages change only while the run loop is paused
// between stretches (machine/step_gate.h); otherwise every read takes the
// memory map's access.
#pragma once

#include <cstdint>

#include "machine/memory.h"

class FetchPage {
public:
    [[gnu::always_inline]] bool holds(uint32_t address) const { return (address & 0xFFFF0001u) == key_; }
    // An address that holds() is true for.
    [[gnu::always_inline]] uint32_t load_word(uint32_t address) const {
        return page_bytes::load_word(reinterpret_cast<const uint8_t*>(base_ + address));
    }
    [[gnu::always_inline]] uint32_t read_word(uint32_t address) const {
        if (holds(address)) [[likely]] return load_word(address);
        return memory.read_word(address);
    }

    // The present page under address bits 31-16.
    void keep(uint32_t address, uint8_t* page) {
        key_ = address & 0xFFFF0000u;
        base_ = reinterpret_cast<uintptr_t>(page) - key_;
    }
    void drop() { key_ = none; }

    // Bit 1 is never set in a masked address.
    static constexpr uint32_t none = 2;

private:
    uint32_t key_ = none;  // address bits 31-16 of the page
    uintptr_t base_ = 0;   // the page's host address less those bits
};

inline FetchPage fetch_page;
