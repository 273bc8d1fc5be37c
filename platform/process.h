// The process: its command line, current directory and sleeps.
#pragma once

namespace platform {

// The command line in the form the program's folder is taken from: the
// quoted full path of the program, then its arguments. Until it is set, the
// program path alone.
const char* command_line();
// Sets the command line from main's arguments (argv[0] made absolute).
void set_command_line(int argc, char** argv);
// The running program's full host path, from the host itself (empty when it
// cannot say).
const char* program_path();
// Takes the host path as it stands.
bool set_current_directory(const char* path);
// Opens /dev/null on each of the standard descriptors (0-2) that is closed,
// so that no file the program opens later takes its place.
void open_missing_standard_handles();
// 0 gives up the rest of the time slice.
void sleep_ms(unsigned milliseconds);

}  // namespace platform
