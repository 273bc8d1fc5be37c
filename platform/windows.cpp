#include "platform/windows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/desktop.h"
#include "platform/graphics.h"
#include "platform/thread_state.h"
#include "platform/windows_headless.h"

namespace platform {

namespace {

constexpr Rect headless_desktop = {0, 0, 1920, 1080};
constexpr Rect default_window = {64, 64, 64 + 640, 64 + 480};
constexpr Colour window_colour = rgb(255, 255, 255);

// One message on its way between threads, held by both the receiver's queue and the waiting
// sender, so it survives whichever lets go first. result and done are guarded by the sender's
// mutex, not by the queue's.
struct SentMessage {
    Message message;
    intptr_t result = 0;
    bool done = false;
    std::shared_ptr<ThreadState> sender;
};

// Lock order: a queue's mutex before the registry's.
struct MessageQueue {
    // Guards the fields below except on_desktop, which is set before other threads can reach the
    // queue and does not change afterwards.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::deque<Message> posted;
    // A flag rather than a queued message, so that posted messages go out before it. Quitting
    // twice before it is taken gives one quit message with the later code.
    bool quit = false;
    int quit_code = 0;
    unsigned paint_changes = 0;  // counts windows made invalid, to wake a waiting get
    bool on_desktop = false;     // the desktop thread's: it waits in the desktop's events
};

// name owns the text that window_class.class_name points to. The record must therefore stay where
// it is, which a std::map node does.
struct ClassRecord {
    WindowClass window_class;
    std::string name;
};

// Procedure and icon are copied from the class at creation, so a window goes on working after its
// class is unregistered. The registry's mutex guards the fields, but painting reaches the surface
// through a pointer without it.
struct WindowRecord {
    std::string class_name;
    std::string title;
    WindowProcedure procedure;
    const Icon* icon;
    unsigned style;
    Rect rect;
    WindowHandle parent;
    Menu* menu = nullptr;
    // The initialiser belongs to topmost alone; create_window sets the other two.
    bool visible, invalid, topmost = false;
    std::shared_ptr<MessageQueue> queue;  // the owner thread's
    bool on_desktop;                      // shown on the desktop
    Surface surface;
};

// Lower-cases the name so that classes match whatever the case: "Main" and "MAIN" share one key.
// The cast to unsigned char is needed because tolower is undefined for negative values other than
// EOF.
std::string class_key(const char* name) {
    std::string key = name;
    for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

// The mutex guards the containers and the handle counter, but not the contents of a Menu. Menus
// are not taken out again, so a pointer from create_menu holds as long as the registry does.
struct Registry {
    std::mutex mutex;
    std::map<std::string, ClassRecord> classes;
    std::map<WindowHandle, std::unique_ptr<WindowRecord>> windows;
    std::vector<std::unique_ptr<Menu>> menus;
    // Raised before use, so the first handle is 1 and 0 remains no_window.
    WindowHandle last_handle = 0;

    // The caller must hold the mutex. The pointer ends with the window's record.
    WindowRecord* find(WindowHandle window) {
        auto found = windows.find(window);
        return found == windows.end() ? nullptr : found->second.get();
    }
};

Registry& registry() {
    static Registry instance;
    return instance;
}

// Window records and senders share ownership, so a queue may outlive its thread.
thread_local std::shared_ptr<MessageQueue> this_thread_queue;

const std::shared_ptr<MessageQueue>& own_queue() {
    if (!this_thread_queue) {
        this_thread_queue = std::make_shared<MessageQueue>();
        // Asked once, when the thread first needs a queue; the answer then holds for this queue
        // and is copied into the thread's windows.
        this_thread_queue->on_desktop = desktop::here();
    }
    return this_thread_queue;
}

// Changes the queue under its lock, then wakes its thread; sent: a message
// was sent to it.
template <class Change>
void change_queue(MessageQueue& queue, Change change, bool sent = false) {
    {
        std::lock_guard<std::mutex> hold(queue.mutex);
        change(queue);
    }
    // Woken after the lock is released, so the thread does not run straight into a held mutex.
    queue.wake.notify_all();
    // The desktop's thread waits in the desktop's events and not on the condition variable, so
    // notify_all alone would not reach it.
    if (queue.on_desktop) desktop::wake(sent);
}

void note_invalid(MessageQueue& queue) {
    change_queue(queue, [](MessageQueue& q) { ++q.paint_changes; });
}

// The queue of the window's thread; null for no window.
std::shared_ptr<MessageQueue> queue_of(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    WindowRecord* record = r.find(window);
    // The returned copy keeps the queue alive after the lock is gone, even if the window is
    // destroyed meanwhile.
    return record != nullptr ? record->queue : nullptr;
}

// Copies the procedure out so that it can be called unlocked. The mutex is not recursive, and a
// procedure that invalidated its own window under it would deadlock.
WindowProcedure procedure_of(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    WindowRecord* record = r.find(window);
    return record != nullptr ? record->procedure : nullptr;
}

// The window is shown on the desktop and this is the desktop's thread, so
// the desktop may be told of its changes.
bool on_desktop(WindowHandle window) {
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> hold(r.mutex);
        WindowRecord* record = r.find(window);
        if (record == nullptr || !record->on_desktop) return false;
    }
    return desktop::here();
}

// Runs on the receiving thread. The result is stored under the sender's mutex so that the sender
// cannot test done and then miss the wake. If the window has gone, dispatching gives 0 and done is
// still set, so the sender does not wait for nothing.
void handle_sent(const std::shared_ptr<SentMessage>& sent) {
    intptr_t result = dispatch_message(sent->message);
    {
        std::lock_guard<std::mutex> hold(sent->sender->mutex);
        sent->result = result;
        sent->done = true;
    }
    sent->sender->wake.notify_all();
}

// With the queue's mutex held: the first visible invalid window of this queue.
WindowHandle invalid_window_of(const MessageQueue* queue) {
    // Both mutexes are held from here, which is why change_window lets go of the registry before
    // it touches a queue. The map is ordered by handle, so the oldest window is painted first.
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    for (auto& [handle, record] : r.windows) {
        if (record->queue.get() == queue && record->visible && record->invalid) return handle;
    }
    return no_window;
}

// quit is apart from message because get_message returns false for it while peek_message returns
// true.
enum class Take { message, quit, nothing };

// Handles waiting sent messages, then takes the next message in queue order;
// waits for one when asked to. On the desktop's thread the desktop's events
// are run while there is none.
Take take_message(Message* out, bool wait) {
    const std::shared_ptr<MessageQueue>& queue = own_queue();
    std::unique_lock<std::mutex> hold(queue->mutex);
    bool events_run = false;
    for (;;) {
        if (!queue->sent.empty()) {
            // The handlers run window procedures, which may post to this very queue, so the lock
            // is dropped. The loop then starts again, as anything may have changed.
            hold.unlock();
            desktop::handle_sent_messages();
            hold.lock();
            continue;
        }
        if (!queue->posted.empty()) {
            *out = queue->posted.front();
            queue->posted.pop_front();
            return Take::message;
        }
        if (queue->quit) {
            // Cleared as it is taken, so one call of post_quit_message ends one message loop.
            queue->quit = false;
            *out = {no_window, message::quit, static_cast<uintptr_t>(queue->quit_code), 0};
            return Take::quit;
        }
        // Paint messages are not queued but made here from the window's flag, so ten invalidations
        // before this point still give one paint message.
        if (WindowHandle window = invalid_window_of(queue.get())) {
            *out = {window, message::paint, 0, 0};
            return Take::message;
        }
        // A peek runs the events once, looks through the queue again and then gives up. A waiting
        // call comes back here as often as it takes, so the desktop's thread never reaches the
        // condition variable below.
        if (queue->on_desktop && (wait || !events_run)) {
            hold.unlock();
            desktop::run_events(wait);
            hold.lock();
            events_run = true;
            continue;
        }
        if (!wait) return Take::nothing;
        // The count is read under the same hold of the mutex as the search for invalid windows. A
        // window invalidated after that search must take this mutex to raise the count, so it
        // changes after seen was read and ends the wait. A wake whose window is already painted
        // just leads round the loop to another wait.
        unsigned seen = queue->paint_changes;
        queue->wake.wait(hold, [&] {
            return !queue->sent.empty() || !queue->posted.empty() || queue->quit ||
                   queue->paint_changes != seen;
        });
    }
}

void fill(Surface& surface, Colour colour) { std::fill(surface.pixels.begin(), surface.pixels.end(), colour); }

}  // namespace

bool register_class(const WindowClass& window_class) {
    if (window_class.class_name == nullptr || window_class.procedure == nullptr) return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    std::string key = class_key(window_class.class_name);
    // A taken name is refused and the class already registered stays as it was.
    if (r.classes.count(key) != 0) return false;
    ClassRecord& record = r.classes[key];
    record.window_class = window_class;
    record.name = window_class.class_name;
    // The copied structure still points at the caller's text. It is pointed at the record's own
    // string, and only after the record is in the map, since moving a string can move its
    // characters.
    record.window_class.class_name = record.name.c_str();
    record.window_class.menu_name = nullptr;
    return true;
}

bool unregister_class(const char* class_name) {
    if (class_name == nullptr) return false;
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    // erase gives the number removed, so an unknown name returns false.
    return r.classes.erase(class_key(class_name)) != 0;
}

WindowHandle create_window(const WindowCreation& creation) {
    if (creation.class_name == nullptr) return no_window;
    const std::shared_ptr<MessageQueue>& queue = own_queue();
    WindowHandle handle;
    WindowProcedure procedure;
    bool visible;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> hold(r.mutex);
        auto found = r.classes.find(class_key(creation.class_name));
        if (found == r.classes.end()) return no_window;
        const WindowClass& window_class = found->second.window_class;
        auto record = std::make_unique<WindowRecord>();
        record->class_name = found->second.name;
        record->title = creation.title != nullptr ? creation.title : "";
        record->procedure = window_class.procedure;
        record->icon = window_class.icon;
        record->style = creation.style;
        bool default_place = creation.x == default_placement || creation.y == default_placement;
        bool default_size = creation.width == default_placement || creation.height == default_placement;
        int x = default_place ? default_window.left : creation.x;
        int y = default_place ? default_window.top : creation.y;
        int width = default_size ? default_window.right - default_window.left : creation.width;
        int height = default_size ? default_window.bottom - default_window.top : creation.height;
        record->rect = {x, y, x + width, y + height};
        record->parent = creation.parent;
        record->menu = creation.menu;
        record->visible = (creation.style & window_style::visible) != 0;
        record->invalid = true;
        record->queue = queue;
        record->on_desktop = queue->on_desktop;
        record->surface.width = std::max(width, 0);
        record->surface.height = std::max(height, 0);
        // The pixels are the one large block a window takes: without room
        // for them there is no window, as when the host refuses one.
        try {
            record->surface.pixels.assign(
                static_cast<size_t>(record->surface.width) * static_cast<size_t>(record->surface.height),
                0);
        } catch (const std::bad_alloc&) {
            return no_window;
        }
        handle = ++r.last_handle;
        procedure = record->procedure;
        visible = record->visible;
        r.windows[handle] = std::move(record);
    }
    if (procedure(handle, message::create, 0, 0) == -1) {
        destroy_window(handle);
        return no_window;
    }
    if (on_desktop(handle)) {
        const bool default_place = creation.x == default_placement || creation.y == default_placement;
        WindowState state;
        get_window_state(handle, &state);
        desktop::add_window(handle, {state.title, state.style, state.rect, default_place, state.icon});
        // As the create message may have left it.
        if (state.menu != nullptr) desktop::set_menu(handle, state.menu);
        if (state.topmost) desktop::set_topmost(handle, true);
        if (state.visible) desktop::show_window(handle, true);
    }
    if (visible) note_invalid(*queue);
    return handle;
}

bool destroy_window(WindowHandle window) {
    WindowProcedure procedure = procedure_of(window);
    if (procedure == nullptr) return false;
    // Off the screen first, as the destroy message may take a while.
    if (on_desktop(window)) desktop::remove_window(window);
    // The record is still there during this message, so the procedure can look up its window, menu
    // and surface for the last time.
    procedure(window, message::destroy, 0, 0);
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    // This frees the surface too, so pointers from window_surface and begin_paint end here.
    r.windows.erase(window);
    return true;
}

// register_class refuses a null procedure, so null can stand for no window.
bool is_window(WindowHandle window) { return procedure_of(window) != nullptr; }

namespace {

// Changes a window's flags under the registry lock; wakes its queue when
// that leaves the window waiting for a paint.
template <class Change>
bool change_window(WindowHandle window, Change change) {
    std::shared_ptr<MessageQueue> queue;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> hold(r.mutex);
        WindowRecord* record = r.find(window);
        if (record == nullptr) return false;
        // Runs under the registry lock, so change must not call functions that take it.
        change(*record);
        if (record->visible && record->invalid) queue = record->queue;
    }
    // Taking the queue's mutex inside the block above would reverse the lock order and could
    // deadlock with take_message.
    if (queue) note_invalid(*queue);
    return true;
}

}  // namespace

bool show_window(WindowHandle window, bool shown) {
    if (!change_window(window, [&](WindowRecord& record) {
            // Showing a window that is already visible causes no new paint. Hiding leaves the
            // invalid flag alone, and take_message passes over hidden windows.
            if (shown && !record.visible) record.invalid = true;
            record.visible = shown;
        })) {
        return false;
    }
    if (on_desktop(window)) desktop::show_window(window, shown);
    return true;
}

// A hidden window is marked as well, but its paint message comes once it is shown.
bool invalidate(WindowHandle window) {
    return change_window(window, [](WindowRecord& record) { record.invalid = true; });
}

bool set_topmost(WindowHandle window, bool topmost) {
    if (!change_window(window, [&](WindowRecord& record) { record.topmost = topmost; })) return false;
    if (on_desktop(window)) desktop::set_topmost(window, topmost);
    return true;
}

// Threads other than the desktop's get the fixed 1920 by 1080 rectangle.
Rect desktop_rect() { return desktop::here() ? desktop::desktop_rect() : headless_desktop; }

bool get_message(Message* message) {
    return take_message(message, true) == Take::message;
}

// True for the quit message too, so the caller has to look at the message itself to see it.
bool peek_message(Message* message) { return take_message(message, false) != Take::nothing; }

bool translate_message(const Message&) { return false; }

intptr_t dispatch_message(const Message& m) {
    // Looked up at dispatch and not when posted: a message whose window has since been destroyed,
    // or one for no_window, gives 0.
    WindowProcedure procedure = procedure_of(m.window);
    return procedure != nullptr ? procedure(m.window, m.message, m.first, m.second) : 0;
}

bool post_message(WindowHandle window, unsigned message_id, uintptr_t first, intptr_t second) {
    std::shared_ptr<MessageQueue> queue = queue_of(window);
    if (!queue) return false;
    change_queue(*queue,
                 [&](MessageQueue& q) { q.posted.push_back({window, message_id, first, second}); });
    return true;
}

// Acts on the calling thread's queue and needs no window.
void post_quit_message(int exit_code) {
    const std::shared_ptr<MessageQueue>& queue = own_queue();
    change_queue(*queue, [&](MessageQueue& q) {
        q.quit = true;
        q.quit_code = exit_code;
    });
    if (queue->on_desktop) desktop::end_boxes();
}

intptr_t send_message(WindowHandle window, unsigned message_id, uintptr_t first, intptr_t second) {
    std::shared_ptr<MessageQueue> queue = queue_of(window);
    if (!queue) return 0;
    // Waiting for a message in its own queue would block this thread for good, so the procedure is
    // called directly.
    if (queue == own_queue()) return dispatch_message({window, message_id, first, second});

    const std::shared_ptr<ThreadState>& sender = current_thread_state();
    auto sent = std::make_shared<SentMessage>();
    sent->message = {window, message_id, first, second};
    sent->sender = sender;
    // Queued before the sender's mutex is taken. If the other thread finishes first, done is
    // already true and the wait returns at once.
    change_queue(*queue, [&](MessageQueue& q) { q.sent.push_back(sent); }, true);
    std::unique_lock<std::mutex> hold(sender->mutex);
    sender->wake.wait(hold, [&] { return sent->done || sender->stop; });
    // After a stop the receiver may still store its result; its shared pointer keeps the message
    // alive for that.
    return sent->done ? sent->result : 0;
}

intptr_t default_window_procedure(WindowHandle window, unsigned message_id, uintptr_t,
                                  intptr_t) {
    switch (message_id) {
    case message::paint: {
        PaintInfo paint;
        // begin_paint gives null when the window is gone. end_paint may still be called then, as
        // it finds no window to repaint.
        if (DeviceContext* context = begin_paint(window, &paint)) fill(*context->surface, window_colour);
        end_paint(window, &paint);
        return 0;
    }
    case message::close:
        destroy_window(window);
        return 0;
    default:
        return 0;
    }
}

DeviceContext* begin_paint(WindowHandle window, PaintInfo* paint) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    WindowRecord* record = r.find(window);
    if (record == nullptr) return nullptr;
    // Cleared before drawing starts, so an invalidate during painting is kept and brings another
    // paint message.
    record->invalid = false;
    // The context draws straight into the record's surface, so it must not be used after the
    // window is destroyed.
    paint->context = {&record->surface, nullptr, nullptr, BackgroundMode::opaque, rgb(0, 0, 0)};
    paint->area = {0, 0, record->surface.width, record->surface.height};
    return &paint->context;
}

void end_paint(WindowHandle window, PaintInfo* paint) {
    // Drops the pointer to the surface; the desktop is told once, when the drawing is complete.
    paint->context = {};
    if (on_desktop(window)) desktop::repaint(window);
}

// The registry owns the menu and callers only borrow it. make_unique zeroes the structure, so it
// starts with no items.
Menu* create_menu() {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    r.menus.push_back(std::make_unique<Menu>());
    return r.menus.back().get();
}

Menu* create_popup_menu() {
    Menu* menu = create_menu();
    menu->is_popup = true;
    return menu;
}

bool append_menu(Menu* menu, unsigned flags, uintptr_t identifier, const char* text) {
    // With menu_items_max at 16, the seventeenth item is refused and the menu is unchanged.
    if (menu == nullptr || menu->item_count >= menu_items_max) return false;
    MenuItem& item = menu->items[menu->item_count++];
    item = {};
    item.flags = flags;
    // identifier carries either a menu pointer or a command number, depending on the flag. The
    // field not chosen stays zero from the reset above.
    if (flags & menu_flags::popup) item.popup = reinterpret_cast<Menu*>(identifier);
    else item.identifier = static_cast<unsigned>(identifier);
    if (text != nullptr && !(flags & menu_flags::separator)) {
        // Longer text is cut to 63 characters and the closing zero.
        std::snprintf(item.text, sizeof item.text, "%s", text);
    }
    return true;
}

bool set_menu(WindowHandle window, Menu* menu) {
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> hold(r.mutex);
        WindowRecord* record = r.find(window);
        if (record == nullptr) return false;
        record->menu = menu;
    }
    if (on_desktop(window)) desktop::set_menu(window, menu);
    return true;
}

// The desktop's menu bar is made again from the menu as it stands.
bool draw_menu_bar(WindowHandle window) {
    // append_menu does not tell the desktop, so this is the call to make after adding items to a
    // menu that is already attached.
    WindowState state;
    if (!get_window_state(window, &state)) return false;
    if (on_desktop(window)) desktop::set_menu(window, state.menu);
    return true;
}

int message_box(WindowHandle owner, const char* text, const char* title, unsigned) {
    if (desktop::here()) {
        // An owner that is not shown on the desktop is replaced by no_window.
        return desktop::message_box(on_desktop(owner) ? owner : no_window, text != nullptr ? text : "",
                                    title != nullptr ? title : "");
    }
    std::string shown = std::string(title != nullptr ? title : "") + ": " +
                        (text != nullptr ? text : "") + "\n";
    // Title and text go out in one write so that they are not handed over in pieces. A failed
    // write is ignored, and the answer is box_ok without waiting.
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, shown.data(), shown.size());
    return box_ok;
}

bool allocate_console() { return true; }
bool release_console() { return true; }

bool get_window_state(WindowHandle window, WindowState* state) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    WindowRecord* record = r.find(window);
    // On failure state is left untouched. The list below must follow the field order of
    // WindowState; its strings are copies, while menu and icon remain pointers.
    if (record == nullptr) return false;
    *state = {record->class_name, record->title,    record->style,   record->rect,
              record->parent,     record->visible,  record->invalid, record->topmost,
              record->menu,       record->icon};
    return true;
}

const Surface* window_surface(WindowHandle window) {
    Registry& r = registry();
    std::lock_guard<std::mutex> hold(r.mutex);
    WindowRecord* record = r.find(window);
    return record != nullptr ? &record->surface : nullptr;
}

}  // namespace platform

namespace platform::desktop {

// Also how the message loop handles them, in the order they were sent.
void handle_sent_messages() {
    // Each message leaves the queue before it is handled and the lock is free meanwhile, so a
    // procedure that itself takes messages does not meet the same one again. Messages arriving
    // during the work are handled too, until the queue is empty.
    const std::shared_ptr<MessageQueue>& queue = own_queue();
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard<std::mutex> hold(queue->mutex);
            if (queue->sent.empty()) return;
            sent = queue->sent.front();
            queue->sent.pop_front();
        }
        handle_sent(sent);
    }
}

}  // namespace platform::desktop
