// Where the settings file is: pexul.ini in the program's folder, which is
// also made the current directory so relative file names start there.
#pragma once

#include <cstddef>

#include "platform/files.h"

// The program folder, a '/' and "pexul.ini", as a host path; set once at
// program entry.
extern char settings_file_path[platform::host_path_size];

// Takes the program folder from the running program's own path.
void set_work_directory();
// The same, from a given program path (a host path): the folder ends at its
// last '/'. A path without one leaves the current directory as it is.
void set_work_directory(const char* program_path);

// A file name as a value of the settings file gives it, the same rule for
// every reader: blanks before it skipped, a name in quotes taken from inside
// them, and the name ends at its first white space (file names hold no
// blanks). Cuts the value in place and returns where the name starts.
char* take_file_name(char* value);
