/*
 * Turns end signals into a call on an ordinary thread: hold_end_requests blocks them, and the
 * watching thread, which inherits that mask, takes them with sigwait. The blocking must come
 * before other threads start, or a signal could be delivered to one of them and end the process.
 */
#include "platform/signals.h"

#include <cerrno>
#include <csignal>
#include <pthread.h>

#include "platform/thread_start.h"

namespace platform {

namespace {

sigset_t end_signals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

void* take_end_requests(void* argument) {
    auto handler = reinterpret_cast<void (*)()>(argument);
    const sigset_t set = end_signals();
    bool asked = false;
    for (;;) {
        int taken;
        if (sigwait(&set, &taken) != 0) continue;
        // Runs outside any signal handler, so it is not limited to async-signal-safe calls.
        if (!asked) handler();
        asked = true;
    }
    return nullptr;
}

}  // namespace

void hold_end_requests() {
    const sigset_t set = end_signals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

bool watch_end_requests(void (*handler)()) {
    pthread_t thread;
    if (const int error = start_host_thread(&thread, take_end_requests, reinterpret_cast<void*>(handler))) {
        errno = error;
        return false;
    }
    pthread_detach(thread);
    return true;
}

}  // namespace platform
