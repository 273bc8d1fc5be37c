// The version name on the splash, as the screen shows it: each character in
// a cell of the font's 24 pixels, the name centred in the window's width,
// its shadow 4 pixels to the right (its rectangle starts 8 further right),
// and a name wider than the window cut equally at both edges. Where a
// glyph's ink lies inside its cell is the face's own: the expected ink comes
// from the glyph boxes of the face that this machine gives as monospace.
// Screenshots go to the build folder's desktop_screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/monospace_face.h"
#include "tests/support/program_run.h"
#include "tests/support/x_desktop.h"

using namespace std::chrono_literals;

namespace {

constexpr int splash_width = 478, splash_height = 402;
// The version name is drawn over the bitmap's bottom rows.
constexpr int text_band = 64;
constexpr uint32_t text_colour = 0x80C0FF, shadow_colour = 0x406080;
// The font the splash asks for: 48 pixels high, 24 a character.
constexpr int font_height = 48, cell_width = 24;
// Only whole pixels of the colour count as ink. One lies inside its glyph's
// ink box, give or take hinting; a glyph's first and last such columns lie
// inside the box by up to the pixel grid and the run of a slanted stroke's
// tip across one row.
constexpr double stray_slack = 2, reach_slack = 3;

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

// Columns from left up to right.
struct Span {
    double left, right;
};

// Where each character's ink lies when the name is drawn in the columns of
// the rectangle: one cell a character, the row of cells centred in the
// rectangle, and nothing outside it. A blank or a character outside the
// rectangle has no span.
std::vector<Span> expected_ink(const std::string& name, Span rectangle, const MonospaceFace& face) {
    const int count = static_cast<int>(name.size());
    const int box_left = static_cast<int>(rectangle.left) +
                         (static_cast<int>(rectangle.right - rectangle.left) - cell_width * count) / 2;
    std::vector<Span> spans;
    for (size_t i = 0; i < name.size(); ++i) {
        const GlyphInk ink = face.ink(name.substr(i, 1), cell_width);
        const double cell_left = box_left + cell_width * static_cast<double>(i);
        const Span span{std::max(cell_left + ink.left, rectangle.left),
                        std::min(cell_left + ink.right, rectangle.right)};
        if (span.right > span.left) spans.push_back(span);
    }
    return spans;
}

bool near(int column, const Span& span, double slack) {
    return column >= span.left - slack && column + 1 <= span.right + slack;
}

// Inked columns that lie farther than the slack from every span.
std::string stray_columns(const std::vector<bool>& inked, const std::vector<Span>& spans) {
    std::string stray;
    for (int x = 0; x < splash_width; ++x) {
        bool near_a_span = false;
        for (const Span& span : spans) near_a_span |= near(x, span, stray_slack);
        if (inked[x] && !near_a_span) stray += " " + std::to_string(x);
    }
    return stray;
}

// The spans whose ink does not reach within the slack of both their ends.
std::string short_spans(const std::vector<bool>& inked, const std::vector<Span>& spans) {
    std::string short_ones;
    for (const Span& span : spans) {
        int first = splash_width, last = -1;
        for (int x = 0; x < splash_width; ++x) {
            if (inked[x] && near(x, span, stray_slack)) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (first > span.left + reach_slack || last + 1 < span.right - reach_slack) {
            short_ones += " [" + std::to_string(span.left) + ", " + std::to_string(span.right) + ") inked " +
                          std::to_string(first) + ".." + std::to_string(last) + ";";
        }
    }
    return short_ones;
}

struct SplashName {
    const char* label;
    const char* name;
};

class SplashText : public ::testing::TestWithParam<SplashName> {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.open()) << "no X display: the desktop tests run under xvfb-run";
        if (const std::string missing = missing_asked_face(face); !missing.empty()) {
            if (std::getenv("DESKTOP_TEST_FACE_REQUIRED") != nullptr) FAIL() << missing;
            GTEST_SKIP() << missing;
        }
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

    MonospaceFace face{font_height};
    XDesktop x;
    ProgramFolder folder;
    std::vector<TopWindow> windows;
};

// The text in the window's width (4 pixels above its bottom), the shadow in
// the rectangle 8 pixels further right: each centred in its rectangle and
// cut to it.
TEST_P(SplashText, NameIsCentredInCellsOfTheFontsWidthWithItsShadowToTheRight) {
    const SplashName& sample = GetParam();
    const Picture shot = splash_shot(sample.name);
    ASSERT_EQ(shot.width, splash_width);
    std::string family = face.family();
    std::erase(family, ' ');
    std::filesystem::create_directories(SCREENSHOT_DIR);
    EXPECT_TRUE(save_png(shot, std::string(SCREENSHOT_DIR) + "/splash_" + sample.label + "_" + family + ".png"));
    const Picture bitmap = load_picture(PEXUL_BITMAP);
    ASSERT_EQ(bitmap.width, splash_width);

    const std::vector<Span> text = expected_ink(sample.name, {0, splash_width}, face);
    const std::vector<Span> shadow = expected_ink(sample.name, {8, splash_width}, face);
    ASSERT_FALSE(text.empty() || shadow.empty());
    const std::vector<bool> text_inked = inked_columns(shot, bitmap, text_colour);
    const std::vector<bool> shadow_inked = inked_columns(shot, bitmap, shadow_colour);
    const std::string in_face = " (face " + face.family() + ")";
    EXPECT_EQ(stray_columns(text_inked, text), "") << "text ink where no glyph is" << in_face;
    EXPECT_EQ(short_spans(text_inked, text), "") << "glyphs whose ink falls short" << in_face;
    // The text covers most of the shadow: only its edges show for certain.
    EXPECT_EQ(stray_columns(shadow_inked, shadow), "") << "shadow where no glyph is" << in_face;
    EXPECT_EQ(short_spans(shadow_inked, {{shadow.front().left, shadow.back().right}}), "")
        << "the shadow's ends" << in_face;
}

// The sample settings' name, 432 pixels in the 478 of the window; and 25
// characters, 600 pixels, cut at both edges, whose blanks show where.
INSTANTIATE_TEST_SUITE_P(Names, SplashText,
                         ::testing::Values(SplashName{"Sample", "PEXUL MC68000 demo"},
                                           SplashName{"WiderThanTheWindow", "HHHHH HHHHHHHHHHHHH HHHHH"}),
                         [](const ::testing::TestParamInfo<SplashName>& info) { return info.param.label; });

}  // namespace
