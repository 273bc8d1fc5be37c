// The guard between page changes and a thread that runs steps through the
// pages (the CPU thread): a page is released only while that thread is
// held between two steps, or is outside a run.
//
// The stepper brackets each run with begin() and end(), and between two
// steps, when its attention word (machine/attention.h) shows the bit it gave
// to begin(), calls pause(): it leaves the run, waits while a change is held, and
// enters again. The changer's hold() sets that bit and returns once the
// stepper is paused or outside a run; until release() no run begins or
// resumes. So the step path pays nothing for the guard but the test of its
// attention word that it makes anyway.
//
// A stepper that keeps page pointers of its own across steps (a fetch
// cache) must drop them when begin() or pause() returns: pages change only
// while it is inside one of them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "machine/attention.h"

class StepGate {
public:
    // Stepper side. One stepper at a time.
    void begin(Attention& attention, uint64_t bit);
    void end();
    void pause();

    // Changer side; holds nest. A hold taken on the stepper's own thread
    // (between its accesses by definition) does not wait.
    void hold();
    void release();

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool running_ = false;
    int holds_ = 0;
    std::thread::id stepper_;
    Attention* attention_ = nullptr;
    uint64_t bit_ = 0;
};
