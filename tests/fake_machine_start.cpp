// Stands in for the machine's start-up and shutdown when the window
// procedures are tested alone: each call is recorded, and the start can post
// a message to the main window (for WinMain runs that must end).
#include "tests/fake_machine_start.h"

#include "host/machine_start.h"
#include "host/program.h"

std::vector<std::string> machine_calls;
unsigned message_after_start;
uintptr_t parameter_after_start;
bool start_fails;

bool start_machine() {
    machine_calls.push_back("start");
    if (message_after_start != 0)
        platform::post_message(main_window, message_after_start, parameter_after_start, 0);
    return !start_fails;
}

void shut_down_machine() { machine_calls.push_back("shut down"); }

void end_worker(int index) { machine_calls.push_back("end " + std::to_string(index)); }

void end_remaining_workers() { machine_calls.push_back("end remaining"); }
