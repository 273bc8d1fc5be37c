// The CRT controller's register block: 24 word registers at $E80000-$E8002F,
// reached by byte and word accesses. It keeps what is written; nothing acts on
// it.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

class CRTC {
public:
    static constexpr int register_count = 24;

    // The argument is address bits 15-0 ($0000-$002F): register argument / 2.
    uint8_t read_byte(uint16_t argument);
    uint16_t read_word(uint16_t argument);
    void write_byte(uint16_t argument, uint8_t value);
    void write_word(uint16_t argument, uint16_t value);

    SharedField<uint16_t> registers[register_count];
};

extern CRTC crtc;
