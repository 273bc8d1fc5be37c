#include "host/monitor.h"

#include <cstring>

#include "platform/console.h"
#include "host/monitor_commands.h"
#include "host/program.h"
#include "platform/console_io.h"
#include "platform/threads.h"

Monitor monitor;

namespace {

// White space as the C library's isspace() has it in the C locale; bytes of
// $80 and above are not.
bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void Monitor::prompt() {
    if (process == monitor_process::rti) {
        console.print("RTI >");
        return;
    }
    process = monitor_process::cpu;
    console.print("M68K>");
}

void Monitor::interpret() {
    for (position = 0; !is_white_space(line[position]); ++position) {
        const unsigned char letter = static_cast<unsigned char>(line[position]);
        if (MonitorCommand command = find_monitor_command(letter)) command(*this);
        // Only after t is the next character a command letter too.
        if (letter != 't') break;
    }
}

void Monitor::run() {
    for (;;) {
        prompt();
        std::memset(line, 0, sizeof line);
        first_number = first_number_default;
        size_t length = 0;
        // The read waits stoppably before each byte, so a stop also ends it
        // in the middle of a line.
        if (platform::read_console_line(line, sizeof line, &length, platform::wait_readable) ==
            platform::ReadResult::end_of_input) {
            request_shutdown();
            return;
        }
        if (platform::stop_requested()) return;
        if (length == 0) continue;
        interpret();
        if (platform::stop_requested()) return;
    }
}

void request_shutdown() { platform::send_message(main_window, platform::message::destroy, 0, 0); }
