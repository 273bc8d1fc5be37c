// The X display that the desktop tests run the program on, seen from outside
// the program: its top-level windows, their properties and pixels, and a
// user's pointer clicks and close requests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Pixels as 0xRRGGBB, row by row from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Null pictures on failure; save_png returns false.
Picture load_picture(const std::string& path);
bool save_png(const Picture& picture, const std::string& path);

struct TopWindow {
    unsigned long id;
    std::string title;
    int x, y, width, height;  // on the screen
};

class XDesktop {
public:
    // Opens DISPLAY; open() says whether it could.
    XDesktop();
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool open() const { return display_ != nullptr; }
    int width() const;
    int height() const;
    // The windows on the screen, from the bottom of the stack to the top.
    std::vector<TopWindow> windows() const;
    bool has_property(unsigned long window, const char* name) const;
    // The first number of a CARDINAL property; -1 when the window has none.
    long cardinal(unsigned long window, const char* name) const;
    // The size hints give one size only: the window cannot be resized.
    bool fixed_size(unsigned long window) const;
    // What the window asks of a window manager's frame: the functions it
    // offers (move 4, minimise 8, maximise 16, close 32) and whether it has
    // a frame at all; -1 for what the window does not say.
    struct FrameHints {
        long functions = -1, decorations = -1;
    };
    FrameHints frame_hints(unsigned long window) const;

    Picture screenshot(int x, int y, int width, int height) const;
    void click(int x, int y) const;
    // As a window manager's close box does.
    void ask_to_close(unsigned long window) const;

private:
    struct _XDisplay* display_;
};
