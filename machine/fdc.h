// The floppy disk controller's ports: 4 byte registers at the odd addresses
// $E94001-$E94007 (register argument / 2), byte accesses only. The status
// port at $01 always reads $80 and the port at $05 always reads $00, whatever
// was written; the even addresses between the ports read $FF and ignore
// writes.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

class FDC {
public:
    static constexpr int register_count = 4;

    // The argument is address bits 7-0 ($01-$07).
    uint8_t read_byte(uint16_t argument);
    void write_byte(uint16_t argument, uint8_t value);

    SharedField<uint8_t> registers[register_count];
};

extern FDC fdc;
