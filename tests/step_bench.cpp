// The step path: fetch, execute, count, as the run loop runs it. Each
// benchmark lays a program into RAM and times whole runs of it.
#include <benchmark/benchmark.h>

#include <initializer_list>

#include "executor/form_table.h"
#include "machine/mc68k.h"
#include "machine/memory.h"

namespace {

constexpr uint32_t program_start = 0x1000;

// Fills RAM from program_start with `pattern`, repeated, for `steps` steps.
void lay_out(std::initializer_list<uint16_t> pattern, int steps) {
    memory.free_all();
    memory.alloc_page(0x00);
    uint32_t address = program_start;
    for (int i = 0; i < steps;) {
        for (uint16_t word : pattern) {
            memory.write_word(address, word);
            address += 2;
            ++i;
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

}  // namespace

BENCHMARK_MAIN();
