// What the in-memory backend of the window layer lets a caller look at: a
// window's state and the surface its painting went into.
#pragma once

#include <string>

#include "platform/graphics.h"
#include "platform/windows.h"

namespace platform {

struct WindowState {
    std::string class_name;
    std::string title;
    unsigned style;
    Rect rect;
    WindowHandle parent;
    bool visible, invalid, topmost;
    const Menu* menu;
    const Icon* icon;
};

// False when there is no such window.
bool get_window_state(WindowHandle window, WindowState* state);
// The window's surface, valid while the window exists; null for no window.
const Surface* window_surface(WindowHandle window);

}  // namespace platform
