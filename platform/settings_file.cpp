#include "platform/settings_file.h"

#include <cstdio>
#include <cstring>

#include "platform/process.h"

char settings_file_path[settings_path_size];

namespace {

constexpr size_t command_copy_size = 260;  // 259 characters and the NUL
constexpr char settings_file_name[] = "pexul.ini";

}  // namespace

void set_work_directory() { set_work_directory(platform::command_line()); }

void set_work_directory(const char* command_line) {
    char copy[command_copy_size];
    std::snprintf(copy, sizeof copy, "%s", command_line != nullptr ? command_line : "");

    // Without quotes the path runs to the first blank.
    char* path = std::strchr(copy, '"');
    char* end;
    if (path != nullptr) {
        ++path;
        end = std::strchr(path, '"');
    } else {
        path = copy;
        end = std::strpbrk(path, " \t");
    }
    if (end == nullptr) end = path + std::strlen(path);

    char* separator = end;
    while (separator > path && separator[-1] != '\\' && separator[-1] != '/') --separator;
    if (separator == path) {
        // No folder in the path: the settings file lies in the current directory.
        std::snprintf(settings_file_path, settings_path_size, "%s", settings_file_name);
        return;
    }
    --separator;
    *separator = '\0';
    // A path right under the root has an empty folder: the root itself.
    platform::set_current_directory(path[0] != '\0' ? path : "/");
    std::snprintf(settings_file_path, settings_path_size, "%s\\%s", path, settings_file_name);
}
