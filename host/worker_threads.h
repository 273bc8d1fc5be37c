// The entry of every worker thread: the start counter picks its process.
#pragma once

#include <atomic>
#include <cstdint>

// Numbers taken so far; each worker takes the next one when it starts.
extern std::atomic<int32_t> start_counter;

// 0: the RTI process, 1: the CPU, 2: the monitor. Any further thread prints
// "Invalid Create thread", sends the main window its destroy message and
// returns 1. The parameter (the main window) is not used. The three regular
// processes return 0 once their thread is asked to stop.
int thread_main(void* parameter);
