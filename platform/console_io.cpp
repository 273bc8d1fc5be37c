#include "platform/console_io.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<Handle> standard_input{STDIN_FILENO};
std::atomic<Handle> standard_output{STDOUT_FILENO};

}  // namespace

Handle std_input_handle() { return standard_input.load(std::memory_order_acquire); }
Handle std_output_handle() { return standard_output.load(std::memory_order_acquire); }
void set_std_input_handle(Handle handle) { standard_input.store(handle, std::memory_order_release); }
void set_std_output_handle(Handle handle) { standard_output.store(handle, std::memory_order_release); }

long write_handle(Handle handle, const void* buffer, size_t length) {
    return write_handle(handle, buffer, length, ::write);
}

long write_handle(Handle handle, const void* buffer, size_t length, WriteCall write) {
    if (handle < 0) return -1;
    const auto* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    // One call writes it all to a console, a file or a pipe below its
    // buffer size; the loop only finishes a write a signal cut short.
    while (done < length) {
        ssize_t n = write(handle, bytes + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return done > 0 ? static_cast<long>(done) : -1;
        done += static_cast<size_t>(n);
    }
    return static_cast<long>(done);
}

// Reads byte by byte so that nothing past the line is taken from the handle:
// the next call, or whoever reads the handle next, starts on the next line.
ReadResult read_console_line(char* buffer, size_t capacity, size_t* length, ReadWait wait) {
    size_t count = 0;
    bool ended = false;
    const Handle handle = std_input_handle();
    while (count + 1 < capacity) {
        if (wait != nullptr && !wait(handle)) break;
        char c;
        ssize_t n = ::read(handle, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended = true;
            break;
        }
        buffer[count++] = c;
        if (c == '\n') break;
    }
    if (capacity > 0) buffer[count] = '\0';
    if (length != nullptr) *length = count;
    return ended && count == 0 ? ReadResult::end_of_input : ReadResult::line;
}

}  // namespace platform
