// The version name on the splash, as the screen shows it: each character in
// a cell of the font's 24 pixels, the name centred in the window's width,
// its shadow 4 pixels to the right (its rectangle starts 8 further right),
// and a name wider than the window cut equally at both edges.
// Screenshots go to the build folder's desktop_screenshots/.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/x_desktop.h"

using namespace std::chrono_literals;

namespace {

constexpr int splash_width = 478, splash_height = 402;
// The version name is drawn over the bitmap's bottom rows.
constexpr int text_band = 64;
constexpr uint32_t text_colour = 0x80C0FF, shadow_colour = 0x406080;
// Narrower than a blank's cell, wider than the gap between two letters.
constexpr int gap_columns = 12;

// Which columns of the text band show the colour where the bitmap has another.
std::vector<bool> inked_columns(const Picture& shot, const Picture& bitmap, uint32_t colour) {
    std::vector<bool> inked(splash_width, false);
    for (int y = splash_height - text_band; y < splash_height; ++y) {
        for (int x = 0; x < splash_width; ++x) {
            if (shot.at(x, y) == colour && bitmap.at(x, y) != colour) inked[x] = true;
        }
    }
    return inked;
}

// From one edge inward: the first run of at least gap_columns ink-free
// columns (past any ink at the edge), and the distance from the edge to the
// ink beyond it.
int margin(const std::vector<bool>& inked, bool from_left) {
    const int count = static_cast<int>(inked.size());
    int free_run = 0;
    for (int i = 0; i < count; ++i) {
        if (!inked[from_left ? i : count - 1 - i]) {
            ++free_run;
        } else if (free_run >= gap_columns) {
            return i;
        } else {
            free_run = 0;
        }
    }
    return count;
}

struct Margins {
    int left, right;
};

Margins margins(const std::vector<bool>& inked) {
    return {margin(inked, true), margin(inked, false)};
}

struct SplashName {
    const char* label;
    const char* name;
    bool cut;  // wider than the window
};

class SplashText : public ::testing::TestWithParam<SplashName> {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.open()) << "no X display: the desktop tests run under xvfb-run";
        ::setenv("NO_AT_BRIDGE", "1", 1);
        ::setenv("GSETTINGS_BACKEND", "memory", 1);
        ::unsetenv("GTK_MODULES");
    }

    // The splash once the main window is there (its paint made it): the
    // program is held by SIGSTOP meanwhile, and ended by q afterwards.
    Picture splash_shot(const std::string& name) {
        folder.write("pexul.ini", "[system]\nversion_name=" + name + "\n");
        ProgramRun run(folder);
        const TopWindow* splash = nullptr;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (splash == nullptr && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(20ms);
            windows = x.windows();
            bool main_shown = false;
            for (const TopWindow& window : windows) main_shown |= window.title == name;
            for (const TopWindow& window : windows) {
                if (main_shown && window.title.empty() && window.width == splash_width) splash = &window;
            }
        }
        Picture shot;
        if (splash == nullptr) {
            ADD_FAILURE() << "no splash and main window: " << run.errors();
            return shot;
        }
        run.signal(SIGSTOP);
        shot = x.screenshot(splash->x, splash->y, splash_width, splash_height);
        run.signal(SIGCONT);
        EXPECT_TRUE(run.wait_for("M68K>")) << run.errors();
        run.send("q");
        EXPECT_EQ(run.wait_for_exit(), 0) << run.errors();
        return shot;
    }

    XDesktop x;
    ProgramFolder folder;
    std::vector<TopWindow> windows;
};

TEST_P(SplashText, NameIsCentredInCellsOfTheFontsWidthWithItsShadowToTheRight) {
    const SplashName& sample = GetParam();
    const Picture shot = splash_shot(sample.name);
    ASSERT_EQ(shot.width, splash_width);
    std::filesystem::create_directories(SCREENSHOT_DIR);
    EXPECT_TRUE(save_png(shot, std::string(SCREENSHOT_DIR) + "/splash_" + sample.label + ".png"));
    const Picture bitmap = load_picture(PEXUL_BITMAP);
    ASSERT_EQ(bitmap.width, splash_width);

    const std::vector<bool> text = inked_columns(shot, bitmap, text_colour);
    const std::vector<bool> shadow = inked_columns(shot, bitmap, shadow_colour);
    EXPECT_EQ(text.front(), sample.cut) << "the left edge";
    EXPECT_EQ(text.back(), sample.cut) << "the right edge";
    const Margins text_margins = margins(text);
    const Margins shadow_margins = margins(shadow);
    EXPECT_NEAR(text_margins.left, text_margins.right, 3);
    EXPECT_NEAR(shadow_margins.left, text_margins.left + 4, 2);
    EXPECT_NEAR(shadow_margins.right, text_margins.right - 4, 2);
    if (!sample.cut) {
        // The text's box: 24 pixels a character, centred.
        EXPECT_GE(text_margins.left, (splash_width - 24 * static_cast<int>(std::strlen(sample.name))) / 2);
    }
    for (int x = 0; x < 8; ++x) EXPECT_FALSE(shadow[x]) << "the shadow left of its rectangle, column " << x;
}

// The sample settings' name, 432 pixels in the 478 of the window; and 25
// characters, 600 pixels, whose blanks mark where the cut falls.
INSTANTIATE_TEST_SUITE_P(Names, SplashText,
                         ::testing::Values(SplashName{"Sample", "PEXUL MC68000 demo", false},
                                           SplashName{"WiderThanTheWindow", "HHHHH HHHHHHHHHHHHH HHHHH", true}),
                         [](const ::testing::TestParamInfo<SplashName>& info) { return info.param.label; });

}  // namespace
