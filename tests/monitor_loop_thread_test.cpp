// The monitor's loop on a thread of its own ends at its console wait when
// the thread is asked to stop, also in the middle of a line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>

#include "host/monitor.h"
#include "host/monitor_commands.h"
#include "platform/console_io.h"
#include "platform/threads.h"
#include "tests/support/console_capture.h"

MonitorCommand find_monitor_command(unsigned char) { return nullptr; }

namespace {

std::atomic<bool> monitor_returned;

int run_monitor(void*) {
    monitor.run();
    monitor_returned = true;
    return 0;
}

// The monitor on its own thread, its input from a pipe.
class MonitorThread : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(input), 0);
        saved = platform::std_input_handle();
        platform::set_std_input_handle(input[0]);
        monitor_returned = false;
        thread = platform::create_thread(run_monitor, nullptr);
    }
    void TearDown() override {
        if (thread != nullptr) stop_and_join();
        platform::set_std_input_handle(saved);
        ::close(input[0]);
        ::close(input[1]);
    }
    void stop_and_join() {
        platform::request_stop(thread);
        for (int i = 0; i < 5000 && !monitor_returned; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_TRUE(monitor_returned) << "the monitor ends at the stop";
        // A line end lets a read that missed the stop end, so the join ends.
        if (!monitor_returned) {
            EXPECT_EQ(::write(input[1], "\n", 1), 1);
        }
        platform::join_thread(thread);
        thread = nullptr;
    }
    ConsoleCapture out;
    int input[2] = {-1, -1};
    platform::Handle saved = platform::no_handle;
    platform::Thread* thread = nullptr;
};

TEST_F(MonitorThread, EndsAtItsConsoleWaitWhenAskedToStop) {
    ASSERT_EQ(::write(input[1], "x\n", 2), 2);
    for (int i = 0; i < 5000 && out.text() != "M68K>M68K>"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(out.text(), "M68K>M68K>") << "one line read, waiting for the next";
    stop_and_join();
}

// A pipe holding half a line, its line end not yet written: the read ends at
// the stop, not at the line end.
TEST_F(MonitorThread, EndsInsideAPartLineWhenAskedToStop) {
    ASSERT_EQ(::write(input[1], "x", 1), 1);
    int waiting = 1;
    for (int i = 0; i < 5000 && waiting > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(::ioctl(input[0], FIONREAD, &waiting), 0);
    }
    ASSERT_EQ(waiting, 0) << "the monitor took the byte";
    stop_and_join();
    EXPECT_EQ(out.text(), "M68K>");
}

}  // namespace
