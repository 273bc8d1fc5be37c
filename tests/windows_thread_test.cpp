// The window layer and threads across threads: a send from a worker waits for
// the window's own thread, and stop requests end every stoppable wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <unistd.h>

#include "platform/threads.h"
#include "platform/windows.h"

using namespace platform;

namespace {

// The thread that last ran the procedure for a command message.
std::atomic<std::thread::id> handled_on;

// Doubles the value of a command, so the answer 42 to 21 shows that both the argument and the
// result crossed between the threads.
intptr_t doubling_procedure(WindowHandle window, unsigned message_id, uintptr_t first,
                            intptr_t second) {
    if (message_id == message::command) {
        handled_on = std::this_thread::get_id();
        return static_cast<intptr_t>(first * 2);
    }
    return default_window_procedure(window, message_id, first, second);
}

struct SendJob {
    WindowHandle window;
    // -1 means that the send has not returned. It differs from 42, the procedure's answer, and
    // from 0, the result of a stopped send.
    std::atomic<intptr_t> result{-1};
};

int send_command(void* parameter) {
    auto* job = static_cast<SendJob*>(parameter);
    job->result = send_message(job->window, message::command, 21, 0);
    return 0;
}

// SetUp() runs on the test's own thread, which thereby owns the window; the workers only send to
// it.
class AcrossThreads : public ::testing::Test {
protected:
    void SetUp() override {
        WindowClass window_class = {};
        window_class.procedure = doubling_procedure;
        window_class.class_name = "THREAD_TEST";
        ASSERT_TRUE(register_class(window_class));
        window = create_window({0, "THREAD_TEST", "", 0, 0, 0, 1, 1, no_window, nullptr, nullptr});
        ASSERT_NE(window, no_window);
    }
    void TearDown() override {
        destroy_window(window);
        unregister_class("THREAD_TEST");
    }
    WindowHandle window = no_window;
};

TEST_F(AcrossThreads, SendWaitsUntilTheOwnerThreadHandledIt) {
    SendJob job{window};
    Thread* worker = create_thread(send_command, &job);
    ASSERT_NE(worker, nullptr);
    // Nothing handles the message until this thread takes its messages.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(job.result.load(), -1);
    Message m;
    // Messages must be taken here before joining: the worker waits for this thread, so a join
    // first would leave each waiting for the other.
    while (job.result.load() == -1) {
        if (peek_message(&m)) dispatch_message(m);
        else std::this_thread::yield();
    }
    join_thread(worker);
    EXPECT_EQ(job.result.load(), 42);
    EXPECT_EQ(handled_on.load(), std::this_thread::get_id());
}

TEST_F(AcrossThreads, AStopRequestEndsAWaitingSend) {
    SendJob job{window};
    Thread* worker = create_thread(send_command, &job);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // This thread has taken no messages since the worker started, so only the stop can end the
    // send.
    request_stop(worker);
    join_thread(worker);
    EXPECT_EQ(job.result.load(), 0);
    // The message still waits here; handling it later reaches no dead sender.
    Message m;
    while (peek_message(&m)) dispatch_message(m);
}

std::atomic<int> stop_handler_calls;

int sleep_until_stopped(void* parameter) {
    // Installed by the worker itself, since the handler belongs to the calling thread.
    set_stop_handler([] { ++stop_handler_calls; });
    auto* slept_fully = static_cast<std::atomic<int>*>(parameter);
    while (stoppable_sleep(5)) ++*slept_fully;
    // Once a stop is requested even a sleep of no length reports it.
    EXPECT_FALSE(stoppable_sleep(0));
    EXPECT_TRUE(stop_requested());
    return 0;
}

TEST(Stopping, EndsSleepsAndCallsTheStopHandler) {
    std::atomic<int> slept_fully{0};
    Thread* worker = create_thread(sleep_until_stopped, &slept_fully);
    while (slept_fully.load() < 2) std::this_thread::yield();
    // Two full sleeps have been counted by now, so the handler is installed and the sleeps worked
    // before the stop.
    request_stop(worker);
    join_thread(worker);
    EXPECT_EQ(stop_handler_calls.load(), 1);
    EXPECT_FALSE(stop_requested()) << "only the asked thread is marked";
}

std::atomic<int> late_handler_calls;

int install_handler_after_the_stop(void*) {
    // Leaves only when the stop has been requested, so the handler below is certain to come too
    // late for the request itself.
    while (stoppable_sleep(5)) {
    }
    set_stop_handler([] { ++late_handler_calls; });
    return 0;
}

TEST(Stopping, AHandlerInstalledAfterTheRequestIsCalledAtOnce) {
    Thread* worker = create_thread(install_handler_after_the_stop, nullptr);
    request_stop(worker);
    join_thread(worker);
    // There was one request and no handler at that time, so the single call came from installing
    // it.
    EXPECT_EQ(late_handler_calls.load(), 1);
}

struct ReadJob {
    int fd;
    std::atomic<int> outcome{-1};  // 1: readable, 0: stopped
};

int wait_for_input(void* parameter) {
    auto* job = static_cast<ReadJob*>(parameter);
    job->outcome = wait_readable(job->fd) ? 1 : 0;
    return 0;
}

TEST(Stopping, EndsAWaitForInputAndInputEndsItToo) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    ReadJob idle{pipe_ends[0]};
    Thread* worker = create_thread(wait_for_input, &idle);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Nothing has been written and the writing end is open, so the worker must still be waiting.
    EXPECT_EQ(idle.outcome.load(), -1);
    request_stop(worker);
    join_thread(worker);
    EXPECT_EQ(idle.outcome.load(), 0);

    ReadJob fed{pipe_ends[0]};
    // The write may come before or after the worker starts to wait; the bytes stay in the pipe, so
    // either order ends the wait.
    worker = create_thread(wait_for_input, &fed);
    ASSERT_EQ(::write(pipe_ends[1], "x\n", 2), 2);
    join_thread(worker);
    EXPECT_EQ(fed.outcome.load(), 1);

    ::close(pipe_ends[1]);  // the end of input counts as readable
    char drain[2];
    // wait_for_input reads nothing, so the two bytes are still there. They are removed so that the
    // last wait can end only through the end of input.
    ASSERT_EQ(::read(pipe_ends[0], drain, 2), 2);
    ReadJob ended{pipe_ends[0]};
    worker = create_thread(wait_for_input, &ended);
    join_thread(worker);
    EXPECT_EQ(ended.outcome.load(), 1);
    ::close(pipe_ends[0]);
}

}  // namespace
