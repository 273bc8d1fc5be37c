// The CPU thread's run loop.
//
// A step that needs nothing unusual is fetch, call and count, with one test
// of the attention word; the fields that make a step unusual are watched
// (machine/watched_field.h), so a change to any of them raises that word and
// the loop derives afresh what the steps must test. A step with a test to
// make (trace, auto dump, a pending interrupt or a running delay, or a PC
// that the breakpoint filter holds) runs checked: the steps as the run loop
// is specified, one by one.
#include "executor/form_table.h"
#include "machine/fetch_page.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "platform/console.h"
#include "platform/process.h"

namespace {

constexpr unsigned poll_ms = 100;
constexpr unsigned slice_ms = 10;
constexpr uint32_t stretch_steps = 65536;

// The opcode word at PC's 24-bit address, zero-extended. Every alias of a
// page table entry holds its base entry's page, so a present page is taken
// under PC's own upper byte; an absent one, or an odd PC, is read at the
// masked address. A present page at an even PC is kept in `kept` and in
// fetch_page, when given.
[[gnu::always_inline]] inline uint32_t fetch_opcode(uint32_t pc, FetchPage* kept = nullptr) {
    uint8_t* page = memory.page_at(pc >> 16);
    if (page && (pc & 1) == 0) [[likely]] {
        if (kept) {
            kept->keep(pc, page);
            fetch_page = *kept;
        }
        return page_bytes::load_word(page + (pc & 0xFFFF));
    }
    return memory.read_word(pc & 0x00FFFFFF);
}

// fetch_opcode with the page of the last fetch kept: a copy of fetch_page
// that the loop holds in registers, so that an even PC on that page is one
// masked compare and one load.
struct OpcodeFetch {
    FetchPage page;

    [[gnu::always_inline]] uint32_t word(uint32_t pc) {
        if (page.holds(pc)) [[likely]] return page.load_word(pc);
        return fetch_opcode(pc, &page);
    }
};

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
            if (cpu_attention.take_stop()) return false;
            platform::sleep_ms(slice_ms);
        }
    }
}

// A run of steps, inside the memory map's step gate.
bool MC68K::run_steps() {
    memory.begin_steps(cpu_attention, Attention::hold_request);
    const bool going = run_gated_steps();
    memory.end_steps();
    return going;
}

bool MC68K::run_gated_steps() {
    note_changes();  // fields stored before the run without a raise (interrupt_delay)
    bool check_next = false;
    for (;;) {
        if (cpu_attention.peek() && take_attention()) return false;
        if (run_count_ == 0) {
            if (end_run()) return true;
            continue;
        }
        if (checked_steps_ || check_next) {
            check_next = false;
            if (!checked_step() && break_run()) return true;
            continue;
        }
        check_next = breakpoints_on_ ? !fast_steps<true>() : !fast_steps<false>();
    }
}

// Steps while the attention word stays 0 and the count lasts. With
// breakpoints on, a PC that the filter holds ends the stretch before its
// step (result false): that step runs checked.
//
// The count runs in a register; only the invalid-code entry changes
// run_count_ inside a step (to 1, for its step: the last), and it raises the
// attention word, so the stretch ends with it. A stretch is at most
// stretch_steps long, so that SR's condition codes, which the steps keep in
// cc, reach SR at least that often.
template <bool watch_breakpoints>
bool MC68K::fast_steps() {
    const uint32_t length = run_count_ < stretch_steps ? run_count_ : stretch_steps;
    begin_stretch(length);
    return run_stretch<watch_breakpoints>(length);
}

// The count's start and the stretch's length wait in members, not in
// registers the steps need; the condition codes go to cc.
void MC68K::begin_stretch(uint32_t length) {
    stretch_start_ = run_count_;
    stretch_length_ = length;
    load_condition_codes();
}

// The steps of a stretch of `length` steps, begun by begin_stretch().
template <bool watch_breakpoints>
[[gnu::always_inline]] inline bool MC68K::run_stretch(uint32_t length) {
    uint32_t left = length;
    OpcodeFetch fetch;
    // One step; false when the breakpoint filter holds PC (not stepped).
    auto step = [&]() __attribute__((always_inline)) {
        uint32_t pc = PC;
        if (watch_breakpoints && breakpoint_filter_.may_hold(pc)) [[unlikely]] return false;
        uint32_t opcode = fetch.word(pc);
        form_table.handler(opcode)(*this, static_cast<uint16_t>(opcode));
        return true;
    };
    // Two steps to a count, so that an odd length starts with one alone.
    if (left & 1) {
        if (!step()) [[unlikely]] return end_stretch(left), false;
        if (--left == 0 || cpu_attention.raised()) [[unlikely]] return end_stretch(left), true;
    }
    for (;;) {
        if (!step()) [[unlikely]] return end_stretch(left), false;
        if (cpu_attention.raised()) [[unlikely]] return end_stretch(left - 1), true;
        if (!step()) [[unlikely]] return end_stretch(left - 1), false;
        left -= 2;
        if (left == 0) [[unlikely]] break;
        if (cpu_attention.raised()) [[unlikely]] break;
    }
    end_stretch(left);
    return true;
}

bool MC68K::fast_step(uint16_t stale_condition_bits) {
    if (cpu_attention.peek() && take_attention()) return false;
    if (run_count_ == 0 || checked_steps_) return false;
    begin_stretch(1);
    SR = static_cast<uint16_t>((SR & ~ConditionCodes::all_bits) | (stale_condition_bits & ConditionCodes::all_bits));
    return breakpoints_on_ ? run_stretch<true>(1) : run_stretch<false>(1);
}

// The count and SR's condition codes after a stretch with `left` steps of
// its length not taken.
void MC68K::end_stretch(uint32_t left) {
    fetch_page.drop();
    store_condition_codes();
    set_run_count(run_count_ != stretch_start_ ? 0 : stretch_start_ - (stretch_length_ - left));
}

// One step with every test, in order: the breakpoint scan, the fetch, the
// executor (interrupt check, trace, handler), the dump, the count. False on
// a breakpoint hit, before anything is executed.
bool MC68K::checked_step() {
    if ((VSR & vsr::break_point) && breakpoint_hit()) return false;
    execute(fetch_opcode(PC));
    if (VSR & vsr::auto_display_register) dump_registers();
    set_run_count(run_count_ - 1);
    checked_steps_ = needs_checked_steps(VSR);  // the delay may have run out
    return true;
}

// Ends the run at a breakpoint; false when a count posted meanwhile starts
// the next run at once (see end_run).
bool MC68K::break_run() {
    set_run_count(0);
    bool ended = end_run();
    console.print("M68K>Break=%08lX\n", static_cast<unsigned long>(PC.load()));
    return ended;
}

// Clears CPU Active; false when a count posted meanwhile starts the next run
// at once. The monitor posts its count before it sets CPU Active, so a count
// found here may have had its set undone by the clear: it is run, not lost.
bool MC68K::end_run() {
    VSR.fetch_and(static_cast<uint16_t>(~vsr::cpu_active));
    if (!cpu_attention.count_posted()) return true;
    VSR.fetch_or(vsr::cpu_active);
    return false;
}

// Applies what was raised: a page change waited out, a new step count,
// changed fields; true when a stop is requested.
bool MC68K::take_attention() {
    uint64_t taken = cpu_attention.take();
    if (taken & Attention::hold_request) memory.pause_steps();
    if (taken & Attention::count_request) set_run_count(static_cast<uint32_t>(taken & Attention::count_bits));
    if (taken & Attention::changed) note_changes();
    return (taken & Attention::stop_request) != 0;
}

// Derives what the steps must test from the fields.
void MC68K::note_changes() {
    uint16_t control = VSR;
    breakpoint_filter_.rebuild(breakpoints);
    breakpoints_on_ = (control & vsr::break_point) && !breakpoint_filter_.empty();
    checked_steps_ = needs_checked_steps(control);
}

// Tracing, the auto dump, a running interrupt delay or a request that the
// interrupt logic may accept: otherwise check_interrupts() would change
// nothing and return false, and the step needs no test but the breakpoints.
bool MC68K::needs_checked_steps(uint16_t control) const {
    if (control & (vsr::display_code | vsr::auto_display_register)) return true;
    if (interrupt_delay != 0) return true;
    return (control & vsr::interrupt_accept) && interrupt_requested();
}

bool MC68K::breakpoint_hit() const {
    uint32_t pc = PC;
    if (pc == 0 || !breakpoint_filter_.may_hold(pc)) return false;  // only free slots hold 0
    for (const WatchedField<uint32_t>& slot : breakpoints) {
        if (slot == pc) return true;
    }
    return false;
}

void MC68K::set_step_count(uint32_t count) {
    step_count = count;
    cpu_attention.post_count(count);
}

void MC68K::request_stop() { cpu_attention.raise(Attention::stop_request); }
