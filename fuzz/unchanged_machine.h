// What an operation that only looks at the machine may not change: the CPU
// record's bytes (every field, the listing address excepted where the
// operation moves it), which pages of a range are present, and their bytes.
#pragma once

#include <cstdint>

#include "machine/mc68k.h"
#include "machine/memory.h"

namespace fuzz {

class UnchangedMachine {
public:
    static constexpr int most_pages = 0x100;

    // Takes the record and `count` pages (at most most_pages) from `first` on.
    void take(uint32_t first, int count);
    // What changed since take(), said for a failed check; nullptr when
    // nothing did. With listing_moves the listing address may have moved,
    // and later calls take its new value as the one allowed.
    const char* change(bool listing_moves);

private:
    // Some 16 MB: an instance lives in static storage, so that no input
    // allocates (an input whose allocations and frees differ in number is
    // run once more).
    alignas(MC68K) unsigned char cpu_[sizeof(MC68K)];
    uint32_t taken_listing_address_ = 0;  // the one in cpu_
    uint32_t listing_address_ = 0;        // the one allowed now
    uint32_t first_ = 0;
    int count_ = 0;
    uint8_t* pages_[most_pages] = {};
    uint8_t bytes_[most_pages][page_size];
};

}  // namespace fuzz
