// The machine's start when a thread cannot be created: each of the four
// threads it makes (the one that takes end signals, then the three workers)
// refused in turn through the thread-start seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "host/machine_start.h"
#include "host/program.h"
#include "host/worker_threads.h"
#include "machine/memory.h"
#include "platform/thread_start.h"
#include "tests/support/console_capture.h"
#include "tests/support/main_window_stand_in.h"

namespace {

TEST(MachineStart, AThreadThatCannotBeCreatedEndsTheStartWithoutRunningACommand) {
    WorkFolder folder;
    const std::string sram(16384, '\x5A');
    folder.write("sram.bin", sram);
    const std::string settings = "[memory]\n00ed=sram.bin\n";
    folder.write("pexul.ini", settings);
    // Were the monitor to run, it would write a file, change the SRAM and,
    // at the end of its input, send the destroy message, which waits, as
    // the main thread is busy starting.
    ConsoleInput input("wd 0 100 written.bin\nec ed0000 a5\n");
    MainWindowStandIn main_window_stand_in;

    const struct {
        int starts;
        int error;
        const char* line;
    } cases[] = {
        {0, EAGAIN, "cannot create the signal thread: Resource temporarily unavailable\n"},
        {1, ENOMEM, "cannot create the RTI thread: Cannot allocate memory\n"},
        {2, EAGAIN, "cannot create the CPU thread: Resource temporarily unavailable\n"},
        {3, EAGAIN, "cannot create the monitor thread: Resource temporarily unavailable\n"},
    };
    for (const auto& c : cases) {
        ConsoleCapture out;
        start_counter = 0;
        platform::fail_host_thread_start(c.starts, c.error);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(start_machine()) << c.line;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
        // Every worker that started took its number and has ended.
        EXPECT_EQ(start_counter.load(), std::max(c.starts - 1, 0)) << c.line;
        for (platform::Thread* thread : worker_threads) EXPECT_EQ(thread, nullptr) << c.line;
        EXPECT_EQ(main_window_stand_in.destroys_seen(), 0) << c.line;
        EXPECT_NE(out.text().find("MC68K Reset\n"), std::string::npos) << out.text();
        EXPECT_EQ(out.text().find("M68K>"), std::string::npos) << out.text();
        EXPECT_EQ(out.text().find("SRAM Saving"), std::string::npos) << out.text();
        EXPECT_FALSE(folder.exists("written.bin")) << c.line;
        EXPECT_EQ(memory.read_byte(0xED0000), 0x5A) << c.line;
    }
    platform::fail_host_thread_start(-1, 0);

    // A close that comes after the failed start shuts nothing down.
    ConsoleCapture out;
    shut_down_machine();
    EXPECT_EQ(out.text(), "");
    EXPECT_EQ(folder.read("sram.bin"), sram);
    EXPECT_EQ(folder.read("pexul.ini"), settings);
}

}  // namespace
