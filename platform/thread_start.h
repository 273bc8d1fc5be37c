// Where every host thread of the program is started from, so that a test can
// make one start fail as a host without room for another thread would.
#pragma once

#include <pthread.h>

namespace platform {

// Starts start(argument) on a new joinable host thread: 0, or the error
// number that says why no thread could be had.
int start_host_thread(pthread_t* id, void* (*start)(void*), void* argument);

// For tests: the next `starts` starts go ahead and the one after them fails
// with the error given, once; a negative count makes none fail.
void fail_host_thread_start(int starts, int error);

}  // namespace platform
