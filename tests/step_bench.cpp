// The step path: fetch, execute, count, as the run loop runs it. Each
// benchmark lays a program into RAM and times whole runs of it.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "executor/form_table.h"
#include "machine/mc68k.h"
#include "machine/memory.h"

namespace {

constexpr uint32_t program_start = 0x1000;

// Fills RAM from program_start with `copies` copies of `program`.
void lay_out(std::initializer_list<uint16_t> program, int copies) {
    memory.free_all();
    memory.alloc_page(0x00);
    uint32_t address = program_start;
    for (int i = 0; i < copies; ++i) {
        for (uint16_t word : program) {
            memory.write_word(address, word);
            address += 2;
        }
    }
    form_table.ensure_built();
}

void run_program(benchmark::State& state, uint16_t vsr_bits) {
    const int steps = static_cast<int>(state.range(0));
    mc68k.VSR = vsr_bits;
    for (auto _ : state) {
        mc68k.PC = program_start;
        mc68k.set_step_count(static_cast<uint32_t>(steps));
        mc68k.run_steps();
    }
    // Time per step, shown with its unit prefix (n for nanoseconds).
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(steps) * state.iterations(),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void nop_steps(benchmark::State& state) {
    lay_out({0x4E71}, static_cast<int>(state.range(0)));
    run_program(state, 0);
}
BENCHMARK(nop_steps)->Arg(8192);

// The same with the 32-slot breakpoint scan switched on.
void nop_steps_with_breakpoints(benchmark::State& state) {
    lay_out({0x4E71}, static_cast<int>(state.range(0)));
    run_program(state, vsr::break_point);
}
BENCHMARK(nop_steps_with_breakpoints)->Arg(8192);

// A loop of moves, quick arithmetic, a call with LINK/UNLK and stack moves,
// DBF and a jump back: 46 steps per pass, all of them in page $00.
void mixed_steps(benchmark::State& state) {
    lay_out({
        0x7003,                  // 1000 MOVEQ #3,D0
        0x2200,                  // 1002 MOVE.L D0,D1
        0x5281,                  // 1004 ADDQ.L #1,D1
        0x3401,                  // 1006 MOVE.W D1,D2
        0x2628, 0x0010,          // 1008 MOVE.L $0010(A0),D3
        0x6100, 0x000C,          // 100C BSR $101A
        0x51C8, 0xFFF0,          // 1010 DBF D0,$1002
        0x4EF9, 0x0000, 0x1000,  // 1014 JMP $00001000
        0x2F01,                  // 101A MOVE.L D1,-(A7)
        0x4E56, 0xFFF8,          // 101C LINK A6,#$FFF8
        0x4E5E,                  // 1020 UNLK A6
        0x221F,                  // 1022 MOVE.L (A7)+,D1
        0x4E75,                  // 1024 RTS
    }, 1);
    mc68k.A(0) = 0x2000;
    mc68k.A(7) = 0x8000;
    mc68k.SR = 0x2700;
    run_program(state, 0);
    // Whole passes: each run ends back at the start with the stack as it was.
    if (mc68k.PC != program_start || mc68k.A(7) != 0x8000 || mc68k.D(0) != 0x0000FFFF) {
        state.SkipWithError("the program went astray");
    }
}
BENCHMARK(mixed_steps)->Arg(46 * 256);

}  // namespace

BENCHMARK_MAIN();
