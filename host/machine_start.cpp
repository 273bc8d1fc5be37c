#include "host/machine_start.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "host/monitor.h"
#include "host/program.h"
#include "host/sram.h"
#include "host/worker_threads.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "platform/process.h"
#include "platform/signals.h"
#include "platform/windows.h"

namespace {

// By creation order, as thread_main gives out the processes.
constexpr const char* worker_names[worker_count] = {"RTI", "CPU", "monitor"};

// Set by the first shutdown, and by a start that failed: nothing is left to
// shut down and the SRAM is not saved.
bool shutdown_done = false;

// Says which thread could not be created and why (errno), and ends the
// workers already running.
bool give_up_start(const char* thread_name) {
    const int error = errno;
    // The console's line is open after "RTI," until the CPU thread's line.
    if (worker_threads[0] != nullptr && worker_threads[1] == nullptr) console.print("\n");
    std::fprintf(stderr, "cannot create the %s thread: %s\n", thread_name, std::strerror(error));
    end_remaining_workers();
    shutdown_done = true;
    return false;
}

}  // namespace

bool start_machine() {
    platform::allocate_console();
    console.open();
    memory.load_images();
    sram.load_settings();
    mc68k.load_settings();
    // An end request from outside shuts down as q does. The destroy message
    // is sent, not posted: an open message box handles sent messages in its
    // own loop, and the shutdown's quit message then ends the box. One that
    // comes before the start has ended waits for it. The watch starts before
    // the workers so that the monitor is the last thread made: a start that
    // fails has shown no prompt and run no command.
    if (!platform::watch_end_requests(request_shutdown)) return give_up_start("signal");
    void* const parameter = reinterpret_cast<void*>(uintptr_t{main_window});
    for (int index = 0; index < worker_count; ++index) {
        worker_threads[index] = platform::create_thread(thread_main, parameter);
        if (worker_threads[index] == nullptr) return give_up_start(worker_names[index]);
        platform::sleep_ms(100);
    }
    return true;
}

void end_worker(int index) {
    platform::Thread*& thread = worker_threads[index];
    if (thread == nullptr) return;
    platform::request_stop(thread);
    platform::join_thread(thread);
    thread = nullptr;
}

void shut_down_machine() {
    // Once: a close that comes after q's destroy message (or after another
    // close) finds the shutdown done.
    if (shutdown_done) return;
    shutdown_done = true;
    for (int index = worker_count - 1; index >= 0; --index) {
        end_worker(index);
        platform::sleep_ms(50);
    }
    sram.save();
    platform::release_console();
}

void end_remaining_workers() {
    for (int index = worker_count - 1; index >= 0; --index) end_worker(index);
}
