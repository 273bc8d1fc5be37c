// The listing line of one instruction: "%08lX " with its address, the
// 25-character words column, and the form's mnemonic text. The trace writes
// the address column with PC and then calls write(); the disassembler does
// the same at its own address. Only memory is read, never CPU state.
#pragma once

#include <cstdint>

namespace listing {

// The address column: "%08lX " with `address`.
void write_address(uint32_t address);

// The words column: `words` (1 to 5) words read at address, address + 2, ...
void write_words(uint32_t address, int words);

// The words column and the mnemonic text of the instruction at `address`
// whose opcode word is `opcode`, by its form in the table. A word without a
// form shows as one word and `text_without_form`. Returns the length in words.
int write(uint32_t address, uint16_t opcode, const char* text_without_form);

// The user-state line of a privileged instruction: the words column and the
// mnemonic text with " <User State! TRAP!>" before its newline.
void write_user_state(uint32_t address, uint16_t opcode);

}  // namespace listing
