// The RTI process: the second process the monitor knows besides the CPU.
// Its loop only yields; its control word is shown and toggled by the monitor.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

namespace rti_control {
constexpr uint16_t device_display = 0x0080;
constexpr uint16_t active = 0x4000;
}  // namespace rti_control

class RTI {
public:
    // The RTI thread's loop: yields the rest of its time slice on every pass;
    // returns when the thread is asked to stop.
    void run();

    // Changed by the monitor only, with fetch_xor.
    SharedField<uint16_t> control;
};

extern RTI rti;
