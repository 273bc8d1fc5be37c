// The device access log: a block prints one line per register access while
// VSR "Display MemErr,DevAccess" is set; the switch is read at every access.
#pragma once

#include "machine/mc68k.h"

inline bool device_log_on() { return mc68k.VSR & vsr::display_device_access; }
