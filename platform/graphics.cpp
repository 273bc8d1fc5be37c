/*
 * Draws into the surface that a device context points to. Bitmaps become pixels there at once,
 * while text is recorded as a run in the surface's list and is drawn into the pixels only when a
 * desktop is present. Palettes and fonts are heap objects that a context refers to by bare
 * pointer. Selecting one returns the previous pointer, so a caller can put it back, and must do so
 * before deleting the selected object.
 */
#include "platform/graphics.h"

#include <cstring>
#include <utility>

#include "platform/desktop.h"

namespace platform {

struct Palette {
    LogicalPalette entries;
};

struct Font {
    FontRequest request;
};

Palette* create_palette(const LogicalPalette* palette) {
    // Accepts 1 to 256 entries; the count is checked before the structure is copied.
    if (palette == nullptr || palette->entry_count == 0 || palette->entry_count > 256) return nullptr;
    auto* made = new Palette{};
    made->entries = *palette;
    return made;
}

Palette* select_palette(DeviceContext* context, Palette* palette, bool) {
    return context != nullptr ? std::exchange(context->palette, palette) : nullptr;
}

// The surface holds true colours, so every entry maps as it is.
unsigned realize_palette(DeviceContext* context) {
    if (context == nullptr || context->palette == nullptr) return 0;
    return context->palette->entries.entry_count;
}

void delete_palette(Palette* palette) { delete palette; }

int draw_dib(DeviceContext* context, int x, int y, int width, int height, const BitmapInfo* info,
             const void* bits) {
    if (context == nullptr || info == nullptr || bits == nullptr) return 0;
    const BitmapInfoHeader& header = info->header;
    // Only uncompressed bitmaps with 8 bits a pixel are drawn; others return 0 and leave the
    // surface untouched.
    if (header.bit_count != 8 || header.compression != 0 || header.width <= 0) return 0;
    // A positive height means that the last row is stored first, a negative one that the top row
    // is.
    const bool bottom_up = header.height > 0;
    const int rows = bottom_up ? header.height : -header.height;
    // Stored rows are padded to a multiple of 4 bytes: a width of 5 gives a stride of 8, and a
    // width of 8 stays 8.
    const size_t stride = (static_cast<size_t>(header.width) + 3) & ~size_t{3};
    const auto* pixels = static_cast<const uint8_t*>(bits);
    Surface& surface = *context->surface;
    int drawn = 0;
    for (int row = 0; row < height && row < rows; ++row) {
        int target_y = y + row;
        // Rows above or below the surface are skipped and not counted in the result; a row that is
        // only cut at the sides still counts.
        if (target_y < 0 || target_y >= surface.height) continue;
        // With 4 rows stored bottom-up, row 0 reads stored row 3.
        const uint8_t* source = pixels + stride * static_cast<size_t>(bottom_up ? rows - 1 - row : row);
        for (int column = 0; column < width && column < header.width; ++column) {
            int target_x = x + column;
            if (target_x < 0 || target_x >= surface.width) continue;
            // The pixel byte is an index, so the colour table must reach as far as the highest
            // index used.
            const RgbQuad& c = info->colours[source[column]];
            surface.pixels[static_cast<size_t>(target_y) * static_cast<size_t>(surface.width) +
                           static_cast<size_t>(target_x)] = rgb(c.red, c.green, c.blue);
        }
        ++drawn;
    }
    return drawn;
}

BackgroundMode set_background_mode(DeviceContext* context, BackgroundMode mode) {
    // The context must not be null here, nor in set_text_colour and select_font, unlike in
    // select_palette.
    return std::exchange(context->background_mode, mode);
}

Colour set_text_colour(DeviceContext* context, Colour colour) {
    return std::exchange(context->text_colour, colour);
}

Font* create_font(const FontRequest& request) {
    auto* font = new Font{request};
    // The name belongs to the caller, so the font keeps no pointer to it.
    font->request.face_name = nullptr;
    return font;
}

Font* select_font(DeviceContext* context, Font* font) { return std::exchange(context->font, font); }

void delete_font(Font* font) { delete font; }

namespace {

// Without glyphs, a character takes the font's cell: its width (half the
// height when none is given) by its height.
constexpr int system_font_height = 16;

}  // namespace

int draw_text(DeviceContext* context, const char* text, Rect rect, unsigned format) {
    if (context == nullptr || text == nullptr) return 0;
    const int height = context->font != nullptr ? context->font->request.height : system_font_height;
    const int cell = context->font != nullptr && context->font->request.width > 0
                         ? context->font->request.width
                         : height / 2;
    const int width = cell * static_cast<int>(std::strlen(text));
    int left = rect.left;
    // Without a font, a 3-byte text is 3 * 8 = 24 wide, so in a rect from 0 to 100 it starts at
    // 38. Text wider than the rect starts left of it.
    if (format & text_format::centre) left = rect.left + (rect.right - rect.left - width) / 2;
    int top = rect.top;
    // Bottom alignment takes effect only together with single_line; otherwise the text stays at
    // the top.
    if ((format & text_format::bottom) && (format & text_format::single_line)) top = rect.bottom - height;
    context->surface->texts.push_back({text, {left, top, left + width, top + height}, rect,
                                       context->text_colour,
                                       context->background_mode == BackgroundMode::transparent,
                                       height, cell});
    if (desktop::here()) desktop::draw_text(*context->surface, context->surface->texts.back());
    return height;
}

}  // namespace platform
