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
#pragma once

#include <cstddef>

#include "platform/files.h"

namespace platform {

class FileReplacement {
public:
    enum class Failure { none, cannot_create, write, rename };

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
    char target_[host_path_size] = {};
    char temporary_[host_path_size] = {};
};

// Flushes a descriptor's data to the disk (fsync); a test may put an
// observer in its place.
extern int (*sync_descriptor)(int descriptor);

}  // namespace platform
