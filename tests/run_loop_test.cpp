// The run loop's running state: step counting, breakpoints, auto dump, the
// end of a run, and what the monitor's stores do in the middle of one.
#include <string>
#include <vector>

#include "tests/cpu_fixture.h"

namespace {

constexpr uint16_t nop = 0x4E71;
constexpr uint16_t invalid = 0xA000;
constexpr uint16_t clears_cpu_active = 0xA100;
constexpr uint16_t stores_zero_count = 0xA200;
constexpr uint16_t stores_count_field = 0xA300;
constexpr uint16_t posts_count = 0xA400;
constexpr uint16_t requests_interrupt = 0xA500;
constexpr uint16_t accepts_interrupts = 0xA600;
constexpr uint16_t notes_sr = 0xA700;

// What another thread would read in SR at each NOTESR step.
std::vector<uint16_t> noted_sr;

void skip(MC68K& cpu) { cpu.PC = cpu.PC + 2; }

// Stand-ins for monitor stores made while an instruction runs.
void monitor_rows(FormTable& t) {
    t.add({.picture = "1010 0001 0000 0000", .mnemonic = "CLEARACTIVE", .handler = [](MC68K& cpu, uint16_t) {
               cpu.VSR.fetch_and(static_cast<uint16_t>(~vsr::cpu_active));
               skip(cpu);
           }});
    t.add({.picture = "1010 0010 0000 0000", .mnemonic = "STOPCOUNT", .handler = [](MC68K& cpu, uint16_t) {
               cpu.set_step_count(0);
               skip(cpu);
           }});
    // The two halves of the monitor's set_step_count(3): the store of the
    // field, then (much later, its thread held up) the whole call.
    t.add({.picture = "1010 0011 0000 0000", .mnemonic = "STOREFIELD", .handler = [](MC68K& cpu, uint16_t) {
               cpu.step_count = 3;
               skip(cpu);
           }});
    t.add({.picture = "1010 0100 0000 0000", .mnemonic = "POSTCOUNT", .handler = [](MC68K& cpu, uint16_t) {
               cpu.set_step_count(3);
               skip(cpu);
           }});
    // An interrupt source, and the monitor's xi.
    t.add({.picture = "1010 0101 0000 0000", .mnemonic = "REQUEST", .handler = [](MC68K& cpu, uint16_t) {
               cpu.mfp_pending = 1;
               skip(cpu);
           }});
    t.add({.picture = "1010 0110 0000 0000", .mnemonic = "ACCEPT", .handler = [](MC68K& cpu, uint16_t) {
               cpu.VSR.fetch_or(vsr::interrupt_accept);
               skip(cpu);
           }});
    // The SR field itself, as the monitor's display reads it.
    t.add({.picture = "1010 0111 0000 0000", .mnemonic = "NOTESR", .handler = [](MC68K& cpu, uint16_t) {
               noted_sr.push_back(cpu.SR);
               skip(cpu);
           }});
}

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class RunLoop : public CpuTest {
protected:
    void SetUp() override {
        CpuTest::SetUp();
        form_table.build(monitor_rows);
        mc68k.PC = 0x1000;
        for (uint32_t a = 0x1000; a < 0x1100; a += 2) put_words(a, {nop});
    }
    // The monitor's run start: a count and CPU Active.
    void run(uint32_t steps) {
        mc68k.set_step_count(steps);
        mc68k.VSR.fetch_or(vsr::cpu_active);
        EXPECT_TRUE(mc68k.run_steps());
        EXPECT_EQ(mc68k.VSR & vsr::cpu_active, 0);
        EXPECT_EQ(mc68k.step_count, 0u);
    }
    // Acceptance on, the MFP's first vector at `handler`, supervisor state
    // with mask 0 and a stack.
    static void accept_interrupts_into(uint32_t handler, uint32_t delay_step) {
        memory.write_long(4 * 0x40, handler);
        mc68k.VSR = vsr::interrupt_accept;
        mc68k.interrupt_delay_step = delay_step;
        mc68k.SR = 0x2000;
        mc68k.A(7) = 0x8000;
    }
};

TEST_F(RunLoop, CountsStepsAndDumpsAfterEach) {
    mc68k.VSR = vsr::auto_display_register;
    run(16);
    EXPECT_EQ(mc68k.PC, 0x1020u);
    EXPECT_EQ(count(capture.text(), "VSR ="), 16);

    // An unimplemented fifth instruction ends the run after its step.
    capture.clear();
    mc68k.PC = 0x1000;
    put_words(0x1008, {invalid});
    run(16);
    EXPECT_EQ(mc68k.PC, 0x100Au);
    EXPECT_EQ(count(capture.text(), "VSR ="), 5);
}

TEST_F(RunLoop, InvalidCodeEndsAGoRun) {
    put_words(0x1040, {invalid});
    run(0xFFFFFFFF);
    EXPECT_EQ(mc68k.PC, 0x1042u);
    EXPECT_EQ(capture.text(), "");
}

TEST_F(RunLoop, BreakpointStopsBeforeExecuting) {
    mc68k.VSR = vsr::break_point;
    mc68k.breakpoints[5] = 0x1000;
    run(0xFFFFFFFF);
    EXPECT_EQ(capture.text(), "M68K>Break=00001000\n");
    EXPECT_EQ(mc68k.PC, 0x1000u);

    // Later in the run: the instructions before it run.
    capture.clear();
    mc68k.breakpoints[5] = 0x1006;
    run(0xFFFFFFFF);
    EXPECT_EQ(capture.text(), "M68K>Break=00001006\n");
    EXPECT_EQ(mc68k.PC, 0x1006u);

    // With the switch off the same run goes on to its end.
    capture.clear();
    mc68k.VSR = 0;
    put_words(0x1010, {invalid});
    run(0xFFFFFFFF);
    EXPECT_EQ(capture.text(), "");
    EXPECT_EQ(mc68k.PC, 0x1012u);
}

TEST_F(RunLoop, FreeSlotsNeverMatchAndAllAddressBitsCount) {
    mc68k.VSR = vsr::break_point;
    mc68k.PC = 0;
    put_words(0, {nop, nop});
    run(2);
    EXPECT_EQ(mc68k.PC, 4u);
    EXPECT_EQ(capture.text(), "");

    // $00011000 and $01011000 are the same memory but not the same breakpoint.
    ASSERT_EQ(memory.alloc_page(0x01), 1);
    put_words(0x00011000, {nop, nop, nop});
    mc68k.breakpoints[0] = 0x00011002;
    mc68k.PC = 0x01011000;
    run(3);
    EXPECT_EQ(mc68k.PC, 0x01011006u);
    EXPECT_EQ(capture.text(), "");
    mc68k.PC = 0x00011000;
    run(3);
    EXPECT_EQ(mc68k.PC, 0x00011002u);
    EXPECT_EQ(capture.text(), "M68K>Break=00011002\n");
}

TEST_F(RunLoop, AnAcceptedInterruptTakesAStep) {
    accept_interrupts_into(0x1000, 256);
    mc68k.mfp_pending = 1;
    mc68k.PC = 0x1080;
    run(3);
    EXPECT_EQ(mc68k.PC, 0x1004u);
    EXPECT_EQ(memory.read_long(0x7FFC), 0x1080u);
}

TEST_F(RunLoop, MonitorStoresDuringARun) {
    // Clearing CPU Active does not stop a run ...
    put_words(0x1004, {clears_cpu_active});
    run(8);
    EXPECT_EQ(mc68k.PC, 0x1010u);
    // ... a zero step count ends it after the current step.
    mc68k.PC = 0x1000;
    put_words(0x1004, {stores_zero_count});
    run(0xFFFFFFFF);
    EXPECT_EQ(mc68k.PC, 0x1006u);
}

// A request or a switch changed in the middle of a run is seen at the next
// step; the delay then runs its steps as instructions, and the steps after
// it go on at full speed.
TEST_F(RunLoop, InterruptChangesDuringARunAreSeenAtTheNextStep) {
    accept_interrupts_into(0x1080, 2);
    put_words(0x1000, {requests_interrupt});
    run(5);  // REQUEST, the acceptance, two steps of delay, one more
    EXPECT_EQ(mc68k.PC, 0x1086u);
    EXPECT_EQ(memory.read_long(0x7FFC), 0x1002u);
    EXPECT_EQ(mc68k.SR, 0x2600);
    EXPECT_EQ(mc68k.mfp_pending, 0);
    EXPECT_EQ(mc68k.interrupt_delay, 0u);

    // Pending while acceptance is off: taken at the step after the switch.
    mc68k.VSR = 0;
    mc68k.SR = 0x2000;
    mc68k.A(7) = 0x8000;
    mc68k.PC = 0x1000;
    put_words(0x1004, {accepts_interrupts});
    run(4);  // REQUEST, NOP, ACCEPT, the acceptance
    EXPECT_EQ(mc68k.PC, 0x1080u);
    EXPECT_EQ(memory.read_long(0x7FFC), 0x1006u);
}

// The steps keep the condition codes apart from SR, but a long run folds
// them back at least every 65,536 steps, so a display during the run sees
// them; the end of the run leaves SR whole.
TEST_F(RunLoop, ConditionCodesReachSrDuringALongRun) {
    noted_sr.clear();
    mc68k.SR = 0x2700;
    mc68k.D(1) = 40000;
    put_words(0x1000, {0x70FF});          // MOVEQ #-1,D0: N
    put_words(0x1002, {notes_sr});
    put_words(0x1004, {0x51C9, 0xFFFC});  // DBF D1,$1002
    put_words(0x1008, {invalid});
    run(0xFFFFFFFF);
    ASSERT_EQ(noted_sr.size(), 40001u);
    EXPECT_EQ(noted_sr.front(), 0x2700);  // inside the first stretch
    EXPECT_EQ(noted_sr.back(), 0x2708);   // after it
    EXPECT_EQ(mc68k.SR, 0x2708);
    EXPECT_EQ(mc68k.PC, 0x100Au);
}

// A count reaches the run once, through its request: the go run goes on
// until the request, then takes 3 more steps. (Counting down from the field
// store would end the run early, and the request would then start a second
// run of 3.)
TEST_F(RunLoop, MonitorCountIsAppliedOnce) {
    put_words(0x1000, {stores_count_field});
    put_words(0x1010, {posts_count});
    run(0xFFFFFFFF);
    EXPECT_EQ(mc68k.PC, 0x1018u);
}

}  // namespace
