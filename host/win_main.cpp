#include <cstdlib>

#include "host/machine_start.h"
#include "host/program.h"
#include "platform/settings_file.h"

int WinMain(const platform::Instance* instance, const platform::Instance*, const char*, int) {
    instance_handle = instance;
    startup_flags = 0;
    set_work_directory();
    create_splash_window();

    platform::Message message;
    while (platform::get_message(&message)) {
        platform::translate_message(message);
        platform::dispatch_message(message);
    }
    // After Exit the CPU and monitor threads still run: they end here, before
    // the memory map releases its pages at process end.
    end_remaining_workers();
    return static_cast<int>(message.first);
}

void fail_start(const char* text) {
    platform::message_box(platform::no_window, text, "ERROR", platform::box_style::ok);
    std::exit(failed_start_exit_code);
}
