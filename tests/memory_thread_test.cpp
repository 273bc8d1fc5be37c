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

}  // namespace
