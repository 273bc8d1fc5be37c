/*
 * Owns one POSIX descriptor per object, with -1 standing for nothing open. The opens by name pass
 * through to_host_path, which turns backslashes into slashes, while open_read_host takes its path
 * unchanged; both routes end in open_host. A refused open returns false, leaves the object closed
 * and gives the reason in errno.
 */
#include "platform/files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/console_io.h"

namespace platform {

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        close();
        // The exchange leaves the source at -1, so its destructor cannot close the descriptor that
        // now belongs here.
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File::~File() { close(); }

// Opens without waiting (O_NONBLOCK), checks what was opened, then makes the
// descriptor blocking again for its reads and writes.
bool File::open_host(const char* path, int flags, bool regular_only) {
    close();
    int fd;
    do {
        fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    struct stat info;
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || (regular_only && !S_ISREG(info.st_mode))) {
        const int error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        // Set after the close, which may itself change errno.
        errno = error;
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    fd_ = fd;
    return true;
}

bool File::open_read(const char* name) {
    std::string host;
    // Closed before the name is checked, so a rejected name does not leave the earlier file open.
    close();
    return to_host_path(name, host) && open_read_host(host.c_str());
}

bool File::open_read_host(const char* path) { return open_host(path, O_RDONLY, true); }

bool File::create(const char* name) {
    std::string host;
    close();
    return to_host_path(name, host) && open_host(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC, false);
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
        // An error after some bytes gives the count so far: 100 bytes and then a failure return
        // 100, not -1.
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

bool host_path_exists(const char* path) {
    struct stat info;
    return path != nullptr && ::stat(path, &info) == 0;
}

bool to_host_path(const char* path, std::string& host) {
    if (path == nullptr || path[0] == '\0') {
        errno = ENOENT;
        return false;
    }
    if (std::strlen(path) >= host_path_size) {
        errno = ENAMETOOLONG;
        return false;
    }
    // One byte more for the NUL that host_path writes, dropped again by pop_back: a\b is resized
    // to 4, filled as a/b and NUL, and ends with size 3.
    host.resize(std::strlen(path) + 1);
    host_path(path, host.data(), host.size());
    host.pop_back();
    return true;
}

void host_path(const char* path, char* out, size_t out_size) {
    if (out_size == 0) return;
    size_t i = 0;
    // Stopping at out_size - 1 keeps room for the NUL; a longer path is cut and a null one gives
    // an empty string.
    for (; path != nullptr && path[i] != '\0' && i + 1 < out_size; ++i)
        out[i] = path[i] == '\\' ? '/' : path[i];
    out[i] = '\0';
}

}  // namespace platform
