// Runs part of a test with the host's own permission checks applied to the
// scratch files: as root, in a child process that has given up the
// capabilities that pass those checks by, so that a file's mode stops it as
// it stops the file's owner; as anyone else, right here (the files are the
// user's own, and a mode without the write bit stops their owner as well).
// The scratch folders need no other user's access, wherever TMPDIR is.
// The body's failures fail the calling test.
#pragma once

#include <functional>

void with_permission_checks(const std::function<void()>& body);
