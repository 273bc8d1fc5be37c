// The table of forms and the listing writer: text by the rule, extension
// word order, lengths, words column, MOVEM lists, branches, the user-state
// form. The rows are stand-ins in lines A and F with the field layout of the
// real instructions, so the words differ from the real encodings only in
// the top four bits.
#include <cstdio>
#include <string>

#include "executor/listing.h"
#include "tests/cpu_fixture.h"

namespace {

void no_op(MC68K&, uint16_t) {}

// Indexed by bits 11-8 of the opcode, so the order is that of the MC68000 condition codes; BRA and
// BSR take slots 0 and 1, where DBcc has T and F.
const char* const branch_names[16] = {"BRA", "BSR", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                      "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};

void operand_rows(FormTable& t) {
    t.add({.picture = "1010 0000 00mm myyy", .mnemonic = "ORI", .size = Size::byte,
           .operands = {imm(), ea(modes::data_alterable)}, .handler = no_op});
    t.add({.picture = "1010 0110 10mm myyy", .mnemonic = "ADDI", .size = Size::longword,
           .operands = {imm(), ea(modes::data_alterable)}, .handler = no_op});
    t.add({.picture = "1010 1000 01mm myyy", .mnemonic = "BCHG", .operands = {bit_number(), ea(modes::data & ~mode_bit(Mode::imm))},
           .handler = no_op});
    t.add({.picture = "1010 0111 1100 0000", .mnemonic = "ORI", .size = Size::word, .suffix = false,
           .operands = {imm(), literal("SR")}, .handler = no_op, .privileged = true});
    t.add({.picture = "1010 0010 0011 1100", .mnemonic = "ANDI", .size = Size::byte, .suffix = false,
           .operands = {imm(), literal("CCR")}, .handler = no_op});
    t.add({.picture = "1010 0110 11mm myyy", .mnemonic = "MOVE", .operands = {ea(modes::data, Size::word), literal("SR")},
           .handler = no_op});
    t.add({.picture = "1010 1110 0100 vvvv", .mnemonic = "TRAP", .operands = {trap_vector()}, .handler = no_op});
    t.add({.picture = "1010 1110 0101 0yyy", .mnemonic = "LINK", .operands = {ay(), imm(Size::word)},
           .handler = no_op});
    // A quick field of 0 means 8, as does a shift count of 0 in the next row: $A140 has qqq = 000
    // and lists #$8, $A751 has 011 and lists #$3.
    t.add({.picture = "1010 qqq1 01mm myyy", .mnemonic = "ADDQ", .size = Size::longword,
           .operands = {quick(), ea(modes::alterable)}, .handler = no_op});
    // The mode bits belong to no operand here: $A110 has mmm = 010 and still lists D0, from yyy
    // alone.
    t.add({.picture = "1010 ccc1 00mm myyy", .mnemonic = "ROXR", .size = Size::byte,
           .operands = {shift_count(), dy()}, .handler = no_op});
    t.add({.picture = "1111 xxx MMM mmm yyy", .mnemonic = "MOVE", .size = Size::longword,
           .operands = {ea(modes::all), move_ea(modes::data_alterable)}, .handler = no_op});
}

void branch_rows(FormTable& t) {
    // Fixing the c field gives sixteen rows of 256 words each, which do not overlap and together
    // fill line A.
    for (unsigned cc = 0; cc < 16; ++cc) {
        t.add({.picture = Picture("1010 cccc dddd dddd").with('c', cc), .mnemonic = branch_names[cc],
               .operands = {branch()}, .handler = no_op});
    }
    t.add({.picture = "1111 0000 1100 1yyy", .mnemonic = "DBT", .operands = {dy(), dbcc_target()}, .handler = no_op});
    t.add({.picture = "1111 xxx1 dddd dddd", .mnemonic = "MOVEQ", .operands = {moveq_data(), dx()}, .handler = no_op});
    t.add({.picture = "1111 1000 10mm myyy", .mnemonic = "MOVEM", .size = Size::word,
           .operands = {register_list(), ea((modes::control & modes::alterable) | mode_bit(Mode::predec))},
           .handler = no_op});
    // The mask word comes right after the opcode in both directions, though here the list is the
    // last operand in the text: in $FCF8 $0101 $5678 the mask is $0101 and the address $5678.
    t.add({.picture = "1111 1100 11mm myyy", .mnemonic = "MOVEM", .size = Size::longword,
           .operands = {ea(modes::control | mode_bit(Mode::postinc)), register_list()}, .handler = no_op});
}

class Listing : public CpuTest {
protected:
    // The line of the words at $2000 as write() gives it, and its length.
    std::string line(std::initializer_list<uint16_t> words, uint32_t address = 0x2000) {
        put_words(address, words);
        capture.clear();
        // The last argument is the text for a word with no form, and the result counts words, not
        // bytes.
        length = listing::write(address, *words.begin(), "?\n");
        return capture.text();
    }
    int length = 0;
};

TEST_F(Listing, OperandTemplatesExtensionOrderAndWordsColumn) {
    form_table.build(operand_rows);
    struct Case {
        std::initializer_list<uint16_t> words;
        const char* text;
        int length;
    };
    // The words column is padded to 25 characters, just enough for five words and their spaces, so
    // every mnemonic starts at the same place. A byte immediate takes the low half of its word:
    // $1234 gives #$34. Index registers print as X0 to X15, the address registers from X8 up,
    // without the index size: $B8FF has bit 15 set and register 3, hence X11, and its long-index
    // bit is not shown.
    const Case cases[] = {
        {{0xA000, 0x1234}, "A000 1234                ORI.B #$34,D0\n", 2},
        {{0xA680, 0x1234, 0x5678}, "A680 1234 5678           ADDI.L #$12345678,D0\n", 3},
        {{0xA039, 0x0001, 0x0000, 0xABCD}, "A039 0001 0000 ABCD      ORI.B #$01,$0000ABCD\n", 4},
        {{0xF3FC, 0x0000, 0x1234, 0x0000, 0xABCD}, "F3FC 0000 1234 0000 ABCD MOVE.L #$00001234,$0000ABCD\n", 5},
        {{0xF130, 0x1234}, "F130 1234                MOVE.L $34(A0,X1),-(A0)\n", 2},
        {{0xF130, 0xB8FF}, "F130 B8FF                MOVE.L $FF(A0,X11),-(A0)\n", 2},
        {{0xF03A, 0x0010}, "F03A 0010                MOVE.L $0010(PC),D0\n", 2},
        {{0xF17B, 0x9802, 0x0004}, "F17B 9802 0004           MOVE.L $02(PC,X9),$0004(A0)\n", 3},
        {{0xF3F8, 0x8000, 0x0001, 0x0002}, "F3F8 8000 0001 0002      MOVE.L $8000,$00010002\n", 4},
        {{0xF0C8}, "F0C8                     MOVE.L A0,(A0)+\n", 1},
        // The bit number's own word comes before the <ea>'s.
        {{0xA87A, 0x0034, 0x0010}, "A87A 0034 0010           BCHG #$34,$0010(PC)\n", 3},
        {{0xA23C, 0x00FE}, "A23C 00FE                ANDI #$FE,CCR\n", 2},
        {{0xA6FC, 0x1234}, "A6FC 1234                MOVE #$1234,SR\n", 2},
        {{0xA6D0}, "A6D0                     MOVE (A0),SR\n", 1},
        {{0xAE4F}, "AE4F                     TRAP #$F\n", 1},
        {{0xAE56, 0xFFF0}, "AE56 FFF0                LINK A6,#$FFF0\n", 2},
        {{0xA140}, "A140                     ADDQ.L #$8,D0\n", 1},
        {{0xA751}, "A751                     ADDQ.L #$3,(A1)\n", 1},
        {{0xA110}, "A110                     ROXR.B #$8,D0\n", 1},
        {{0xA310}, "A310                     ROXR.B #$1,D0\n", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line(c.words), c.text);
        EXPECT_EQ(length, c.length) << c.text;
        EXPECT_EQ(form_table.form(*c.words.begin()).length, c.length) << c.text;
    }
}

TEST_F(Listing, UnacceptedModesAndUnboundWordsAreTheInvalidForm) {
    form_table.build(operand_rows);
    // MOVE.L to An, to d16(PC) and to #imm; ORI.B to An; mode 7 with register 5.
    for (uint16_t opcode : {0xF048, 0xF5C0, 0xF9C0, 0xA008, 0xA03D, 0xA040, 0xFFFF}) {
        // $A040 matches no picture, as ORI.B needs 00 in bits 7-6; $FFFF matches the MOVE picture
        // but has mode 7 register 7 on both sides, which is refused.
        EXPECT_TRUE(form_table.form(opcode).invalid) << std::hex << opcode;
        char column[32];
        std::snprintf(column, sizeof column, "%04X                     ?\n", opcode);
        EXPECT_EQ(line({opcode}), column);
        EXPECT_EQ(length, 1);
    }
}

TEST_F(Listing, BranchesDbccMoveqAndMovemLists) {
    form_table.build(branch_rows);
    // Displacements count from the address after the opcode word, and the raw value follows in
    // brackets. At $2000, $01 gives $2002 + 1 = $2003; a zero byte means that a displacement word
    // follows, as in $2002 + $1234 = $3236.
    EXPECT_EQ(line({0xA001}), "A001                     BRA $00002003\t($01)\n");
    EXPECT_EQ(line({0xA000, 0x1234}), "A000 1234                BRA $00003236\t($1234)\n");
    EXPECT_EQ(length, 2);
    EXPECT_EQ(line({0xA6FE}, 0x1000), "A6FE                     BNE $00001000\t($FE)\n");
    EXPECT_EQ(line({0xA700, 0xFFFC}), "A700 FFFC                BEQ $00001FFE\t($FFFC)\n");
    // The byte $80 is -128, and $12 - $80 wraps to $FFFFFF92: the target prints with all 32 bits,
    // not cut to a 24-bit address.
    EXPECT_EQ(line({0xA180}, 0x10), "A180                     BSR $FFFFFF92\t($80)\n");
    EXPECT_EQ(line({0xF0C8, 0x1234}), "F0C8 1234                DBT D0,$00003236\n");
    EXPECT_EQ(line({0xFFFF}), "FFFF                     MOVEQ #$FF,D7\n");

    // Register lists run from the highest mask bit down with a "/" only between
    // two names; -(An) reverses them.
    EXPECT_EQ(line({0xF890, 0x1234}), "F890 1234                MOVEM.W A4/A1/D5/D4/D2,(A0)\n");
    // With -(An), bit n stands for register 15 - n: $1234 has bits 12, 9, 5, 4 and 2 set, which
    // give D3, D6, A2, A3 and A5.
    EXPECT_EQ(line({0xF8A0, 0x1234}), "F8A0 1234                MOVEM.W D3/D6/A2/A3/A5,-(A0)\n");
    EXPECT_EQ(line({0xF8A7, 0x8001}), "F8A7 8001                MOVEM.W D0/A7,-(A7)\n");
    EXPECT_EQ(line({0xFCD0, 0x0000}), "FCD0 0000                MOVEM.L (A0),\n");
    EXPECT_EQ(line({0xFCF8, 0x0101, 0x5678}), "FCF8 0101 5678           MOVEM.L $5678,A0/D0\n");
    EXPECT_EQ(line({0xFCF0, 0x0003, 0x5078}), "FCF0 0003 5078           MOVEM.L $78(A0,X5),D1/D0\n");
    EXPECT_EQ(line({0xF8B9, 0x0002, 0x5678, 0x9ABC}), "F8B9 0002 5678 9ABC      MOVEM.W D1,$56789ABC\n");
    EXPECT_EQ(length, 4);
}

TEST_F(Listing, UserStateFormAndTraceHead) {
    form_table.build(operand_rows);
    put_words(0x2000, {0xA7C0, 0x0700});
    listing::write_user_state(0x2000, 0xA7C0);
    EXPECT_EQ(capture.text(), "A7C0 0700                ORI #$0700,SR <User State! TRAP!>\n");

    // The trace prints the address column, then the line, before the handler runs.
    capture.clear();
    mc68k.PC = 0x2000;
    mc68k.VSR = vsr::display_code;
    put_words(0x2000, {0xA000, 0x1234});
    step();
    EXPECT_EQ(capture.text(), "00002000 A000 1234                ORI.B #$34,D0\n");
}

TEST(FormTableDeath, BindingAWordTwiceStopsTheBuild) {
    auto overlapping = [](FormTable& t) {
        t.add({.picture = "1010 0000 0000 0xxx", .mnemonic = "ONE", .handler = no_op});
        t.add({.picture = "1010 0000 0000 01xx", .mnemonic = "TWO", .handler = no_op});
    };
    // ONE covers $A000-$A007 and TWO $A004-$A007, so four words clash. The death test runs the
    // build in a child process, so form_table in this process is left as it was.
    EXPECT_DEATH(form_table.build(overlapping), "bound twice: ONE and TWO");
}

TEST(FormTableDeath, AFieldValueTooWideStopsTheBuildNamingTheField) {
    // Four c bits hold 0 to 15, and 16 needs a fifth. The expected text is a regular expression,
    // hence the escaped brackets and dollar sign.
    EXPECT_DEATH(Picture("1010 cccc 0000 0000").with('c', 16), "does not fit: field c \\(\\$0010\\)");
}

TEST(FormTableAfterBuild, EveryWordHasAHandlerAndAFormOfOneToFiveWords) {
    form_table.build();
    for (int opcode = 0; opcode < 0x10000; ++opcode) {
        ASSERT_NE(form_table.handler(static_cast<uint16_t>(opcode)), nullptr) << opcode;
        int length = form_table.form(static_cast<uint16_t>(opcode)).length;
        ASSERT_TRUE(length >= 1 && length <= 5) << opcode;
    }
    EXPECT_TRUE(form_table.form(0xA000).invalid);
    EXPECT_TRUE(form_table.form(0xF123).invalid);
    EXPECT_TRUE(form_table.form(0x4AFC).invalid);
    EXPECT_EQ(std::string(form_table.form(0x4E71).format), "NOP\n");
}

}  // namespace
