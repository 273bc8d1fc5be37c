/*
 * Passes thread starts on to pthread_create, with a countdown that can make one of them fail.
 */
#include "platform/thread_start.h"

#include <atomic>

namespace platform {

namespace {

std::atomic<int> starts_before_failure{-1};
std::atomic<int> failure_error{0};

}  // namespace

int start_host_thread(pthread_t* id, void* (*start)(void*), void* argument) {
    int left = starts_before_failure.load();
    // Each start takes one count: from 2, two starts see 2 and 1 and go ahead, the third sees 0,
    // fails and leaves -1.
    while (left >= 0 && !starts_before_failure.compare_exchange_weak(left, left - 1)) {
    }
    if (left == 0) return failure_error.load();
    return pthread_create(id, nullptr, start, argument);
}

void fail_host_thread_start(int starts, int error) {
    // Stored before the count, so a start that sees the new count also finds its error.
    failure_error = error;
    starts_before_failure = starts;
}

}  // namespace platform
