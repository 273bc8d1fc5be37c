// The desktop side of the window layer: what shows its windows, menus and
// message boxes on a real desktop. The window core (windows.cpp) keeps every
// window's state, queue and surface as it does headless, and calls these on
// the desktop's thread to mirror them; when no display can be opened (or the
// program is built without a desktop backend) nothing here is active and the
// layer stays headless.
//
// The desktop's thread is the first thread that uses the window layer's
// windows, message loop, desktop or message boxes; only windows created on it
// are shown.
#pragma once

#include <string>

#include "platform/graphics.h"
#include "platform/windows.h"

namespace platform::desktop {

// Opens the display on the first call; true when it is open and the calling
// thread is the desktop's thread.
bool here();

// Any thread: the desktop thread's wait returns; with sent, it also handles
// the messages sent to it when it waits in a loop of its own (a message box).
void wake(bool sent);
// Runs one round of the desktop's events, waiting for one when asked to.
void run_events(bool wait);

struct WindowLook {
    std::string title;
    unsigned style;
    Rect rect;
    bool default_place;
    const Icon* icon;
};

void add_window(WindowHandle window, const WindowLook& look);
void remove_window(WindowHandle window);
void show_window(WindowHandle window, bool shown);
void set_topmost(WindowHandle window, bool topmost);
// Shows the menu as the window's menu bar; null removes it.
void set_menu(WindowHandle window, const Menu* menu);
// The window's surface changed: it is drawn on the screen now.
void repaint(WindowHandle window);
Rect desktop_rect();

// A modal box with an OK button, owned by the window when there is one.
int message_box(WindowHandle owner, const char* text, const char* title);
// The quit message was posted: open message boxes end, as their loops would.
void end_boxes();

// Draws the text run into the surface's pixels in its colour and font size.
void draw_text(Surface& surface, const TextRun& run);

// Given by the window core: handles the messages sent to the calling thread.
void handle_sent_messages();

}  // namespace platform::desktop
