// The slow paths of the access functions: accesses that run past the end of
// a page, ROM writes, the device decode and the unmapped-access lines.
//
// An access whose first byte lies in a present page but whose further bytes
// lie beyond the page end is split into byte accesses at the following
// addresses, each under the byte rules (next page, ROM drop, device decode,
// unmapped line). An access whose first page is absent goes to the device
// decode whole and, when no block takes it, prints one line of its width.
#include "host/console.h"
#include "machine/device_decode.h"
#include "machine/memory.h"

uint32_t Memory::read_split(uint32_t address, int width) {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = value << 8 | read_byte(address + i);
    return value;
}

void Memory::write_split(uint32_t address, uint32_t value, int width) {
    for (int i = 0; i < width; ++i)
        write_byte(address + i, static_cast<uint8_t>(value >> 8 * (width - 1 - i)));
}

uint8_t Memory::read_byte_slow(uint32_t address) {
    // The page may have been allocated since the fast path looked.
    if (uint8_t* p = page_of(address)) return page_bytes::load(p + (address & 0xFFFF));
    uint32_t value;
    if (device_read(address, 1, &value)) return static_cast<uint8_t>(value);
    console.print("\t<DEVICE>\tR1\t%08X\n", address);
    return 0xFF;
}

uint16_t Memory::read_word_slow(uint32_t address) {
    if (page_of(address)) return static_cast<uint16_t>(read_split(address, 2));
    uint32_t value;
    if (device_read(address, 2, &value)) return static_cast<uint16_t>(value);
    console.print("\t<DEVICE>\tR2\t%08X\n", address);
    return 0xFFFF;
}

uint32_t Memory::read_long_slow(uint32_t address) {
    if (page_of(address)) return read_split(address, 4);
    uint32_t value;
    if (device_read(address, 4, &value)) return value;
    console.print("\t<DEVICE>\tR4\t%08X\n", address);
    return 0xFFFFFFFF;
}

void Memory::write_byte_slow(uint32_t address, uint8_t value) {
    if (is_rom(address)) return;
    if (uint8_t* p = page_of(address)) {
        page_bytes::store(p + (address & 0xFFFF), value);
        return;
    }
    if (device_write(address, 1, value)) return;
    console.print("\t<DEVICE>\tW1\t%08X\t%02X\n", address, value);
}

void Memory::write_word_slow(uint32_t address, uint16_t value) {
    if (is_rom(address)) return;
    if (page_of(address)) return write_split(address, value, 2);
    if (device_write(address, 2, value)) return;
    console.print("\t<DEVICE>\tW2\t%08X\t%04X\n", address, value);
}

void Memory::write_long_slow(uint32_t address, uint32_t value) {
    if (is_rom(address)) return;
    if (page_of(address)) return write_split(address, value, 4);
    if (device_write(address, 4, value)) return;
    console.print("\t<DEVICE>\tW4\t%08X\t%08X\n", address, value);
}
