// The SRAM setting: the size switch read at start-up and the save of the
// SRAM page ($ED) to its image file at shutdown.
#pragma once

#include <cstdint>

class SRAM {
public:
    static constexpr uint16_t size_64k = 0x0001;  // clear: 16 KB

    // Reads [system] sram_64k; its low 8 bits equal to 1 select 64 KB.
    void load_settings();
    // Writes the SRAM page to the file named by [memory] 00ed, through a
    // temporary file beside it that replaces the old image only when it was
    // written whole. With no file that can be created, records "sram.ram" as
    // the name for the next run and saves nothing.
    void save();

    uint16_t flags;
};

extern SRAM sram;
