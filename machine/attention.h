// The CPU's attention word: zero while the run loop's steps need nothing
// but fetch, call and count, so a step tests it once and goes on.
//
// Other threads (and the CPU thread outside its steps) raise bits: a new step
// count (count_request with the count in the low 32 bits), a stop, or a
// change of a field that decides what a step must test (`changed`: VSR, the
// interrupt requests, the breakpoints; machine/watched_field.h). Only the run
// loop takes them, with one exchange when it finds the word nonzero. One word
// per process, as the machine has one CPU.
#pragma once

#include <atomic>
#include <cstdint>

class Attention {
public:
    static constexpr uint64_t count_request = uint64_t{1} << 32;
    static constexpr uint64_t stop_request = uint64_t{1} << 33;
    static constexpr uint64_t changed = uint64_t{1} << 34;
    // A page change waits for the run to pause between two steps (raised by
    // the memory map's step gate, machine/step_gate.h).
    static constexpr uint64_t hold_request = uint64_t{1} << 35;
    static constexpr uint64_t count_bits = 0xFFFFFFFF;

    // The step path's one test: a plain load on the host.
    uint64_t peek() const { return word_.load(std::memory_order_relaxed); }
    // peek() != 0 as one compare of the word in memory (x86-64), which the
    // compiler would otherwise make a load and a test.
    [[gnu::always_inline]] bool raised() const {
#if defined(__x86_64__)
        bool nonzero;
        asm volatile("cmpq $0, %1" : "=@ccne"(nonzero) : "m"(word_));
        return nonzero;
#else
        return peek() != 0;
#endif
    }
    // Raised after the change it announces, so that the taker sees the change.
    void raise(uint64_t bits) { word_.fetch_or(bits, std::memory_order_release); }
    uint64_t take() { return word_.exchange(0, std::memory_order_acq_rel); }
    // A step count replaces any earlier one that was not taken yet.
    void post_count(uint32_t count) {
        uint64_t old = word_.load(std::memory_order_relaxed);
        while (!word_.compare_exchange_weak(old, (old & ~count_bits) | count_request | count,
                                            std::memory_order_acq_rel)) {
        }
    }
    bool count_posted() const { return (word_.load(std::memory_order_acquire) & count_request) != 0; }
    // The waiting run loop's stop test, which leaves the other bits.
    bool take_stop() {
        if (!(peek() & stop_request)) return false;
        word_.fetch_and(~stop_request, std::memory_order_acq_rel);
        return true;
    }

private:
    // On a cache line of its own, away from the fields the steps write.
    alignas(64) std::atomic<uint64_t> word_{0};
};

inline Attention cpu_attention;
