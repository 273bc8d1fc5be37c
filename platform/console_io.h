// The process's standard input and output, as a console in line mode gives them.
#pragma once

#include <cstddef>
#include <sys/types.h>

namespace platform {

using Handle = int;  // a file descriptor; -1 is none
constexpr Handle no_handle = -1;

Handle std_input_handle();
Handle std_output_handle();
// Replace the process's standard handles, as the console's set-handle call
// does; the console takes them anew when it opens or ends a redirect.
void set_std_input_handle(Handle handle);
void set_std_output_handle(Handle handle);

// The host's write(2), or a stand-in a test puts in its place.
using WriteCall = ssize_t (*)(Handle handle, const void* buffer, size_t length);
// Writes the whole buffer in one call (through `write` where given); returns
// bytes written or -1.
long write_handle(Handle handle, const void* buffer, size_t length);
long write_handle(Handle handle, const void* buffer, size_t length, WriteCall write);

enum class ReadResult { line, end_of_input };
// Called before each byte is read, when given: false ends the read at once,
// with the bytes taken so far as the line (so a stop request can end a read
// that waits for the rest of a line).
using ReadWait = bool (*)(Handle handle);
// Reads one line (up to and including its '\n', at most capacity - 1 bytes,
// NUL-terminated) from standard input. A pipe or file delivers one line per
// call, like a console. End of input is reported apart from an empty line.
ReadResult read_console_line(char* buffer, size_t capacity, size_t* length,
                             ReadWait wait = nullptr);

}  // namespace platform
