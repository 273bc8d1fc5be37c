// The window layer with its desktop open (the test runs under its own Xvfb):
// its message rules where a message box runs a loop of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/desktop.h"
#include "platform/windows.h"
#include "platform/windows_headless.h"

using namespace platform;

namespace {

constexpr unsigned asked = 0x8001;
std::thread::id handled_on;

intptr_t quitting_procedure(WindowHandle window, unsigned message, uintptr_t first, intptr_t second) {
    if (message != asked) return default_window_procedure(window, message, first, second);
    handled_on = std::this_thread::get_id();
    post_quit_message(7);
    return 42;
}

// A message sent from a worker while the owner's thread shows a box is
// handled inside the box's loop, on the owner's thread; the quit message it
// posts ends the box, and the message loop then gets the quit.
TEST(DesktopLayer, SendDuringAMessageBoxIsHandledThereAndQuitEndsTheBox) {
    ASSERT_TRUE(desktop::here()) << "no display: the desktop tests run under xvfb-run";
    WindowClass window_class = {};
    window_class.procedure = quitting_procedure;
    window_class.class_name = "DESKTOP_TEST";
    ASSERT_TRUE(register_class(window_class));
    const WindowHandle window = create_window({0, "DESKTOP_TEST", "owner", window_style::visible, 10, 10,
                                               100, 50, no_window, nullptr, nullptr});
    ASSERT_NE(window, no_window);

    std::atomic<intptr_t> result{0};
    std::thread sender([&] { result = send_message(window, asked, 0, 0); });
    EXPECT_EQ(message_box(window, "waiting", "box", box_style::ok), box_ok);
    sender.join();
    EXPECT_EQ(result, 42);
    EXPECT_EQ(handled_on, std::this_thread::get_id());

    Message message;
    while (get_message(&message)) dispatch_message(message);
    EXPECT_EQ(message.message, message::quit);
    EXPECT_EQ(message.first, 7u);
    destroy_window(window);
}

}  // namespace
