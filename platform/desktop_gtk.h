// What the GTK files of the desktop backend share: the GTK widgets that show
// each window of the layer. Used on the desktop's thread only.
#pragma once

#include <gtk/gtk.h>

#include "platform/windows.h"

namespace platform::desktop {

struct ShownWindow {
    GtkWidget* window;    // the top-level window
    GtkWidget* column;    // the menu bar above the client area
    GtkWidget* menu_bar;  // null while the window has no menu
    GtkWidget* area;      // the client area, drawn from the window's surface
    bool topmost;
};

// Null for a window that is not shown on the desktop.
ShownWindow* shown_window(WindowHandle window);

}  // namespace platform::desktop
