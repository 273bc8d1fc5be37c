// The monitor thread replaces and frees pages while the CPU thread reads
// through them; run under the sanitizers this catches a page released too
// early or a page published before its zeroed bytes are visible.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "machine/memory.h"

namespace {

TEST(MemoryThreads, PagesReplacedWhileAnotherThreadReadsThem) {
    memory.free_all();
    ASSERT_EQ(memory.alloc_page(0x40), 1);
    std::atomic<bool> done{false};
    std::atomic<uint32_t> nonzero{0};
    std::atomic<uint32_t> passes{0};
    std::thread reader([&] {
        while (!done.load()) {
            for (uint32_t offset = 0; offset < page_size - 3; offset += 0x101)
                if (memory.read_long(0x00400000 + offset) != 0) nonzero.fetch_add(1);
            passes.fetch_add(1);
        }
    });
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(memory.alloc_page(0x40), 1);
        // Each replacement meets at least one whole pass of the reader.
        for (uint32_t seen = passes.load(); passes.load() < seen + 2;) std::this_thread::yield();
    }
    done.store(true);
    reader.join();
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
