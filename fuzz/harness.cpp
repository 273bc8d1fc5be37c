/*
 * Gives fuzz targets a temporary folder to work in, a muted console and a check that aborts.
 * enter_scratch_folder has to run before files are written or cleared, since both work on the path
 * it stores; a second call returns at once.
 */
#include "fuzz/harness.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

#include "platform/console.h"
#include "platform/console_io.h"
#include "platform/settings_file.h"

namespace fuzz {

namespace {

constexpr rlim_t largest_file = 1 << 20;

std::filesystem::path scratch_folder;

void remove_scratch_folder() {
    std::error_code ignored;
    // Steps out first, so that the current directory is not the folder being deleted.
    std::filesystem::current_path(scratch_folder.parent_path(), ignored);
    std::filesystem::remove_all(scratch_folder, ignored);
}

}  // namespace

void enter_scratch_folder() {
    if (!scratch_folder.empty()) return;
    std::string pattern = (std::filesystem::temp_directory_path() / "pexul-fuzz-XXXXXX").string();
    require(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
    // mkdtemp has replaced the X's inside pattern, so this is the real folder name.
    scratch_folder = pattern;
    set_work_directory((pattern + "/pexul.exe").c_str());
    std::atexit(remove_scratch_folder);
    // A write past the limit then fails with an error instead of a signal.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{largest_file, largest_file};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    silence_console();
}

// Empties the folder but keeps it, because it remains the current directory.
void clear_scratch_folder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void write_scratch_file(const char* name, const void* bytes, size_t size) {
    std::ofstream(scratch_folder / name, std::ios::binary)
        .write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

void silence_console() {
    platform::set_std_output_handle(platform::no_handle);
    console.open();
}

// Replaces one character by one, so the length stays the same: "../a" becomes ".._a".
void confine_names(char* text, size_t size) {
    for (size_t i = 0; i < size; ++i)
        if (text[i] == '/' || text[i] == '\\') text[i] = '_';
}

void confine_names(std::string& text) { confine_names(text.data(), text.size()); }

// Writes to stderr directly, so the message appears even with the console silenced. abort skips
// atexit handlers, so the scratch folder stays behind after a failed check.
void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
