// Replacing a file's whole contents so that a failure leaves the old
// contents, while the file stays what a plain truncate-and-write would leave:
//
// - a symbolic link stays a link: the file it points to gets the new bytes;
// - the new bytes go to a unique temporary file in the same folder (its name
//   does not depend on the file's), flushed to the disk, then renamed over
//   the file, and the folder is flushed; the temporary takes the old file's
//   mode and, where the process may keep it, its owner;
// - an existing file that the process may not write is not replaced, nor a
//   folder or any other thing that is not a regular file;
// - where the folder takes no new file but the file itself may be written,
//   the file is truncated and written in place.
// The temporary file is removed on every path that does not rename it.
// The paths are held on the heap: a save at shutdown runs on whatever stack
// the main thread has left.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

#include "platform/files.h"

namespace platform {

class FileReplacement {
public:
    // The step that failed: the open of what is written, the write (with
    // the truncate of a file written in place), the flush of the file to the
    // disk, its close (where a file system reports a write it deferred), the
    // rename, and the flush of the folder after the rename. After
    // folder_sync the new contents are in place, only not yet on the disk.
    enum class Failure { none, cannot_create, write, sync, close, rename, folder_sync };

    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    // Finds the file behind the host path and opens what is to be written.
    // False when the file cannot be created (Failure::cannot_create).
    bool begin(const char* path);
    // Writes the bytes and puts them in place; false when a step failed.
    bool commit(const void* bytes, size_t length);

    Failure failure() const { return failure_; }
    // The host's error number for the failing step.
    int error() const { return error_; }
    // The host's text for why the failing step failed.
    const char* reason() const;
    bool in_place() const { return in_place_; }

private:
    bool fail(Failure failure, int error);
    void discard();

    int fd_ = -1;
    bool in_place_ = false;
    Failure failure_ = Failure::none;
    int error_ = 0;
    std::string target_;
    std::string temporary_;
};

// The host calls by which a replacement opens, writes, flushes (fsync, of
// the file and of its folder), closes and renames; a test may put its own in
// their place to make one step fail.
struct FileReplaceCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*truncate)(int descriptor, off_t length);
    ssize_t (*write)(int descriptor, const void* bytes, size_t length);
    int (*sync)(int descriptor);
    int (*close)(int descriptor);
    int (*rename)(const char* from, const char* to);
};
extern FileReplaceCalls file_replace_calls;
// The host's own calls, for a test to put back.
extern const FileReplaceCalls host_file_replace_calls;

}  // namespace platform
