// CPU control: the invalid-code entry, set-up and reset, the register dump.
#include <cstdio>

#include "platform/settings_file.h"
#include "tests/cpu_fixture.h"

namespace {

class Control : public CpuTest {};

// The checked step leaves the count at 1, for the run loop to count the
// run's last step; a fast step counts it and ends the run at 0.
TEST_F(Control, InvalidCodeEndsTheRunAndSkipsTheWord) {
    for (uint16_t opcode : {0xA000, 0xF123, 0x4AFC}) {
        for (StepRun run : traced_and_untraced) {
            SCOPED_TRACE(name_of(run.path));
            mc68k.PC = 0x1000;
            mc68k.VSR = run.tracing ? vsr::display_code : 0;
            mc68k.set_step_count(0x20);
            uint16_t sr_before = mc68k.SR = 0x2015;
            put_words(0x1000, {opcode, 0x1234});
            capture.clear();
            step(run.path);
            char line[64];
            std::snprintf(line, sizeof line, "00001000 %04X                     General Invalid Code\n", opcode);
            EXPECT_EQ(capture.text(), run.tracing ? line : "") << opcode;
            EXPECT_EQ(mc68k.PC, 0x1002u);
            EXPECT_EQ(mc68k.step_count, run.path == StepPath::fast ? 0u : 1u);
            EXPECT_EQ(mc68k.SR, sr_before);
        }
    }
}

// The stack pointer comes from address 0 and PC from address 4. Reset adds the cpu_active bit to
// VSR and keeps the display bit.
TEST_F(Control, ResetLoadsPcAndA7FromTheFirstTwoLongs) {
    memory.write_long(0, 0x00002000);
    memory.write_long(4, 0x00FC0000);
    mc68k.VSR = vsr::display_code;
    mc68k.SR = 0x2000;
    mc68k.reset();
    EXPECT_EQ(capture.text(), "MC68K Reset\n");
    EXPECT_EQ(mc68k.PC, 0x00FC0000u);
    EXPECT_EQ(mc68k.A(7), 0x00002000u);
    EXPECT_EQ(mc68k.VSR, vsr::display_code | vsr::cpu_active);
    EXPECT_EQ(mc68k.SR, 0x2000);
}

// The device lines show the order, PC's long first. VSR is 0 here, so no reset message appears.
TEST_F(Control, ResetWithoutPageZeroReadsAllOnes) {
    memory.free_all();
    mc68k.reset();
    EXPECT_EQ(capture.text(), "\t<DEVICE>\tR4\t00000004\n\t<DEVICE>\tR4\t00000000\n");
    EXPECT_EQ(mc68k.PC, 0xFFFFFFFFu);
    EXPECT_EQ(mc68k.A(7), 0xFFFFFFFFu);
}

TEST_F(Control, LoadSettingsTakesTheDelayStepOrDefaultsTo256) {
    TempFolder folder;
    memory.write_long(0, 0x1000);
    memory.write_long(4, 0x2000);
    for (bool with_key : {true, false}) {
        folder.write("pexul.ini", with_key ? "[system]\ninterrupt_delay_step=5\n" : "[system]\n");
        std::snprintf(settings_file_path, sizeof settings_file_path, "%s", folder.file("pexul.ini").c_str());
        // Clears the step left by the first round; otherwise a stale 5 could hide a missing
        // default.
        clear_cpu(mc68k);
        capture.clear();
        mc68k.load_settings();
        EXPECT_EQ(mc68k.interrupt_delay_step, with_key ? 5u : 256u);
        EXPECT_EQ(mc68k.VSR, 0x4030);
        EXPECT_EQ(mc68k.SR, 0x2000);
        EXPECT_EQ(mc68k.PC, 0x2000u);
        EXPECT_EQ(mc68k.A(7), 0x1000u);
        EXPECT_EQ(mc68k.interrupt_delay, 0u);
        EXPECT_EQ(capture.text(), "MC68K Reset\n");
    }
}

TEST_F(Control, RegisterDumpText) {
    // Gives each register a distinct value, so a swapped column shows. Register 14 wraps:
    // $FFFFFFFF + 14 is $0000000D. Register 15 restarts the pattern: $11111111 + 15 is $11111120.
    for (int n = 0; n < 16; ++n) mc68k.reg[n] = 0x11111111u * (n % 15 + 1) + static_cast<uint32_t>(n);
    mc68k.PC = 0x00FC0010;
    mc68k.SSP = 0x00002000;
    mc68k.USP = 0xFFFFFFFF;
    mc68k.SR = 0x2704;
    mc68k.VSR = 0x4330;
    mc68k.dump_registers();
    EXPECT_EQ(capture.text(),
              "D0  =11111111 D1  =22222223 D2  =33333335 D3  =44444447 PC  =00FC0010\n"
              "D4  =55555559 D5  =6666666B D6  =7777777D D7  =8888888F\n"
              "A0  =999999A1 A1  =AAAAAAB3 A2  =BBBBBBC5 A3  =CCCCCCD7 SSP =00002000\n"
              "A4  =DDDDDDE9 A5  =EEEEEEFB A6  =0000000D A7  =11111120 USP =FFFFFFFF\n"
              "          T S  <I>   XNZVC\n"
              "SR  =2704 0010011100000100                              VSR =4330\n");
}

}  // namespace
