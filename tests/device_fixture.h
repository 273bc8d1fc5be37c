// Device tests: every block zeroed, no page present (so the I/O addresses
// reach the device decode), VSR clear (device log off), console captured.
// Accesses go through the memory map by width, as a program makes them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "machine/crtc.h"
#include "machine/dmac.h"
#include "machine/fdc.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "machine/mfp.h"
#include "machine/sprbg.h"
#include "machine/sysport.h"
#include "machine/vc.h"
#include "tests/support/console_capture.h"

inline void clear_devices() {
    crtc = CRTC{};
    dmac = DMAC{};
    fdc = FDC{};
    mfp = MFP{};
    sprbg = SPRBG{};
    sysport = SYSPORT{};
    vc = VC{};
}

// A read or write of width 1, 2 or 4 through the memory map.
inline uint32_t bus_read(uint32_t address, int width) {
    if (width == 1) return memory.read_byte(address);
    if (width == 2) return memory.read_word(address);
    return memory.read_long(address);
}

inline void bus_write(uint32_t address, int width, uint32_t value) {
    if (width == 1) memory.write_byte(address, static_cast<uint8_t>(value));
    else if (width == 2) memory.write_word(address, static_cast<uint16_t>(value));
    else memory.write_long(address, value);
}

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        memory.free_all();
        clear_devices();
        mc68k.VSR = 0;
    }
    void TearDown() override {
        memory.free_all();
        mc68k.VSR = 0;
    }
    static void log_on() { mc68k.VSR = vsr::display_device_access; }

    ConsoleCapture capture;
};
