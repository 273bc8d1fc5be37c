// The workload benchmark: the program of workload.s, loaded through the
// settings file as the program loads its images, run by the run loop as the
// monitor runs it after `xd` (tracing off), then once more with one
// breakpoint set and the scan on.
//
//   workload_bench              both runs natively: emulated instructions per second
//   workload_bench --callgrind  both runs under callgrind: host instructions per
//                               emulated instruction (valgrind must be installed)
//   workload_bench --count      counts the workload's instructions one step at a
//                               time (after a change of workload.s)
//   workload_bench --case go|breakpoint   one run (what --callgrind runs)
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

namespace {

// Facts of workload.img (rebuild them with --count after changing it).
constexpr uint32_t done_address = 0x000418;  // `done`: the ILLEGAL that ends the run
constexpr uint64_t workload_instructions = 299'881'847;
constexpr uint32_t workload_checksum = 0x3DE7F790;

enum class Case { go, breakpoint };

const char* case_name(Case c) { return c == Case::go ? "go" : "breakpoint"; }

// The breakpoint stops the run before the ILLEGAL.
uint64_t executed(Case c) { return workload_instructions - (c == Case::breakpoint ? 1 : 0); }

// The program's start-up, from the settings file beside the workload.
void start_machine() {
    set_work_directory(PEXUL_BENCH_DIR "/workload_bench");
    console.open();
    memory.load_images();
    mc68k.load_settings();
    mc68k.VSR.fetch_xor(vsr::display_code);  // xd
}

// bs and xb: one breakpoint, at the end of the workload.
void set_breakpoint() {
    mc68k.breakpoints[0] = done_address;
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
bool ended_right(Case c) {
    uint32_t expected_pc = c == Case::go ? done_address + 2 : done_address;
    uint32_t checksum = page_checksum();
    if (mc68k.PC == expected_pc && checksum == workload_checksum) return true;
    std::fprintf(stderr, "%s run went astray: PC %08X (expected %08X), checksum %08X (expected %08X)\n",
                 case_name(c), static_cast<unsigned>(mc68k.PC.load()), static_cast<unsigned>(expected_pc),
                 static_cast<unsigned>(checksum), static_cast<unsigned>(workload_checksum));
    return false;
}

bool run_case(Case c) {
    start_machine();
    if (c == Case::breakpoint) set_breakpoint();
    auto begin = std::chrono::steady_clock::now();
    run_measured();
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - begin;
    std::fflush(stdout);
    if (!ended_right(c)) return false;
    uint64_t steps = executed(c);
    std::printf("%-10s %llu instructions in %.3f s: %.1f million emulated instructions/s\n", case_name(c),
                static_cast<unsigned long long>(steps), seconds.count(),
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

bool run_under_callgrind(const std::string& self, Case c) {
    std::string out = "/tmp/workload_bench." + std::string(case_name(c)) + ".callgrind";
    std::string command = "valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*run_measured*' "
                          "--callgrind-out-file=" + out + " '" + self + "' --case " + case_name(c) +
                          " >/dev/null 2>&1";
    uint64_t total = 0;
    if (std::system(command.c_str()) != 0 || !callgrind_total(out, &total)) {
        std::fprintf(stderr, "callgrind run of the %s case failed: %s\n", case_name(c), command.c_str());
        return false;
    }
    std::printf("%-10s %.1f host instructions per emulated instruction (%llu / %llu); profile: %s\n",
                case_name(c), static_cast<double>(total) / static_cast<double>(executed(c)),
                static_cast<unsigned long long>(total), static_cast<unsigned long long>(executed(c)), out.c_str());
    return true;
}

// One step per run until the ILLEGAL at `done` has run.
void count_instructions() {
    start_machine();
    uint64_t steps = 0;
    do {
        mc68k.set_step_count(1);
        mc68k.VSR.fetch_or(vsr::cpu_active);
        mc68k.run_steps();
        ++steps;
    } while (mc68k.PC != done_address + 2 && steps < 4'000'000'000ull);
    std::printf("workload_instructions = %llu, workload_checksum = 0x%08X\n", static_cast<unsigned long long>(steps),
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
    if (option == "--count") {
        count_instructions();
        return 0;
    }
    if (option == "--case" && argc > 2) {
        return run_case(std::strcmp(argv[2], "go") == 0 ? Case::go : Case::breakpoint) ? 0 : 1;
    }
    if (option == "--callgrind") {
        std::string self = own_path();
        bool ok = run_under_callgrind(self, Case::go) && run_under_callgrind(self, Case::breakpoint);
        return ok ? 0 : 1;
    }
    if (!option.empty()) {
        std::fprintf(stderr, "usage: workload_bench [--callgrind | --count]\n");
        return 2;
    }
    return run_case(Case::go) && run_case(Case::breakpoint) ? 0 : 1;
}
