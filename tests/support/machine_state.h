// The whole emulated machine as the monitor's commands can change it: the
// CPU record's bytes (every register, SR, VSR with its switches, the step
// count, the breakpoint slots, the CPU thread's own fields), the RTI control
// word, which entries of the page table share which page, and every page's
// bytes. Two states taken on different runs compare equal when they hold the
// same, wherever the pages were allocated.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "machine/mc68k.h"

class MachineState {
public:
    static MachineState take();

    // The first difference from `other`, named for a failed check; empty when
    // there is none.
    std::string difference_from(const MachineState& other) const;

private:
    std::vector<unsigned char> cpu_;
    uint16_t rti_control_ = 0;
    // For each page table entry: the lowest entry that holds the same page,
    // or -1 where the entry holds none.
    std::vector<int32_t> sharer_;
    // The bytes of each page, under that lowest entry.
    std::map<int32_t, std::vector<uint8_t>> pages_;
};
