// The console output channel: one shared line buffer, one current output
// handle (standard output, or the redirect file between wr and we).
#pragma once

#include <cstddef>

#include "platform/console_io.h"
#include "platform/files.h"

constexpr size_t line_buffer_size = 4096;

class Console {
public:
    // Takes the standard handles; no redirect.
    void open();
    // Formats into the shared line buffer and writes it at once to the
    // current output handle. One writer at a time; the result is ignored.
    void print(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // wr: switches output to a new file; prints "may be invalid filename\n"
    // when it cannot be created.
    void redirect(const char* file_name);
    // we: back to standard output; closes the redirect file.
    void end_redirect();
    platform::Handle input_handle() const;
    platform::Handle output_handle() const;

private:
    platform::Handle input_ = platform::no_handle;
    platform::Handle output_ = platform::no_handle;
    platform::File redirect_file_;
};

extern Console console;
