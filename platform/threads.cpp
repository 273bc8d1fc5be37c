/*
 * Runs threads that can be asked to stop. Each has a shared record with a stop mark; a request
 * sets it under the record's mutex and wakes the thread through the condition variable for sleeps,
 * an eventfd for polls and the handler, if one is set. Nothing here clears the mark, so later
 * checks and waits see it too. A Thread lasts until join_thread deletes it, so no request may
 * follow the join.
 */
#include "platform/threads.h"

#include <cerrno>
#include <cstdint>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/thread_start.h"
#include "platform/thread_state.h"

namespace platform {

struct Thread {
    // Filled in by pthread_create, perhaps after the new thread has begun, so thread_start does
    // not read it.
    pthread_t id;
    ThreadEntry entry;
    void* parameter;
    std::shared_ptr<ThreadState> state;
};

namespace {

thread_local std::shared_ptr<ThreadState> this_thread_state;

void* thread_start(void* argument) {
    auto* thread = static_cast<Thread*>(argument);
    this_thread_state = thread->state;
    thread->entry(thread->parameter);
    this_thread_state.reset();
    return nullptr;
}

}  // namespace

ThreadState::~ThreadState() {
    if (wake_fd >= 0) ::close(wake_fd);
}

const std::shared_ptr<ThreadState>& current_thread_state() {
    if (!this_thread_state) this_thread_state = std::make_shared<ThreadState>();
    return this_thread_state;
}

Thread* create_thread(ThreadEntry entry, void* parameter) {
    Thread* thread;
    try {
        thread = new Thread{{}, entry, parameter, std::make_shared<ThreadState>()};
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return nullptr;
    }
    if (const int error = start_host_thread(&thread->id, thread_start, thread); error != 0) {
        // No thread was started, so the object has no other user.
        delete thread;
        errno = error;
        return nullptr;
    }
    return thread;
}

void request_stop(Thread* thread) {
    if (thread == nullptr) return;
    ThreadState& state = *thread->state;
    StopHandler handler;
    {
        std::lock_guard<std::mutex> hold(state.mutex);
        state.stop = true;
        handler = state.stop_handler;
        if (state.wake_fd >= 0) {
            // An eventfd takes 8-byte writes. Nothing here reads it back, so it stays readable for
            // later polls.
            uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(state.wake_fd, &one, sizeof one);
        }
    }
    state.wake.notify_all();
    // Called without the mutex, on the requesting thread, so the handler may itself use functions
    // that lock the record.
    if (handler != nullptr) handler();
}

void join_thread(Thread* thread) {
    if (thread == nullptr) return;
    pthread_join(thread->id, nullptr);
    delete thread;
}

bool stop_requested() {
    ThreadState& state = *current_thread_state();
    std::lock_guard<std::mutex> hold(state.mutex);
    return state.stop;
}

void set_stop_handler(StopHandler handler) {
    ThreadState& state = *current_thread_state();
    bool stop;
    {
        std::lock_guard<std::mutex> hold(state.mutex);
        state.stop_handler = handler;
        // Read under the lock that installs the handler: a request either came before and is seen
        // here, or comes later and finds the handler.
        stop = state.stop;
    }
    // A request that came first found no handler to call.
    if (stop && handler != nullptr) handler();
}

bool stoppable_sleep(unsigned milliseconds) {
    ThreadState& state = *current_thread_state();
    std::unique_lock<std::mutex> hold(state.mutex);
    if (milliseconds == 0) {
        bool stop = state.stop;
        hold.unlock();
        sched_yield();
        return !stop;
    }
    // Replies to sends notify the same variable; the predicate puts such wakes back to waiting for
    // the time left. A stop already marked gives false at once.
    return !state.wake.wait_for(hold, std::chrono::milliseconds(milliseconds),
                                [&] { return state.stop; });
}

bool wait_readable(Handle handle) {
    ThreadState& state = *current_thread_state();
    int wake_fd;
    {
        std::lock_guard<std::mutex> hold(state.mutex);
        if (state.stop) return false;
        if (handle < 0) return true;
        // Made under the lock after the stop check, so a request that comes later finds the
        // descriptor and writes to it.
        if (state.wake_fd < 0) state.wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        wake_fd = state.wake_fd;
    }
    pollfd watched[2] = {{handle, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    // Without an eventfd the stop mark is looked at between short polls.
    const int timeout = wake_fd >= 0 ? -1 : 20;
    for (;;) {
        int n = ::poll(watched, wake_fd >= 0 ? 2 : 1, timeout);
        // Looked at before the handle, so a stop wins over input that is ready too.
        if (stop_requested()) return false;
        if (n < 0 && errno != EINTR) return true;  // the read reports what is wrong
        // A hang-up or an error, which poll reports unasked, also counts as readable.
        if (n > 0 && watched[0].revents != 0) return true;
    }
}

}  // namespace platform
