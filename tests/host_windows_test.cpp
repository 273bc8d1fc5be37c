// The splash and main windows with the machine's start and shutdown stood in
// for: the splash's geometry and picture, the paint rule of the main window,
// the menu, the Version box, Exit and the destroy message, and the failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/program.h"
#include "platform/settings_file.h"
#include "platform/graphics.h"
#include "platform/windows_headless.h"
#include "resources/program_resources.h"
#include "tests/fake_machine_start.h"
#include "tests/support/console_capture.h"

using namespace platform;

namespace {

// Runs the splash and main window procedures on the headless platform, one message at a time
// through step() or as a whole through WinMain. The splash's paint creates the main window, whose
// first paint only sets a flag and whose second starts the machine and removes the splash. Tests
// therefore reach a given stage by the number of steps they take. The fake machine logs its calls
// in machine_calls and can post a message from inside the start, which is how the WinMain runs are
// brought to an end. Windows, classes, flags and the message queue are global, so the fixture
// resets them around each test.
class ProgramWindows : public ::testing::Test {
protected:
    void SetUp() override {
        // The splash and the main window's title show this name, so the tests can tell that it was
        // read from the settings file.
        folder.write("pexul.ini", "[system]\nversion_name=Test Name 1.0\n");
        set_work_directory(folder.file("pexul").c_str());
        instance_handle = &program_instance;
        startup_flags = 0;
        splash_window = main_window = no_window;
        machine_calls.clear();
        message_after_start = 0;
        start_fails = false;
    }
    void TearDown() override {
        destroy_window(splash_window);
        destroy_window(main_window);
        Message m;
        // Messages left over are removed without being dispatched; otherwise the next test's
        // step() could receive one of them first.
        while (peek_message(&m)) {
        }
        // The classes go last, after the windows made from them are destroyed, so that the next
        // test can register the same names again.
        unregister_class(splash_class_name);
        unregister_class(main_class_name);
    }
    // Dispatches one waiting message; returns its window and identifier.
    std::pair<WindowHandle, unsigned> step() {
        Message m;
        // An empty queue gives identifier 0, which the tests use to show that nothing more waits.
        if (!peek_message(&m)) return {no_window, 0};
        dispatch_message(m);
        return {m.window, m.message};
    }
    TempFolder folder;
};

TEST_F(ProgramWindows, SplashIsCentredTopmostAndSizedToTheBitmap) {
    create_splash_window();
    WindowState state;
    ASSERT_TRUE(get_window_state(splash_window, &state));
    const Rect desktop = desktop_rect();
    EXPECT_EQ(state.class_name, "PEXUL_W2");
    EXPECT_EQ(state.rect.right - state.rect.left, 478);
    EXPECT_EQ(state.rect.bottom - state.rect.top, 402);
    // Centring halves the space left over: a desktop 1024 wide would give (1024 - 478) / 2 = 273.
    EXPECT_EQ(state.rect.left, (desktop.right - 478) / 2);
    EXPECT_EQ(state.rect.top, (desktop.bottom - 402) / 2);
    EXPECT_EQ(state.style, window_style::popup | window_style::visible);
    EXPECT_TRUE(state.topmost);
}

TEST_F(ProgramWindows, SplashPaintDrawsTheBitmapAndTheVersionNameThenMakesTheMainWindow) {
    create_splash_window();
    ASSERT_EQ(step(), std::make_pair(splash_window, message::paint));
    EXPECT_STREQ(version_name, "Test Name 1.0");

    const Surface* surface = window_surface(splash_window);
    const auto* bitmap = static_cast<const BitmapInfo*>(
        lock_resource(load_resource(&program_instance,
                                    find_resource(&program_instance, "PEXUL", ResourceType::bitmap))));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->header.size, 40u);
    EXPECT_EQ(bitmap->header.bit_count, 8);
    EXPECT_EQ(bitmap->header.colours_used, 256u);
    // The top row is the last stored one; rows are 480 bytes.
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(bitmap) + 40 + 1024;
    // The pixels follow the 40-byte header and 256 palette entries of 4 bytes. Each is an index
    // into that palette, and the top left one is at 401 * 480 because row 401 is the last of 402.
    // The row length is the width of 478 rounded up to a multiple of 4.
    const RgbQuad& top_left = bitmap->colours[bits[401 * 480]];
    EXPECT_EQ(surface->pixels[0], rgb(top_left.red, top_left.green, top_left.blue));

    ASSERT_EQ(surface->texts.size(), 2u);
    // Texts are recorded in drawing order: the shadow has to come first so that the name lies over
    // it.
    const TextRun& shadow = surface->texts[0];
    const TextRun& name = surface->texts[1];
    EXPECT_EQ(shadow.text, "Test Name 1.0");
    EXPECT_EQ(shadow.colour, rgb(64, 96, 128));
    EXPECT_EQ(name.colour, rgb(128, 192, 255));
    EXPECT_EQ(name.font_height, 48);
    EXPECT_EQ(name.font_width, 24);
    EXPECT_TRUE(name.transparent);
    // Centred in its rectangle, on its bottom: the shadow's rectangle starts
    // 8 to the right, the name's ends 4 higher.
    EXPECT_EQ(name.bounds.bottom, 402 - 4);
    EXPECT_EQ(shadow.bounds.bottom, 402);
    // Left plus right is twice the centre: 478 puts the name's centre at 239, and 486 puts the
    // shadow's at 243. With the bottoms 4 apart as well, the shadow falls 4 to the right of the
    // name and 4 below it.
    EXPECT_EQ(name.bounds.left + name.bounds.right, 478);
    EXPECT_EQ(shadow.bounds.left + shadow.bounds.right, 8 + 478);

    EXPECT_EQ(startup_flags, startup_flag::main_window_exists);
    WindowState state;
    ASSERT_TRUE(get_window_state(main_window, &state));
    EXPECT_EQ(state.class_name, "PEXUL_W1");
    EXPECT_EQ(state.title, "Test Name 1.0");
    EXPECT_EQ(state.style, window_style::visible | window_style::caption |
                               window_style::system_menu | window_style::minimize_box);
    EXPECT_EQ(state.icon, load_icon(&program_instance, "PEXUL"));
    EXPECT_NE(state.icon, nullptr);
}

TEST_F(ProgramWindows, SecondMainPaintStartsTheMachineOnceLaterOnesOnlyPaint) {
    create_splash_window();
    step();  // the splash paint makes the main window
    ASSERT_EQ(step(), std::make_pair(main_window, message::paint));
    EXPECT_EQ(startup_flags, startup_flag::main_window_exists | startup_flag::first_paint_seen);
    EXPECT_TRUE(machine_calls.empty());
    WindowState state;
    ASSERT_TRUE(get_window_state(main_window, &state));
    // Staying invalid is what brings the second paint message; if this paint validated the window,
    // the machine would not start until something else invalidated it.
    EXPECT_TRUE(state.invalid) << "the first paint paints nothing";

    ASSERT_EQ(step(), std::make_pair(main_window, message::paint));
    EXPECT_EQ(startup_flags, startup_flag::main_window_exists | startup_flag::first_paint_seen |
                                 startup_flag::started);
    EXPECT_EQ(machine_calls, std::vector<std::string>{"start"});
    EXPECT_FALSE(is_window(splash_window)) << "the splash goes once the workers exist";
    EXPECT_EQ(step().second, 0u) << "nothing more waits";

    // With the started flag set, a further paint must fill the window white and validate it
    // without calling start_machine again.
    invalidate(main_window);
    ASSERT_EQ(step(), std::make_pair(main_window, message::paint));
    EXPECT_EQ(machine_calls, std::vector<std::string>{"start"});
    ASSERT_TRUE(get_window_state(main_window, &state));
    EXPECT_FALSE(state.invalid);
    EXPECT_EQ(window_surface(main_window)->pixels[0], rgb(255, 255, 255));
}

TEST_F(ProgramWindows, MenuBarHasFileAndHelpWithTheirCommands) {
    create_splash_window();
    // Three steps: the splash's paint, then the main window's two paints, the second of which
    // starts the machine.
    step();
    step();
    step();
    WindowState state;
    ASSERT_TRUE(get_window_state(main_window, &state));
    const Menu* bar = state.menu;
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->item_count, 2);
    EXPECT_STREQ(bar->items[0].text, "&File");
    EXPECT_STREQ(bar->items[1].text, "&Help");
    const Menu* file = bar->items[0].popup;
    const Menu* help = bar->items[1].popup;
    ASSERT_NE(file, nullptr);
    ASSERT_NE(help, nullptr);
    ASSERT_EQ(file->item_count, 1);
    EXPECT_STREQ(file->items[0].text, "&Exit");
    EXPECT_EQ(file->items[0].identifier, 0x1110u);

    struct Expected {
        unsigned flags, identifier;
        const char* text;
    };
    const Expected expected[] = {{menu_flags::string, 0x1210, "&Version"},
                                 {menu_flags::separator, 0, ""},
                                 {menu_flags::string, 0x1223, "Quenzo"},
                                 {menu_flags::string, 0x1224, "MALVO WORLD"}};
    // The separator counts as an item, with identifier 0 and an empty text, so the last two
    // commands are at indexes 2 and 3.
    ASSERT_EQ(help->item_count, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(help->items[i].flags, expected[i].flags) << i;
        EXPECT_EQ(help->items[i].identifier, expected[i].identifier) << i;
        EXPECT_STREQ(help->items[i].text, expected[i].text) << i;
    }
}

TEST_F(ProgramWindows, VersionBoxShowsTheNameAndTheAuthor) {
    create_splash_window();
    step();
    // Capturing begins just before the command, so the text compared is the box's output alone.
    // One step was enough to have a main window, and the machine has not been started.
    testing::internal::CaptureStderr();
    send_message(main_window, message::command, menu_command::version, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Version info: Test Name 1.0\n\tProgrammed by MALVO\n");
    EXPECT_TRUE(machine_calls.empty());
}

// WinMain from its start to its return, with the machine stood in for.
TEST_F(ProgramWindows, ExitEndsOnlyTheRtiThreadAndSavesNothing) {
    // The fake posts this from within start_machine, so it reaches the main window only after the
    // second paint has begun the start.
    message_after_start = message::command;
    parameter_after_start = 0x10000 | menu_command::exit;  // only the low 16 bits count
    EXPECT_EQ(WinMain(&program_instance, nullptr, "", 1), 0);
    // Exit ends worker 0 by itself and never calls shut_down_machine; the remaining workers are
    // ended afterwards.
    EXPECT_EQ(machine_calls, (std::vector<std::string>{"start", "end 0", "end remaining"}));
}

TEST_F(ProgramWindows, DestroyMessageShutsDownAndEndsTheLoop) {
    message_after_start = message::destroy;
    EXPECT_EQ(WinMain(&program_instance, nullptr, "", 1), 0);
    // Here the shutdown takes the place of ending worker 0, while the remaining workers are still
    // ended last.
    EXPECT_EQ(machine_calls, (std::vector<std::string>{"start", "shut down", "end remaining"}));
}

using ProgramWindowsDeathTest = ProgramWindows;

// A start that could not make its threads has said why and ended them: the
// program ends with the failed start's code before the destroy message that
// waits (as the monitor's end of input sends it) can shut down or save.
TEST_F(ProgramWindowsDeathTest, AFailedStartEndsTheProgramBeforeAnyShutdown) {
    start_fails = true;
    // The fake posts the message even when it reports failure, so the destroy is already waiting
    // when WinMain learns of the failed start.
    message_after_start = message::destroy;
    // The statement runs in a child process and must exit there: a WinMain that went on to handle
    // the message and returned would fail the test. The pattern also requires that nothing is
    // written to stderr.
    EXPECT_EXIT(WinMain(&program_instance, nullptr, "", 1), testing::ExitedWithCode(255), "^$");
}

TEST_F(ProgramWindowsDeathTest, ClassesThatCannotBeRegisteredEndTheProgram) {
    WindowClass taken = {};
    taken.procedure = default_window_procedure;
    taken.class_name = main_class_name;
    // Takes the main window's class name in advance, so the program's own registration of it
    // fails.
    ASSERT_TRUE(register_class(taken));
    create_splash_window();
    // The splash itself is created normally; the failure comes in its paint, where the main
    // window's class is registered. The exit happens in the child process, so this process still
    // has its splash and both classes to release below.
    EXPECT_EXIT(step(), testing::ExitedWithCode(255),
                "^ERROR: PEXUL W1 ウィンドウクラスの登録に失敗しました\n$");
    unregister_class(main_class_name);
    destroy_window(splash_window);
    // The splash's class name must be free again before the second half can claim it.
    unregister_class(splash_class_name);

    taken.class_name = splash_class_name;
    ASSERT_TRUE(register_class(taken));
    // This time no message is needed, since create_splash_window registers the class itself and
    // exits when that fails.
    EXPECT_EXIT(create_splash_window(), testing::ExitedWithCode(255),
                "^ERROR: PEXUL W2 ウィンドウクラスの登録に失敗しました\n$");
}

}  // namespace
