/*
 * Hands byte accesses to the helpers for word registers, which choose the half and log.
 */
#include "machine/sprbg.h"

#include "machine/word_register_bytes.h"

SPRBG sprbg;

uint8_t SPRBG::read_byte(uint16_t argument) { return read_register_byte(registers, "SPRBG", argument); }

void SPRBG::write_byte(uint16_t argument, uint8_t value) {
    write_register_byte(registers, "SPRBG", argument, value);
}
