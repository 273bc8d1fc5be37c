/*
 * Measures and sets stack sizes through pthread attributes, so that a caller can check its room
 * before deep work and later threads get enough.
 */
#include "platform/stacks.h"

#include <cstdint>
#include <pthread.h>

namespace platform {

size_t stack_room() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) return SIZE_MAX;
    void* lowest = nullptr;
    size_t size = 0;
    const bool known = pthread_attr_getstack(&attributes, &lowest, &size) == 0;
    pthread_attr_destroy(&attributes);
    if (!known) return SIZE_MAX;
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    const auto end = reinterpret_cast<uintptr_t>(lowest);
    // The stack grows down, so the room is the distance from this frame to the lowest address.
    return here > end ? here - end : 0;
}

std::string stack_shortfall(size_t needed, const char* what) {
    const size_t room = stack_room();
    // An unknown room is SIZE_MAX and so passes for any need.
    if (room >= needed) return "";
    return "the stack limit leaves " + std::to_string(room / 1024) + " KB, the " + what + " needs " +
           std::to_string(needed / 1024) + " KB";
}

void keep_thread_stacks_at_least(size_t bytes) {
    pthread_attr_t attributes;
    if (pthread_getattr_default_np(&attributes) != 0) return;
    size_t size = 0;
    // The default is only raised, not lowered; it applies to threads created with null attributes,
    // as start_host_thread does.
    if (pthread_attr_getstacksize(&attributes, &size) == 0 && size < bytes &&
        pthread_attr_setstacksize(&attributes, bytes) == 0)
        pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);
}

}  // namespace platform
