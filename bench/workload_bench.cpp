// The workload benchmark: two programs of ours, the assembled one of
// workload.s ("asm") and the compiled C of tests/workload ("c"), each loaded
// through its settings file as the program loads its images, run by the run
// loop as the monitor runs it after `xd` (tracing off), then once more with
// one breakpoint set and the scan on.
//
//   workload_bench              all runs natively: emulated instructions per second
//   workload_bench --callgrind  all runs under callgrind: host instructions per
//                               emulated instruction (valgrind must be installed)
//   workload_bench --count asm|c   counts a workload's instructions one step at a
//                               time (after a change of the program)
//   workload_bench --case asm|c go|breakpoint   one case (what --callgrind runs)
//
// Each run must end at the workload's known PC with the known checksum of
// page $00, or the benchmark fails.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "machine/mc68k.h"
#include "machine/memory.h"
#include "platform/console.h"
#include "platform/settings_file.h"
#include "tests/workload/workload_layout.h"

namespace {

// A program to run and the facts of a run of it (rebuild them with --count
// after changing it). The C program runs its work as many times as the long
// at its repeat address says, which the benchmark stores after loading.
struct Workload {
    const char* name;
    const char* folder;         // holds its pexul.ini
    uint32_t done_address;      // `done`: the ILLEGAL that ends the run
    uint64_t instructions;      // of the run, the ILLEGAL included
    uint32_t checksum;          // of page $00 after the run
    uint32_t repeats_address;   // 0: none
    uint32_t repeats;
};

const Workload workloads[] = {
    {"asm", PEXUL_BENCH_DIR, 0x000418, 299'881'847, 0x3DE7F790, 0, 0},
    {"c", PEXUL_BENCH_DIR "/c_workload", workload_done_address, 272'425'529, 0xE91A592E, workload_repeats_address, 700},
};

const Workload* workload_named(const char* name) {
    for (const Workload& w : workloads) {
        if (std::strcmp(w.name, name) == 0) return &w;
    }
    return nullptr;
}

enum class Case { go, breakpoint };

const char* case_name(Case c) { return c == Case::go ? "go" : "breakpoint"; }

// The breakpoint stops the run before the ILLEGAL.
uint64_t executed(const Workload& w, Case c) { return w.instructions - (c == Case::breakpoint ? 1 : 0); }

// The program's start-up, from the settings file of the workload, with the
// registers zeroed as in a fresh process (saved registers reach the stack,
// and so the checksum).
void start_machine(const Workload& w) {
    for (auto& r : mc68k.reg) r = 0;
    mc68k.SR = 0;
    char program_path[512];
    std::snprintf(program_path, sizeof program_path, "%s/workload_bench", w.folder);
    set_work_directory(program_path);
    console.open();
    memory.load_images();
    mc68k.load_settings();
    mc68k.VSR.fetch_xor(vsr::display_code);  // xd
    if (w.repeats_address) memory.write_long(w.repeats_address, w.repeats);
}

// bs and xb: one breakpoint, at the end of the workload.
void set_breakpoint(const Workload& w) {
    mc68k.breakpoints[0] = w.done_address;
    mc68k.VSR.fetch_xor(vsr::break_point);
}

// g: the run that is measured.
[[gnu::noinline]] void run_measured() {
    mc68k.set_step_count(0xFFFFFFFF);
    mc68k.VSR.fetch_or(vsr::cpu_active);
    mc68k.run_steps();
}

uint32_t page_checksum() {
    uint32_t sum = 2166136261u;  // FNV-1a over page $00
    for (uint32_t address = 0; address < page_size; ++address) sum = (sum ^ memory.read_byte(address)) * 16777619u;
    return sum;
}

// Where the run must end: past the ILLEGAL, or on it when the breakpoint stops there.
bool ended_right(const Workload& w, Case c) {
    uint32_t expected_pc = c == Case::go ? w.done_address + 2 : w.done_address;
    uint32_t checksum = page_checksum();
    if (mc68k.PC == expected_pc && checksum == w.checksum) return true;
    std::fprintf(stderr, "%s %s run went astray: PC %08X (expected %08X), checksum %08X (expected %08X)\n",
                 w.name, case_name(c), static_cast<unsigned>(mc68k.PC.load()), static_cast<unsigned>(expected_pc),
                 static_cast<unsigned>(checksum), static_cast<unsigned>(w.checksum));
    return false;
}

bool run_case(const Workload& w, Case c) {
    start_machine(w);
    if (c == Case::breakpoint) set_breakpoint(w);
    auto begin = std::chrono::steady_clock::now();
    run_measured();
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - begin;
    std::fflush(stdout);
    if (!ended_right(w, c)) return false;
    uint64_t steps = executed(w, c);
    std::printf("%-3s %-10s %llu instructions in %.3f s: %.1f million emulated instructions/s\n", w.name,
                case_name(c), static_cast<unsigned long long>(steps), seconds.count(),
                static_cast<double>(steps) / seconds.count() / 1e6);
    return true;
}

// Instruction reads (Ir) of the run, from callgrind's "totals:" line.
bool callgrind_total(const std::string& file, uint64_t* total) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("totals:", 0) == 0) {
            std::istringstream(line.substr(7)) >> *total;
            return true;
        }
    }
    return false;
}

bool run_under_callgrind(const std::string& self, const Workload& w, Case c) {
    std::string out = "/tmp/workload_bench." + std::string(w.name) + "." + case_name(c) + ".callgrind";
    std::string command = "valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*run_measured*' "
                          "--callgrind-out-file=" + out + " '" + self + "' --case " + w.name + " " +
                          case_name(c) + " >/dev/null 2>&1";
    uint64_t total = 0;
    if (std::system(command.c_str()) != 0 || !callgrind_total(out, &total)) {
        std::fprintf(stderr, "callgrind run of the %s %s case failed: %s\n", w.name, case_name(c),
                     command.c_str());
        return false;
    }
    std::printf("%-3s %-10s %.1f host instructions per emulated instruction (%llu / %llu); profile: %s\n",
                w.name, case_name(c), static_cast<double>(total) / static_cast<double>(executed(w, c)),
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(executed(w, c)),
                out.c_str());
    return true;
}

// One step per run until the ILLEGAL at `done` has run.
void count_instructions(const Workload& w) {
    start_machine(w);
    uint64_t steps = 0;
    do {
        mc68k.set_step_count(1);
        mc68k.VSR.fetch_or(vsr::cpu_active);
        mc68k.run_steps();
        ++steps;
    } while (mc68k.PC != w.done_address + 2 && steps < 4'000'000'000ull);
    std::printf("%s: instructions %llu, checksum 0x%08X\n", w.name, static_cast<unsigned long long>(steps),
                static_cast<unsigned>(page_checksum()));
}

std::string own_path() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "workload_bench";
    path[length] = '\0';
    return path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string option = argc > 1 ? argv[1] : "";
    const Workload* named = argc > 2 ? workload_named(argv[2]) : nullptr;
    if (option == "--count" && named) {
        count_instructions(*named);
        return 0;
    }
    if (option == "--case" && named && argc > 3) {
        return run_case(*named, std::strcmp(argv[3], "go") == 0 ? Case::go : Case::breakpoint) ? 0 : 1;
    }
    if (option == "--callgrind") {
        std::string self = own_path();
        for (const Workload& w : workloads) {
            if (!run_under_callgrind(self, w, Case::go) || !run_under_callgrind(self, w, Case::breakpoint)) return 1;
        }
        return 0;
    }
    if (!option.empty()) {
        std::fprintf(stderr, "usage: workload_bench [--callgrind | --count asm|c | --case asm|c go|breakpoint]\n");
        return 2;
    }
    for (const Workload& w : workloads) {
        if (!run_case(w, Case::go) || !run_case(w, Case::breakpoint)) return 1;
    }
    return 0;
}
