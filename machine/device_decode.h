// The device decode: the register blocks that answer accesses to absent
// pages. The memory map asks it before it logs an access as unmapped. It
// compares the full 32-bit address, so only upper byte 0 reaches a block.
#pragma once

#include <cstdint>

// Each returns true when a block takes the access of this width (1, 2 or 4
// bytes); a read then stores the block's value in *value.
bool device_read(uint32_t address, int width, uint32_t* value);
bool device_write(uint32_t address, int width, uint32_t value);
