#include "platform/files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/console_io.h"

namespace platform {

namespace {

int open_host(const char* path, int flags) {
    char host[host_path_size];
    if (!to_host_path(path, host)) return -1;
    int fd;
    do {
        fd = ::open(host, flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File::~File() { close(); }

bool File::open_read(const char* path) {
    close();
    fd_ = open_host(path, O_RDONLY);
    // A folder opens here but is no file to read.
    struct stat info;
    if (fd_ >= 0 && (::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode))) close();
    return fd_ >= 0;
}

bool File::create(const char* path) {
    close();
    fd_ = open_host(path, O_WRONLY | O_CREAT | O_TRUNC);
    return fd_ >= 0;
}

int64_t File::size() const {
    struct stat info;
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return -1;
    return info.st_size;
}

// Fills the buffer unless the file ends first, as one read of a whole file does.
int64_t File::read(void* buffer, size_t length) {
    if (fd_ < 0) return -1;
    auto* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::read(fd_, bytes + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done > 0 ? static_cast<int64_t>(done) : -1;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

int64_t File::write(const void* buffer, size_t length) {
    return write_handle(fd_, buffer, length);
}

void File::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool rename_file(const char* from, const char* to) {
    char host_from[host_path_size];
    char host_to[host_path_size];
    return to_host_path(from, host_from) && to_host_path(to, host_to) &&
           std::rename(host_from, host_to) == 0;
}

bool remove_file(const char* path) {
    char host[host_path_size];
    return to_host_path(path, host) && ::unlink(host) == 0;
}

bool replace_from_temporary(File& file, const char* temporary, const char* path,
                            const void* bytes, size_t length) {
    bool written = file.write(bytes, length) == static_cast<int64_t>(length);
    file.close();
    if (written && rename_file(temporary, path)) return true;
    remove_file(temporary);
    return false;
}

bool file_exists(const char* path) {
    char host[host_path_size];
    struct stat info;
    return to_host_path(path, host) && ::stat(host, &info) == 0;
}

bool to_host_path(const char* path, char (&host)[host_path_size]) {
    if (path == nullptr || path[0] == '\0' || std::strlen(path) >= host_path_size) return false;
    host_path(path, host, host_path_size);
    return true;
}

void host_path(const char* path, char* out, size_t out_size) {
    if (out_size == 0) return;
    size_t i = 0;
    for (; path != nullptr && path[i] != '\0' && i + 1 < out_size; ++i)
        out[i] = path[i] == '\\' ? '/' : path[i];
    out[i] = '\0';
}

}  // namespace platform
