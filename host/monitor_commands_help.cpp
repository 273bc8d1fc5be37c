// ?: the help text, 16 lines of two halves each.
#include <cstdio>

#include "platform/console.h"
#include "host/monitor_command_handlers.h"

namespace {

// A half is a heading (no description) or a syntax with its description.
struct HelpHalf {
    const char* syntax;
    // Null marks a heading; an empty string still counts as a description.
    const char* description;
};

struct HelpLine {
    HelpHalf left;
    HelpHalf right;
};

// A description gets the rest of its half: 38 - 13 = 25 characters on the left and 36 - 13 = 23 on
// the right, which "active/inactive process" fills exactly.
constexpr int syntax_width = 13;
constexpr int left_width = 38;
constexpr int right_width = 36;
// The description is not null, so both columns print as blanks and the line keeps its full length.
constexpr HelpHalf empty = {"", ""};

constexpr HelpLine help_lines[] = {
    {{"<Memory>", nullptr}, {"<Monitor>", nullptr}},
    {{"ma 4X", "mem allocation"}, {"cx", "contlor CPU change"}},
    {{"mf 4X", "mem free"}, {"px", "active/inactive process"}},
    {{"ml", "mem list"}, empty},
    {{"ec 8X 2X", "enter byte"}, {"?", "this message"}},
    {{"es 8X 4X", "enter short"}, {"!", "extention optin"}},
    {{"el 8X 8X", "enter long"}, {"q", "quit"}},
    {{"d  8X", "mem dump"}, {"<File>", nullptr}},
    {{"<Processer>", nullptr}, {"wd 8X 8X str", "output to file"}},
    {{"bs 8X", "bp set"}, {"wr str", "redirect to file"}},
    {{"bc 4X", "bp clear"}, {"we", "redirect end"}},
    {{"bl", "bp list"}, empty},
    {{"t  8X", "trace"}, empty},
    {{"g", "go"}, empty},
    {{"u  8X 8X", "dis asm"}, empty},
    {{"r  reg 8X", "store register"}, empty},
};

// The 1 is the newline: 38 + 36 + 1 = 75 characters a line, 1200 for the 16 lines.
constexpr int line_length = left_width + right_width + 1;
constexpr int help_length = static_cast<int>(sizeof help_lines / sizeof help_lines[0]) * line_length;

// Writes one half padded to its width; returns the characters written.
int put_half(char* out, const HelpHalf& half, int width) {
    // The size width + 1 leaves room for the terminating zero. snprintf returns the untruncated
    // length, so a text too long for its column would move the caller's pointer past what was
    // written.
    if (half.description == nullptr) return std::snprintf(out, width + 1, "%-*s", width, half.syntax);
    return std::snprintf(out, width + 1, "%-*s%-*s", syntax_width, half.syntax, width - syntax_width,
                         half.description);
}

}  // namespace

namespace monitor_commands {

void help(Monitor&) {
    char text[help_length + 1];
    char* out = text;
    for (const HelpLine& line : help_lines) {
        // Each half starts on the zero that ended the one before.
        out += put_half(out, line.left, left_width);
        out += put_half(out, line.right, right_width);
        *out++ = '\n';
    }
    *out = '\0';
    console.print("%s", text);
}

}  // namespace monitor_commands
