/*
 * Blocks the end signals and takes them with sigwait on a detached thread, so the handler runs as
 * ordinary code and may lock or allocate, which a signal handler may not.
 */
#include "platform/signals.h"

#include <csignal>
#include <pthread.h>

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

void watch_end_requests(void (*handler)()) {
    pthread_t thread;
    // The new thread inherits the caller's signal mask, so hold_end_requests must have run before
    // this.
    if (pthread_create(&thread, nullptr, take_end_requests, reinterpret_cast<void*>(handler)) == 0)
        pthread_detach(thread);
}

}  // namespace platform
