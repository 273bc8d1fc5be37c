// Values that an instruction's handler and its listing line both take from
// the instruction's words: one definition for both.
#pragma once

#include <cstdint>

#include "executor/size.h"
#include "machine/memory.h"

// ADDQ, SUBQ and the immediate shift count: bits 11-9, 0 standing for 8.
constexpr uint32_t quick_value(uint16_t opcode) { return (((opcode >> 9) - 1u) & 7) + 1; }

// Bcc, BRA and BSR at `pc`: pc + 2 + the low byte of the opcode, or, when
// that byte is 0, the word at pc + 2 (sign-extended either way).
inline uint32_t branch_target(uint32_t pc, uint16_t opcode) {
    uint32_t displacement = sign_extend<Byte>(opcode);
    if (displacement == 0) displacement = sign_extend<Word>(memory.read_word(pc + 2));
    return pc + 2 + displacement;
}

// The address after a branch: the word form is two words long.
constexpr uint32_t after_branch(uint32_t pc, uint16_t opcode) { return pc + ((opcode & 0xFF) ? 2 : 4); }

// DBcc at `pc`: pc + 2 + the word at pc + 2, sign-extended.
constexpr uint32_t dbcc_target(uint32_t pc, uint16_t displacement) { return pc + 2 + sign_extend<Word>(displacement); }
inline uint32_t dbcc_target(uint32_t pc) { return dbcc_target(pc, memory.read_word(pc + 2)); }
