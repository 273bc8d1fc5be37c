// The CPU thread's run loop.
#include "platform/console.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "platform/process.h"

namespace {

constexpr unsigned poll_ms = 100;
constexpr unsigned slice_ms = 10;

}  // namespace

void MC68K::run() {
    while (wait_for_run()) {
        if (!run_steps()) return;
    }
}

// Waiting: tests CPU Active every 100 ms, and a stop request every 10 ms.
bool MC68K::wait_for_run() {
    for (;;) {
        // A read-modify-write, so that what the monitor stored before it set
        // the bit (registers, memory) is seen from here on.
        if (VSR.fetch_or(0) & vsr::cpu_active) return true;
        for (unsigned waited = 0; waited < poll_ms; waited += slice_ms) {
            if (requests_.load(std::memory_order_relaxed) & stop_request) {
                requests_.fetch_and(~stop_request);
                return false;
            }
            platform::sleep_ms(slice_ms);
        }
    }
}

bool MC68K::run_steps() {
    for (;;) {
        if (requests_.load(std::memory_order_relaxed) && take_requests()) return false;
        if (run_count_ == 0) {
            if (end_run()) return true;
            continue;
        }
        if ((VSR & vsr::break_point) && breakpoint_hit()) {
            set_run_count(0);
            bool ended = end_run();
            console.print("M68K>Break=%08lX\n", static_cast<unsigned long>(PC.load()));
            if (ended) return true;
            continue;
        }
        execute(memory.read_word(PC & 0x00FFFFFF));
        if (VSR & vsr::auto_display_register) dump_registers();
        set_run_count(run_count_ - 1);
    }
}

// Clears CPU Active; false when a count posted meanwhile starts the next run
// at once. The monitor posts its count before it sets CPU Active, so a count
// found here may have had its set undone by the clear: it is run, not lost.
bool MC68K::end_run() {
    VSR.fetch_and(static_cast<uint16_t>(~vsr::cpu_active));
    if (!(requests_.load(std::memory_order_acquire) & count_request)) return true;
    VSR.fetch_or(vsr::cpu_active);
    return false;
}

// Applies a new step count; true when a stop is requested.
bool MC68K::take_requests() {
    uint64_t taken = requests_.exchange(0);
    if (taken & count_request) set_run_count(static_cast<uint32_t>(taken));
    return (taken & stop_request) != 0;
}

bool MC68K::breakpoint_hit() {
    uint32_t pc = PC;
    if (pc == 0) return false;  // only free slots hold 0
    for (const SharedField<uint32_t>& slot : breakpoints) {
        if (slot == pc) return true;
    }
    return false;
}

void MC68K::set_step_count(uint32_t count) {
    step_count = count;
    uint64_t old = requests_.load();
    while (!requests_.compare_exchange_weak(old, (old & stop_request) | count_request | count)) {
    }
}

void MC68K::request_stop() { requests_.fetch_or(stop_request); }
