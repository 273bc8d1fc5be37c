// Condition codes of the shared ALU helpers and the sixteen conditions.
#include "executor/alu.h"
#include "tests/cpu_fixture.h"

namespace {

// Tests the flag helpers directly, with no opcode to decode. The Alu tests load SR, call a helper
// while an InsideStep object is alive, and compare the result and SR once it is gone. The
// Conditions test needs no CPU: it passes a status word and a condition number straight to
// condition.
constexpr uint16_t X = sr::x, N = sr::n, Z = sr::z, V = sr::v, C = sr::c;

class Alu : public CpuTest {};

TEST_F(Alu, AddSubCompareFlags) {
    // The order matters: the switch below computes its selector from these values, so a new or
    // moved entry needs its case numbers changed too.
    enum Op { add, sub, cmp, addx, subx };
    struct Case {
        Op op;
        int bytes;
        uint16_t sr_in;
        uint32_t src, dst, result;
        uint16_t sr_out;
    };
    // Operands are listed source first, and sub computes dst - src: source 1 and destination $80
    // give $7F with V, since -128 - 1 does not fit a signed byte.
    const Case cases[] = {
        {add, 1, 0, 0x01, 0x7F, 0x80, N | V},
        {add, 1, 0, 0x01, 0xFF, 0x00, X | Z | C},
        {add, 2, X | N, 0x0001, 0x0001, 0x0002, 0},
        {add, 4, 0, 0x80000000, 0x80000000, 0, X | Z | V | C},
        {sub, 1, 0, 0x01, 0x00, 0xFF, X | N | C},     // NEG of 1
        {sub, 1, 0, 0x01, 0x80, 0x7F, V},
        {sub, 2, X, 0x0001, 0x0001, 0x0000, Z},
        {sub, 4, 0, 0x00000001, 0x80000000, 0x7FFFFFFF, V},
        {cmp, 1, X, 0x02, 0x01, 0x01, X | N | C},      // X kept, destination unchanged
        {cmp, 2, 0, 0x8000, 0x0000, 0x0000, N | V | C},
        {addx, 1, X | Z, 0xFF, 0x00, 0x00, X | Z | C},  // zero keeps Z
        {addx, 1, X, 0xFF, 0x00, 0x00, X | C},          // ... and does not set it
        {addx, 2, Z, 0x0001, 0x0001, 0x0002, 0},        // nonzero clears it
        {subx, 1, X | Z, 0x00, 0x01, 0x00, Z},
        {subx, 4, X | Z, 0x00000000, 0x00000000, 0xFFFFFFFF, X | N | C},
    };
    for (const Case& c : cases) {
        mc68k.SR = static_cast<uint16_t>(0x2700 | c.sr_in);
        // The cmp cases never assign r, so their expected result is simply dst.
        uint32_t r = c.dst;
        {
            InsideStep step(mc68k);
            // Three selectors per operation, in the order byte, word, long: subx on a word is 4 *
            // 3 + 1 = 13. The default branch takes 14, subx on a long.
            switch (c.op * 3 + (c.bytes == 1 ? 0 : c.bytes == 2 ? 1 : 2)) {
            case 0: r = alu::add<Byte>(mc68k, c.src, c.dst); break;
            case 1: r = alu::add<Word>(mc68k, c.src, c.dst); break;
            case 2: r = alu::add<Long>(mc68k, c.src, c.dst); break;
            case 3: r = alu::sub<Byte>(mc68k, c.src, c.dst); break;
            case 4: r = alu::sub<Word>(mc68k, c.src, c.dst); break;
            case 5: r = alu::sub<Long>(mc68k, c.src, c.dst); break;
            case 6: alu::cmp<Byte>(mc68k, c.src, c.dst); break;
            case 7: alu::cmp<Word>(mc68k, c.src, c.dst); break;
            case 8: alu::cmp<Long>(mc68k, c.src, c.dst); break;
            case 9: r = alu::addx<Byte>(mc68k, c.src, c.dst); break;
            case 10: r = alu::addx<Word>(mc68k, c.src, c.dst); break;
            case 11: r = alu::addx<Long>(mc68k, c.src, c.dst); break;
            case 12: r = alu::subx<Byte>(mc68k, c.src, c.dst); break;
            case 13: r = alu::subx<Word>(mc68k, c.src, c.dst); break;
            default: r = alu::subx<Long>(mc68k, c.src, c.dst); break;
            }
        }
        EXPECT_EQ(r, c.result) << "case " << (&c - cases);
        EXPECT_EQ(mc68k.SR, 0x2700 | c.sr_out) << "case " << (&c - cases);
    }
}

// Bits above the operand size must not count. $18000 as a word is $8000, so N is set; $100 as a
// byte is 0, so Z is set. The second call starts from the SR of the first and so also shows N
// being cleared.
TEST_F(Alu, LogicalClearsVAndCAndKeepsX) {
    mc68k.SR = 0x2000 | X | V | C;
    {
        InsideStep step(mc68k);
        alu::logical<Word>(mc68k, 0x18000);
    }
    EXPECT_EQ(mc68k.SR, 0x2000 | X | N);
    {
        InsideStep step(mc68k);
        alu::logical<Byte>(mc68k, 0x100);
    }
    EXPECT_EQ(mc68k.SR, 0x2000 | X | Z);
}

TEST(Conditions, SixteenTests) {
    struct Case {
        unsigned cc;
        uint16_t ccr;
        bool holds;
    };
    // Conditions 12 and 13 compare N with V, and 14 and 15 add Z: with Z, N and V all set, 15
    // holds through Z alone. Condition 4 with X set shows that X does not stand in for C.
    const Case cases[] = {
        {0, 0, true},      {1, 0x1F, false},  {2, 0, true},      {2, Z, false},     {2, C, false},
        {3, Z, true},      {3, C, true},      {3, N | V, false}, {4, X, true},      {5, C, true},
        {6, Z, false},     {7, Z, true},      {8, V, false},     {9, V, true},      {10, N, false},
        {11, N, true},     {12, N | V, true}, {12, N, false},    {13, V, true},     {13, N | V, false},
        {14, 0, true},     {14, N | V, true}, {14, Z, false},    {14, N, false},    {15, Z | N | V, true},
        {15, V, true},     {15, N | V, false},
    };
    for (const Case& c : cases) {
        // $A700 sets bits outside the flags, which must not affect the answer.
        EXPECT_EQ(condition(static_cast<uint16_t>(0xA700 | c.ccr), c.cc), c.holds) << c.cc << " " << c.ccr;
    }
}

}  // namespace
