// The program around the emulated machine: its entry, the splash and main
// windows, the menu, and the state they share. All of it runs on the main
// thread, except that worker threads send the main window its destroy
// message.
#pragma once

#include <cstdint>

#include "platform/resources.h"
#include "platform/threads.h"
#include "platform/windows.h"

// start-up flags
namespace startup_flag {
constexpr uint32_t main_window_exists = 0x1;
constexpr uint32_t first_paint_seen = 0x2;
constexpr uint32_t started = 0x4;
}  // namespace startup_flag

// Menu command identifiers.
namespace menu_command {
constexpr unsigned exit = 0x1110;
constexpr unsigned version = 0x1210;
constexpr unsigned second_page = 0x1223;
constexpr unsigned author_page = 0x1224;
}  // namespace menu_command

constexpr const char* splash_class_name = "PEXUL_W2";
constexpr const char* main_class_name = "PEXUL_W1";
constexpr const char* resource_name = "PEXUL";
constexpr int worker_count = 3;
// The exit code of a start that could not make a window or a thread.
constexpr int failed_start_exit_code = -1;
constexpr int version_name_size = 256;

extern const platform::Instance* instance_handle;
extern uint32_t startup_flags;
extern platform::WindowHandle splash_window;
extern platform::WindowHandle main_window;
extern char version_name[version_name_size];
// In creation order; the first runs the RTI process, the second the CPU, the
// third the monitor.
extern platform::Thread* worker_threads[worker_count];

int WinMain(const platform::Instance* instance, const platform::Instance* previous_instance,
            const char* command_line, int show_command);
void create_splash_window();
intptr_t splash_wnd_proc(platform::WindowHandle window, unsigned message, uintptr_t first,
                         intptr_t second);
intptr_t main_wnd_proc(platform::WindowHandle window, unsigned message, uintptr_t first,
                       intptr_t second);
void create_menu(platform::WindowHandle window);

// Shows the message box titled "ERROR" and ends the process with exit code
// failed_start_exit_code.
[[noreturn]] void fail_start(const char* text);
