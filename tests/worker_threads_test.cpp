// thread_main: the start counter picks each thread's process, a surplus
// thread shuts the program down, and every process ends when its thread is
// asked to stop.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <unistd.h>

#include "host/worker_threads.h"
#include "platform/console_io.h"
#include "platform/threads.h"
#include "tests/support/console_capture.h"
#include "tests/support/main_window_stand_in.h"

namespace {

class WorkerThreads : public ::testing::Test {
protected:
    // Starts thread_main as the process of the given number, waits until it
    // has printed what it prints first, then stops it.
    std::string start_and_stop(int number, size_t expected_length) {
        ConsoleCapture out;
        start_counter = number;
        platform::Thread* thread = platform::create_thread(thread_main, nullptr);
        for (int i = 0; i < 10000 && out.text().size() < expected_length; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        platform::request_stop(thread);
        platform::join_thread(thread);
        EXPECT_EQ(start_counter.load(), number + 1);
        return out.text();
    }
    MainWindowStandIn main_window_stand_in;
};

TEST_F(WorkerThreads, TheStartCounterPicksTheProcess) {
    EXPECT_EQ(start_and_stop(0, 4), "RTI,");
    EXPECT_EQ(start_and_stop(1, 20), "Create MC68K thread\n");

    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const platform::Handle saved = platform::std_input_handle();
    platform::set_std_input_handle(input[0]);
    EXPECT_EQ(start_and_stop(2, 27), "Create Monitor thread\nM68K>");
    platform::set_std_input_handle(saved);
    ::close(input[0]);
    ::close(input[1]);
    EXPECT_EQ(main_window_stand_in.destroys_seen(), 0);
}

TEST_F(WorkerThreads, ASurplusThreadShutsTheProgramDown) {
    ConsoleCapture out;
    start_counter = 3;
    EXPECT_EQ(thread_main(nullptr), 1);
    EXPECT_EQ(out.text(), "Invalid Create thread\n");
    EXPECT_EQ(main_window_stand_in.destroys_seen(), 1);
}

}  // namespace
