/*
 * One mutex guards the run flag and the hold count, and one condition variable serves both waits:
 * the stepper's for no holds, the changer's for no run.
 */
#include "machine/step_gate.h"

void StepGate::begin(Attention& attention, uint64_t bit) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return holds_ == 0; });
    running_ = true;
    stepper_ = std::this_thread::get_id();
    attention_ = &attention;
    bit_ = bit;
}

void StepGate::end() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }
    changed_.notify_all();
}

void StepGate::pause() {
    std::unique_lock<std::mutex> lock(mutex_);
    running_ = false;
    // Wakes a changer waiting in hold() before this thread sleeps; otherwise each would wait for
    // the other.
    changed_.notify_all();
    changed_.wait(lock, [this] { return holds_ == 0; });
    running_ = true;
}

void StepGate::hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    ++holds_;
    if (!running_ || stepper_ == std::this_thread::get_id()) return;
    attention_->raise(bit_);
    changed_.wait(lock, [this] { return !running_; });
}

void StepGate::release() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --holds_;
    }
    changed_.notify_all();
}
