// The sprite and background controller's register block: 9 word registers at
// $EB0800-$EB0811, reached by byte accesses only. It keeps what is written.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

class SPRBG {
public:
    static constexpr int register_count = 9;

    // The argument is address bits 7-0 ($00-$11): register argument / 2.
    uint8_t read_byte(uint16_t argument);
    void write_byte(uint16_t argument, uint8_t value);

    SharedField<uint16_t> registers[register_count];
};

extern SPRBG sprbg;
