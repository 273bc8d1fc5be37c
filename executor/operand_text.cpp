/*
 * Turns one operand of an instruction into a printf template and the numbers that fill it.
 * operand_template picks the text and operand_values reads the numbers, each with its own switch
 * over the operand's kind and mode. The two must agree: a template's conversions have to match the
 * values in count, order and size. A kind that neither lists gives an empty template and no
 * values.
 */
#include "executor/operand_text.h"

#include "executor/encoded_values.h"
#include "machine/memory.h"

namespace {

const char* mode_template(Mode mode, int bytes) {
    switch (mode) {
    case Mode::dn: return "D%d";
    case Mode::an: return "A%d";
    case Mode::ind: return "(A%d)";
    case Mode::postinc: return "(A%d)+";
    case Mode::predec: return "-(A%d)";
    case Mode::disp: return "$%04X(A%d)";
    case Mode::index: return "$%02X(A%d,X%d)";
    case Mode::abs_w: return "$%04X";
    case Mode::abs_l: return "$%08X";
    case Mode::pc_disp: return "$%04X(PC)";
    case Mode::pc_index: return "$%02X(PC,X%d)";
    // Sizes other than 1 and 2 print eight digits, in step with immediate_value, which then reads
    // a long.
    case Mode::imm: return bytes == 1 ? "#$%02X" : bytes == 2 ? "#$%04X" : "#$%08X";
    case Mode::none: break;
    }
    return "";
}

// The value of an immediate of `bytes` at address e.
unsigned immediate_value(uint32_t e, int bytes) {
    // A byte immediate fills a whole extension word; its value is the low byte, second in
    // big-endian order.
    if (bytes == 1) return memory.read_byte(e + 1);
    if (bytes == 2) return memory.read_word(e);
    return memory.read_long(e);
}

}  // namespace

const char* operand_template(const FormOperand& operand) {
    switch (operand.kind) {
    case OperandKind::ea:
    case OperandKind::reg:
    case OperandKind::immediate: return mode_template(operand.mode, operand.bytes);
    case OperandKind::quick:
    case OperandKind::bit_number: return "#$%1X";
    case OperandKind::shift_count: return "#$%d";
    case OperandKind::moveq_data: return "#$%02X";
    case OperandKind::trap_vector: return "#$%01X";
    case OperandKind::dbcc_target: return "$%08X";
    case OperandKind::branch: return operand.bytes == 2 ? "$%08X\t($%04X)" : "$%08X\t($%02X)";
    default: return "";
    }
}

int operand_values(const FormOperand& operand, uint32_t address, uint16_t opcode, unsigned* values) {
    const uint32_t e = address + operand.offset;
    // Opcode $D641 gives 3 for Field::x (bits 11-9) and 1 for any other field (bits 2-0).
    const unsigned reg = operand.field == Field::x ? opcode >> 9 & 7 : opcode & 7;
    switch (operand.kind) {
    case OperandKind::ea:
    case OperandKind::reg:
    case OperandKind::immediate:
        switch (operand.mode) {
        case Mode::disp:
            // The displacement stays as encoded, without sign extension: -2 shows as $FFFE.
            values[0] = memory.read_word(e);
            values[1] = reg;
            return 2;
        case Mode::index:
            values[0] = memory.read_byte(e + 1);
            values[1] = reg;
            // The top four bits are the D/A flag and the register number, so A1 prints as X9:
            // extension word $9004 gives $04 and 9.
            values[2] = memory.read_word(e) >> 12;
            return 3;
        case Mode::abs_w:
        case Mode::pc_disp: values[0] = memory.read_word(e); return 1;
        case Mode::abs_l: values[0] = memory.read_long(e); return 1;
        case Mode::pc_index:
            values[0] = memory.read_byte(e + 1);
            values[1] = memory.read_word(e) >> 12;
            return 2;
        case Mode::imm: values[0] = immediate_value(e, operand.bytes); return 1;
        default: values[0] = reg; return 1;
        }
    case OperandKind::quick:
    case OperandKind::shift_count: values[0] = quick_value(opcode); return 1;
    case OperandKind::bit_number: values[0] = memory.read_byte(e + 1); return 1;
    case OperandKind::moveq_data: values[0] = memory.read_byte(address + 1); return 1;
    case OperandKind::trap_vector: values[0] = opcode & 15; return 1;
    case OperandKind::dbcc_target: values[0] = dbcc_target(address); return 1;
    case OperandKind::branch:
        values[0] = branch_target(address, opcode);
        // The size test mirrors the one in operand_template; opcode $6006 with a one-byte
        // displacement gives $06 here.
        values[1] = operand.bytes == 2 ? memory.read_word(e) : opcode & 0xFF;
        return 2;
    default: return 0;
    }
}
