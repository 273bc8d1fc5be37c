// Files: open, size, read, create anew, write, close.
//
// Names as the settings file and the monitor give them may use '\' or '/' as
// folder separators; a host path (the settings-file path, built from the
// program's own path) is taken as it stands, as a folder name may hold a
// backslash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    // Opens an existing regular file for reading. Anything else fails at
    // once, a FIFO, socket or device too (the open never waits on one).
    bool open_read(const char* name);
    bool open_read_host(const char* path);
    // Creates the file for writing, truncating an existing one. The open
    // never waits: a FIFO without a reader fails.
    bool create(const char* name);
    bool is_open() const { return fd_ >= 0; }
    // Size in bytes of an open file, or -1.
    int64_t size() const;
    // Each returns the number of bytes moved, or -1 when none could be; a
    // write that stops short (a full disk) returns what it wrote.
    int64_t read(void* buffer, size_t length);
    int64_t write(const void* buffer, size_t length);
    void close();
    int descriptor() const { return fd_; }

private:
    bool open_host(const char* path, int flags, bool regular_only);

    int fd_ = -1;
};

// True when something exists under the host path, even if it cannot be opened.
bool host_path_exists(const char* path);
// Turns a name with '\' separators into the host path it names.
void host_path(const char* path, char* out, size_t out_size);
// The same for a name to act on: false for a missing or empty name, or one
// longer than a host path can be, which must not reach a cut one.
// host_path_size counts the NUL.
constexpr size_t host_path_size = 4096;
bool to_host_path(const char* path, std::string& host);

}  // namespace platform
