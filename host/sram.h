// The SRAM setting: the size switch read at start-up and the save of the
// SRAM page ($ED) to its image file at shutdown.
#pragma once

#include <cstdint>

class SRAM {
public:
    static constexpr uint16_t size_64k = 0x0001;  // clear: 16 KB

    // Reads [system] sram_64k; its low 8 bits equal to 1 select 64 KB.
    void load_settings();
    // Writes the SRAM page to the file named by [memory] 00ed, replacing
    // the old image only once the new one is written whole (FileReplacement).
    // With no file that can be created, records "sram.ram" as the name for
    // the next run and saves nothing; every failure but a missing folder is
    // said with its reason.
    void save();

    uint16_t flags;
};

extern SRAM sram;
