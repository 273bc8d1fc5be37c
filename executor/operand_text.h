// The text of one operand of a form: its printf template, and the values
// that fill it, read from the instruction's words in emulated memory.
#pragma once

#include <cstdint>

#include "executor/form_table.h"

constexpr int max_operand_arguments = 3;

// The template of an operand ("D%d", "$%04X(A%d)", "#$%02X" ...); a literal
// or register list has none.
const char* operand_template(const FormOperand& operand);

// Reads the values of the operand of the instruction at `address` into
// `values`, in template order; returns how many. Reads memory only.
int operand_values(const FormOperand& operand, uint32_t address, uint16_t opcode, unsigned* values);
