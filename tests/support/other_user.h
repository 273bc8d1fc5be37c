// Runs part of a test as a user who does not own the scratch files, so the
// host's own permission checks apply: as root, in a child process that has
// become the user nobody; as anyone else, right here (the files are the
// user's own, and a mode without the write bit stops their owner as well).
// The body's failures fail the calling test. Folders the body uses must let
// nobody in (chmod them).
#pragma once

#include <functional>

void as_another_user(const std::function<void()>& body);
