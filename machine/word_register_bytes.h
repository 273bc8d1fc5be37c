// Byte access to a block of 16-bit registers (CRTC, SPRBG): argument a names
// register a / 2, its high byte at an even a and its low byte at an odd one.
// The log line shows the register number in decimal with H or L, under the
// block's label.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

uint8_t read_register_byte(SharedField<uint16_t>* registers, const char* label, uint16_t argument);
void write_register_byte(SharedField<uint16_t>* registers, const char* label, uint16_t argument,
                         uint8_t value);
