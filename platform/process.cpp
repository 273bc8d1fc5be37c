/*
 * Keeps two static texts, the program's path and a command line rebuilt from main's arguments, and
 * wraps host calls for the directory, the standard descriptors and sleeping. set_command_line
 * fills both buffers, and the getters fill them on demand while they are empty. Callers get
 * pointers into these buffers, so a later set_command_line changes the text they see.
 */
#include "platform/process.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>


namespace platform {

namespace {

constexpr size_t command_line_size = 32768;
char command_line_text[command_line_size];

// The + 1 keeps the last byte for the NUL, so text past 32767 characters is dropped.
void append(size_t& length, const char* text) {
    while (*text != '\0' && length + 1 < command_line_size) command_line_text[length++] = *text++;
    command_line_text[length] = '\0';
}

char program_path_text[PATH_MAX];

// The running program's full path; empty when the host cannot say.
void find_program_path(const char* argv0, char* out, size_t out_size) {
    // readlink adds no NUL, so one byte is left for it.
    ssize_t n = ::readlink("/proc/self/exe", out, out_size - 1);
    if (n > 0) {
        out[n] = '\0';
        return;
    }
    out[0] = '\0';
    char resolved[PATH_MAX];
    if (argv0 != nullptr && ::realpath(argv0, resolved) != nullptr && std::strlen(resolved) < out_size)
        std::strcpy(out, resolved);
}

}  // namespace

const char* command_line() {
    if (command_line_text[0] == '\0') set_command_line(0, nullptr);
    return command_line_text;
}

void set_command_line(int argc, char** argv) {
    find_program_path(argc > 0 ? argv[0] : nullptr, program_path_text, sizeof program_path_text);
    size_t length = 0;
    append(length, "\"");
    append(length, program_path_text);
    append(length, "\"");
    for (int i = 1; i < argc; ++i) {
        // An empty argument is quoted as well, or it would vanish: x, an empty one and y give x ""
        // y.
        bool quote = std::strpbrk(argv[i], " \t") != nullptr || argv[i][0] == '\0';
        append(length, quote ? " \"" : " ");
        append(length, argv[i]);
        if (quote) append(length, "\"");
    }
}

const char* program_path() {
    if (program_path_text[0] == '\0') find_program_path(nullptr, program_path_text, sizeof program_path_text);
    return program_path_text;
}

bool set_current_directory(const char* path) { return path != nullptr && ::chdir(path) == 0; }

void open_missing_standard_handles() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free descriptor: this one, as those below it are open.
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

void sleep_ms(unsigned milliseconds) {
    if (milliseconds == 0) {
        ::sched_yield();
        return;
    }
    timespec wait{static_cast<time_t>(milliseconds / 1000),
                  static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupted nanosleep stores the time left in wait, so the loop sleeps the rest and not
    // the whole time again.
    while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

}  // namespace platform
