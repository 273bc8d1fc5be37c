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

// The CPU and the monitor share memory without a lock: a word or long word
// at its natural alignment is read and written whole, so a reader sees the
// old or the new value, never half of each.
TEST(MemoryThreads, AlignedWordsAndLongsAreNeverSeenHalfWritten) {
    memory.free_all();
    ASSERT_EQ(memory.alloc_page(0x00), 1);
    std::atomic<bool> done{false};
    std::atomic<uint32_t> writes{0};
    std::thread writer([&] {
        for (uint32_t i = 0; !done.load(std::memory_order_relaxed); ++i) {
            const uint32_t value = i & 1 ? 0xFFFFFFFF : 0;
            memory.write_word(0x1000, static_cast<uint16_t>(value));
            memory.write_long(0x2000, value);
            writes.store(i, std::memory_order_relaxed);
        }
    });
    uint32_t torn = 0;
    while (writes.load(std::memory_order_relaxed) < 200000) {
        const uint16_t word = memory.read_word(0x1000);
        const uint32_t long_word = memory.read_long(0x2000);
        torn += (word != 0 && word != 0xFFFF) + (long_word != 0 && long_word != 0xFFFFFFFF);
    }
    done.store(true);
    writer.join();
    EXPECT_EQ(torn, 0u);
    memory.free_all();
}

}  // namespace
