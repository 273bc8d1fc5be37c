/*
 * Keeps one array behind both access widths: word accesses index it directly, byte accesses go
 * through shared helpers.
 */
#include "machine/crtc.h"

#include "machine/device_log.h"
#include "machine/word_register_bytes.h"
#include "platform/console.h"

CRTC crtc;

uint8_t CRTC::read_byte(uint16_t argument) { return read_register_byte(registers, "CRTC", argument); }

uint16_t CRTC::read_word(uint16_t argument) {
    // Bit 0 drops out, so $0028 and $0029 both give register 20; the decoded range $0000-$002F
    // keeps n within 0-23.
    const int n = argument / 2;
    const uint16_t value = registers[n];
    if (device_log_on()) console.print("\tCRTC\tR2\t%02d  > %04X\n", n, value);
    return value;
}

void CRTC::write_byte(uint16_t argument, uint8_t value) { write_register_byte(registers, "CRTC", argument, value); }

void CRTC::write_word(uint16_t argument, uint16_t value) {
    const int n = argument / 2;
    if (device_log_on()) console.print("\tCRTC\tW2\t%02d  < %04X\n", n, value);
    registers[n] = value;
}
