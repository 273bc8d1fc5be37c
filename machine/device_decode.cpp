// No register block is attached yet: every absent page is unmapped.
#include "machine/device_decode.h"

bool device_read(uint32_t, int, uint32_t*) { return false; }

bool device_write(uint32_t, int, uint32_t) { return false; }
