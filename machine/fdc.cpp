/*
 * Answers reads with a fixed value or a stored byte, by offset; bytes written to $01 and $05 are
 * stored but never returned by read_byte.
 */
#include "machine/fdc.h"

#include "machine/device_log.h"
#include "platform/console.h"

FDC fdc;

namespace {
bool is_port(uint16_t argument) { return argument & 1; }
}  // namespace

uint8_t FDC::read_byte(uint16_t argument) {
    uint8_t value;
    switch (argument) {
    case 0x01: value = 0x80; break;
    case 0x05: value = 0x00; break;
    default: value = is_port(argument) ? registers[argument / 2].load() : 0xFF; break;
    }
    if (device_log_on()) console.print("\tFDC\tR1\t%02X > %02X\n", argument, value);
    return value;
}

void FDC::write_byte(uint16_t argument, uint8_t value) {
    // Returning before the log line leaves ignored writes unlogged, whereas even-address reads are
    // logged with $FF.
    if (!is_port(argument)) return;
    if (device_log_on()) console.print("\tFDC\tW1\t%02X < %02X\n", argument, value);
    registers[argument / 2] = value;
}
