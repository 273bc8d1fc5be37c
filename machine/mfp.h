// The multi-function peripheral's register block: 24 byte registers at
// $E88000-$E8802F, register argument / 2, so an even address reaches the
// register of the odd address after it. Byte reads and writes, word reads.
// Two registers give fixed answers: the one at $01 always holds $6B, and a
// write to $2D only sets bit 7 of the register it shares with $2C.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

class MFP {
public:
    static constexpr int register_count = 24;

    // The argument is address bits 7-0 ($00-$2F).
    uint8_t read_byte(uint16_t argument);
    // $FF in the high byte, the register in the low byte.
    uint16_t read_word(uint16_t argument);
    void write_byte(uint16_t argument, uint8_t value);

    SharedField<uint8_t> registers[register_count];
};

extern MFP mfp;
