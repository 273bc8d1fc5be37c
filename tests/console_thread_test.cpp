/*
 * Runs several printing threads against one thread that keeps changing the output target, then
 * gathers the console text and all files and counts each line.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/console.h"
#include "tests/support/console_capture.h"

// Writers print whole lines while another thread keeps switching the output
// between redirect files and the console: every line must land exactly once,
// whole, in one of them.
TEST(ConsoleThreads, NoLineTornOrLostAcrossRedirects) {
    constexpr int writers = 3;
    constexpr int lines_each = 400;
    constexpr int switches = 60;
    TempFolder dir;
    ConsoleCapture cap;

    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w) {
        threads.emplace_back([w] {
            for (int i = 0; i < lines_each; ++i)
                console.print("writer %d line %04d %s\n", w, i, "........................");
        });
    }
    for (int s = 0; s < switches; ++s) {
        // A new name for each switch, because redirecting to an existing file truncates it and
        // would lose lines already written.
        console.redirect(dir.file("r" + std::to_string(s)).c_str());
        std::this_thread::yield();
        // Even rounds leave the file open, so the next redirect goes from file to file; odd rounds
        // go back to the console.
        if (s % 2 == 1) console.end_redirect();
    }
    for (auto& t : threads) t.join();
    console.end_redirect();

    std::string all = cap.text();
    for (int s = 0; s < switches; ++s) all += dir.read("r" + std::to_string(s));
    std::map<std::string, int> seen;
    std::istringstream in(all);
    for (std::string line; std::getline(in, line);) ++seen[line];
    // A torn line would add an unexpected key and a lost one would remove a key from the 1200.
    ASSERT_EQ(seen.size(), static_cast<size_t>(writers * lines_each));
    for (const auto& [line, count] : seen) {
        EXPECT_EQ(count, 1) << line;
        EXPECT_EQ(line.size(), std::string("writer 0 line 0000 ........................").size())
            << line;
    }
}
