// The one MC68000 record. Apart from the CPU's code, so that the device
// blocks, which read its control word, need only the record.
#include "machine/mc68k.h"

MC68K mc68k;
