// The monitor's loop on a thread of its own ends at its console wait when
// the thread is asked to stop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>

#include "host/monitor.h"
#include "host/monitor_commands.h"
#include "platform/console_io.h"
#include "platform/threads.h"
#include "tests/support/console_capture.h"

MonitorCommand find_monitor_command(unsigned char) { return nullptr; }

namespace {

int run_monitor(void*) {
    monitor.run();
    return 0;
}

TEST(MonitorThread, EndsAtItsConsoleWaitWhenAskedToStop) {
    int input[2];
    ASSERT_EQ(::pipe(input), 0);
    const platform::Handle saved = platform::std_input_handle();
    platform::set_std_input_handle(input[0]);
    ConsoleCapture out;

    platform::Thread* thread = platform::create_thread(run_monitor, nullptr);
    ASSERT_EQ(::write(input[1], "x\n", 2), 2);
    for (int i = 0; i < 500 && out.text() != "M68K>M68K>"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_EQ(out.text(), "M68K>M68K>") << "one line read, waiting for the next";
    platform::request_stop(thread);
    platform::join_thread(thread);

    platform::set_std_input_handle(saved);
    ::close(input[0]);
    ::close(input[1]);
}

}  // namespace
