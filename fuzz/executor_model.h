// The fuzz target's own account of a few instructions whose operands are
// data registers, written from the instruction set's rules rather than from
// the executor, so that a fault in a handler (which the fast path and the
// checked step share) shows as a difference: MOVE, ADD, SUB, CMP, ADDX,
// SUBX, AND, OR, EOR, MULU, MULS and EXG between two data registers; NEG,
// NEGX, NOT, CLR, TST, SWAP, EXT, ADDQ and SUBQ on one; MOVEQ; and the
// register shifts and rotates.
#pragma once

#include <cstdint>

namespace fuzz {

// The condition codes in SR's low bits.
namespace ccr {
constexpr uint8_t c = 0x01, v = 0x02, z = 0x04, n = 0x08, x = 0x10;
}

// Applies the instruction to D0-D7 and the condition codes (X N Z V C);
// false, and nothing changed, for an opcode word that is not one of the
// modelled forms.
bool model_register_step(uint16_t opcode, uint32_t (&d)[8], uint8_t& codes);

}  // namespace fuzz
