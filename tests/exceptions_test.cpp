// Exception entry: the TRAP sequence and its frame, the stack swap, the
// user-state trap of privileged rows, the CHK entry.
#include "tests/cpu_fixture.h"

namespace {

// Drives the CPU's exception entries and checks the stored frame, the two stack pointers, SR and
// PC they leave behind. The fixture installs one privileged test row and gives each exercised
// vector its own handler address, so the final PC shows which vector was taken. Some tests call
// the entry directly, others execute an instruction through step(). This flag is the only sign
// that the row's handler ran, so it has to be false before each step.
bool privileged_ran = false;
void privileged_handler(MC68K& cpu, uint16_t) {
    privileged_ran = true;
    // Skips the opcode word and the immediate word, which is why a run from 0x2000 ends at 0x2004.
    cpu.PC = cpu.PC + 4;
}

// A privileged stand-in in line A shaped like ORI #imm,SR.
void privileged_row(FormTable& t) {
    // The picture is the bit pattern of 0xA07C, the opcode the tests place at 0x2000. With suffix
    // false the word size stays out of the listing, which reads ORI and not ORI.W.
    t.add({.picture = "1010 0000 0111 1100", .mnemonic = "ORI", .size = Size::word, .suffix = false,
           .operands = {imm(), literal("SR")}, .handler = privileged_handler, .privileged = true});
}

class Exceptions : public CpuTest {
protected:
    void SetUp() override {
        CpuTest::SetUp();
        form_table.build(privileged_row);
        privileged_ran = false;
        // A vector's entry lies at four times its number: TRAP #15 is vector 47, and 4 * 47 = 0xBC
        // = 0x80 + 4 * 15.
        memory.write_long(4 * 15 + 0x80, 0x00003000);  // TRAP #15
        memory.write_long(0x80, 0x00003100);            // TRAP #0
        memory.write_long(0x20, 0x00003200);            // privilege violation
        memory.write_long(0x18, 0x00003300);            // CHK
    }
};

TEST_F(Exceptions, TrapFromUserStateSwapsToTheSupervisorStack) {
    mc68k.SR = 0x8715;  // T, mask 7, X Z C; user state
    mc68k.A(7) = 0x7000;
    mc68k.SSP = 0x9000;
    mc68k.USP = 0x1234;
    mc68k.PC = 0x2000;
    mc68k.trap(32 + 15, 0x2002);
    EXPECT_EQ(mc68k.USP, 0x7000u);
    // The frame takes six bytes, 0x9000 - 6 = 0x8FFA: SR at the bottom, the return address two
    // bytes above it.
    EXPECT_EQ(mc68k.A(7), 0x8FFAu);
    EXPECT_EQ(memory.read_word(0x8FFA), 0x8715);
    EXPECT_EQ(memory.read_long(0x8FFC), 0x2002u);
    // Entry clears T and sets S, while the mask and condition codes stay: 0x8715 becomes 0x2715.
    // The pushed word is the value from before that change.
    EXPECT_EQ(mc68k.SR, 0x2715);
    EXPECT_EQ(mc68k.PC, 0x3000u);
    EXPECT_EQ(capture.text(), "");
}

TEST_F(Exceptions, TrapInSupervisorStatePushesOnA7) {
    mc68k.SR = 0x2004;
    mc68k.A(7) = 0x5001;  // odd: used as it is
    mc68k.SSP = 0x9000;
    mc68k.USP = 0x7000;
    mc68k.trap(32, 0x00FF0102);
    EXPECT_EQ(mc68k.A(7), 0x4FFBu);
    EXPECT_EQ(memory.read_word(0x4FFB), 0x2004);
    EXPECT_EQ(memory.read_long(0x4FFD), 0x00FF0102u);
    // S was already set, so neither inactive stack pointer may be loaded or stored; the different
    // values in SSP and USP would expose a swap.
    EXPECT_EQ(mc68k.SSP, 0x9000u);
    EXPECT_EQ(mc68k.USP, 0x7000u);
    EXPECT_EQ(mc68k.SR, 0x2004);
    EXPECT_EQ(mc68k.PC, 0x3100u);
}

TEST_F(Exceptions, StackSwapOnlyWhenSChanges) {
    mc68k.A(7) = 0x9000;
    mc68k.USP = 0x7000;
    // A stale value: while S is set the live supervisor pointer is A7, so leaving supervisor state
    // must overwrite this with 0x9000.
    mc68k.SSP = 0x1111;
    mc68k.SR = 0x2000;
    // Only the interrupt mask differs between these two SR values, so A7 must stay put.
    mc68k.swap_stacks(0x2000, 0x2700);
    EXPECT_EQ(mc68k.A(7), 0x9000u);
    mc68k.write_sr(0x0000);  // leaves supervisor state
    EXPECT_EQ(mc68k.previous_sr, 0x2000u);
    EXPECT_EQ(mc68k.SR, 0x0000);
    EXPECT_EQ(mc68k.SSP, 0x9000u);
    EXPECT_EQ(mc68k.A(7), 0x7000u);
    mc68k.A(7) = 0x7100;
    mc68k.swap_stacks(0x0000, 0xA000);  // enters it
    EXPECT_EQ(mc68k.USP, 0x7100u);
    EXPECT_EQ(mc68k.A(7), 0x9000u);
}

TEST_F(Exceptions, PrivilegedRowInUserStateTakesTheUserStateTrap) {
    for (StepRun run : traced_and_untraced) {
        SCOPED_TRACE(name_of(run.path));
        clear_cpu(mc68k);
        privileged_ran = false;
        mc68k.VSR = run.tracing ? vsr::display_code : 0;
        mc68k.SR = 0x0003;
        mc68k.A(7) = 0x7000;
        mc68k.SSP = 0x9000;
        mc68k.PC = 0x2000;
        // Both passes push to the same addresses, so the frame is wiped first; otherwise the
        // second pass could succeed on what the first one wrote.
        memory.write_word(0x8FFA, 0);
        memory.write_long(0x8FFC, 0);
        put_words(0x2000, {0xA07C, 0x0700});
        capture.clear();
        step(run.path);
        // The trapped instruction is listed even without tracing; tracing only adds the address in
        // front.
        EXPECT_EQ(capture.text(), std::string(run.tracing ? "00002000 " : "") +
                                      "A07C 0700                ORI #$0700,SR <User State! TRAP!>\n");
        EXPECT_FALSE(privileged_ran);
        EXPECT_EQ(mc68k.A(7), 0x8FFAu);
        EXPECT_EQ(memory.read_word(0x8FFA), 0x0003);
        EXPECT_EQ(memory.read_long(0x8FFC), 0x2000u);  // the instruction's own address
        EXPECT_EQ(mc68k.USP, 0x7000u);
        EXPECT_EQ(mc68k.SR, 0x2003);
        EXPECT_EQ(mc68k.PC, 0x3200u);
    }
}

TEST_F(Exceptions, PrivilegedRowInSupervisorStateRuns) {
    for (StepRun run : traced_and_untraced) {
        SCOPED_TRACE(name_of(run.path));
        privileged_ran = false;
        mc68k.VSR = run.tracing ? vsr::display_code : 0;
        mc68k.SR = 0x2000;
        mc68k.PC = 0x2000;
        put_words(0x2000, {0xA07C, 0x0700});
        capture.clear();
        step(run.path);
        EXPECT_TRUE(privileged_ran);
        EXPECT_EQ(capture.text(), run.tracing ? "00002000 A07C 0700                ORI #$0700,SR\n" : "");
        EXPECT_EQ(mc68k.PC, 0x2004u);
    }
}

TEST_F(Exceptions, ChkEntryFromUserState) {
    mc68k.VSR = vsr::display_code;
    mc68k.SR = 0x0008;
    mc68k.A(7) = 0x7000;
    mc68k.SSP = 0x9000;
    // The argument is the return address that goes into the frame, as with the second argument of
    // trap().
    mc68k.chk_exception(0x2004);
    EXPECT_EQ(capture.text(), "CHK interrupt\n");
    EXPECT_EQ(memory.read_word(0x8FFA), 0x0008);
    EXPECT_EQ(memory.read_long(0x8FFC), 0x2004u);
    EXPECT_EQ(mc68k.A(7), 0x8FFAu);
    EXPECT_EQ(mc68k.PC, 0x3300u);
}

}  // namespace
