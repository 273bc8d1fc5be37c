// The CPU fixture (RAM in page $00, a fresh table of forms, console output
// captured) with a helper that lists one instruction as the monitor's `u`
// does: the opcode word read at the address, then MC68K::disassemble.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "tests/cpu_fixture.h"

class DisassemblerTest : public CpuTest {
protected:
    // The text of one listing line at `address` after `words` are stored
    // there (none: memory as it is).
    std::string list(uint32_t address, std::initializer_list<uint16_t> words = {}) {
        put_words(address, words);
        mc68k.disassembly_address = address;
        uint16_t opcode = memory.read_word(address);
        capture.clear();
        mc68k.disassemble(opcode);
        return capture.text();
    }
    // Stores words where writes are dropped (pages $F0-$FF), straight into the page.
    static void put_rom_words(uint32_t address, std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) {
            uint8_t* page = memory.page_at(address >> 16);
            page[address & 0xFFFF] = static_cast<uint8_t>(w >> 8);
            page[(address + 1) & 0xFFFF] = static_cast<uint8_t>(w);
            address += 2;
        }
    }
};
