/*
 * Formats each message into one shared buffer, then copies it to the collecting buffer when one is
 * set, or else writes it to the current output handle. One mutex guards the line buffer, the
 * handles and the collecting state, so messages from different threads do not mix. Until open() or
 * a redirect sets the output handle it is none, and messages meant for it are lost.
 */
#include "platform/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <utility>

Console console;

namespace {

char line_buffer[line_buffer_size];
// Held from formatting a message to the end of its write, and while the
// output handle changes, so no message goes to a closed handle.
std::mutex channel;

}  // namespace

void Console::open() {
    std::lock_guard<std::mutex> hold(channel);
    redirect_file_.close();
    input_ = platform::std_input_handle();
    output_ = platform::std_output_handle();
}

void Console::print(const char* format, ...) {
    // A stale false does no harm: under the lock the room left comes out as 0 and nothing is
    // copied.
    if (collect_full_.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::mutex> hold(channel);
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(line_buffer, sizeof line_buffer, format, args);
    va_end(args);
    if (length <= 0) return;
    // vsnprintf returns the length the whole message needs, so a 5000-byte message is cut to the
    // 4095 bytes before the NUL.
    size_t size = static_cast<size_t>(length) < sizeof line_buffer ? static_cast<size_t>(length)
                                                                   : sizeof line_buffer - 1;
    if (collect_buffer_ != nullptr) {
        const size_t room = collect_capacity_ - collected_;
        // With capacity 10 and 8 bytes collected, a 5-byte message keeps 2 bytes and sets the full
        // flag.
        if (size > room) size = room;
        std::memcpy(collect_buffer_ + collected_, line_buffer, size);
        collected_ += size;
        collect_full_.store(collected_ == collect_capacity_, std::memory_order_relaxed);
        return;
    }
    platform::write_handle(output_, line_buffer, size);
}

void Console::collect(char* buffer, size_t capacity) {
    std::lock_guard<std::mutex> hold(channel);
    collect_buffer_ = buffer;
    collect_capacity_ = buffer != nullptr ? capacity : 0;
    collected_ = 0;
    collect_full_.store(buffer != nullptr && capacity == 0, std::memory_order_relaxed);
}

size_t Console::collected() const {
    std::lock_guard<std::mutex> hold(channel);
    return collected_;
}

void Console::redirect(const char* file_name) {
    platform::File file;
    // Created before the channel is taken, since print() locks that non-recursive mutex itself; on
    // failure the current output stays in use.
    if (!file.create(file_name)) {
        print("may be invalid filename\n");
        return;
    }
    platform::File earlier;
    {
        std::lock_guard<std::mutex> hold(channel);
        earlier = std::move(redirect_file_);
        redirect_file_ = std::move(file);
        output_ = redirect_file_.descriptor();
    }
    // earlier closes here, after no writer can reach it any more.
}

void Console::end_redirect() {
    std::lock_guard<std::mutex> hold(channel);
    output_ = platform::std_output_handle();
    redirect_file_.close();
}

platform::Handle Console::input_handle() const {
    std::lock_guard<std::mutex> hold(channel);
    return input_;
}

platform::Handle Console::output_handle() const {
    std::lock_guard<std::mutex> hold(channel);
    return output_;
}
