// The system port's register block: 8 byte registers at $E8E001-$E8E00F,
// register argument / 2, reached by byte accesses only. It keeps what is
// written.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

class SYSPORT {
public:
    static constexpr int register_count = 8;

    // The argument is address bits 7-0 ($01-$0F).
    uint8_t read_byte(uint16_t argument);
    void write_byte(uint16_t argument, uint8_t value);

    SharedField<uint8_t> registers[register_count];
};

extern SYSPORT sysport;
