/*
 * Defines the program's shared globals, zero-initialised as static storage before WinMain runs.
 */
#include "host/program.h"

const platform::Instance* instance_handle;
uint32_t startup_flags;
platform::WindowHandle splash_window;
platform::WindowHandle main_window;
char version_name[version_name_size];
platform::Thread* worker_threads[worker_count];
