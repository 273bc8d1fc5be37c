#include "host/machine_start.h"

#include <cstdint>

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

void start_machine() {
    platform::allocate_console();
    console.open();
    memory.load_images();
    sram.load_settings();
    mc68k.load_settings();
    for (platform::Thread*& thread : worker_threads) {
        thread = platform::create_thread(thread_main, reinterpret_cast<void*>(uintptr_t{main_window}));
        platform::sleep_ms(100);
    }
    // An end request from outside shuts down as q does. The destroy message
    // is sent, not posted: an open message box handles sent messages in its
    // own loop, and the shutdown's quit message then ends the box.
    platform::watch_end_requests(request_shutdown);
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
    static bool shut_down = false;
    if (shut_down) return;
    shut_down = true;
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
