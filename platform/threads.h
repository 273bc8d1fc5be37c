// Threads that can be asked to end from outside.
//
// A thread runs until its entry function returns. request_stop() does not
// end it by force: it marks the thread, wakes it from any stoppable wait
// below (and from a send_message it is waiting in), and calls the stop
// handler that the thread installed for waits of its own. The thread's loops
// test stop_requested() between steps and return.
#pragma once

#include "platform/console_io.h"

namespace platform {

struct Thread;  // opaque

using ThreadEntry = int (*)(void* parameter);
using StopHandler = void (*)();

// Starts entry(parameter) on a new thread; null when no thread can be had,
// with errno saying why.
Thread* create_thread(ThreadEntry entry, void* parameter);
// Asks the thread to end at its next stoppable wait or between two steps.
void request_stop(Thread* thread);
// Waits until the thread's entry has returned, then releases the handle.
void join_thread(Thread* thread);

// Of the calling thread.
bool stop_requested();
// For a loop that waits on something of its own: called by request_stop, on
// the asking thread, after the mark is set; installed after the request, it
// is called at once, here. Null removes it.
void set_stop_handler(StopHandler handler);
// Sleeps up to the given time; returns false at once when the calling thread
// is asked to stop, true after the full sleep.
bool stoppable_sleep(unsigned milliseconds);
// Waits until the handle has input (or is at its end, or is no handle);
// false when the calling thread is asked to stop first.
bool wait_readable(Handle handle);

}  // namespace platform
