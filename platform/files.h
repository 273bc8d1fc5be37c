// Files: open, size, read, create anew, write, close. Paths may use '\' or
// '/' as folder separators.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    ~File();

    // Opens an existing file for reading; false when it cannot be opened.
    bool open_read(const char* path);
    // Creates the file for writing, truncating an existing one.
    bool create(const char* path);
    bool is_open() const { return fd_ >= 0; }
    // Size in bytes of an open file, or -1.
    int64_t size() const;
    // Each returns the number of bytes moved, or -1 on failure.
    int64_t read(void* buffer, size_t length);
    int64_t write(const void* buffer, size_t length);
    void close();
    int descriptor() const { return fd_; }

private:
    int fd_ = -1;
};

// Replaces 'to' by 'from' in one step (same folder); false on failure.
bool rename_file(const char* from, const char* to);
bool remove_file(const char* path);
// Ends a replace through a temporary file: writes the bytes to `file`, just
// created under the name `temporary`, closes it and renames it over `path`.
// On any failure the temporary is removed and `path` is left as it was.
bool replace_from_temporary(File& file, const char* temporary, const char* path,
                            const void* bytes, size_t length);
// True when something exists under the path, even if it cannot be opened.
bool file_exists(const char* path);
// Turns a path with '\' separators into one the host opens.
void host_path(const char* path, char* out, size_t out_size);
// The same for a path to act on: false for a missing, empty or overlong
// path, which must not reach a cut one. host_path_size counts the NUL.
constexpr size_t host_path_size = 4096;
bool to_host_path(const char* path, char (&host)[host_path_size]);

}  // namespace platform
