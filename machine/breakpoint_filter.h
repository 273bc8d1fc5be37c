// A filter for the breakpoint scan, over PC bits 15-0: a PC that it does not
// hold is in no slot, so a step with breakpoints on pays one table load, and
// the 32 compares run only on a hit. Rebuilt from the slots by the CPU
// thread whenever a slot may have changed.
#pragma once

#include <cstdint>

class BreakpointFilter {
public:
    static constexpr int capacity = 32;

    // Holds exactly the nonzero addresses given (0 marks a free slot).
    template <class Slots>
    void rebuild(const Slots& slots) {
        for (int i = 0; i < marked_count_; ++i) marks_[marked_[i]] = 0;
        marked_count_ = 0;
        for (const auto& slot : slots) {
            uint32_t address = slot.load();
            if (address == 0 || marked_count_ == capacity) continue;
            marks_[entry(address)] = 1;
            marked_[marked_count_++] = static_cast<uint16_t>(entry(address));
        }
    }

    bool empty() const { return marked_count_ == 0; }
    bool may_hold(uint32_t pc) const { return marks_[entry(pc)] != 0; }

private:
    static constexpr uint32_t entries = 0x10000;  // the low half of PC: one zero extension, no mask
    static constexpr uint32_t entry(uint32_t address) { return address & (entries - 1); }

    uint8_t marks_[entries] = {};
    uint16_t marked_[capacity] = {};
    int marked_count_ = 0;
};
