// The program's entry: hands the command line to WinMain.
#include "host/program.h"
#include "platform/process.h"
#include "resources/program_resources.h"

int main(int argc, char** argv) {
    platform::set_command_line(argc, argv);
    return WinMain(&program_instance, nullptr, platform::command_line(), 1);
}
