// The per-thread record behind stop requests, shared by the thread functions
// and by the message queues (a send waits on its sender's record).
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "platform/threads.h"

namespace platform {

struct ThreadState {
    std::mutex mutex;
    std::condition_variable wake;  // stop requests and replies to sends
    bool stop = false;
    StopHandler stop_handler = nullptr;
    int wake_fd = -1;  // readable once a stop is requested; made on first need

    ~ThreadState();
};

// The calling thread's record; threads not made by create_thread get one on
// first use.
const std::shared_ptr<ThreadState>& current_thread_state();

}  // namespace platform
