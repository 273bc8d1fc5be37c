// Line 0, immediate data: ORI, ANDI, SUBI, ADDI, EORI and CMPI, and ORI,
// ANDI and EORI to CCR and to SR.
#include "executor/families.h"
#include "executor/two_operand.h"

namespace {

// #data,CCR: the whole low byte of SR takes part; the upper byte stays.
template <class Op>
void to_ccr(MC68K& cpu, uint16_t) {
    Decoder in(cpu);
    uint32_t data = in.immediate<Byte>();
    uint16_t status = cpu.status();
    cpu.set_status(static_cast<uint16_t>((status & 0xFF00) | (Op::combine(status, data) & 0xFF)));
    in.advance_pc();
}

// #data,SR, privileged: all 16 bits, then the stack swap when S changes.
template <class Op>
void to_sr(MC68K& cpu, uint16_t) {
    Decoder in(cpu);
    uint32_t data = in.immediate<Word>();
    cpu.write_sr(static_cast<uint16_t>(Op::combine(cpu.status(), data)));
    in.advance_pc();
}

// OPI.S #imm,<ea>: bits 11-9 = `code`.
template <class Op>
void add_immediate_rows(FormTable& t, unsigned code, const char* mnemonic) {
    add_three_sizes<ImmediateToEa, Op>(t, Picture("0000 iii0 ssmm myyy").with('i', code), mnemonic,
                                       {imm(), ea(modes::data_alterable)});
}

// The #imm code in the byte size is the CCR form, in the word size the SR form.
template <class Op>
void add_status_rows(FormTable& t, unsigned code, const char* mnemonic) {
    Picture picture = Picture("0000 iii0 0w11 1100").with('i', code);
    t.add({.picture = picture.with('w', 0), .mnemonic = mnemonic, .operands = {imm(Size::byte), literal("CCR")},
           .handler = to_ccr<Op>});
    t.add({.picture = picture.with('w', 1), .mnemonic = mnemonic, .operands = {imm(Size::word), literal("SR")},
           .handler = to_sr<Op>, .privileged = true});
}

}  // namespace

void add_line0_immediate_forms(FormTable& t) {
    add_immediate_rows<op::Or>(t, 0, "ORI");
    add_status_rows<op::Or>(t, 0, "ORI");
    add_immediate_rows<op::And>(t, 1, "ANDI");
    add_status_rows<op::And>(t, 1, "ANDI");
    add_immediate_rows<op::Sub>(t, 2, "SUBI");
    add_immediate_rows<op::Add>(t, 3, "ADDI");
    add_immediate_rows<op::Eor>(t, 5, "EORI");
    add_status_rows<op::Eor>(t, 5, "EORI");
    add_immediate_rows<op::Cmp>(t, 6, "CMPI");
}
