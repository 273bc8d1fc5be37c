// The console output channel: one shared line buffer, one current output
// handle (standard output, or the redirect file between wr and we).
#pragma once

#include <atomic>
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

    // Messages go to the buffer instead of the output handle (the fuzz
    // targets, whose inputs may print without end): each is appended, cut
    // to the room left; once the buffer is full a message is dropped before
    // it is formatted. Capacity 0 drops every message; a null buffer goes
    // back to the output handle. Starts the count anew.
    void collect(char* buffer, size_t capacity);
    // Bytes collected since collect().
    size_t collected() const;

private:
    platform::Handle input_ = platform::no_handle;
    platform::Handle output_ = platform::no_handle;
    platform::File redirect_file_;
    char* collect_buffer_ = nullptr;
    size_t collect_capacity_ = 0;
    size_t collected_ = 0;
    // Read before the channel is taken, so a dropped message costs one test.
    std::atomic<bool> collect_full_{false};
};

extern Console console;
