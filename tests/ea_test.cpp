// Effective addresses: the twelve modes, register steps, write-back rules.
#include "executor/ea.h"
#include "tests/cpu_fixture.h"

namespace {

// The address that the decoder forms for a memory mode given at run time.
template <class S>
uint32_t address_of(Decoder& in, Mode mode, unsigned reg) {
    // The mode is a template argument of ea(), so a value known only at run time needs one case
    // per mode. Each call has the full effect of decoding: it takes extension words from the
    // decoder and steps the address register. Register and immediate modes have no address and
    // fail the test.
    switch (mode) {
    case Mode::ind: return in.ea<S, Mode::ind>(reg).address();
    case Mode::postinc: return in.ea<S, Mode::postinc>(reg).address();
    case Mode::predec: return in.ea<S, Mode::predec>(reg).address();
    case Mode::disp: return in.ea<S, Mode::disp>(reg).address();
    case Mode::index: return in.ea<S, Mode::index>(reg).address();
    case Mode::abs_w: return in.ea<S, Mode::abs_w>(reg).address();
    case Mode::abs_l: return in.ea<S, Mode::abs_l>(reg).address();
    case Mode::pc_disp: return in.ea<S, Mode::pc_disp>(reg).address();
    case Mode::pc_index: return in.ea<S, Mode::pc_index>(reg).address();
    default: ADD_FAILURE() << "not a memory mode"; return 0;
    }
}

// The opcode word is taken to be at $2000, so a new Decoder reads its first extension word from
// $2002. Tests that need extension words store them there.
class Addressing : public CpuTest {
protected:
    void SetUp() override {
        CpuTest::SetUp();
        mc68k.PC = 0x2000;
    }
};

// A byte step on A7 is 2 instead of 1: -(A7).B from $1000 gives $0FFE, while -(A6).B gives $0FFF.
// Word and long steps are 2 and 4 on both.
TEST_F(Addressing, StepsOfPostincrementAndPredecrementKeepA7Even) {
    struct Case {
        unsigned mode, reg;
        int bytes;
        uint32_t address, after;
    };
    const Case cases[] = {
        {4, 7, 1, 0x0FFE, 0x0FFE},  // -(A7).B
        {3, 7, 1, 0x1000, 0x1002},  // (A7)+.B
        {4, 6, 1, 0x0FFF, 0x0FFF},  // -(A6).B
        {3, 6, 1, 0x1000, 0x1001},
        {4, 6, 2, 0x0FFE, 0x0FFE},
        {3, 7, 4, 0x1000, 0x1004},
        {4, 7, 4, 0x0FFC, 0x0FFC},
    };
    for (const Case& c : cases) {
        mc68k.A(c.reg) = 0x1000;
        Decoder in(mc68k);
        Mode mode = mode_of(c.mode, c.reg);
        uint32_t address = c.bytes == 1   ? address_of<Byte>(in, mode, c.reg)
                           : c.bytes == 2 ? address_of<Word>(in, mode, c.reg)
                                          : address_of<Long>(in, mode, c.reg);
        EXPECT_EQ(address, c.address) << c.mode << " " << c.reg << " " << c.bytes;
        // The register is already stepped once the address is formed, without a read or write of
        // the operand.
        EXPECT_EQ(mc68k.A(c.reg), c.after) << c.mode << " " << c.reg << " " << c.bytes;
        // These modes take no extension word, so the decoder still stands at the first one.
        EXPECT_EQ(in.next(), 0x2002u);
    }
}

TEST_F(Addressing, AddressesFromExtensionWords) {
    mc68k.A(0) = 0xFFFFFFF0;
    mc68k.A(1) = 0x00000100;
    // The upper half tells the index sizes apart: as a word this is -2, as a long word $0001FFFE.
    mc68k.D(1) = 0x0001FFFE;
    struct Case {
        unsigned mode, reg;
        uint16_t extension[2];
        uint32_t address;
        uint32_t next;
    };
    const Case cases[] = {
        {5, 0, {0x0020}, 0x00000010, 0x2004},              // d16(An) wraps
        {6, 0, {0x9802}, 0xFFFFFFF0 + 2 + 0x100, 0x2004},  // index A1, whole register
        {6, 0, {0x1002}, 0xFFFFFFF0, 0x2004},              // index D1, low word sign-extended
        {6, 0, {0x10FE}, 0xFFFFFFF0 - 2 - 2, 0x2004},      // displacement -2
        {7, 0, {0x8000}, 0xFFFF8000, 0x2004},              // abs.W sign-extended
        {7, 1, {0x0012, 0x3456}, 0x00123456, 0x2006},      // abs.L
        {7, 2, {0x0010}, 0x2012, 0x2004},                  // d16(PC): from the extension word
        {7, 3, {0x90FE}, 0x2002 - 2 + 0x100, 0x2004},      // d8(PC,A1.W)
    };
    for (const Case& c : cases) {
        // Both words are stored for each case; the second is 0 where the row gives one. The check
        // of next() shows how many the mode took.
        put_words(0x2002, {c.extension[0], c.extension[1]});
        // Decoding leaves PC alone until advance_pc(), so each new Decoder starts again at $2002.
        Decoder in(mc68k);
        EXPECT_EQ(address_of<Word>(in, mode_of(c.mode, c.reg), c.reg), c.address) << c.mode << " " << c.reg;
        EXPECT_EQ(in.next(), c.next) << c.mode << " " << c.reg;
    }

    // After an instruction's own extension word the PC base moves with it.
    put_words(0x2002, {0x0001, 0x0010});
    Decoder in(mc68k);
    // Takes the word at $2002. The displacement is then the word at $2004, and its own address is
    // the base: $2004 + $10 = $2014.
    in.word();
    EXPECT_EQ((in.ea<Byte, Mode::pc_disp>(0).address()), 0x2014u);
    in.advance_pc();
    EXPECT_EQ(mc68k.PC, 0x2006u);
}

TEST_F(Addressing, ImmediatesBySize) {
    put_words(0x2002, {0x12AB, 0xCDEF, 0x0123});
    Decoder in(mc68k);
    // A byte immediate fills a whole extension word and uses its low half, so $12AB reads as $AB
    // and the decoder moves on by 2.
    EXPECT_EQ((in.ea<Byte, Mode::imm>(4).read()), 0xABu);
    EXPECT_EQ(in.next(), 0x2004u);
    EXPECT_EQ((in.ea<Long, Mode::imm>(4).read()), 0xCDEF0123u);
    EXPECT_EQ(in.next(), 0x2008u);
}

TEST_F(Addressing, RegisterWritesKeepOrExtend) {
    mc68k.D(0) = 0x12345678;
    Decoder in(mc68k);
    // Only the low 8 bits of the value are stored, and the upper 24 bits of the register stay.
    in.ea<Byte, Mode::dn>(0).write(0x1FF);
    EXPECT_EQ(mc68k.D(0), 0x123456FFu);
    in.ea<Word, Mode::dn>(0).write(0xABCD);
    EXPECT_EQ(mc68k.D(0), 0x1234ABCDu);
    in.ea<Long, Mode::dn>(0).write(1);
    EXPECT_EQ(mc68k.D(0), 1u);

    mc68k.A(3) = 0x12345678;
    EXPECT_EQ((in.ea<Word, Mode::an>(3).read()), 0x5678u);
    // A word written to an address register replaces all 32 bits, sign-extended; a data register
    // would keep its upper half.
    in.ea<Word, Mode::an>(3).write(0x8000);
    EXPECT_EQ(mc68k.A(3), 0xFFFF8000u);
    // Index register 15 is the active stack pointer.
    mc68k.A(7) = 0x40;
    // $F800 selects A7 as a long index with displacement 0. The register operands above took no
    // extension word, so the same decoder finds it at $2002.
    put_words(0x2002, {0xF800});
    EXPECT_EQ((in.ea<Word, Mode::index>(3).address()), 0xFFFF8000u + 0x40);
}

TEST_F(Addressing, ReadModifyWriteUsesOneAddressAndOneStep) {
    mc68k.A(2) = 0x3001;  // odd: no alignment test
    put_words(0x3000, {0x0012, 0x3400});
    Decoder in(mc68k);
    auto operand = in.ea<Word, Mode::postinc>(2);
    // The operand keeps the address it was formed with. If the write formed it again, the result
    // would land at $3003 and A2 would end at $3005.
    operand.write(operand.read() + 1);
    EXPECT_EQ(memory.read_word(0x3001), 0x1235);
    EXPECT_EQ(mc68k.A(2), 0x3003u);
}

TEST_F(Addressing, StackPushAndPop) {
    mc68k.A(7) = 0x1000;
    push<Long>(mc68k, 0x11223344);
    // The long word takes A7 to $0FFC and the word to $0FFA; the pops have to come in reverse
    // order with the same sizes.
    push<Word>(mc68k, 0x5566);
    EXPECT_EQ(mc68k.A(7), 0x0FFAu);
    EXPECT_EQ(memory.read_word(0x0FFA), 0x5566);
    EXPECT_EQ(pop<Word>(mc68k), 0x5566u);
    EXPECT_EQ(pop<Long>(mc68k), 0x11223344u);
    EXPECT_EQ(mc68k.A(7), 0x1000u);
}

}  // namespace
