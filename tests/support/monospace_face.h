// The face that fontconfig gives this process for "monospace", and so the
// program started from it, which draws its text in that face: its family and
// where the ink of a character lies when the character fills a cell.
#pragma once

#include <memory>
#include <string>

struct GlyphInk {
    double left = 0, right = 0;  // pixels from the cell's left edge; equal for a blank
};

class MonospaceFace {
public:
    // A line of the face height pixels high.
    explicit MonospaceFace(int height);
    ~MonospaceFace();
    MonospaceFace(const MonospaceFace&) = delete;
    MonospaceFace& operator=(const MonospaceFace&) = delete;

    std::string family() const;
    // The character (one UTF-8 character) in a cell cell_width pixels wide:
    // the face's character width (its digits' advance) scaled to the cell,
    // the glyph's advance box centred in it.
    GlyphInk ink(const std::string& character, int cell_width) const;

private:
    struct Pango;
    std::unique_ptr<Pango> pango_;
};

// FONTCONFIG_FILE names a file that asks for one family as monospace
// (the desktop tests' runs per face set DESKTOP_TEST_FACE to it): empty when
// this process has that face, else why not, for the test to skip.
std::string missing_asked_face(const MonospaceFace& face);
