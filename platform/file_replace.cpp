#include "platform/file_replace.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console_io.h"
#include "platform/files.h"

namespace platform {

const FileReplaceCalls host_file_replace_calls = {
    [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
    ::ftruncate,
    ::write,
    ::fsync,
    ::close,
    std::rename,
};
FileReplaceCalls file_replace_calls = host_file_replace_calls;

namespace {

// Negative, so that it cannot be taken for an errno value; reason gives it its own text.
constexpr int not_regular = -1;  // error_ for a FIFO, socket or device
// Bounds the loop in resolve_links, so links that form a cycle end in ELOOP.
constexpr int link_hops_max = 40;

bool fits(const std::string& path) {
    if (path.size() < host_path_size) return true;
    errno = ENAMETOOLONG;
    return false;
}

// The file that a plain open of the path writes: symbolic links of the last
// component followed, a relative link taken from the link's own folder.
bool resolve_links(const char* path, std::string& out) {
    std::string current = path;
    std::string link(host_path_size, '\0');
    for (int hop = 0; hop < link_hops_max; ++hop) {
        struct stat info;
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            out = std::move(current);
            return fits(out);
        }
        ssize_t n = ::readlink(current.c_str(), link.data(), link.size() - 1);
        if (n < 0) return false;
        const std::string_view target(link.data(), static_cast<size_t>(n));
        size_t slash = current.rfind('/');
        current = target[0] == '/' || slash == std::string::npos
                      ? std::string(target)
                      : current.substr(0, slash + 1).append(target);
    }
    errno = ELOOP;
    return false;
}

std::string folder_of(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A new file under a name no other file has in the folder, made as a plain
// create makes a file (mode 0666 less the umask).
int create_unique(const std::string& folder, std::string& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    static_cast<uint64_t>(::getpid()) << 32;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "/.pexul-";
        for (int letter = 0; letter < 6; ++letter) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            name += letters[(seed >> 33) % (sizeof letters - 1)];
        }
        if (!fits(name)) break;
        const int fd = file_replace_calls.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    // No temporary was made: nothing is to be removed.
    name.clear();
    return -1;
}

}  // namespace

FileReplacement::~FileReplacement() { discard(); }

bool FileReplacement::fail(Failure failure, int error) {
    // The caller's errno arrives by value, so the close and unlink in here cannot overwrite the
    // error that is kept.
    discard();
    failure_ = failure;
    error_ = error != 0 ? error : EIO;
    return false;
}

void FileReplacement::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

const char* FileReplacement::reason() const {
    return error_ == not_regular ? "not a regular file" : std::strerror(error_);
}

bool FileReplacement::begin(const char* path) {
    discard();
    in_place_ = false;
    failure_ = Failure::none;
    if (path == nullptr || path[0] == '\0') return fail(Failure::cannot_create, ENOENT);
    if (!resolve_links(path, target_)) return fail(Failure::cannot_create, errno);

    struct stat info;
    const bool exists = ::stat(target_.c_str(), &info) == 0;
    if (!exists && errno != ENOENT) return fail(Failure::cannot_create, errno);
    if (exists) {
        if (S_ISDIR(info.st_mode)) return fail(Failure::cannot_create, EISDIR);
        if (!S_ISREG(info.st_mode)) return fail(Failure::cannot_create, not_regular);
        // The rename below would replace the file around its own permissions.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return fail(Failure::cannot_create, errno);
    }

    fd_ = create_unique(folder_of(target_), temporary_);
    if (fd_ >= 0) {
        if (exists) {
            ::fchmod(fd_, info.st_mode & 07777);
            if (info.st_uid != ::geteuid() || info.st_gid != ::getegid()) {
                [[maybe_unused]] int kept = ::fchown(fd_, info.st_uid, info.st_gid);
            }
        }
        return true;
    }
    const int error = errno;
    if (!exists || (error != EACCES && error != EPERM && error != EROFS))
        return fail(Failure::cannot_create, error);
    // A folder that takes no new file: the file itself is written.
    fd_ = file_replace_calls.open(target_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd_ < 0) return fail(Failure::cannot_create, errno);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    in_place_ = true;
    return true;
}

bool FileReplacement::commit(const void* bytes, size_t length) {
    if (fd_ < 0) return fail(Failure::cannot_create, EBADF);
    errno = 0;
    if (in_place_ && file_replace_calls.truncate(fd_, 0) != 0) return fail(Failure::write, errno);
    if (write_handle(fd_, bytes, length, file_replace_calls.write) != static_cast<long>(length))
        return fail(Failure::write, errno);
    if (file_replace_calls.sync(fd_) != 0) return fail(Failure::sync, errno);
    const int fd = fd_;
    fd_ = -1;
    if (file_replace_calls.close(fd) != 0) return fail(Failure::close, errno);
    if (in_place_) return true;
    if (file_replace_calls.rename(temporary_.c_str(), target_.c_str()) != 0) return fail(Failure::rename, errno);
    temporary_.clear();
    // The rename itself reaches the disk with its folder; a file system that
    // cannot flush a folder (EINVAL) has nothing more to do.
    const int folder = file_replace_calls.open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder < 0) return fail(Failure::folder_sync, errno);
    const bool synced = file_replace_calls.sync(folder) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(folder);
    return synced || fail(Failure::folder_sync, error);
}

}  // namespace platform
