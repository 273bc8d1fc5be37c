// The stacks the program's threads run on. The main thread's stack grows up
// to the limit the program was started under, which may be small; every
// other thread gets a stack of a size the program chooses.
#pragma once

#include <cstddef>

namespace platform {

// Bytes the calling thread's stack can still grow by below the caller;
// SIZE_MAX when the host cannot tell.
size_t stack_room();
// Threads created from now on get stacks of at least this many bytes, even
// where the host would size them by a smaller stack limit.
void keep_thread_stacks_at_least(size_t bytes);

}  // namespace platform
