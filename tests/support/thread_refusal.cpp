// Built into a copy of the program for the tests of a start that fails: with
// PEXUL_THREAD_STARTS_BEFORE_REFUSAL=n in its environment, the first n
// thread starts go ahead and the next is refused as a host without room
// for another thread refuses it.
#include <cerrno>
#include <cstdlib>

#include "platform/thread_start.h"

namespace {

const bool refusal_set = [] {
    const char* starts = std::getenv("PEXUL_THREAD_STARTS_BEFORE_REFUSAL");
    if (starts == nullptr) return false;
    platform::fail_host_thread_start(std::atoi(starts), EAGAIN);
    return true;
}();

}  // namespace
