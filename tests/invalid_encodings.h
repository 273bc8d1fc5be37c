// The opcode words that take the invalid-code path, written out line by
// line as the instruction set names them (the accepted mode categories of
// each instruction, the unimplemented NBCD, ABCD, SBCD, Scc and ILLEGAL, the
// reserved encodings, lines A and F), apart from the table of forms, so the
// walk over all words can hold the table against it.
#pragma once

#include <cstdint>

bool named_invalid(uint16_t opcode);
