/*
 * Reads and writes one half of a 16-bit register, and prints the access while the device log is
 * on. The argument's low bit picks the half for both the value and the log letter.
 */
#include "machine/word_register_bytes.h"

#include "machine/device_log.h"
#include "platform/console.h"

namespace {
bool is_low_byte(uint16_t argument) { return argument & 1; }
char half_letter(uint16_t argument) { return is_low_byte(argument) ? 'L' : 'H'; }
}  // namespace

uint8_t read_register_byte(SharedField<uint16_t>* registers, const char* label, uint16_t argument) {
    const int n = argument / 2;
    const uint16_t word = registers[n];
    const uint8_t value = static_cast<uint8_t>(is_low_byte(argument) ? word : word >> 8);
    if (device_log_on()) console.print("\t%s\tR1\t%02d%c > %02X\n", label, n, half_letter(argument), value);
    return value;
}

void write_register_byte(SharedField<uint16_t>* registers, const char* label, uint16_t argument,
                         uint8_t value) {
    const int n = argument / 2;
    if (device_log_on()) console.print("\t%s\tW1\t%02d%c < %02X\n", label, n, half_letter(argument), value);
    const uint16_t word = registers[n];
    // The other half is kept: with $1234 in register 1, writing $AB at argument 2 stores $AB34, at
    // argument 3 $12AB.
    registers[n] = is_low_byte(argument) ? static_cast<uint16_t>((word & 0xFF00) | value)
                                         : static_cast<uint16_t>((word & 0x00FF) | value << 8);
}
