// The program's entry: hands the command line to WinMain.
#include <csignal>
#include <cstddef>
#include <string>
#include <unistd.h>

#include "host/program.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/stacks.h"
#include "resources/program_resources.h"

namespace {

// The main thread runs the windows, the message loop and the shutdown with
// its SRAM save on the stack that the limit (ulimit -s) leaves it: at most
// some 4.5 KB deep without a desktop, which opens only with far more room.
// Where the host puts the stack takes up to 8 KB of a limit at random, so
// that a 16 KB limit may leave only 7 KB.
constexpr size_t main_stack_needed = 6 * 1024;
// Every other thread gets at least this much, whatever the limit says.
constexpr size_t thread_stack_size = 2 * 1024 * 1024;

// One line on standard error when the program cannot run on what is left.
bool stack_is_enough() {
    const std::string shortfall = platform::stack_shortfall(main_stack_needed, "program");
    if (shortfall.empty()) return true;
    const std::string line = shortfall + ": raise it (ulimit -s)\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything of the program's own is opened: a closed standard
    // descriptor would be taken by it (and descriptor 0 read as the console).
    platform::open_missing_standard_handles();
    if (!stack_is_enough()) return failed_start_exit_code;
    platform::keep_thread_stacks_at_least(thread_stack_size);
    // Ctrl-C, kill and a closed terminal shut down as the monitor's q does
    // (the watch starts with the machine); every thread inherits this.
    platform::hold_end_requests();
    // Output that cannot be written is lost and the program goes on (the
    // SRAM is still saved), rather than ending at a closed pipe.
    std::signal(SIGPIPE, SIG_IGN);
    platform::set_command_line(argc, argv);
    return WinMain(&program_instance, nullptr, platform::command_line(), 1);
}
