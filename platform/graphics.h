// Drawing into a window's surface: painting, logical palettes,
// device-independent bitmaps, fonts and text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace platform {

using Colour = uint32_t;  // 0x00BBGGRR
constexpr Colour rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 |
           static_cast<Colour>(blue) << 16;
}

// A device-independent bitmap's 40-byte header, as stored in the file.
struct BitmapInfoHeader {
    uint32_t size;
    int32_t width;
    int32_t height;  // positive: the rows are stored bottom-up
    uint16_t planes;
    uint16_t bit_count;
    uint32_t compression;  // 0: uncompressed
    uint32_t size_image;
    int32_t x_pixels_per_metre;
    int32_t y_pixels_per_metre;
    uint32_t colours_used;
    uint32_t colours_important;
};
static_assert(sizeof(BitmapInfoHeader) == 40);

struct RgbQuad {
    uint8_t blue, green, red, reserved;
};

// The header followed by its colour table.
struct BitmapInfo {
    BitmapInfoHeader header;
    RgbQuad colours[256];
};

struct PaletteEntry {
    uint8_t red, green, blue, flags;
};

struct LogicalPalette {
    uint16_t version;  // 0x300
    uint16_t entry_count;
    PaletteEntry entries[256];
};

struct Palette;
struct Font;

struct FontRequest {
    int height, width, escapement, orientation, weight;
    bool italic, underline, strike_out;
    int char_set, output_precision, clip_precision, quality, pitch_and_family;
    const char* face_name;  // null: the default face
};

namespace font_values {
constexpr int default_weight = 0;
constexpr int shift_jis_char_set = 128;
constexpr int outline_precision = 8;
constexpr int default_clip_precision = 0;
constexpr int proof_quality = 2;
constexpr int default_pitch = 0;
}  // namespace font_values

enum class BackgroundMode { opaque, transparent };

namespace text_format {
constexpr unsigned centre = 0x0001;
constexpr unsigned bottom = 0x0008;
constexpr unsigned single_line = 0x0020;
}  // namespace text_format

// A text drawn into a surface, where it was placed and how.
struct TextRun {
    std::string text;
    Rect bounds;  // the text's box, placed in the rectangle by the format
    Rect clip;    // the rectangle it was drawn in: nothing of it shows outside
    Colour colour;
    bool transparent;
    int font_height, font_width;  // one character's cell
};

// The in-memory picture of a window's client area.
struct Surface {
    int width = 0, height = 0;
    std::vector<Colour> pixels;  // row by row from the top
    std::vector<TextRun> texts;
};

struct DeviceContext {
    Surface* surface;
    Palette* palette;
    Font* font;
    BackgroundMode background_mode;
    Colour text_colour;
};

struct PaintInfo {
    DeviceContext context;
    Rect area;
};

// Makes the window valid and gives its device context (the one in paint);
// null for no window.
DeviceContext* begin_paint(WindowHandle window, PaintInfo* paint);
void end_paint(WindowHandle window, PaintInfo* paint);

Palette* create_palette(const LogicalPalette* palette);
// Returns the palette selected before.
Palette* select_palette(DeviceContext* context, Palette* palette, bool background);
// Maps the selected palette's entries; returns how many.
unsigned realize_palette(DeviceContext* context);
void delete_palette(Palette* palette);

// Draws an uncompressed 8-bit bitmap with its colour table as RGB values, at
// (x, y), width by height pixels from its first row; returns the rows drawn.
int draw_dib(DeviceContext* context, int x, int y, int width, int height, const BitmapInfo* info,
             const void* bits);

BackgroundMode set_background_mode(DeviceContext* context, BackgroundMode mode);
Colour set_text_colour(DeviceContext* context, Colour colour);
Font* create_font(const FontRequest& request);
Font* select_font(DeviceContext* context, Font* font);
void delete_font(Font* font);
// Draws one line of text into the rectangle; returns the text's height.
int draw_text(DeviceContext* context, const char* text, Rect rect, unsigned format);

}  // namespace platform
