/*
 * Prints an instruction as a column of hexadecimal words followed by its mnemonic text, both
 * driven by the form that the table holds for the opcode word. The form gives the length, the
 * format string and the operands, whose values are decoded from memory and passed to the format.
 * The user-state line takes the same path with an altered copy of the format. The address column
 * is separate and has to be written first.
 */
#include "executor/listing.h"

#include <cstdio>
#include <cstring>

#include "executor/form_table.h"
#include "executor/operand_text.h"
#include "platform/console.h"
#include "machine/memory.h"

namespace listing {
namespace {

// Indexed by the word count less one. Each format fills the same width, so the mnemonics line up.
constexpr const char* words_formats[5] = {
    "%04X                     ",
    "%04X %04X                ",
    "%04X %04X %04X           ",
    "%04X %04X %04X %04X      ",
    "%04X %04X %04X %04X %04X ",
};

constexpr char user_state_mark[] = " <User State! TRAP!>";
// print_text passes values[0] to values[8] every time, so this must be at least 9.
constexpr int max_values = max_operands * max_operand_arguments;

// The register names of a MOVEM mask, highest bit first, with a "/" between
// two names; an empty mask gives an empty list.
void register_list(char* out, uint16_t mask, bool reversed) {
    static constexpr const char* names[16] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7",
                                              "A0", "A1", "A2", "A3", "A4", "A5", "A6", "A7"};
    char* p = out;
    for (int bit = 15; bit >= 0; --bit) {
        if (!(mask >> bit & 1)) continue;
        if (p != out) *p++ = '/';
        // Mask $8001 gives "A7/D0", or "D0/A7" when reversed.
        const char* name = names[reversed ? 15 - bit : bit];
        *p++ = name[0];
        *p++ = name[1];
    }
    *p = 0;
}

// Fills `format` (the form's, or a variant of it) and prints it.
void print_text(const Form& form, const char* format, uint32_t address, uint16_t opcode) {
    // Zeroed because the calls below pass a fixed number of values, however few the operands
    // supply.
    unsigned values[max_values] = {};
    int count = 0;
    int list_operand = -1;
    for (int i = 0; i < form.operand_count; ++i) {
        if (form.operands[i].kind == OperandKind::register_list) list_operand = i;
        count += operand_values(form.operands[i], address, opcode, values + count);
    }
    if (list_operand < 0) {
        console.print(format, values[0], values[1], values[2], values[3], values[4], values[5], values[6],
                      values[7], values[8]);
        return;
    }
    // MOVEM: the list stands between two pieces of the format.
    const FormOperand& list = form.operands[list_operand];
    // Sixteen two-letter names, fifteen separators and the terminator need 48 characters.
    char names[16 * 3 + 1];
    register_list(names, memory.read_word(address + list.offset), list.reversed);
    char head[format_capacity];
    std::memcpy(head, format, form.list_at);
    head[form.list_at] = 0;
    char text[format_capacity + sizeof names];
    // Both pieces are given the values from values[0] on. That works because MOVEM's one other
    // operand lies wholly before or wholly after the list.
    int used = std::snprintf(text, sizeof text, head, values[0], values[1], values[2]);
    used += std::snprintf(text + used, sizeof text - used, "%s", names);
    std::snprintf(text + used, sizeof text - used, format + form.list_at, values[0], values[1], values[2]);
    console.print("%s", text);
}

}  // namespace

void write_address(uint32_t address) { console.print("%08lX ", static_cast<unsigned long>(address)); }

void write_words(uint32_t address, int words) {
    uint16_t w[5] = {};
    for (int i = 0; i < words; ++i) w[i] = memory.read_word(address + 2 * i);
    console.print(words_formats[words - 1], w[0], w[1], w[2], w[3], w[4]);
}

int write(uint32_t address, uint16_t opcode, const char* text_without_form) {
    const Form& form = form_table.form(opcode);
    write_words(address, form.length);
    if (form.invalid) console.print("%s", text_without_form);
    else print_text(form, form.format, address, opcode);
    return form.length;
}

void write_user_state(uint32_t address, uint16_t opcode) {
    const Form& form = form_table.form(opcode);
    write_words(address, form.length);
    char format[format_capacity + sizeof user_state_mark];
    // The format must end in a newline, which is cut here and put back after the mark. Since the
    // text grows only at its end, form.list_at stays valid for the copy.
    size_t text_length = std::strlen(form.format) - 1;  // without its newline
    std::memcpy(format, form.format, text_length);
    std::memcpy(format + text_length, user_state_mark, sizeof user_state_mark - 1);
    // Two bytes: the newline and the terminator, which neither copy above brought along.
    std::memcpy(format + text_length + sizeof user_state_mark - 1, "\n", 2);
    print_text(form, format, address, opcode);
}

}  // namespace listing
