// The program's entry: hands the command line to WinMain.
#include <csignal>

#include "host/program.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
    // Before anything of the program's own is opened: a closed standard
    // descriptor would be taken by it (and descriptor 0 read as the console).
    platform::open_missing_standard_handles();
    // Ctrl-C, kill and a closed terminal shut down as the monitor's q does
    // (the watch starts with the machine); every thread inherits this.
    platform::hold_end_requests();
    // Output that cannot be written is lost and the program goes on (the
    // SRAM is still saved), rather than ending at a closed pipe.
    std::signal(SIGPIPE, SIG_IGN);
    platform::set_command_line(argc, argv);
    return WinMain(&program_instance, nullptr, platform::command_line(), 1);
}
