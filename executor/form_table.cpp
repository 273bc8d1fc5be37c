/*
 * Turns rows of bit pictures into two arrays indexed by opcode word: the handler to call and the
 * number of the form describing it. build() clears both, makes form 0 the invalid one, has the
 * families call add(), then fills the handler slots still null. add() walks the words that a
 * picture matches and calls new_form() once per new combination of operand variants, so words
 * differing only in register numbers share a form. A fault in a row ends the process.
 */
#include "executor/form_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "executor/families.h"
#include "executor/operand_text.h"
#include "machine/mc68k.h"

// Static storage starts zeroed, so built_ is false until build() ends; ensure_built() relies on
// that.
FormTable form_table;

namespace {

// A table that cannot be built is a fault in the rows: stop at start-up.
[[noreturn]] void table_fault(const char* what, const char* detail, unsigned opcode) {
    std::fprintf(stderr, "form table: %s: %s ($%04X)\n", what, detail, opcode);
    std::abort();
}

void invalid_handler(MC68K& cpu, uint16_t) { cpu.invalid_code(); }

// The slot of a privileged word holds this gate, so the real handler is taken from the form;
// FormTable::handler() would return the gate again and recurse.
void privilege_gate(MC68K& cpu, uint16_t opcode) {
    if (!(cpu.SR & sr::s)) {
        cpu.user_state_trap(opcode);
        return;
    }
    form_table.form(opcode).handler(cpu, opcode);
}

// An operand's own size wins over the row's. The dynamic BTST row has no size, yet its <ea> says
// byte, which gives an immediate source its width.
Size operand_size(const OperandShape& shape, const Row& row) {
    return shape.size != Size::none ? shape.size : row.size;
}

// This opcode's variant of an operand: its mode for an <ea> (Mode::none when
// the mode is not accepted), the displacement size for a branch, else 0.
int variant_of(const OperandShape& shape, uint16_t opcode) {
    switch (shape.kind) {
    case OperandKind::ea: {
        Mode mode = shape.field == Field::x ? mode_of(opcode >> 6 & 7, opcode >> 9 & 7)
                                            : mode_of(opcode >> 3 & 7, opcode & 7);
        return in_set(shape.accepted, mode) ? static_cast<int>(mode) : static_cast<int>(Mode::none);
    }
    case OperandKind::branch: return (opcode & 0xFF) == 0 ? 2 : 1;
    default: return 0;
    }
}

// new_form() places these directly after the opcode word. A short branch counts here too but takes
// 0 bytes.
bool own_extension(OperandKind kind) {
    return kind == OperandKind::immediate || kind == OperandKind::bit_number ||
           kind == OperandKind::register_list || kind == OperandKind::dbcc_target || kind == OperandKind::branch;
}

int extension_bytes(const FormOperand& op) {
    switch (op.kind) {
    case OperandKind::ea:
    case OperandKind::reg:
    case OperandKind::immediate: return 2 * mode_extension_words(op.mode, op.bytes);
    case OperandKind::bit_number:
    case OperandKind::register_list:
    case OperandKind::dbcc_target: return 2;
    case OperandKind::branch: return op.bytes == 2 ? 2 : 0;
    default: return 0;
    }
}

void append(char* format, const char* text, const char* mnemonic) {
    size_t used = std::strlen(format);
    // The >= keeps one byte for the terminating zero, so at most 47 characters fit.
    if (used + std::strlen(text) >= format_capacity) table_fault("format too long", mnemonic, 0);
    std::memcpy(format + used, text, std::strlen(text) + 1);
}

}  // namespace

// The first character is bit 15. "0001 xxx MMM mmm yyy" gives mask $F000 and fixed bits $1000;
// letters leave both bits clear, and add() tries each value there.
Picture::Picture(const char* text) {
    int bit = 16;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') continue;
        if (--bit < 0) table_fault("picture longer than 16 bits", text, 0);
        if (*p == '0' || *p == '1') {
            fixed_mask_ |= static_cast<uint16_t>(1u << bit);
            if (*p == '1') fixed_bits_ |= static_cast<uint16_t>(1u << bit);
        } else {
            letter_[bit] = *p;
        }
    }
    if (bit != 0) table_fault("picture shorter than 16 bits", text, 0);
}

// Fixing 'i' to 5 in "0000 iii0 ssmm myyy" adds $0E00 to the mask and $0A00 to the fixed bits. A
// value of 8 leaves a bit over and aborts, as does a letter that is absent or already fixed.
Picture Picture::with(char letter, unsigned value) const {
    Picture fixed = *this;
    bool found = false;
    unsigned rest = value;
    for (int bit = 0; bit < 16; ++bit) {  // the field's lowest bit takes the value's bit 0
        if (letter_[bit] != letter) continue;
        found = true;
        fixed.letter_[bit] = 0;
        fixed.fixed_mask_ |= static_cast<uint16_t>(1u << bit);
        if (rest & 1) fixed.fixed_bits_ |= static_cast<uint16_t>(1u << bit);
        rest >>= 1;
    }
    if (!found || rest != 0) {
        const char field[] = {'f', 'i', 'e', 'l', 'd', ' ', letter, 0};
        table_fault("field value does not fit", field, value);
    }
    return fixed;
}

void FormTable::ensure_built() {
    if (!built_) build();
}

void FormTable::build(void (*extra)(FormTable&)) {
    // A null handler marks a free word for add(), and form number 0 already points unbound words
    // at the invalid form, so the last pass need only fill in handlers. It must follow all rows,
    // or add() would find each word taken.
    std::memset(handlers_, 0, sizeof handlers_);
    std::memset(form_of_, 0, sizeof form_of_);
    Form& invalid = forms_[0];
    invalid = Form{};
    invalid.handler = invalid_handler;
    invalid.mnemonic = "";
    invalid.length = 1;
    invalid.list_at = -1;
    invalid.invalid = true;
    form_count_ = 1;

    add_family_forms(*this);
    if (extra) extra(*this);

    for (int opcode = 0; opcode < 0x10000; ++opcode) {
        if (!handlers_[opcode]) handlers_[opcode] = invalid_handler;
    }
    built_ = true;
}

void FormTable::add(const Row& row) {
    const int count = max_operands;
    // Forms made for this row so far, by their operands' variants.
    struct Made {
        int key;
        int form;
    };
    // Static to keep half a megabyte or so off the stack. Entries from earlier rows remain, but
    // made_count restarts at 0 and hides them.
    static Made made[0x10000];
    int made_count = 0;

    uint16_t free_bits = static_cast<uint16_t>(~row.picture.fixed_mask());
    uint16_t fixed = row.picture.fixed_bits();
    uint16_t sub = free_bits;
    for (;;) {
        uint16_t opcode = static_cast<uint16_t>(fixed | sub);
        int key = 0;
        bool accepted = true;
        for (int i = 0; i < count; ++i) {
            int v = variant_of(row.operands[i], opcode);
            if (v == static_cast<int>(Mode::none) && row.operands[i].kind == OperandKind::ea) accepted = false;
            // One hex digit per operand, so variants must stay below 16 for keys to be distinct. A
            // lone short branch gives $100, its word form $200.
            key = key * 16 + v;
        }
        if (accepted) {
            if (handlers_[opcode]) {
                char both[64];
                std::snprintf(both, sizeof both, "%s and %s", form(opcode).mnemonic, row.mnemonic);
                table_fault("opcode bound twice", both, opcode);
            }
            int index = -1;
            for (int i = 0; i < made_count; ++i) {
                if (made[i].key == key) index = made[i].form;
            }
            if (index < 0) {
                index = new_form(row, opcode);
                made[made_count++] = {key, index};
            }
            form_of_[opcode] = static_cast<uint16_t>(index);
            handlers_[opcode] = row.privileged ? privilege_gate : forms_[index].handler;
        }
        if (sub == 0) break;
        // Steps down through the subsets of the free bits: for $0009 that is 9, 8, 1, 0. The test
        // for 0 comes before the step, which would otherwise wrap and start again.
        sub = static_cast<uint16_t>((sub - 1) & free_bits);
    }
}

// The form of `row` for the operand modes of `opcode`.
int FormTable::new_form(const Row& row, uint16_t opcode) {
    if (form_count_ >= max_forms) table_fault("too many forms", row.mnemonic, opcode);
    // Equal negations mean that both pointers are set or both are null; either aborts.
    if (!row.handler == !row.bind) table_fault("row needs one handler or one binder", row.mnemonic, opcode);
    Form& f = forms_[form_count_];
    f = Form{};
    f.mnemonic = row.mnemonic;
    f.privileged = row.privileged;
    f.list_at = -1;

    for (const OperandShape& shape : row.operands) {
        if (shape.kind == OperandKind::none) break;
        FormOperand& op = f.operands[f.operand_count++];
        op.kind = shape.kind;
        op.field = shape.field;
        op.mode = shape.kind == OperandKind::ea ? static_cast<Mode>(variant_of(shape, opcode)) : shape.mode;
        op.bytes = static_cast<uint8_t>(size_bytes(operand_size(shape, row)));
        if (shape.kind == OperandKind::branch) op.bytes = static_cast<uint8_t>(variant_of(shape, opcode));
        if (op.mode == Mode::imm && op.bytes == 0) table_fault("immediate without size", row.mnemonic, opcode);
    }
    // Only <ea> operands count here, so a register operand standing first does not shift the modes
    // given to the binder.
    Mode ea_modes[2] = {Mode::none, Mode::none};
    for (int i = 0, n = 0; i < f.operand_count && n < 2; ++i) {
        if (f.operands[i].kind == OperandKind::ea) ea_modes[n++] = f.operands[i].mode;
    }
    f.handler = row.bind ? row.bind(ea_modes[0], ea_modes[1]) : row.handler;
    // The -(An) operand may stand before or after the list, so all operands are searched for it.
    for (int i = 0; i < f.operand_count; ++i) {
        if (f.operands[i].kind == OperandKind::register_list) {
            for (int j = 0; j < f.operand_count; ++j) {
                if (f.operands[j].mode == Mode::predec) f.operands[i].reversed = true;
            }
        }
    }

    // Extension words: the instruction's own first, then the operands'.
    int offset = 2;
    // For ORI.L #data,d16(An) the immediate gets offset 2 and the displacement offset 6; the total
    // of 8 bytes gives a length of 4 words.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < f.operand_count; ++i) {
            FormOperand& op = f.operands[i];
            if (own_extension(op.kind) != (pass == 0)) continue;
            op.offset = static_cast<uint8_t>(offset);
            offset += extension_bytes(op);
        }
    }
    f.length = static_cast<uint8_t>(offset / 2);
    if (f.length > 5) table_fault("instruction longer than 5 words", row.mnemonic, opcode);

    // The text: mnemonic, suffix, operands.
    append(f.format, row.mnemonic, row.mnemonic);
    if (row.size != Size::none && row.suffix) {
        append(f.format, row.size == Size::byte ? ".B" : row.size == Size::word ? ".W" : ".L", row.mnemonic);
    }
    for (int i = 0; i < f.operand_count; ++i) {
        append(f.format, i == 0 ? " " : ",", row.mnemonic);
        if (f.operands[i].kind == OperandKind::register_list) {
            // The list depends on the mask word, not on the form, so only its position is kept: 8
            // after "MOVEM.L ".
            f.list_at = static_cast<int8_t>(std::strlen(f.format));
            continue;
        }
        const char* text = f.operands[i].kind == OperandKind::literal ? row.operands[i].text
                                                                       : operand_template(f.operands[i]);
        append(f.format, text, row.mnemonic);
    }
    append(f.format, "\n", row.mnemonic);
    // The count rises only once the form is complete; the index returned is the slot just filled.
    return form_count_++;
}
