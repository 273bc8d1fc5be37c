// Where the settings file is: pexul.ini in the program's folder, which is
// also made the current directory so relative file names start there.
#pragma once

#include <cstddef>

constexpr size_t settings_path_size = 270;
// The program folder, a backslash and "pexul.ini"; set once at program entry.
extern char settings_file_path[settings_path_size];

// Takes the program folder from the process's command line.
void set_work_directory();
// The same, from a given command line: the quoted program path comes first;
// the folder ends at the last '\' or '/' of that path.
void set_work_directory(const char* command_line);
