// The emulated MC68000: registers, the emulator control word, interrupt
// requests, run state and breakpoints. One global instance, zeroed at start.
//
// Threads. The CPU thread runs run(); the monitor thread reads and writes the
// fields while it runs, each whole, without a lock. The run loop's steps test
// one word, the CPU's attention word (machine/attention.h), and run the rest
// of their tests only when it is raised or when the fields say a step needs
// them (tracing, auto dump, breakpoints, a pending interrupt, the delay):
// - step_count: the monitor sets it only through set_step_count(), which
//   posts the count on the attention word as well; the run loop takes it at
//   its next step, so a store made while the CPU thread counts down is never
//   lost. The run loop counts in its own copy and stores step_count when a
//   stretch of steps ends, so a count is applied once, from the word, never
//   also from the field.
// - VSR, the interrupt requests, breakpoints: watched fields; every store
//   raises the attention word, so a change is seen at the next step. Either
//   thread changes VSR bits only with VSR.fetch_or / fetch_and / fetch_xor
//   (never `VSR |= bit`, which is a separate load and store). Start a run
//   with set_step_count(n), then VSR.fetch_or(vsr::cpu_active).
// - interrupt_delay: the CPU thread's own while it runs (others write it only
//   before a run).
// - Registers, SR: plain stores; seen at the run loop's next read. While
//   steps run, the condition codes live in `cc` (the CPU thread's own) and
//   SR's low five bits are written back when a stretch of steps ends (at
//   most 65,536 steps apart) and after each checked step, so a display
//   taken during a run lags by at most one stretch.
// - request_stop() ends run() at the next step, or within 10 ms while it
//   waits (host shutdown, tests).
// - Pages: the monitor's page changes hold the run between two steps
//   (Memory's step gate, which raises Attention::hold_request), so no step
//   uses a released page.
#pragma once

#include <cstdint>

#include "machine/breakpoint_filter.h"
#include "machine/condition_codes.h"
#include "machine/shared_field.h"
#include "machine/watched_field.h"

// VSR bits: the emulator control word.
namespace vsr {
constexpr uint16_t interrupt_accept = 0x0010;
constexpr uint16_t display_code = 0x0020;
constexpr uint16_t display_code_jump = 0x0040;
constexpr uint16_t display_device_access = 0x0080;
constexpr uint16_t auto_display_register = 0x0100;
constexpr uint16_t break_point = 0x0200;
constexpr uint16_t cpu_active = 0x4000;
}  // namespace vsr

// SR bits besides the condition codes (machine/condition_codes.h).
namespace sr {
constexpr uint16_t interrupt_mask = 0x0700;
constexpr uint16_t s = 0x2000;
constexpr uint16_t t = 0x8000;
}  // namespace sr

constexpr int breakpoint_slots = 32;

class MC68K {
public:
    // Fields in this order. D0-D7 are reg[0..7], A0-A7 are reg[8..15];
    // A7 (reg[15]) is always the active stack pointer.
    SharedField<uint32_t> reg[16];
    SharedField<uint32_t> USP;
    SharedField<uint32_t> SSP;
    SharedField<uint32_t> PC;
    SharedField<uint16_t> SR;
    WatchedField<uint16_t> VSR;
    WatchedField<uint32_t> nmi_pending;
    WatchedField<uint16_t> mfp_pending;
    WatchedField<uint16_t> scc_pending;
    WatchedField<uint16_t> io_pending;
    SharedField<uint32_t> interrupt_delay;
    SharedField<uint32_t> interrupt_delay_step;
    SharedField<uint32_t> step_count;
    SharedField<uint32_t> disassembly_address;
    SharedField<uint32_t> previous_sr;
    WatchedField<uint32_t> breakpoints[breakpoint_slots];

    // The condition codes of SR while a step runs: between
    // load_condition_codes() and store_condition_codes() they are here and
    // SR's low five bits are stale. The CPU thread's own.
    ConditionCodes cc;

    // SR with the current condition codes, inside a step or out of one.
    uint16_t status() const {
        uint16_t value = SR;
        if (!cc_live_) return value;
        return static_cast<uint16_t>((value & ~ConditionCodes::all_bits) | cc.bits());
    }
    // SR := value, condition codes included.
    void set_status(uint16_t value) {
        SR = value;
        cc.set_bits(value);
    }
    void load_condition_codes() {
        cc.set_bits(SR);
        cc_live_ = true;
    }
    void store_condition_codes() {
        SR = static_cast<uint16_t>((SR & ~ConditionCodes::all_bits) | cc.bits());
        cc_live_ = false;
    }

    SharedField<uint32_t>& D(int n) { return reg[n]; }
    SharedField<uint32_t>& A(int n) { return reg[8 + n]; }

    // Control (start-up, reset, the CHK and invalid-code entries, the dump).
    void load_settings();
    void reset();
    void chk_exception(uint32_t pc);
    void invalid_code();
    void dump_registers();

    // Interrupt acceptance before each instruction; true when one was taken.
    bool check_interrupts() {
        if (uint32_t delay = interrupt_delay) {
            interrupt_delay = delay - 1;
            return false;
        }
        if (!(VSR & vsr::interrupt_accept)) return false;
        return accept_interrupt();
    }

    // Executes one instruction whose opcode word, read at PC, is given.
    void execute(uint16_t opcode);

    // Lists the instruction at disassembly_address whose opcode word is
    // given, and moves disassembly_address past it (disasm/, pexul_disasm).
    // Reads memory only; no other field changes.
    void disassemble(uint16_t opcode);

    // Exception entry and the two stack pointers.
    // The TRAP sequence: the frame (SR, then `pc`) on the supervisor stack,
    // S set, T cleared, PC from vector number `vector`.
    void trap(uint32_t vector, uint32_t pc);
    // Exchanges A7 with USP or SSP when S differs between the two values.
    void swap_stacks(uint16_t before, uint16_t after);
    // SR writers: previous_sr := SR, SR := value, then the stack swap.
    void write_sr(uint16_t value);
    // A privileged instruction met with S clear: its user-state line, then
    // the TRAP sequence with vector 8 and the instruction's own address.
    void user_state_trap(uint16_t opcode);

    // The CPU thread's loop; returns only after request_stop().
    void run();
    // The running state of the loop: steps until step_count is 0 or a
    // breakpoint hits, then clears CPU Active. False when a stop was requested.
    bool run_steps();

    // One step as a stretch of the run loop's fast steps takes it (the
    // fetch that keeps its page for the instruction's extension words, the
    // form's handler, the count, the condition codes folded back into SR),
    // with SR's condition bits set to `stale_condition_bits` while cc holds
    // the real ones. For the tests, which thus see a handler that reads SR's
    // bits where it must read cc. False, with nothing stepped, where the
    // run loop would not take the step so: a stop requested, no count left,
    // a step that must run checked, a breakpoint.
    bool fast_step(uint16_t stale_condition_bits);

    // Monitor side.
    void set_step_count(uint32_t count);
    void request_stop();

private:
    bool accept_interrupt();
    bool interrupt_requested() const;
    bool run_gated_steps();
    bool wait_for_run();
    bool end_run();
    bool take_attention();
    void note_changes();
    bool needs_checked_steps(uint16_t control) const;
    template <bool watch_breakpoints>
    bool fast_steps();
    void begin_stretch(uint32_t length);
    template <bool watch_breakpoints>
    bool run_stretch(uint32_t length);
    void end_stretch(uint32_t left);
    bool checked_step();
    bool breakpoint_hit() const;
    bool break_run();
    // The CPU thread's own count changes: its copy and step_count together.
    void set_run_count(uint32_t count) {
        run_count_ = count;
        step_count = count;
    }

    // What the steps must test, derived from the fields by the CPU thread
    // whenever the attention word says they changed.
    bool checked_steps_ = false;  // every test: trace, dump, interrupts, delay
    bool breakpoints_on_ = false;  // Break Point on and a slot set
    BreakpointFilter breakpoint_filter_;
    uint32_t run_count_ = 0;  // CPU thread only
    uint32_t stretch_start_ = 0;   // run_count_ when a stretch of fast steps began
    uint32_t stretch_length_ = 0;  // the steps it may take
    bool cc_live_ = false;    // cc holds the condition codes, not SR
};

extern MC68K mc68k;
