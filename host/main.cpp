// The program's entry: hands the command line to WinMain.
#include <csignal>

#include "host/program.h"
#include "platform/process.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
    // Output that cannot be written is lost and the program goes on (the
    // SRAM is still saved), rather than ending at a closed pipe.
    std::signal(SIGPIPE, SIG_IGN);
    platform::set_command_line(argc, argv);
    return WinMain(&program_instance, nullptr, platform::command_line(), 1);
}
