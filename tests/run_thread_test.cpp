// The run loop on its own thread while a second thread acts as the monitor:
// step counts, VSR bits, registers and breakpoints changed during runs, and
// a stop during a DMA transfer.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "machine/dmac.h"
#include "tests/cpu_fixture.h"

namespace {

using namespace std::chrono_literals;

std::atomic<uint32_t> executed{0};

// A loop of counting steps: $1000-$100E count, $1010 jumps back to $1000.
void loop_rows(FormTable& t) {
    t.add({.picture = "1010 0000 0000 0000", .mnemonic = "COUNT", .handler = [](MC68K& cpu, uint16_t) {
               executed.fetch_add(1, std::memory_order_relaxed);
               cpu.PC = cpu.PC + 2;
           }});
    // Reads and writes a long word of page $40, which the monitor side frees and replaces.
    t.add({.picture = "1010 0000 0000 0010", .mnemonic = "PEEK", .handler = [](MC68K& cpu, uint16_t) {
               executed.fetch_add(1, std::memory_order_relaxed);
               memory.write_long(0x00400100, memory.read_long(0x00400100) + 1);
               cpu.PC = cpu.PC + 2;
           }});
    t.add({.picture = "1010 0000 0000 0001", .mnemonic = "BACK", .handler = [](MC68K& cpu, uint16_t) {
               executed.fetch_add(1, std::memory_order_relaxed);
               cpu.PC = 0x1000;
           }});
}

bool eventually(const std::function<bool()>& done) {
    for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
        if (done()) return true;
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

bool active() { return mc68k.VSR & vsr::cpu_active; }

class RunThread : public CpuTest {
protected:
    void SetUp() override {
        CpuTest::SetUp();
        form_table.build(loop_rows);
        for (uint32_t a = 0x1000; a < 0x1010; a += 2) put_words(a, {0xA000});
        put_words(0x1010, {0xA001});
        mc68k.PC = 0x1000;
        executed = 0;
        cpu = std::thread([] { mc68k.run(); });
    }
    void TearDown() override {
        if (cpu.joinable()) {
            mc68k.request_stop();
            cpu.join();
        }
        CpuTest::TearDown();
    }
    void start(uint32_t steps) {
        mc68k.set_step_count(steps);
        mc68k.VSR.fetch_or(vsr::cpu_active);
    }

    std::thread cpu;
};

TEST_F(RunThread, CountedRunExecutesExactlyItsSteps) {
    start(1000);
    ASSERT_TRUE(eventually([] { return executed == 1000 && !active(); }));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(executed, 1000u);
    EXPECT_EQ(mc68k.step_count, 0u);
}

TEST_F(RunThread, MonitorChangesWhileAGoRunRuns) {
    mc68k.VSR = vsr::break_point;
    start(0xFFFFFFFF);
    ASSERT_TRUE(eventually([] { return executed > 10000; }));

    // Registers, VSR bits and a breakpoint outside the loop: the run goes on,
    // and the bits the monitor toggles are kept.
    for (uint32_t i = 0; i < 2000; ++i) {
        mc68k.D(i % 8) = i;
        mc68k.VSR.fetch_xor(vsr::display_code_jump);
        mc68k.breakpoints[3] = 0x2000 + 2 * (i % 16);
    }
    EXPECT_EQ(mc68k.VSR, vsr::break_point | vsr::cpu_active);
    uint32_t seen = executed;
    ASSERT_TRUE(eventually([&] { return executed > seen + 10000; }));
    EXPECT_TRUE(active());

    // A breakpoint inside the loop ends the run before that instruction.
    mc68k.breakpoints[31] = 0x1008;
    // (The line comes after CPU Active is cleared.)
    ASSERT_TRUE(eventually([&] { return !active() && !capture.text().empty(); }));
    EXPECT_EQ(mc68k.PC, 0x1008u);
    EXPECT_EQ(mc68k.step_count, 0u);
    EXPECT_EQ(capture.text(), "M68K>Break=00001008\n");
    for (int n = 0; n < 8; ++n) EXPECT_EQ(mc68k.D(n), 1992u + n);

    // Without the switch a go run is ended by storing a step count: first a
    // small one, then 0; neither store is lost.
    mc68k.VSR.fetch_and(static_cast<uint16_t>(~vsr::break_point));
    seen = executed;
    start(0xFFFFFFFF);
    ASSERT_TRUE(eventually([&] { return executed > seen + 10000; }));
    seen = executed;
    mc68k.set_step_count(50000);
    ASSERT_TRUE(eventually([] { return !active(); }));
    EXPECT_GE(executed, seen + 50000);
    EXPECT_LT(executed, seen + 50000 + 1000000);

    seen = executed;
    start(0xFFFFFFFF);
    ASSERT_TRUE(eventually([&] { return executed > seen + 10000; }));
    mc68k.set_step_count(0);
    ASSERT_TRUE(eventually([] { return !active(); }));
    EXPECT_EQ(mc68k.step_count, 0u);
}

// Each page change holds the run between two steps and releases the old
// page at once; under the sanitizers a step inside a released page shows.
TEST_F(RunThread, PagesFreedAndReplacedDuringAGoRun) {
    put_words(0x1000, {0xA002, 0xA002, 0xA002, 0xA002});
    start(0xFFFFFFFF);
    ASSERT_TRUE(eventually([] { return executed > 1000; }));
    for (int round = 0; round < 3000; ++round) {
        if (round % 2 == 0) ASSERT_EQ(memory.alloc_page(0x40), 1);
        else memory.free_page(0x40);
    }
    const uint32_t seen = executed;
    ASSERT_TRUE(eventually([&] { return executed > seen + 1000; }));
    EXPECT_TRUE(active());
    EXPECT_EQ(memory.page_at(0x40), nullptr);
}

TEST_F(RunThread, StopEndsTheLoopWhileWaiting) {
    std::this_thread::sleep_for(30ms);
    auto asked = std::chrono::steady_clock::now();
    mc68k.request_stop();
    cpu.join();
    // Far above the loop's 100 ms wait, also on a slow and busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
    EXPECT_EQ(executed, 0u);
}

// A stop request while a step's DMA transfer runs cuts the transfer at its
// next look; the step ends as usual, and the loop ends after it.
TEST_F(RunThread, StopDuringADmaTransferEndsTheRunAfterThatStep) {
    dmac = DMAC{};
    ASSERT_EQ(memory.alloc_page(0x40), 1);
    ASSERT_EQ(memory.alloc_page(0x41), 1);
    // A link entry that leads to itself: $FFFF bytes from $400000 to DAR each
    // time, until the link limit.
    memory.write_long(0x400000, 0x400000);
    memory.write_word(0x400004, 0xFFFF);
    memory.write_long(0x400006, 0x400000);
    memory.write_byte(0xE84005, 0x0C);      // OCR: bytes, linked array
    memory.write_long(0xE8401C, 0x400000);  // BAR
    memory.write_long(0xE84014, 0x410000);  // DAR
    put_words(0x1000, {0x13FC, 0x0080, 0x00E8, 0x4007});  // MOVE.B #$80,$00E84007: start
    start(0xFFFFFFFF);
    ASSERT_TRUE(eventually([] { return (dmac.bytes[0] & 0x08) != 0; }));  // CSR: active
    mc68k.request_stop();
    cpu.join();
    EXPECT_EQ(mc68k.PC, 0x1008u) << "the MOVE finished, nothing after it ran";
    EXPECT_EQ(executed, 0u);
    const std::string text = capture.text();
    const std::string active = "\tDMAC\tChannel #0 Active.\n\tDMAC\tChannel #0 transfer cut after ";
    ASSERT_EQ(text.compare(0, active.size(), active), 0) << text;
    const unsigned long moved = std::strtoul(text.c_str() + active.size(), nullptr, 10);
    EXPECT_LT(moved, uint64_t{DMAC::link_limit} * 0xFFFF);
    EXPECT_EQ(moved % DMAC::stop_look_units, 0u);
    EXPECT_EQ(text.substr(active.size()), std::to_string(moved) + " units.\n\tDMAC\tOperation #0 completed.\n");
    EXPECT_EQ(dmac.bytes[0], 0xE0);
}

}  // namespace
