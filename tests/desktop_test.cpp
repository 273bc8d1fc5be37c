// The built program on an X display (the test runs under its own Xvfb): the
// splash's pixels, place and size, the main window, its menu, the Version
// box, and the three ends: the monitor's q, the close box and Exit.
// Screenshots go to the build folder's desktop_screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/support/program_run.h"
#include "tests/support/x_desktop.h"

using namespace std::chrono_literals;

namespace {

// This string is written to pexul.ini as version_name, and the tests find the main window by a
// title equal to it. The Version box's owner and text are compared with it too, so all of these
// change together.
constexpr const char* version = "Desktop 1.0";
// The width also serves window_titled as the mark that tells the splash from other untitled
// windows.
constexpr int splash_width = 478, splash_height = 402;
// The version name is drawn over the bitmap's bottom rows.
constexpr int text_band = 64;

std::string screenshot_file(const std::string& name) {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    return std::string(SCREENSHOT_DIR) + "/" + name + ".png";
}

// The condition is tested before the clock, so one that already holds returns without a sleep, and
// one that comes true during the last sleep still counts. A slow condition can run past the limit,
// because the deadline is looked at only between calls.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Fields are parted by bars, and a backslash before a bar makes it part of the field: a\|b|c gives
// "a|b" and "c". Other backslashes stay as they are, so a \n in the report remains two characters,
// as the Version box test expects.
std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') {
            field += '|';
            ++i;
        } else if (line[i] == '|') {
            fields.push_back(field);
            field.clear();
        } else {
            field += line[i];
        }
    }
    // The last field has no bar after it. Pushing it unconditionally gives even an empty line one
    // empty field, so fields[0] exists for each line split here.
    fields.push_back(field);
    return fields;
}

struct Place {
    int x, y, width, height;
    bool mapped;
    int centre_x() const { return x + width / 2; }
    int centre_y() const { return y + height / 2; }
};

// The program's windows as the widget report module writes them.
struct Report {
    std::vector<std::vector<std::string>> lines;

    // The fields of the first line of the kind whose second field is name.
    const std::vector<std::string>* find(const std::string& kind, const std::string& name) const {
        // The pointer returned points into lines, so it lasts only as long as this Report stays
        // alive and unchanged. Callers therefore keep the report in a variable of their own.
        for (const auto& fields : lines) {
            if (fields.size() > 1 && fields[0] == kind && fields[1] == name) return &fields;
        }
        return nullptr;
    }
    std::vector<std::string> menu_paths() const {
        std::vector<std::string> paths;
        for (const auto& fields : lines) {
            if (fields[0] == "item") paths.push_back(fields[1]);
        }
        return paths;
    }
    // On the screen and laid out.
    bool shown(const std::string& kind, const std::string& name) const {
        const auto* fields = find(kind, name);
        if (fields == nullptr) return false;
        const Place where = place(*fields);
        // A width or height of 1 counts as not laid out yet, so a click never aims at a widget
        // without a real place.
        return where.mapped && where.width > 1 && where.height > 1;
    }
    // For item and button lines: fields 2 to 5 are x, y, width and height, and field 6 is "1" when
    // mapped. With 40, 10, 50, 20 the centre to click is 65, 20. Window lines hold the modal flag
    // and the owner in fields 4 and 5, so they must not be passed here.
    static Place place(const std::vector<std::string>& fields) {
        // A short line becomes an unmapped place, which makes shown() false instead of reading
        // past the end.
        if (fields.size() < 7) return {0, 0, 0, 0, false};
        return {std::stoi(fields[2]), std::stoi(fields[3]), std::stoi(fields[4]), std::stoi(fields[5]),
                fields[6] == "1"};
    }
};

// A test calls start() first, since it creates run, then looks at whatever needs the splash, and
// calls release() before anything the program must react to.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so without a
        // display no program is started.
        ASSERT_TRUE(x.open()) << "no X display: the desktop tests run under xvfb-run";
        folder.write("image.bin", small_image());
        // sram.bin is named here but not created, so finding it after a run shows that the program
        // saved it.
        folder.write("pexul.ini", std::string("[system]\nversion_name=") + version +
                                      "\n[memory]\n0000=image.bin\n00ed=sram.bin\n");
        ::setenv("GTK_MODULES", WIDGET_REPORT_MODULE, 1);
        ::setenv("WIDGET_REPORT", folder.file("report.txt").c_str(), 1);
        // No accessibility bus or settings service under Xvfb.
        ::setenv("NO_AT_BRIDGE", "1", 1);
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
    }

    // Starts the program and holds it in its start-up (stopped by SIGSTOP)
    // once the splash and the main window are shown: the splash stays until
    // the start-up has made the worker threads.
    void start() {
        // The settings file and the environment variables from SetUp must be in place before this
        // point.
        run = std::make_unique<ProgramRun>(folder);
        // Both windows must be found in the same poll. Stopping earlier could freeze the program
        // with one of them still missing.
        ASSERT_TRUE(eventually([&] { return window_titled("") && window_titled(version); }))
            << run->errors();
        // A stopped process keeps its X connection, so its windows stay and can be measured and
        // photographed, but it handles no clicks or keys until release().
        run->signal(SIGSTOP);
    }
    // Lets the start-up go on and waits for the monitor's prompt.
    void release() {
        run->signal(SIGCONT);
        ASSERT_TRUE(run->wait_for("M68K>")) << run->output() << run->errors();
    }

    // Each call refills windows and returns a pointer into it, so the next call makes an earlier
    // pointer invalid. Copy the window if it is needed beyond that, and remember that conditions
    // passed to eventually() may call this too.
    const TopWindow* window_titled(const std::string& title) {
        windows = x.windows();
        for (const TopWindow& window : windows) {
            // An empty title alone could match some other untitled window, so the splash must have
            // its width as well. For a named window the width does not matter.
            if (window.title == title && (!title.empty() || window.width == splash_width)) return &window;
        }
        return nullptr;
    }
    // The file is read afresh at each call, so the result is a snapshot and waiting for a change
    // means calling this again.
    Report report() const {
        Report read;
        std::istringstream lines(folder.read("report.txt"));
        for (std::string line; std::getline(lines, line);) read.lines.push_back(split(line));
        return read;
    }
    // Waits until the report shows the menu item and clicks it, until what
    // the click leads to is there; a click that is lost (the program busy)
    // is made again, as a user would.
    void choose(const std::string& path, const std::function<bool()>& done) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            Report seen;
            // The lambda assigns to seen, so the report that ended the wait is the one whose place
            // is clicked, and find() below cannot return null.
            ASSERT_TRUE(eventually([&] { return (seen = report()).shown("item", path); })) << path;
            const Place item = Report::place(*seen.find("item", path));
            x.click(item.centre_x(), item.centre_y());
            // Each of the three clicks gets 3 seconds to take effect. A fatal failure here returns
            // from choose() alone, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
            if (eventually(done, 3s)) return;
        }
        FAIL() << "nothing came of choosing " << path;
    }
    std::function<bool()> shows(const std::string& kind, const std::string& name) {
        // kind and name are copied, so the function stays usable after the strings passed in are
        // gone.
        return [=, this] { return report().shown(kind, name); };
    }

    // A guest image with the 68000 reset vectors, stack $00010000 and start $00000400. The word
    // there, $60FE, is a branch to itself: $402 - 2 = $400.
    static std::string small_image() {
        std::string image(0x402, '\0');
        const char vectors[8] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00};
        image.replace(0, 8, vectors, 8);
        image[0x400] = 0x60;
        image[0x401] = static_cast<char>(0xFE);
        return image;
    }

    XDesktop x;
    ProgramFolder folder;
    // Empty until start(). It is declared after folder and so destroyed before it, which ends the
    // run object while its folder object still exists.
    std::unique_ptr<ProgramRun> run;
    std::vector<TopWindow> windows;
};

TEST_F(Desktop, SplashShowsTheBitmapCentredAboveTheMainWindowAndQEndsTheRun) {
    ASSERT_NO_FATAL_FAILURE(start());
    // Copied, because the later window_titled calls refill the list.
    const TopWindow splash = *window_titled("");
    EXPECT_EQ(splash.width, splash_width);
    EXPECT_EQ(splash.height, splash_height);
    // On a screen 1280 wide this is (1280 - 478) / 2 = 401.
    EXPECT_EQ(splash.x, (x.width() - splash_width) / 2);
    EXPECT_EQ(splash.y, (x.height() - splash_height) / 2);
    EXPECT_EQ(x.frame_hints(splash.id).decorations, 0) << "no frame, no title bar";
    EXPECT_TRUE(eventually([&] { return x.windows().back().id == splash.id; })) << "the splash is on top";

    // The picture must be taken before release(), since the splash goes once the start-up
    // continues.
    const Picture shot = x.screenshot(splash.x, splash.y, splash.width, splash.height);
    EXPECT_TRUE(save_png(shot, screenshot_file("splash")));
    const Picture bitmap = load_picture(PEXUL_BITMAP);
    ASSERT_EQ(bitmap.width, splash_width);
    ASSERT_EQ(bitmap.height, splash_height);
    int differing = 0, text_pixels = 0, shadow_pixels = 0;
    for (int y = 0; y < splash_height; ++y) {
        for (int column = 0; column < splash_width; ++column) {
            const uint32_t pixel = shot.at(column, y);
            // Rows 0 to 337 (402 - 64 = 338 of them) must match the bitmap exactly; the rows below
            // may differ where the name is drawn.
            if (y < splash_height - text_band) differing += pixel != bitmap.at(column, y);
            text_pixels += pixel == 0x80C0FF;
            shadow_pixels += pixel == 0x406080;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels unlike the bitmap above the text";
    EXPECT_GT(text_pixels, 200) << "the version name in its colour";
    EXPECT_GT(shadow_pixels, 20) << "its shadow";

    ASSERT_NO_FATAL_FAILURE(release());
    EXPECT_TRUE(eventually([&] { return window_titled("") == nullptr; })) << "the splash goes after the start-up";
    run->send("q");
    EXPECT_EQ(run->wait_for_exit(), 0) << run->errors();
    // Read after the exit, because the file is written during the shutdown; 16384 bytes are the 16
    // KB of the saving message.
    EXPECT_EQ(folder.read("sram.bin").size(), 16384u) << "saved at the shutdown";
}

TEST_F(Desktop, MainWindowMenuVersionBoxAndCloseBoxSavingTheSram) {
    ASSERT_NO_FATAL_FAILURE(start());
    const TopWindow main = *window_titled(version);
    EXPECT_TRUE(x.has_property(main.id, "_NET_WM_ICON")) << "the icon";
    EXPECT_TRUE(x.fixed_size(main.id)) << "no sizing border";
    // These are the Motif function bits. Resize (2) and maximise (16) are left out, so the sum
    // must be exactly 44.
    EXPECT_EQ(x.frame_hints(main.id).functions, 4 | 8 | 32) << "move, minimise and close only";
    ASSERT_NO_FATAL_FAILURE(release());

    Report seen = report();
    ASSERT_TRUE(eventually([&] { return (seen = report()).find("item", "_Help") != nullptr; }));
    // The paths are compared in report order, separator included, so a new menu entry must be
    // added at its place here.
    EXPECT_EQ(seen.menu_paths(), (std::vector<std::string>{"_File", "_File/_Exit", "_Help", "_Help/_Version",
                                                            "_Help/-", "_Help/Quenzo", "_Help/MALVO WORLD"}));

    // Waiting for the last item means the whole menu is open before the picture is taken.
    ASSERT_NO_FATAL_FAILURE(choose("_Help", shows("item", "_Help/MALVO WORLD")));
    seen = report();
    const Place last = Report::place(*seen.find("item", "_Help/MALVO WORLD"));
    const TopWindow& shown = *window_titled(version);
    // The open menu may reach beyond the window, so the picture extends to whichever edge is
    // further, with 8 pixels to spare. A window ending at 400 and an item ending at 440 give 448.
    const int right = std::max(shown.x + shown.width, last.x + last.width + 8);
    const int bottom = std::max(shown.y + shown.height, last.y + last.height + 8);
    EXPECT_TRUE(save_png(x.screenshot(shown.x, shown.y, right - shown.x, bottom - shown.y),
                         screenshot_file("main_window_menu")));

    // The Help menu is still open from the step above, so its Version item can be clicked
    // directly.
    ASSERT_NO_FATAL_FAILURE(choose("_Help/_Version", shows("button", "_OK"))) << "the Version box";
    seen = report();
    const auto* box = seen.find("window", "Version info");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ((*box)[4], "1") << "modal";
    EXPECT_EQ((*box)[5], version) << "owned by the main window";
    ASSERT_NE(seen.find("text", std::string(version) + "\\n\\tProgrammed by MALVO"), nullptr);
    const TopWindow* shown_box = window_titled("Version info");
    ASSERT_NE(shown_box, nullptr);
    EXPECT_TRUE(save_png(x.screenshot(shown_box->x, shown_box->y, shown_box->width, shown_box->height),
                         screenshot_file("version_box")));
    const Place ok = Report::place(*seen.find("button", "_OK"));
    x.click(ok.centre_x(), ok.centre_y());
    // The box is modal, so it must be gone before the main window is asked to close.
    EXPECT_TRUE(eventually([&] { return window_titled("Version info") == nullptr; }));

    x.ask_to_close(window_titled(version)->id);
    EXPECT_EQ(run->wait_for_exit(), 0) << run->errors();
    EXPECT_NE(run->output().find("SRAM Saving [16KB] sram.bin ...\n"), std::string::npos) << run->output();
    EXPECT_EQ(folder.read("sram.bin").size(), 16384u);
}

TEST_F(Desktop, ExitFromTheMenuEndsWithoutSavingTheSram) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(release());
    ASSERT_NO_FATAL_FAILURE(choose("_File", shows("item", "_File/_Exit")));
    // Success is the main window's disappearance, as there is no further widget to wait for.
    ASSERT_NO_FATAL_FAILURE(choose("_File/_Exit", [&] { return window_titled(version) == nullptr; }));
    EXPECT_EQ(run->wait_for_exit(), 0) << run->errors();
    EXPECT_EQ(run->output().find("SRAM Saving"), std::string::npos) << run->output();
    // Unlike q and the close box, this way out leaves no file behind.
    EXPECT_FALSE(folder.exists("sram.bin"));
}

// A signal while the Version box is open ends the box and shuts down as q
// does: the SRAM saved, exit code 0, promptly (the open box holds nothing up).
class DesktopEndSignal : public Desktop, public ::testing::WithParamInterface<int> {};

TEST_P(DesktopEndSignal, ClosesTheVersionBoxAndShutsDownAsQDoes) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(release());
    ASSERT_NO_FATAL_FAILURE(choose("_Help", shows("item", "_Help/_Version")));
    ASSERT_NO_FATAL_FAILURE(choose("_Help/_Version", shows("button", "_OK")));
    ASSERT_NE(window_titled("Version info"), nullptr);

    const auto asked = std::chrono::steady_clock::now();
    run->signal(GetParam());
    EXPECT_EQ(run->wait_for_exit(), 0) << run->errors();
    // Far below the wait for an exit, also on a slow and busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 10s);
    EXPECT_EQ(window_titled("Version info"), nullptr);
    EXPECT_NE(run->output().find("M68K>SRAM Saving [16KB] sram.bin ...\n"), std::string::npos) << run->output();
    EXPECT_EQ(folder.read("sram.bin").size(), 16384u);
}

INSTANTIATE_TEST_SUITE_P(Signals, DesktopEndSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGINT    ? "SIGINT"
                                                : info.param == SIGTERM ? "SIGTERM"
                                                                        : "SIGHUP");
                         });

// The splash and the main window ask not to be given the focus when they
// appear (a user time of 0), so the terminal keeps the keyboard; a Help page
// without an opener says so on standard error.
TEST_F(Desktop, WindowsLeaveTheFocusToTheTerminalAndAPageWithoutOpenerIsReported) {
    // The run's own PATH has no xdg-open.
    const std::string saved_path = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", folder.path().c_str(), 1);
    start();
    ::setenv("PATH", saved_path.c_str(), 1);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(x.cardinal(window_titled("")->id, "_NET_WM_USER_TIME"), 0) << "the splash";
    EXPECT_EQ(x.cardinal(window_titled(version)->id, "_NET_WM_USER_TIME"), 0) << "the main window";
    ASSERT_NO_FATAL_FAILURE(release());

    ASSERT_NO_FATAL_FAILURE(choose("_Help", shows("item", "_Help/Quenzo")));
    ASSERT_NO_FATAL_FAILURE(choose("_Help/Quenzo", [&] { return !run->errors().empty(); }));
    EXPECT_EQ(run->errors(), "cannot open https://example.org/pexul/quenzo in a browser: xdg-open not found "
                             "(Debian package xdg-utils)\n");
    run->send("q");
    EXPECT_EQ(run->wait_for_exit(), 0) << run->errors();
}

// With a display that cannot be opened the program says so and runs headless.
TEST(DesktopMissing, ADisplayThatCannotBeOpenedIsReportedAndTheRunIsHeadless) {
    ProgramFolder folder;
    const std::string saved_display = std::getenv("DISPLAY") != nullptr ? std::getenv("DISPLAY") : "";
    ::setenv("DISPLAY", ":65000", 1);
    ProgramRun run(folder);
    ::setenv("DISPLAY", saved_display.c_str(), 1);
    ASSERT_TRUE(run.wait_for("M68K>")) << run.errors();
    run.send("q");
    EXPECT_EQ(run.wait_for_exit(), 0);
    EXPECT_EQ(run.errors(), "cannot open display :65000: running without windows\n");
}

}  // namespace
