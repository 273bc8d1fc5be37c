// The table of instruction forms: for every opcode word, the handler that
// executes it and the form that lists it (mnemonic format, length in words,
// where its format arguments come from). The executor, its trace listing and
// the disassembler all take the form from here, so one opcode word has one
// text and one length everywhere.
//
// A family registers rows from bit pictures, in its add_lineN_forms function
// (executor/families.h):
//
//   t.add({.picture = "0001 xxx MMM mmm yyy", .mnemonic = "MOVE", .size = Size::byte,
//          .operands = {ea(modes::data), move_ea(modes::data_alterable)},
//          .bind = bind_modes<Move<Byte>>});
//
// A picture has 16 bit characters (blanks are ignored): '0' and '1' are fixed
// bits, any letter a field that takes every value. Picture::with('c', 5) fixes
// the bits of field 'c' to 5, for rows that differ by a field (conditions,
// sizes). Every opcode word that matches is bound, except where an <ea>
// operand's mode lies outside its accepted set: that word stays free and the
// final pass makes it the invalid-code form. Binding a word twice aborts the
// start-up with both mnemonics named.
//
// One row gives one form per combination of its operands' modes (and, for a
// branch, per displacement size); the form's text is built by one rule: the
// mnemonic, ".B"/".W"/".L" when the row has a size and a suffix, then a blank
// and the operand templates joined by ',', then "\n". Extension words are
// laid out in the MC68000's order: first the instruction's own (immediate,
// bit number, register mask, LINK/STOP data, DBcc and branch displacements),
// then those of the operands in text order (source before destination).
//
// A privileged row's words are bound to a gate that takes the user-state
// trap when S is clear and otherwise calls the row's handler, which therefore
// runs only in supervisor state.
#pragma once

#include <array>
#include <cstdint>

#include "executor/modes.h"
#include "executor/size.h"

class MC68K;

// Executes one instruction; PC holds the opcode word's address on entry and
// the handler advances or loads it.
using Handler = void (*)(MC68K& cpu, uint16_t opcode);

// Gives a row's handler for one form, from the modes of the form's <ea>
// operands in operand order (Mode::none where there are fewer than two):
// one straight handler per instruction, size and modes (executor/bind.h).
using Binder = Handler (*)(Mode first, Mode second);

// Where one operand's text and format arguments come from.
enum class OperandKind : uint8_t {
    none,
    ea,             // <ea>: mode and register from the opcode (source or MOVE destination fields)
    reg,            // a fixed mode with the register of field x or y: Dn, An, -(An), (An)+, d16(An)
    immediate,      // the instruction's own immediate data
    quick,          // bits 11-9, 0 meaning 8: "#$%1X"
    shift_count,    // bits 11-9, 0 meaning 8: "#$%d"
    bit_number,     // low byte of the own extension word: "#$%1X"
    moveq_data,     // low byte of the opcode word: "#$%02X"
    trap_vector,    // bits 3-0: "#$%01X"
    dbcc_target,    // PC + 2 + the displacement word: "$%08X"
    branch,         // target and displacement: "$%08X\t($%02X)", or "($%04X)" when bits 7-0 are 0
    register_list,  // MOVEM's register mask
    literal,        // a register name: "SR", "CCR", "USP"
};

// A register field: bits 2-0 (y) or bits 11-9 (x).
enum class Field : uint8_t { y, x };

struct OperandShape {
    OperandKind kind = OperandKind::none;
    Field field = Field::y;
    Mode mode = Mode::none;    // reg: its mode; immediate: Mode::imm
    ModeSet accepted = 0;      // ea: the modes that bind
    Size size = Size::none;    // ea, immediate: operand size when it is not the row's
    const char* text = nullptr;  // literal
};

// <ea> of bits 5-3 and 2-0; `size` for a word source of a row without size
// (CHK, MULU, MOVE to SR ...).
constexpr OperandShape ea(ModeSet accepted, Size size = Size::none) {
    return {.kind = OperandKind::ea, .field = Field::y, .accepted = accepted, .size = size};
}
// MOVE's destination <ea>: mode bits 8-6, register bits 11-9.
constexpr OperandShape move_ea(ModeSet accepted) {
    return {.kind = OperandKind::ea, .field = Field::x, .accepted = accepted};
}
constexpr OperandShape reg(Mode mode, Field field) { return {.kind = OperandKind::reg, .field = field, .mode = mode}; }
constexpr OperandShape dx() { return reg(Mode::dn, Field::x); }
constexpr OperandShape dy() { return reg(Mode::dn, Field::y); }
constexpr OperandShape ax() { return reg(Mode::an, Field::x); }
constexpr OperandShape ay() { return reg(Mode::an, Field::y); }
constexpr OperandShape imm(Size size = Size::none) {
    return {.kind = OperandKind::immediate, .mode = Mode::imm, .size = size};
}
constexpr OperandShape quick() { return {.kind = OperandKind::quick}; }
constexpr OperandShape shift_count() { return {.kind = OperandKind::shift_count}; }
constexpr OperandShape bit_number() { return {.kind = OperandKind::bit_number}; }
constexpr OperandShape moveq_data() { return {.kind = OperandKind::moveq_data}; }
constexpr OperandShape trap_vector() { return {.kind = OperandKind::trap_vector}; }
constexpr OperandShape dbcc_target() { return {.kind = OperandKind::dbcc_target}; }
constexpr OperandShape branch() { return {.kind = OperandKind::branch}; }
constexpr OperandShape register_list() { return {.kind = OperandKind::register_list}; }
constexpr OperandShape literal(const char* name) { return {.kind = OperandKind::literal, .text = name}; }

// A 16-bit picture of an opcode: fixed bits and lettered fields.
class Picture {
public:
    Picture(const char* text);  // NOLINT: rows are written with plain strings
    Picture with(char letter, unsigned value) const;

    uint16_t fixed_mask() const { return fixed_mask_; }
    uint16_t fixed_bits() const { return fixed_bits_; }

private:
    uint16_t fixed_mask_ = 0;
    uint16_t fixed_bits_ = 0;
    char letter_[16] = {};  // per bit, 0 for a fixed bit
};

constexpr int max_operands = 3;

struct Row {
    Picture picture;
    const char* mnemonic;
    Size size = Size::none;  // operation size: suffix and immediate width
    bool suffix = true;      // shows the size suffix when size is not none
    std::array<OperandShape, max_operands> operands{};
    Handler handler = nullptr;  // the handler of every form, or
    Binder bind = nullptr;      // the one that picks each form's handler
    bool privileged = false;
};

// One operand of a form, resolved for that form.
struct FormOperand {
    OperandKind kind;
    Mode mode;        // ea, reg: this form's mode; immediate: Mode::imm
    Field field;
    uint8_t bytes;    // immediate width; branch: 1 or 2 (displacement size)
    uint8_t offset;   // its first extension word, in bytes from the opcode word
    bool reversed;    // register_list: the mask is in -(An) order
};

constexpr int format_capacity = 48;

struct Form {
    char format[format_capacity];  // printf format of the mnemonic text
    Handler handler;               // this form's handler (the slot may hold the privilege gate)
    const char* mnemonic;
    FormOperand operands[max_operands];
    uint8_t operand_count;
    uint8_t length;                // words, 1 to 5
    int8_t list_at;                // MOVEM: where the register list stands in format, else -1
    bool privileged;
    bool invalid;                  // the invalid-code form: no row binds this word
};

constexpr int max_forms = 4096;

class FormTable {
public:
    // Builds the whole table: every family's rows (executor/families.h),
    // then `extra` rows, then the invalid-code form in every free slot. May
    // run again; nothing may execute meanwhile.
    void build(void (*extra)(FormTable&) = nullptr);
    // build() unless already built.
    void ensure_built();
    // Binds every word of the row's picture whose operand modes are accepted.
    void add(const Row& row);

    Handler handler(uint32_t opcode) const { return handlers_[opcode & 0xFFFF]; }
    const Form& form(uint16_t opcode) const { return forms_[form_of_[opcode]]; }
    int form_count() const { return form_count_; }

private:
    int new_form(const Row& row, uint16_t opcode);

    Handler handlers_[0x10000];
    uint16_t form_of_[0x10000];
    Form forms_[max_forms];
    int form_count_;
    bool built_;
};

extern FormTable form_table;
