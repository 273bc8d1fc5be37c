/*
 * Scratch folders, and standard input and output swapped for files inside them. Each swap is made
 * in a constructor and undone in the destructor, so captures and inputs must be nested: one that
 * outlives a later one of its kind puts back the wrong handle. The scratch file's folder is a
 * member, so it is deleted only after the destructor's body has closed the file.
 */
#include "tests/support/console_capture.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"
#include "platform/settings_file.h"

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pexul-test-XXXXXX").string();
    // mkdtemp fills in the X's in place. If it fails, path_ stays empty and the destructor removes
    // nothing.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::file(const std::string& name) const { return path_ + "/" + name; }

void TempFolder::write(const std::string& name, const std::string& contents) const {
    std::ofstream(file(name), std::ios::binary) << contents;
}

std::string TempFolder::read(const std::string& name) const { return read_whole_file(file(name)); }

bool TempFolder::exists(const std::string& name) const {
    struct stat info;
    return ::stat(file(name).c_str(), &info) == 0;
}

std::set<std::string> TempFolder::names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.insert(entry.path().filename().string());
    return names;
}

WorkFolder::WorkFolder() : saved_(std::filesystem::current_path()) {
    set_work_directory(file("pexul.exe").c_str());
}

WorkFolder::~WorkFolder() {
    std::error_code ignored;
    // Leaves the folder before the base class destructor deletes it.
    std::filesystem::current_path(saved_, ignored);
}

std::string read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

ConsoleCapture::ConsoleCapture() {
    file_ = ::open(folder_.file("console.txt").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                   0600);
    previous_ = platform::std_output_handle();
    platform::set_std_output_handle(file_);
    console.open();
}

ConsoleCapture::~ConsoleCapture() {
    console.end_redirect();
    platform::set_std_output_handle(previous_);
    console.open();
    if (file_ >= 0) ::close(file_);
}

std::string ConsoleCapture::text() const {
    std::string result;
    char chunk[4096];
    off_t offset = 0;
    ssize_t n;
    // pread takes its own offset, so reading in mid-capture does not move the place where the next
    // write lands.
    while ((n = ::pread(file_, chunk, sizeof chunk, offset)) > 0) {
        result.append(chunk, static_cast<size_t>(n));
        offset += n;
    }
    return result;
}

void ConsoleCapture::clear() {
    // Truncating does not move the file offset: after 12 bytes of output, the next write would
    // otherwise land behind 12 zero bytes.
    if (::ftruncate(file_, 0) == 0) ::lseek(file_, 0, SEEK_SET);
}

ConsoleInput::ConsoleInput(const std::string& text) {
    folder_.write("input.txt", text);
    file_ = ::open(folder_.file("input.txt").c_str(), O_RDONLY | O_CLOEXEC);
    previous_ = platform::std_input_handle();
    platform::set_std_input_handle(file_);
}

ConsoleInput::~ConsoleInput() {
    platform::set_std_input_handle(previous_);
    if (file_ >= 0) ::close(file_);
}
