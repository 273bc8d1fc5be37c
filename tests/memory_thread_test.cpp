// The monitor thread replaces and frees pages while a stepper reads through
// them; each change releases the old page at once, while the stepper is held
// between two of its passes. Run under the sanitizers this catches a page
// released while still in use, or published before its zeroed bytes are
// visible.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "machine/memory.h"
#include "tests/support/console_capture.h"

namespace {

TEST(MemoryThreads, PagesReplacedAndFreedWhileAStepperReadsThem) {
    memory.free_all();
    ASSERT_EQ(memory.alloc_page(0x40), 1);
    std::atomic<bool> done{false};
    std::atomic<uint32_t> nonzero{0};
    std::atomic<uint32_t> passes{0};
    std::thread stepper([&] {
        constexpr uint64_t hold_bit = 1;
        Attention attention;
        memory.begin_steps(attention, hold_bit);
        while (!done.load()) {
            if (attention.take() & hold_bit) memory.pause_steps();
            for (uint32_t offset = 0; offset < page_size - 3; offset += 0x101) {
                uint32_t value = memory.read_long(0x00400000 + offset);
                if (value != 0 && value != 0xFFFFFFFF) nonzero.fetch_add(1);
            }
            passes.fetch_add(1);
        }
        memory.end_steps();
    });
    ConsoleCapture capture;  // the unmapped lines while page $40 is free
    for (int round = 0; round < 200; ++round) {
        if (round % 3 == 2) memory.free_page(0x40);
        else ASSERT_EQ(memory.alloc_page(0x40), 1);
        // Each change meets at least one whole pass of the stepper.
        for (uint32_t seen = passes.load(); passes.load() < seen + 2;) std::this_thread::yield();
    }
    done.store(true);
    stepper.join();
    EXPECT_EQ(nonzero.load(), 0u);
    memory.free_all();
}

// A monitor edit while the CPU runs: every width, aligned and not, from two
// threads at once. An aligned word or long is never seen torn.
TEST(MemoryThreads, EditsWhileAnotherThreadReadsAndWrites) {
    memory.free_all();
    ASSERT_EQ(memory.alloc_page(0x40), 1);
    std::atomic<bool> done{false};
    std::atomic<uint32_t> torn{0};
    std::thread cpu([&] {
        while (!done.load()) {
            uint16_t w = memory.read_word(0x00400100);
            uint32_t l = memory.read_long(0x00400200);
            if (w != 0x0000 && w != 0xFFFF) torn.fetch_add(1);
            if (l != 0x00000000 && l != 0xFFFFFFFF) torn.fetch_add(1);
            memory.write_long(0x00400301, memory.read_long(0x00400301) + 1);
            memory.write_byte(0x00400400, static_cast<uint8_t>(memory.read_byte(0x00400400) + 1));
        }
    });
    for (int round = 0; round < 20000; ++round) {
        bool ones = (round & 1) != 0;
        memory.write_word(0x00400100, ones ? 0xFFFF : 0x0000);
        memory.write_long(0x00400200, ones ? 0xFFFFFFFF : 0x00000000);
        memory.write_word(0x00400303, static_cast<uint16_t>(round));
        (void)memory.read_byte(0x00400400);
    }
    done.store(true);
    cpu.join();
    EXPECT_EQ(torn.load(), 0u);
    memory.free_all();
}

}  // namespace
