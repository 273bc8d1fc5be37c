// The decode table: each block's address range, the widths it takes for reads
// and for writes, and the part of the address it receives as its argument.
// Any other width at a block's addresses is left to the memory map, which
// logs it as unmapped.
#include "machine/device_decode.h"

#include "machine/crtc.h"
#include "machine/dmac.h"
#include "machine/fdc.h"
#include "machine/mfp.h"
#include "machine/sprbg.h"
#include "machine/sysport.h"
#include "machine/vc.h"

namespace {

enum Widths : uint8_t { none = 0, byte = 1, word = 2, long_word = 4 };

struct DecodeRow {
    uint32_t first, last;  // inclusive
    uint8_t reads, writes;  // the widths taken, as a mask of 1, 2 and 4
    uint16_t argument_mask;
    uint32_t (*read)(uint16_t argument, int width);
    void (*write)(uint16_t argument, int width, uint32_t value);
};

// Palette word (address bits 8-1): both halves of its range reach the same
// 256 words, an odd address the word of the even one below it.
SharedField<uint16_t>& palette_word(uint16_t argument) { return vc.palette[argument >> 1 & 0xFF]; }

uint8_t as_byte(uint32_t value) { return static_cast<uint8_t>(value); }
uint16_t as_word(uint32_t value) { return static_cast<uint16_t>(value); }

const DecodeRow rows[] = {
    {0xE80000, 0xE8002F, byte | word, byte | word, 0xFFFF,
     [](uint16_t a, int w) -> uint32_t { return w == byte ? crtc.read_byte(a) : crtc.read_word(a); },
     [](uint16_t a, int w, uint32_t v) {
         if (w == byte) crtc.write_byte(a, as_byte(v));
         else crtc.write_word(a, as_word(v));
     }},
    {0xE82000, 0xE823FF, word, word, 0xFFFF,
     [](uint16_t a, int) -> uint32_t { return palette_word(a); },
     [](uint16_t a, int, uint32_t v) { palette_word(a) = as_word(v); }},
    {0xE82400, 0xE83FFF, word, word, 0xFFFF,
     [](uint16_t a, int) -> uint32_t { return vc.read_word(a); },
     [](uint16_t a, int, uint32_t v) { vc.write_word(a, as_word(v)); }},
    {0xE84000, 0xE840FF, byte | word | long_word, byte | word | long_word, 0xFFFF,
     [](uint16_t a, int w) -> uint32_t {
         return w == byte ? dmac.read_byte(a) : w == word ? dmac.read_word(a) : dmac.read_long(a);
     },
     [](uint16_t a, int w, uint32_t v) {
         if (w == byte) dmac.write_byte(a, as_byte(v));
         else if (w == word) dmac.write_word(a, as_word(v));
         else dmac.write_long(a, v);
     }},
    {0xE88000, 0xE88000, word, none, 0x00FF,
     [](uint16_t a, int) -> uint32_t { return mfp.read_word(a); }, nullptr},
    {0xE88001, 0xE8802F, byte | word, byte, 0x00FF,
     [](uint16_t a, int w) -> uint32_t { return w == byte ? mfp.read_byte(a) : mfp.read_word(a); },
     [](uint16_t a, int, uint32_t v) { mfp.write_byte(a, as_byte(v)); }},
    {0xE8E001, 0xE8E00F, byte, byte, 0x00FF,
     [](uint16_t a, int) -> uint32_t { return sysport.read_byte(a); },
     [](uint16_t a, int, uint32_t v) { sysport.write_byte(a, as_byte(v)); }},
    {0xE94001, 0xE94007, byte, byte, 0x00FF,
     [](uint16_t a, int) -> uint32_t { return fdc.read_byte(a); },
     [](uint16_t a, int, uint32_t v) { fdc.write_byte(a, as_byte(v)); }},
    {0xEB0800, 0xEB0811, byte, byte, 0x00FF,
     [](uint16_t a, int) -> uint32_t { return sprbg.read_byte(a); },
     [](uint16_t a, int, uint32_t v) { sprbg.write_byte(a, as_byte(v)); }},
};

// The full 32-bit address is compared, so a nonzero upper byte matches no row.
const DecodeRow* row_at(uint32_t address) {
    for (const DecodeRow& row : rows)
        if (address >= row.first && address <= row.last) return &row;
    return nullptr;
}

uint16_t argument_of(const DecodeRow& row, uint32_t address) {
    return static_cast<uint16_t>(address & row.argument_mask);
}

}  // namespace

bool device_read(uint32_t address, int width, uint32_t* value) {
    const DecodeRow* row = row_at(address);
    if (!row || !(row->reads & width)) return false;
    *value = row->read(argument_of(*row, address), width);
    return true;
}

bool device_write(uint32_t address, int width, uint32_t value) {
    const DecodeRow* row = row_at(address);
    if (!row || !(row->writes & width)) return false;
    row->write(argument_of(*row, address), width, value);
    return true;
}
