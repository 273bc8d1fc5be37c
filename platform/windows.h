// The window layer: window classes, windows, one message queue per thread,
// menus, message boxes and the desktop.
//
// The operations are those of a desktop window system, in plain functions and
// structs; a window procedure is a plain function pointer. Windows exist and
// keep their state, and their surfaces are drawn in memory
// (platform/graphics.h). When a display can be opened (platform/desktop.h)
// the windows of the thread that first uses the layer are also shown on the
// desktop with their menus, and message boxes are dialogs there; otherwise
// the layer is headless and message boxes are written to standard error.
//
// Messages: a window belongs to the thread that created it, and its messages
// are handled on that thread, from get_message or peek_message. A thread's
// queue gives, in this order: messages sent to it from other threads (handled
// inside get_message), posted messages, the quit message, then a paint
// message for each of its visible windows that is invalid. A window stays
// invalid until begin_paint (or default processing of the paint message)
// makes it valid, so a procedure that returns from a paint message without
// painting gets another one.
#pragma once

#include <cstdint>

#include "platform/resources.h"

namespace platform {

using WindowHandle = uint32_t;
constexpr WindowHandle no_window = 0;

using WindowProcedure = intptr_t (*)(WindowHandle window, unsigned message, uintptr_t first,
                                     intptr_t second);

// Message identifiers.
namespace message {
constexpr unsigned create = 0x0001;
constexpr unsigned destroy = 0x0002;
constexpr unsigned paint = 0x000F;
constexpr unsigned close = 0x0010;
constexpr unsigned quit = 0x0012;  // first parameter: the exit code
constexpr unsigned command = 0x0111;  // low 16 bits of the first parameter: the command
}  // namespace message

// Class styles.
namespace class_style {
constexpr unsigned vertical_redraw = 0x0001;
constexpr unsigned horizontal_redraw = 0x0002;
}  // namespace class_style

// Window styles.
namespace window_style {
constexpr unsigned popup = 0x0001;
constexpr unsigned visible = 0x0002;
constexpr unsigned caption = 0x0004;
constexpr unsigned system_menu = 0x0008;
constexpr unsigned minimize_box = 0x0010;
}  // namespace window_style

// Position or size chosen by the system.
constexpr int default_placement = INT32_MIN;

enum class Cursor { none, arrow };
// Background: a system colour index; the window colour is the usual one.
constexpr int window_colour_index = 5;

struct Rect {
    int left, top, right, bottom;
};

struct WindowClass {
    unsigned style;
    WindowProcedure procedure;
    int class_extra_bytes;
    int window_extra_bytes;
    const Instance* instance;
    const Icon* icon;
    Cursor cursor;
    int background;  // a system colour index plus 1
    const char* menu_name;
    const char* class_name;
};

struct Menu;

struct WindowCreation {
    unsigned extended_style;
    const char* class_name;
    const char* title;
    unsigned style;
    int x, y, width, height;
    WindowHandle parent;
    Menu* menu;
    const Instance* instance;
};

struct Message {
    WindowHandle window;
    unsigned message;
    uintptr_t first;
    intptr_t second;
};

// Classes: false when the name is taken (or the class is not complete).
bool register_class(const WindowClass& window_class);
bool unregister_class(const char* class_name);

// Creates the window on the calling thread and sends it message::create;
// no_window when its class is not registered.
WindowHandle create_window(const WindowCreation& creation);
// Sends message::destroy, then the window is gone.
bool destroy_window(WindowHandle window);
bool is_window(WindowHandle window);
bool show_window(WindowHandle window, bool shown);
// Marks the whole window invalid: a paint message follows.
bool invalidate(WindowHandle window);
// Topmost placement, keeping position and size.
bool set_topmost(WindowHandle window, bool topmost);
Rect desktop_rect();

// Waits for the calling thread's next message; false for the quit message.
bool get_message(Message* message);
// Takes the next message if there is one, without waiting.
bool peek_message(Message* message);
// Makes character messages from key messages; there is no keyboard here.
bool translate_message(const Message& message);
intptr_t dispatch_message(const Message& message);
bool post_message(WindowHandle window, unsigned message, uintptr_t first, intptr_t second);
void post_quit_message(int exit_code);
// Calls the window's procedure on its own thread and returns its result.
// From another thread it waits until that thread has handled the message, or
// until the calling thread is asked to stop (result 0).
intptr_t send_message(WindowHandle window, unsigned message, uintptr_t first, intptr_t second);
// Paint: paints the background, making the window valid. Close: destroys
// the window. Everything else: 0.
intptr_t default_window_procedure(WindowHandle window, unsigned message, uintptr_t first,
                                  intptr_t second);

// Menus.
namespace menu_flags {
constexpr unsigned string = 0x0000;
constexpr unsigned popup = 0x0010;  // the item's identifier is a Menu*
constexpr unsigned separator = 0x0800;
}  // namespace menu_flags

constexpr int menu_items_max = 16;
constexpr int menu_text_max = 64;

struct MenuItem {
    unsigned flags;
    unsigned identifier;
    Menu* popup;
    char text[menu_text_max];
};

struct Menu {
    bool is_popup;
    int item_count;
    MenuItem items[menu_items_max];
};

Menu* create_menu();
Menu* create_popup_menu();
// For menu_flags::popup, identifier is the pop-up menu (cast to uintptr_t).
bool append_menu(Menu* menu, unsigned flags, uintptr_t identifier, const char* text);
bool set_menu(WindowHandle window, Menu* menu);
bool draw_menu_bar(WindowHandle window);

// Message boxes.
namespace box_style {
constexpr unsigned ok = 0x0000;
}  // namespace box_style
constexpr int box_ok = 1;

// Shows the text and waits for an answer: a modal dialog on the desktop, or
// headless the title and the text on standard error; answered with box_ok.
int message_box(WindowHandle owner, const char* text, const char* title, unsigned style);

// The process's text console. Here the process keeps the terminal it was
// started from, so there is nothing to open or close; both report success.
bool allocate_console();
bool release_console();

}  // namespace platform
