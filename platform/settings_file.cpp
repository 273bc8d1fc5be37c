#include "platform/settings_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/process.h"

char settings_file_path[platform::host_path_size];

namespace {

constexpr char settings_file_name[] = "pexul.ini";

bool is_white_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

void set_work_directory() { set_work_directory(platform::program_path()); }

void set_work_directory(const char* program_path) {
    const std::string path = program_path != nullptr ? program_path : "";
    const size_t slash = path.rfind('/');
    // A program right under the root has the root as its folder.
    const std::string folder = slash == std::string::npos ? "" : slash == 0 ? "/" : path.substr(0, slash);
    const std::string settings =
        folder.empty() ? settings_file_name : folder + (slash == 0 ? "" : "/") + settings_file_name;
    if (!folder.empty()) platform::set_current_directory(folder.c_str());
    // Folder and name fit, as the host path of a running program does; the
    // current directory stands in if ever they do not.
    std::snprintf(settings_file_path, sizeof settings_file_path, "%s",
                  settings.size() < sizeof settings_file_path ? settings.c_str() : settings_file_name);
}

char* take_file_name(char* value) {
    while (*value == ' ' || *value == '\t') ++value;
    if (*value == '"' || *value == '\'') {
        const char quote = *value++;
        if (char* end = std::strchr(value, quote)) *end = '\0';
    }
    char* end = value;
    while (*end != '\0' && !is_white_space(*end)) ++end;
    *end = '\0';
    return value;
}
