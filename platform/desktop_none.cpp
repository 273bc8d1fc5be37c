// The desktop backend of a build without GTK 3: no display is ever opened,
// so the window layer stays headless.
#include "platform/desktop.h"

namespace platform::desktop {

bool here() { return false; }
void wake(bool) {}
void run_events(bool) {}
void add_window(WindowHandle, const WindowLook&) {}
void remove_window(WindowHandle) {}
void show_window(WindowHandle, bool) {}
void set_topmost(WindowHandle, bool) {}
void set_menu(WindowHandle, const Menu*) {}
void repaint(WindowHandle) {}
Rect desktop_rect() { return {}; }
int message_box(WindowHandle, const char*, const char*) { return box_ok; }
void end_boxes() {}
void draw_text(Surface&, const TextRun&) {}

}  // namespace platform::desktop
