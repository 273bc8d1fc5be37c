// The desktop backend on GTK 3 for X11: opening the display, the event loop
// under the message loop, and the top-level windows.
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/desktop.h"
#include "platform/desktop_gtk.h"
#include "platform/desktop_gtk_surface.h"
#include "platform/stacks.h"
#include "platform/windows_headless.h"

namespace platform::desktop {

namespace {

// GTK and the font libraries below it take some 70 KB of the desktop
// thread's stack; with less room than this the program runs without windows
// rather than end in the middle of a drawing.
constexpr size_t desktop_stack_needed = 256 * 1024;

// The display is tried once for the whole process. A failed try leaves display_open false, so
// here() then answers false on every thread.
std::once_flag open_once;
bool display_open = false;
std::thread::id desktop_thread;

void open_display() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return;
    // A desktop was asked for: say why there is none.
    const auto give_up = [display](const std::string& why) {
        const std::string line = std::string("cannot open display ") + display + why + ": running without windows\n";
        [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
    };
    if (const std::string shortfall = stack_shortfall(desktop_stack_needed, "desktop"); !shortfall.empty())
        return give_up(": " + shortfall);
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr)) return give_up("");
    display_open = true;
    desktop_thread = std::this_thread::get_id();
}

// Built on the first call. A map keeps its elements in place, so a pointer to one record stays
// valid while other windows are added or removed.
std::map<WindowHandle, ShownWindow>& shown_windows() {
    static std::map<WindowHandle, ShownWindow> windows;
    return windows;
}

// The handle itself travels in the callback's data pointer, so there is nothing to allocate or
// free.
gpointer as_data(WindowHandle window) { return GUINT_TO_POINTER(window); }
WindowHandle as_window(gpointer data) { return GPOINTER_TO_UINT(data); }

gboolean handle_sent_soon(gpointer) {
    handle_sent_messages();
    // Runs once per request: each wake(true) adds its own idle source, and this result removes it.
    return G_SOURCE_REMOVE;
}

// The client area shows the window's surface as the layer last painted it.
gboolean draw_area(GtkWidget*, cairo_t* cairo, gpointer data) {
    const Surface* surface = window_surface(as_window(data));
    if (surface == nullptr || surface->width <= 0 || surface->height <= 0) return FALSE;
    cairo_surface_t* image = surface_image(*surface);
    cairo_set_source_surface(cairo, image, 0, 0);
    cairo_paint(cairo);
    // The cairo context holds its own reference to the image as its source, so this drops only the
    // one taken here.
    cairo_surface_destroy(image);
    return TRUE;
}

// The close box asks the window to close, as a close message.
gboolean close_asked(GtkWidget*, GdkEvent*, gpointer data) {
    post_message(as_window(data), message::close, 0, 0);
    // TRUE stops GTK's default handler, which would destroy the window at once; it stays until
    // remove_window() is called.
    return TRUE;
}

void set_icon(GtkWindow* window, const Icon* icon) {
    if (icon == nullptr || icon->data == nullptr) return;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("ico", nullptr);
    if (loader == nullptr) return;
    if (gdk_pixbuf_loader_write(loader, icon->data, icon->size, nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        // The loader owns the picture and the window takes its own reference, so the loader can be
        // released below. Closing it first completes the decoding.
        if (GdkPixbuf* picture = gdk_pixbuf_loader_get_pixbuf(loader)) gtk_window_set_icon(window, picture);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
}

// Only a caption gives a frame; the system menu gives the close box and the
// minimise box its function. No window can be sized or maximised.
void set_functions(GtkWidget* window, unsigned style) {
    if (!(style & window_style::caption)) return;
    unsigned functions = GDK_FUNC_MOVE;
    if (style & window_style::minimize_box) functions |= GDK_FUNC_MINIMIZE;
    if (style & window_style::system_menu) functions |= GDK_FUNC_CLOSE;
    // Needs the GDK window, which exists only once the widget is realized.
    gdk_window_set_functions(gtk_widget_get_window(window), static_cast<GdkWMFunction>(functions));
}

// Windows kept on top stay above the others of the program, with or without
// a window manager to keep them there.
void raise_topmost() {
    for (auto& [handle, shown] : shown_windows()) {
        if (shown.topmost && gtk_widget_get_mapped(shown.window)) {
            gdk_window_raise(gtk_widget_get_window(shown.window));
        }
    }
}

}  // namespace

bool here() {
    // Callers that arrive during the first try wait for it to finish, so the two variables can be
    // read below without a lock.
    std::call_once(open_once, open_display);
    return display_open && std::this_thread::get_id() == desktop_thread;
}

void wake(bool sent) {
    if (sent) g_idle_add(handle_sent_soon, nullptr);
    // A wakeup sent while nobody waits is kept: the next waiting round returns at once, so a wake
    // just before the wait is not lost.
    g_main_context_wakeup(nullptr);
}

void run_events(bool wait) { g_main_context_iteration(nullptr, wait); }

ShownWindow* shown_window(WindowHandle window) {
    auto found = shown_windows().find(window);
    return found != shown_windows().end() ? &found->second : nullptr;
}

void add_window(WindowHandle handle, const WindowLook& look) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* top = GTK_WINDOW(window);
    gtk_window_set_title(top, look.title.c_str());
    gtk_window_set_decorated(top, (look.style & window_style::caption) != 0);
    gtk_window_set_deletable(top, (look.style & window_style::system_menu) != 0);
    gtk_window_set_resizable(top, FALSE);
    // The console is the terminal: it keeps the keyboard when a window
    // appears, and a click still gives the window the focus.
    gtk_window_set_focus_on_map(top, FALSE);
    if (!look.default_place) gtk_window_move(top, look.rect.left, look.rect.top);
    set_icon(top, look.icon);

    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    GtkWidget* area = gtk_drawing_area_new();
    gtk_widget_set_size_request(area, look.rect.right - look.rect.left, look.rect.bottom - look.rect.top);
    gtk_box_pack_end(GTK_BOX(column), area, TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(window), column);
    g_signal_connect(area, "draw", G_CALLBACK(draw_area), as_data(handle));
    g_signal_connect(window, "delete-event", G_CALLBACK(close_asked), as_data(handle));
    gtk_widget_show_all(column);
    gtk_widget_realize(window);
    set_functions(window, look.style);
    shown_windows()[handle] = {window, column, nullptr, area, false};
}

void remove_window(WindowHandle window) {
    ShownWindow* shown = shown_window(window);
    if (shown == nullptr) return;
    gtk_widget_destroy(shown->window);
    // Erased last, because shown points into this record and is dead afterwards.
    shown_windows().erase(window);
    gdk_display_flush(gdk_display_get_default());
}

void show_window(WindowHandle window, bool shown) {
    ShownWindow* record = shown_window(window);
    if (record == nullptr) return;
    if (shown) {
        gtk_widget_show(record->window);
        // A newly shown ordinary window may land above the topmost ones, so they are raised again.
        if (!record->topmost) raise_topmost();
    } else {
        gtk_widget_hide(record->window);
    }
    gdk_display_flush(gdk_display_get_default());
}

void set_topmost(WindowHandle window, bool topmost) {
    ShownWindow* shown = shown_window(window);
    if (shown == nullptr) return;
    shown->topmost = topmost;
    gtk_window_set_keep_above(GTK_WINDOW(shown->window), topmost);
    if (topmost) raise_topmost();
}

// Drawn at once, not at the next frame: the message loop may not come back
// to the desktop's events for a while (the start-up runs from a paint).
void repaint(WindowHandle window) {
    ShownWindow* shown = shown_window(window);
    if (shown == nullptr) return;
    gtk_widget_queue_draw(shown->area);
    if (!gtk_widget_get_mapped(shown->area)) return;
    GdkWindow* target = gtk_widget_get_window(shown->area);
    GtkAllocation where;
    gtk_widget_get_allocation(shown->area, &where);
    // Only the area's rectangle is redrawn, leaving the rest of the window as it is.
    cairo_rectangle_int_t rectangle = {where.x, where.y, where.width, where.height};
    cairo_region_t* region = cairo_region_create_rectangle(&rectangle);
    GdkDrawingContext* drawing = gdk_window_begin_draw_frame(target, region);
    cairo_t* cairo = gdk_drawing_context_get_cairo_context(drawing);
    // draw_area() paints from 0,0, which GTK has already moved to the area's corner for a draw
    // signal; here it must be moved by hand.
    cairo_translate(cairo, where.x, where.y);
    draw_area(shown->area, cairo, as_data(window));
    // Puts the frame on the window and frees the drawing context together with its cairo context,
    // so neither is released separately.
    gdk_window_end_draw_frame(target, drawing);
    cairo_region_destroy(region);
    gdk_display_flush(gdk_display_get_default());
}

Rect desktop_rect() {
    GdkDisplay* display = gdk_display_get_default();
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    // A display need not name a primary monitor; the first one then stands in, and with no monitor
    // the rectangle is empty.
    if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
    if (monitor == nullptr) return {};
    GdkRectangle area;
    gdk_monitor_get_geometry(monitor, &area);
    // Turns a size into edges: a monitor at x 1920 with width 1280 has its right edge at 3200, one
    // past its last pixel.
    return {area.x, area.y, area.x + area.width, area.y + area.height};
}

}  // namespace platform::desktop
