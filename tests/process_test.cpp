/*
 * Checks that the stored command line begins with the executable's full path instead of argv[0],
 * and that a sleep lasts at least the time asked.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <unistd.h>

#include "platform/process.h"

TEST(Process, CommandLineQuotesTheFullProgramPath) {
    char exe[PATH_MAX];
    // readlink writes no terminating NUL, so one byte is kept free for it.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';

    char program[] = "./relative-name";
    char flag[] = "-x";
    char spaced[] = "two words";
    char* argv[] = {program, flag, spaced, nullptr};
    platform::set_command_line(3, argv);
    EXPECT_EQ(std::string(platform::command_line()),
              "\"" + std::string(exe) + "\" -x \"two words\"");
}

TEST(Process, SleepWaitsAtLeastItsTime) {
    auto before = std::chrono::steady_clock::now();
    platform::sleep_ms(0);
    platform::sleep_ms(20);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
}
