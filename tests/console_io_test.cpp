/*
 * Checks how console input is cut into lines and how a raw write reports success or failure. Input
 * comes from a prepared text or from a pipe installed as the standard input handle, and one helper
 * drains it until the reader stops returning lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "platform/console_io.h"
#include "tests/support/console_capture.h"

using platform::ReadResult;

namespace {

// Reads lines until end of input; each entry is one read's text.
std::vector<std::string> read_all(size_t capacity) {
    std::vector<std::string> lines;
    // Filled with a nonzero character so that the terminator check below can't pass on leftover
    // zeros.
    std::vector<char> buffer(capacity, 'x');
    // A nonzero start value shows that the read at end of input really sets the length to 0.
    size_t length = 99;
    while (platform::read_console_line(buffer.data(), capacity, &length) == ReadResult::line) {
        EXPECT_EQ(buffer[length], '\0');
        lines.emplace_back(buffer.data(), length);
    }
    EXPECT_EQ(length, 0u);
    return lines;
}

}  // namespace

TEST(ConsoleInputLines, FileWithoutFinalNewline) {
    ConsoleInput input("t 10\n\ng\nlast");
    EXPECT_EQ(read_all(256), (std::vector<std::string>{"t 10\n", "\n", "g\n", "last"}));
}

TEST(ConsoleInputLines, EmptyInputIsEndAtOnce) {
    ConsoleInput input("");
    EXPECT_TRUE(read_all(256).empty());
}

TEST(ConsoleInputLines, LongLineComesInPieces) {
    ConsoleInput input("abcdefghij\nk\n");
    // Capacity 5 leaves four characters beside the terminator, so the ten letters split as 4, 4
    // and 2 plus the newline.
    EXPECT_EQ(read_all(5), (std::vector<std::string>{"abcd", "efgh", "ij\n", "k\n"}));
}

TEST(ConsoleInputLines, PipeWithSeveralLinesInOneWrite) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string text = "d 1000\nu\n\nq\n";
    // The write end is closed before reading; otherwise the reader would wait for more instead of
    // seeing the end.
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    platform::Handle previous = platform::std_input_handle();
    platform::set_std_input_handle(ends[0]);
    std::vector<std::string> lines = read_all(256);
    platform::set_std_input_handle(previous);
    ::close(ends[0]);
    EXPECT_EQ(lines, (std::vector<std::string>{"d 1000\n", "u\n", "\n", "q\n"}));
}

TEST(ConsoleOutput, WriteHandleWritesAllOrFails) {
    ConsoleCapture cap;
    std::string text(3000, 'z');
    EXPECT_EQ(platform::write_handle(platform::std_output_handle(), text.data(), text.size()),
              3000);
    EXPECT_EQ(cap.text(), text);
    EXPECT_EQ(platform::write_handle(platform::no_handle, "x", 1), -1);
}
