// The stacks the program's threads run on. The main thread's stack grows up
// to the limit the program was started under, which may be small; every
// other thread gets a stack of a size the program chooses.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Bytes the calling thread's stack can still grow by below the caller;
// SIZE_MAX when the host cannot tell.
size_t stack_room();
// Empty where at least `needed` bytes are left below the caller; else
// "the stack limit leaves N KB, the <what> needs M KB", to say why.
std::string stack_shortfall(size_t needed, const char* what);
// Threads created from now on get stacks of at least this many bytes, even
// where the host would size them by a smaller stack limit.
void keep_thread_stacks_at_least(size_t bytes);

}  // namespace platform
