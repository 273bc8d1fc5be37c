// The monitor's views of memory: the hexadecimal and text dump, the list of
// mapped page table entries and the save of a range of one page.
#include <cstdio>

#include "platform/console.h"
#include "machine/memory.h"

namespace {

bool is_control(uint8_t c) { return c < 0x20 || c == 0x7F; }
bool is_sjis_lead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool is_sjis_trail(uint8_t c) { return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC); }

constexpr int dump_lines = 16;
constexpr int dump_columns = 16;

}  // namespace

// Every byte goes through read_byte, once for the hexadecimal column and
// again for the text column, so device reads and unmapped lines repeat and
// appear between the pieces of the line that caused them.
void Memory::dump(uint32_t address) {
    console.print("%08X +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F 0123456789ABCDEF\n", address);
    for (int line = 0; line < dump_lines; ++line) {
        uint32_t base = address + dump_columns * line;
        console.print("%08X ", base);
        for (int k = 0; k < dump_columns; ++k) console.print("%02X ", read_byte(base + k));
        for (int j = 0; j < dump_columns; ++j) {
            uint8_t c = read_byte(base + j);
            bool shown = !is_control(c);
            if (shown && is_sjis_lead(c)) shown = j < dump_columns - 1 && is_sjis_trail(read_byte(base + j + 1));
            if (shown) console.print("%c", c);
            else console.print(".");
        }
        console.print("\n");
    }
}

void Memory::list_pages() {
    console.print("memory allocated addr\n");
    // Printed in batches of up to 256 entries, which fit the line buffer.
    constexpr int batch_entries = 256;
    char batch[batch_entries * 8 + 1];
    int used = 0;
    for (uint32_t entry = 0; entry < page_table_entries; ++entry) {
        if (!page_at(entry)) continue;
        std::snprintf(batch + used * 8, 9, "%04X    ", entry);
        if (++used == batch_entries) {
            console.print("%s", batch);
            used = 0;
        }
    }
    if (used) console.print("%s", batch);
    console.print("\n");
}

uint32_t Memory::save_range(platform::File& file, uint32_t address, uint32_t length) {
    uint32_t offset = address & 0xFFFF;
    if (length > page_size - offset) length = page_size - offset;
    const uint8_t* page = page_at(address >> 16);
    if (!page) return 0;
    // The CPU thread may be writing the page meanwhile: copy it out with the
    // same byte accesses it uses, a chunk at a time.
    uint8_t chunk[4096];
    uint32_t saved = 0;
    while (saved < length) {
        uint32_t span = length - saved < sizeof chunk ? length - saved : sizeof chunk;
        for (uint32_t i = 0; i < span; ++i) chunk[i] = page_bytes::load(page + offset + saved + i);
        int64_t written = file.write(chunk, span);
        if (written > 0) saved += static_cast<uint32_t>(written);
        if (written != static_cast<int64_t>(span)) break;
    }
    return saved;
}
