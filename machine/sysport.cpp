/*
 * Stores and returns the port's bytes, printing each access while the device log is on; argument
 * $0F selects the last register, 7.
 */
#include "machine/sysport.h"

#include "machine/device_log.h"
#include "platform/console.h"

SYSPORT sysport;

uint8_t SYSPORT::read_byte(uint16_t argument) {
    const uint8_t value = registers[argument / 2];
    if (device_log_on()) console.print("\tSYSPORT\tR1\t%01X > %02X\n", argument, value);
    return value;
}

void SYSPORT::write_byte(uint16_t argument, uint8_t value) {
    if (device_log_on()) console.print("\tSYSPORT\tW1\t%01X < %02X\n", argument, value);
    registers[argument / 2] = value;
}
