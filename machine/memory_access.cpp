// The slow paths of the access functions: words and longs at odd addresses,
// accesses that run past the end of a page, ROM writes, the device decode
// and the unmapped-access lines.
//
// A word or long whose first byte lies in a present page is split into byte
// accesses at the following addresses, each under the byte rules (next page,
// ROM drop, device decode, unmapped line). An access whose first page is
// absent goes to the device decode whole and, when no block takes it, prints
// one line of its width.
#include "platform/console.h"
#include "machine/device_decode.h"
#include "machine/memory.h"

// A present page (the first byte's, which may also have been allocated since
// the fast path looked) splits the access into byte accesses.
uint32_t Memory::read_slow(uint32_t address, int width) {
    if (page_of(address)) {
        uint32_t value = 0;
        for (int i = 0; i < width; ++i) value = value << 8 | read_page_byte(address + i);
        return value;
    }
    uint32_t value;
    if (device_read(address, width, &value)) return value;
    console.print("\t<DEVICE>\tR%d\t%08X\n", width, address);
    return 0xFFFFFFFF;  // all ones at every width once the caller narrows it
}

void Memory::write_slow(uint32_t address, uint32_t value, int width) {
    if (is_rom(address)) return;
    if (page_of(address)) {
        for (int i = 0; i < width; ++i)
            write_page_byte(address + i, static_cast<uint8_t>(value >> 8 * (width - 1 - i)));
        return;
    }
    if (device_write(address, width, value)) return;
    console.print("\t<DEVICE>\tW%d\t%08X\t%0*X\n", width, address, 2 * width, value);
}

uint8_t Memory::read_page_byte(uint32_t address) {
    if (uint8_t* page = page_of(address)) return page_bytes::load(page + (address & 0xFFFF));
    return static_cast<uint8_t>(read_slow(address, 1));
}

void Memory::write_page_byte(uint32_t address, uint8_t value) {
    if (uint8_t* page = page_of(address); page && !is_rom(address)) page_bytes::store(page + (address & 0xFFFF), value);
    else write_slow(address, value, 1);
}
