// The video controller: its three word registers R0-R2 at $E82400, $E82500
// and $E82600, and beside them the palette of 256 words at $E82000-$E823FF,
// which the device decode reads and writes itself. Word accesses only; no log
// lines.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

class VC {
public:
    static constexpr int register_count = 3;
    static constexpr int palette_size = 256;

    // The argument is address bits 15-0 ($2400-$3FFF). Addresses other than
    // the three registers' read $FFFF and drop writes.
    uint16_t read_word(uint16_t argument);
    void write_word(uint16_t argument, uint16_t value);

    SharedField<uint16_t> registers[register_count];
    SharedField<uint16_t> palette[palette_size];

private:
    SharedField<uint16_t>* register_at(uint16_t argument);
};

extern VC vc;
