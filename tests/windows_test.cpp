// The window layer on one thread: classes, the queue's order and its paint
// rule, menus, drawing, resources and the shell's open action.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/resources.h"
#include "platform/shell.h"
#include "platform/windows.h"
#include "platform/windows_headless.h"
#include "tests/support/console_capture.h"
#include "tests/support/sanitizers.h"

using namespace platform;

namespace {

// Messages in the order the procedure got them. A window procedure is a plain function without
// access to the fixture, so this and the counter below are globals.
std::vector<unsigned> seen;
// How many paint messages it takes until the window is made valid; 1 lets the first one do it.
int paints_before_valid = 1;

intptr_t recording_procedure(WindowHandle window, unsigned message_id, uintptr_t first,
                             intptr_t second) {
    seen.push_back(message_id);
    // With 3 the counter goes to 2 and 1, both leaving the window invalid, then to 0, where the
    // default procedure makes it valid. The message is recorded before this, so unanswered paints
    // count too.
    if (message_id == message::paint && --paints_before_valid > 0) return 0;  // stays invalid
    return default_window_procedure(window, message_id, first, second);
}

// Registers a class whose procedure records its messages, and clears away windows, waiting
// messages and the class after each test, so that the next one starts from nothing.
class WindowLayer : public ::testing::Test {
protected:
    void SetUp() override {
        // The globals outlive the fixture object, which is new for each test.
        seen.clear();
        paints_before_valid = 1;
        WindowClass window_class = {};
        window_class.procedure = recording_procedure;
        window_class.class_name = "TEST_CLASS";
        // Names can be registered only once, so this depends on the previous test having
        // unregistered the class. A failure here skips the test's body.
        ASSERT_TRUE(register_class(window_class));
    }
    void TearDown() override {
        // Windows go before the queue is drained: an invalid visible window would keep producing
        // paint messages and the loop below would not end. The list can hold no_window and windows
        // a test has already closed.
        for (WindowHandle w : made) destroy_window(w);
        // What is left over is taken out without being dispatched, so no procedure runs for it.
        Message m;
        while (peek_message(&m)) {
        }
        unregister_class("TEST_CLASS");
    }
    WindowHandle make(unsigned style, int x = 10, int y = 20, int width = 30, int height = 40) {
        WindowHandle w = create_window({0, "TEST_CLASS", "title", style, x, y, width, height,
                                        no_window, nullptr, nullptr});
        // Recorded even when creation failed, so that a test can check the returned handle itself.
        made.push_back(w);
        return w;
    }
    // Dispatches everything waiting; returns the messages handled.
    std::vector<unsigned> pump() {
        // Drops what was recorded before, such as the create message, so the result covers this
        // call alone.
        seen.clear();
        Message m;
        while (peek_message(&m)) {
            // A quit message ends the pump undispatched and does not appear in the result.
            if (m.message == message::quit) break;
            dispatch_message(m);
        }
        return seen;
    }
    std::vector<WindowHandle> made;
};

// A second registration under a name that differs only in case is refused, and a window of an
// unknown class is not made.
TEST_F(WindowLayer, ClassesAreNamedOnceAndWindowsNeedOne) {
    WindowClass again = {};
    again.procedure = recording_procedure;
    again.class_name = "test_class";  // names match without regard to case
    EXPECT_FALSE(register_class(again));
    EXPECT_EQ(create_window({0, "NO_SUCH_CLASS", "", 0, 0, 0, 1, 1, no_window, nullptr, nullptr}),
              no_window);
}

// Pixels for 2^48 points are more than any host's address space holds.
TEST_F(WindowLayer, AWindowWithoutRoomForItsPixelsIsNotMade) {
    if (sanitized_build) GTEST_SKIP() << "the sanitizers end the process at a failed allocation";
    // Each side, 16777216, fits an int by itself; only their product is too large.
    EXPECT_EQ(make(window_style::visible, 0, 0, 1 << 24, 1 << 24), no_window);
    EXPECT_TRUE(seen.empty()) << "no create message";
    EXPECT_EQ(pump(), std::vector<unsigned>{});
}

// Position and size come back as edges: right is 10 + 30 and bottom 20 + 40. Creating a visible
// window sends create alone; its paint has to wait for the queue.
TEST_F(WindowLayer, CreationSendsCreateAndKeepsPlacement) {
    WindowHandle w = make(window_style::popup | window_style::visible);
    ASSERT_NE(w, no_window);
    EXPECT_EQ(seen, std::vector<unsigned>{message::create});
    WindowState state;
    ASSERT_TRUE(get_window_state(w, &state));
    EXPECT_EQ(state.rect.left, 10);
    EXPECT_EQ(state.rect.top, 20);
    EXPECT_EQ(state.rect.right, 40);
    EXPECT_EQ(state.rect.bottom, 60);
    EXPECT_EQ(state.title, "title");
    EXPECT_TRUE(state.visible);
    // Without a window there is nothing to raise, which is reported as false.
    EXPECT_FALSE(set_topmost(no_window, true));
    EXPECT_TRUE(set_topmost(w, true));
    ASSERT_TRUE(get_window_state(w, &state));
    EXPECT_TRUE(state.topmost);
}

TEST_F(WindowLayer, PaintMessagesComeUntilTheWindowIsValid) {
    paints_before_valid = 3;
    make(window_style::visible);
    EXPECT_EQ(pump(), (std::vector<unsigned>{message::paint, message::paint, message::paint}));
    // The third paint reached the default procedure and made the window valid, so none is left.
    EXPECT_TRUE(pump().empty());
}

TEST_F(WindowLayer, HiddenWindowsGetNoPaintUntilShown) {
    WindowHandle w = make(0);
    EXPECT_TRUE(pump().empty());
    // Showing the window makes its first paint due, though nothing called invalidate.
    show_window(w, true);
    EXPECT_EQ(pump(), std::vector<unsigned>{message::paint});
    // Once valid, the window gets another paint only after it is invalidated, and then a single
    // one.
    invalidate(w);
    EXPECT_EQ(pump(), std::vector<unsigned>{message::paint});
}

TEST_F(WindowLayer, PostedMessagesComeBeforeQuitAndQuitBeforePaint) {
    // The paint is already due here, before anything is posted, yet it comes out last.
    WindowHandle w = make(window_style::visible);
    post_message(w, message::command, 7, 0);
    post_quit_message(3);
    Message m;
    ASSERT_TRUE(get_message(&m));
    EXPECT_EQ(m.message, message::command);
    EXPECT_EQ(m.first, 7u);
    // False marks the quit message, which still arrives filled in, with the exit code 3 as its
    // first value. It is used up by this call: the next one returns true again with the paint.
    EXPECT_FALSE(get_message(&m));
    EXPECT_EQ(m.message, message::quit);
    EXPECT_EQ(m.first, 3u);
    ASSERT_TRUE(get_message(&m));
    EXPECT_EQ(m.message, message::paint);
}

TEST_F(WindowLayer, SendOnTheOwnThreadCallsTheProcedure) {
    WindowHandle w = make(0);
    // Forgets the create message, which make() caused.
    seen.clear();
    // The procedure has run by the time the call returns; no pump is needed.
    send_message(w, message::command, 1, 0);
    EXPECT_EQ(seen, std::vector<unsigned>{message::command});
    EXPECT_EQ(send_message(no_window, message::command, 1, 0), 0);
}

TEST_F(WindowLayer, CloseDestroysTheWindow) {
    WindowHandle w = make(0);
    seen.clear();
    send_message(w, message::close, 0, 0);
    // Close comes first because the procedure records it before handing it to the default
    // procedure, and that destroys the window while the close is still being handled.
    EXPECT_EQ(seen, (std::vector<unsigned>{message::close, message::destroy}));
    EXPECT_FALSE(is_window(w));
}

TEST_F(WindowLayer, MenusHoldItemsAndPopups) {
    WindowHandle w = make(0);
    // The popup is built first, because the bar's item takes its pointer.
    Menu* popup = create_popup_menu();
    append_menu(popup, menu_flags::string, 0x10, "&Item");
    append_menu(popup, menu_flags::separator, 0, nullptr);
    Menu* bar = create_menu();
    // The third argument holds an identifier for a plain item but the menu's address for a popup
    // item, hence the cast.
    append_menu(bar, menu_flags::popup, reinterpret_cast<uintptr_t>(popup), "&Top");
    ASSERT_TRUE(set_menu(w, bar));
    EXPECT_TRUE(draw_menu_bar(w));
    WindowState state;
    ASSERT_TRUE(get_window_state(w, &state));
    ASSERT_EQ(state.menu, bar);
    EXPECT_FALSE(bar->is_popup);
    EXPECT_EQ(bar->items[0].popup, popup);
    // The ampersand that marks the access key stays in the stored text.
    EXPECT_STREQ(bar->items[0].text, "&Top");
    ASSERT_EQ(popup->item_count, 2);
    EXPECT_EQ(popup->items[0].identifier, 0x10u);
    EXPECT_EQ(popup->items[1].flags, menu_flags::separator);
}

// A 3 x 2 bitmap: row 0 (the top) is stored last.
struct TinyBitmap {
    BitmapInfo info = {};
    // Each row is padded to 4 bytes, so the 3 pixels are followed by a 0 that must not be drawn.
    // Stored first, 3 4 5 is the bottom row.
    uint8_t bits[8] = {3, 4, 5, 0, 0, 1, 2, 0};
    TinyBitmap() {
        info.header = {40, 3, 2, 1, 8, 0, 0, 0, 0, 256, 0};
        // The three components differ within an entry, so swapped colour channels would show.
        // Values wrap at 256: entry 255 is 255, 0, 1.
        for (int i = 0; i < 256; ++i) info.colours[i] = {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2), 0};
    }
};

TEST_F(WindowLayer, BitmapsAreDrawnBottomUpWithTheirColours) {
    // In a window of 4 x 3 the bitmap at 1, 1 fills columns 1 to 3 and rows 1 and 2, right up to
    // the far corner, and leaves row 0 and column 0 untouched.
    WindowHandle w = make(window_style::visible, 0, 0, 4, 3);
    TinyBitmap bitmap;
    PaintInfo paint;
    DeviceContext* dc = begin_paint(w, &paint);
    ASSERT_NE(dc, nullptr);
    // The result is the number of rows drawn.
    EXPECT_EQ(draw_dib(dc, 1, 1, 3, 2, &bitmap.info, bitmap.bits), 2);
    end_paint(w, &paint);
    const Surface* surface = window_surface(w);
    // Colour table entries are stored blue, green, red, so entry 0, stored as 0, 1, 2, is red 2,
    // green 1, blue 0.
    auto colour = [](int i) { return rgb(uint8_t(i + 2), uint8_t(i + 1), uint8_t(i)); };
    // The index is row times the window's width plus column. Top left shows index 0, from the
    // second stored row.
    EXPECT_EQ(surface->pixels[1 * 4 + 1], colour(0));
    EXPECT_EQ(surface->pixels[1 * 4 + 3], colour(2));
    EXPECT_EQ(surface->pixels[2 * 4 + 1], colour(3));
    EXPECT_EQ(surface->pixels[2 * 4 + 3], colour(5));
    EXPECT_EQ(surface->pixels[0], 0u);
    EXPECT_TRUE(pump().empty()) << "begin_paint made the window valid";
}

TEST_F(WindowLayer, TextIsPlacedByItsFormatInTheSelectedFont) {
    WindowHandle w = make(window_style::visible, 0, 0, 100, 60);
    PaintInfo paint;
    DeviceContext* dc = begin_paint(w, &paint);
    // Characters 20 high and 10 wide make the expected positions plain arithmetic.
    Font* font = create_font({20, 10, 0, 0, 0, false, false, false, 0, 0, 0, 0, 0, nullptr});
    select_font(dc, font);
    set_text_colour(dc, rgb(1, 2, 3));
    set_background_mode(dc, BackgroundMode::transparent);
    const unsigned format = text_format::single_line | text_format::centre | text_format::bottom;
    draw_text(dc, "abcd", {0, 0, 100, 60}, format);
    draw_text(dc, "abcdefghijkl", {4, 0, 100, 60}, format);
    end_paint(w, &paint);
    // The text runs are checked after the font is gone, so they must not depend on it.
    delete_font(font);
    const Surface* surface = window_surface(w);
    ASSERT_EQ(surface->texts.size(), 2u);
    const TextRun& run = surface->texts[0];
    EXPECT_EQ(run.text, "abcd");
    // Four characters are 40 wide: (100 - 40) / 2 = 30 on the left and 70 on the right. At the
    // bottom, 60 - 20 = 40 is the top.
    EXPECT_EQ(run.bounds.left, 30);
    EXPECT_EQ(run.bounds.right, 70);
    EXPECT_EQ(run.bounds.top, 40);
    EXPECT_EQ(run.bounds.bottom, 60);
    EXPECT_EQ(run.clip.right, 100);
    EXPECT_EQ(run.colour, rgb(1, 2, 3));
    EXPECT_TRUE(run.transparent);
    // Wider than its rectangle: centred all the same, cut at its edges.
    const TextRun& wide = surface->texts[1];
    // Twelve characters are 120 wide in a rectangle of 96, so 24 are too many and 12 stick out on
    // each side. The bounds keep the full width; the clip holds the rectangle's edges.
    EXPECT_EQ(wide.bounds.left, 4 - 12);
    EXPECT_EQ(wide.bounds.right, 100 + 12);
    EXPECT_EQ(wide.clip.left, 4);
    EXPECT_EQ(wide.clip.right, 100);
}

TEST(Palettes, RealizeMapsEveryEntry) {
    LogicalPalette entries = {};
    entries.version = 0x300;
    entries.entry_count = 256;
    Palette* palette = create_palette(&entries);
    ASSERT_NE(palette, nullptr);
    Surface surface;
    DeviceContext dc = {&surface, nullptr, nullptr, BackgroundMode::opaque, 0};
    // Selecting returns the palette held before, and this context had none.
    EXPECT_EQ(select_palette(&dc, palette, false), nullptr);
    EXPECT_EQ(realize_palette(&dc), 256u);
    delete_palette(palette);
    // A palette without entries is refused.
    entries.entry_count = 0;
    EXPECT_EQ(create_palette(&entries), nullptr);
}

TEST(Resources, FoundByNameAndType) {
    static const uint8_t bitmap[] = {1, 2, 3};
    static const uint8_t icon[] = {4};
    // Both entries have the same name, so only the type tells them apart.
    static const Resource table[] = {{"PEXUL", ResourceType::bitmap, bitmap, sizeof bitmap},
                                     {"PEXUL", ResourceType::icon, icon, sizeof icon}};
    const Instance instance = {table, 2};
    // The lower-case name finds the upper-case entry.
    const Resource* found = find_resource(&instance, "pexul", ResourceType::bitmap);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(lock_resource(load_resource(&instance, found)), bitmap);
    EXPECT_EQ(resource_size(found), 3u);
    // The icon handle is the address of the table entry itself, not a copy of it.
    EXPECT_EQ(load_icon(&instance, "PEXUL"), &table[1]);
    EXPECT_EQ(find_resource(&instance, "OTHER", ResourceType::bitmap), nullptr);
    EXPECT_EQ(load_icon(nullptr, "PEXUL"), nullptr);
}

TEST(MessageBoxes, GoToStandardError) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(message_box(no_window, "line one\nline two", "Title", box_style::ok), box_ok);
    // The title stands only before the first line; the line break within the text is kept as it
    // is.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Title: line one\nline two\n");
}

// The opener is found on PATH and gets the address as its one argument, with
// no shell between: quotes and semicolons arrive as they are.
TEST(ShellOpen, StartsTheOpenerWithTheAddress) {
    TempFolder folder;
    const std::string record = folder.file("opened.txt");
    folder.write("xdg-open", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + "'\n");
    // Checked before PATH is changed, since a failed assertion leaves the test at once and would
    // skip restoring it.
    ASSERT_EQ(::chmod(folder.file("xdg-open").c_str(), 0755), 0);
    // Copied into a string, because the pointer from getenv may no longer hold the old value once
    // setenv has run.
    const std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", (folder.path() + ":" + saved_path).c_str(), 1);
    const char* address = "https://example.org/a b;'c'";
    EXPECT_TRUE(shell_open(address));
    // The opener runs as a process of its own, so its record may appear after shell_open has
    // returned; this waits up to 2000 times 10 ms, 20 s.
    for (int i = 0; i < 2000 && read_whole_file(record).empty(); ++i) ::usleep(10000);
    EXPECT_EQ(read_whole_file(record), std::string("1|") + address);

    ::setenv("PATH", saved_path.c_str(), 1);
}

// An opener that is missing or cannot be started: false, and one line on
// standard error that says why.
TEST(ShellOpen, AnOpenerMissingOrNotStartedIsReported) {
    TempFolder folder;
    // The script exists and may be executed, but its interpreter does not exist. It is thus found
    // on PATH and fails only when started, with the system's "No such file or directory".
    folder.write("xdg-open", "#!/nowhere/sh\n");
    ASSERT_EQ(::chmod(folder.file("xdg-open").c_str(), 0755), 0);
    const std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // The first PATH names a folder that does not exist, so no opener is found; the second holds
    // just the broken one. Neither keeps the old PATH, or an opener installed on the host could be
    // started.
    const struct {
        std::string path, line;
    } cases[] = {
        {folder.file("nothing-here"),
         "cannot open https://example.org/ in a browser: xdg-open not found (Debian package xdg-utils)\n"},
        {folder.path(), "cannot open https://example.org/ in a browser: " + folder.file("xdg-open") +
                            " could not be started: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        ::setenv("PATH", c.path.c_str(), 1);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(shell_open("https://example.org/")) << c.path;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.line);
    }
    ::setenv("PATH", saved_path.c_str(), 1);
}

}  // namespace
