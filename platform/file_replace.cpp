/*
 * Replaces a file in two steps: begin resolves the target and opens a descriptor, and commit
 * writes, flushes and closes it, then renames the temporary over the target. When the folder
 * refuses a new file, begin opens the target itself and commit truncates it instead of renaming.
 * The descriptor and the temporary's name are the state to clean up: each failure goes through
 * fail, which discards both, and the destructor does the same for a begin without a commit.
 */
#include "platform/file_replace.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console_io.h"
#include "platform/files.h"

namespace platform {

int (*sync_descriptor)(int descriptor) = ::fsync;

namespace {

// Negative, so that it cannot be taken for an errno value; reason gives it its own text.
constexpr int not_regular = -1;  // error_ for a FIFO, socket or device
// Bounds the loop in resolve_links, so links that form a cycle end in ELOOP.
constexpr int link_hops_max = 40;

// A path that does not fit fails whole, since a cut one would name another file.
bool copy_path(const std::string& path, char (&out)[host_path_size]) {
    if (path.size() >= host_path_size) {
        errno = ENAMETOOLONG;
        return false;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

// The file that a plain open of the path writes: symbolic links of the last
// component followed, a relative link taken from the link's own folder.
bool resolve_links(const char* path, char (&out)[host_path_size]) {
    std::string current = path;
    for (int hop = 0; hop < link_hops_max; ++hop) {
        struct stat info;
        // A failed lstat also ends the search: the last name may be a file still to be created,
        // and begin's stat reports other errors.
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return copy_path(current, out);
        char link[host_path_size];
        // readlink writes no NUL, so one byte is kept free for it.
        ssize_t n = ::readlink(current.c_str(), link, sizeof link - 1);
        if (n < 0) return false;
        link[n] = '\0';
        size_t slash = current.rfind('/');
        // For "/etc/a/conf" linking to "../b/conf" the next path is "/etc/a/../b/conf"; an
        // absolute link replaces the path entirely.
        current = link[0] == '/' || slash == std::string::npos ? std::string(link)
                                                               : current.substr(0, slash + 1) + link;
    }
    errno = ELOOP;
    return false;
}

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string folder_of(const char* path) {
    const char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return ".";
    if (slash == path) return "/";
    return std::string(path, static_cast<size_t>(slash - path));
}

// A new file under a name no other file has in the folder, made as a plain
// create makes a file (mode 0666 less the umask).
int create_unique(const std::string& folder, char (&name)[host_path_size]) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // The process number is mixed in so that two processes starting at the same tick try different
    // names.
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    static_cast<uint64_t>(::getpid()) << 32;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char tag[7];
        for (char& c : tag) {
            seed = seed * 6364136223846793005u + 1442695040888963407u;
            // Takes high bits, because the low bits of such a generator repeat with short periods.
            c = letters[(seed >> 33) % (sizeof letters - 1)];
        }
        tag[6] = '\0';
        std::string path = folder + "/.pexul-" + tag;
        if (!copy_path(path, name)) return -1;
        // O_EXCL refuses a name that already exists, even as a link; only that error is worth
        // another name.
        int fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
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
    if (temporary_[0] != '\0') ::unlink(temporary_);
    temporary_[0] = '\0';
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
    const bool exists = ::stat(target_, &info) == 0;
    // ENOENT just means a new file; with any other error it is unknown what stands there.
    if (!exists && errno != ENOENT) return fail(Failure::cannot_create, errno);
    if (exists) {
        if (S_ISDIR(info.st_mode)) return fail(Failure::cannot_create, EISDIR);
        if (!S_ISREG(info.st_mode)) return fail(Failure::cannot_create, not_regular);
        // The rename below would replace the file around its own permissions.
        if (::faccessat(AT_FDCWD, target_, W_OK, AT_EACCESS) != 0) return fail(Failure::cannot_create, errno);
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
    // The name was only attempted, so it is cleared before fail can run, or discard would unlink a
    // file this object did not create.
    temporary_[0] = '\0';
    const int error = errno;
    // Only a refusal by the folder leads to writing in place, and only for an existing file; a
    // full disk, for instance, fails here.
    if (!exists || (error != EACCES && error != EPERM && error != EROFS))
        return fail(Failure::cannot_create, error);
    // A folder that takes no new file: the file itself is written.
    fd_ = ::open(target_, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return fail(Failure::cannot_create, errno);
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    in_place_ = true;
    return true;
}

bool FileReplacement::commit(const void* bytes, size_t length) {
    if (fd_ < 0) return fail(Failure::cannot_create, EBADF);
    // A short write may set no errno; starting from zero lets fail report EIO instead of a stale
    // error.
    errno = 0;
    // Truncation waits until here, so a begin that is never committed leaves the old contents.
    if (in_place_ && ::ftruncate(fd_, 0) != 0) return fail(Failure::write, errno);
    if (write_handle(fd_, bytes, length) != static_cast<long>(length)) return fail(Failure::write, errno);
    if (sync_descriptor(fd_) != 0) return fail(Failure::write, errno);
    const int fd = fd_;
    // Cleared before the close, so that a failing close does not make discard close the same
    // number again.
    fd_ = -1;
    if (::close(fd) != 0) return fail(Failure::write, errno);
    if (in_place_) return true;
    if (std::rename(temporary_, target_) != 0) return fail(Failure::rename, errno);
    // The temporary's name is gone after the rename; a failed rename leaves it set, so that fail
    // removes the file.
    temporary_[0] = '\0';
    // The rename itself reaches the disk with its folder.
    int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new contents are already in place, so a folder that cannot be opened or flushed does not
    // turn the result into a failure.
    if (folder >= 0) {
        sync_descriptor(folder);
        ::close(folder);
    }
    return true;
}

}  // namespace platform
