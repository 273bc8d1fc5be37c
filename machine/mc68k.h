// The emulated MC68000: registers, the emulator control word, interrupt
// requests, run state and breakpoints. One global instance, zeroed at start.
#pragma once

#include <cstdint>

#include "machine/shared_field.h"

// VSR bits: the emulator control word.
namespace vsr {
constexpr uint16_t interrupt_accept = 0x0010;
constexpr uint16_t display_code = 0x0020;
constexpr uint16_t display_code_jump = 0x0040;
constexpr uint16_t display_device_access = 0x0080;
constexpr uint16_t auto_display_register = 0x0100;
constexpr uint16_t break_point = 0x0200;
constexpr uint16_t cpu_active = 0x4000;
}  // namespace vsr

// SR bits.
namespace sr {
constexpr uint16_t c = 0x0001;
constexpr uint16_t v = 0x0002;
constexpr uint16_t z = 0x0004;
constexpr uint16_t n = 0x0008;
constexpr uint16_t x = 0x0010;
constexpr uint16_t interrupt_mask = 0x0700;
constexpr uint16_t s = 0x2000;
constexpr uint16_t t = 0x8000;
}  // namespace sr

constexpr int breakpoint_slots = 32;

class MC68K {
public:
    // Fields in this order. D0-D7 are reg[0..7], A0-A7 are reg[8..15];
    // A7 (reg[15]) is always the active stack pointer.
    SharedField<uint32_t> reg[16];
    SharedField<uint32_t> USP;
    SharedField<uint32_t> SSP;
    SharedField<uint32_t> PC;
    SharedField<uint16_t> SR;
    SharedField<uint16_t> VSR;
    SharedField<uint32_t> nmi_pending;
    SharedField<uint16_t> mfp_pending;
    SharedField<uint16_t> scc_pending;
    SharedField<uint16_t> io_pending;
    SharedField<uint32_t> interrupt_delay;
    SharedField<uint32_t> interrupt_delay_step;
    SharedField<uint32_t> step_count;
    SharedField<uint32_t> disassembly_address;
    SharedField<uint32_t> previous_sr;
    SharedField<uint32_t> breakpoints[breakpoint_slots];

    SharedField<uint32_t>& D(int n) { return reg[n]; }
    SharedField<uint32_t>& A(int n) { return reg[8 + n]; }
};

extern MC68K mc68k;
