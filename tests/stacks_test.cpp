// The stacks of the program's threads: the room left below a caller, and the
// least size that the threads made later get.
#include <gtest/gtest.h>

#include <cstddef>
#include <pthread.h>

#include "platform/stacks.h"

namespace {

constexpr size_t kilobyte = 1024;

// Runs entry on a new thread of the default attributes, or of the stack
// size given.
void run_thread(void* (*entry)(void*), void* argument, size_t stack_size = 0) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    if (stack_size != 0) pthread_attr_setstacksize(&attributes, stack_size);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, entry, argument), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

size_t own_stack_size() {
    pthread_attr_t attributes;
    size_t size = 0;
    if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
        pthread_attr_getstacksize(&attributes, &size);
        pthread_attr_destroy(&attributes);
    }
    return size;
}

size_t new_thread_stack_size() {
    size_t size = 0;
    run_thread(
        [](void* out) -> void* {
            *static_cast<size_t*>(out) = own_stack_size();
            return nullptr;
        },
        &size);
    return size;
}

void set_default_stack_size(size_t size) {
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_getattr_default_np(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, size), 0);
    ASSERT_EQ(pthread_setattr_default_np(&attributes), 0);
    pthread_attr_destroy(&attributes);
}

struct Rooms {
    size_t stack, here, deeper;
};

__attribute__((noinline)) size_t room_below_a_large_frame() {
    volatile char frame[16 * kilobyte];
    frame[0] = 1;
    return platform::stack_room() + frame[0] - 1;
}

}  // namespace

// As a small stack limit would size them: raised to the least asked for; a
// larger size stays.
TEST(Stacks, ThreadsMadeLaterGetAtLeastTheSizeAskedFor) {
    pthread_attr_t saved;
    ASSERT_EQ(pthread_getattr_default_np(&saved), 0);
    struct Case {
        size_t by_default, least, at_least;
    } cases[] = {{64 * kilobyte, 1024 * kilobyte, 1024 * kilobyte},
                 {4096 * kilobyte, 1024 * kilobyte, 4096 * kilobyte}};
    for (const Case& c : cases) {
        set_default_stack_size(c.by_default);
        platform::keep_thread_stacks_at_least(c.least);
        EXPECT_GE(new_thread_stack_size(), c.at_least) << c.by_default;
    }
    pthread_setattr_default_np(&saved);
    pthread_attr_destroy(&saved);
}

TEST(Stacks, RoomIsWhatIsLeftBelowTheCaller) {
    Rooms rooms{};
    run_thread(
        [](void* out) -> void* {
            auto* rooms = static_cast<Rooms*>(out);
            rooms->stack = own_stack_size();
            rooms->here = platform::stack_room();
            rooms->deeper = room_below_a_large_frame();
            return nullptr;
        },
        &rooms, 256 * kilobyte);
    // The thread's own frames above the caller are small.
    EXPECT_LE(rooms.here, rooms.stack);
    EXPECT_GT(rooms.here, rooms.stack - 16 * kilobyte);
    EXPECT_GE(rooms.here - rooms.deeper, 16 * kilobyte);
    EXPECT_LT(rooms.here - rooms.deeper, 20 * kilobyte);
}
