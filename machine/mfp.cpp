/*
 * Holds the registers as an array of bytes that both read widths index alike. While the device log
 * is on, each access is also printed, a write with the value it was given.
 */
#include "machine/mfp.h"

#include "machine/device_log.h"
#include "platform/console.h"

MFP mfp;

namespace {
constexpr uint16_t fixed_port = 0x01;  // always reads $6B, whatever is written
constexpr uint8_t fixed_port_value = 0x6B;
constexpr uint16_t status_port = 0x2D;  // a write sets bit 7 and nothing else
constexpr uint8_t status_ready = 0x80;
}  // namespace

uint8_t MFP::read_byte(uint16_t argument) {
    const uint8_t value = registers[argument / 2];
    if (device_log_on()) console.print("\tMFP\tR1\t%02X > %02X\n", argument, value);
    return value;
}

uint16_t MFP::read_word(uint16_t argument) {
    const uint8_t value = registers[argument / 2];
    if (device_log_on()) console.print("\tMFP\tR2\t%02X > FF%02X\n", argument, value);
    return static_cast<uint16_t>(0xFF00 | value);
}

void MFP::write_byte(uint16_t argument, uint8_t value) {
    if (device_log_on()) console.print("\tMFP\tW1\t%02X < %02X\n", argument, value);
    SharedField<uint8_t>& target = registers[argument / 2];
    // The test is on the address, not the register: $2C and $2D both select register 22, but a
    // write at $2C stores its value whole.
    if (argument == fixed_port) target = fixed_port_value;
    else if (argument == status_port) target = static_cast<uint8_t>(target | status_ready);
    else target = value;
}
