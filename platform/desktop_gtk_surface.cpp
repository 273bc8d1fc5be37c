// Surfaces as cairo images, and text drawn into them with Pango.
#include "platform/desktop_gtk_surface.h"

#include <pango/pangocairo.h>

#include "platform/desktop.h"

namespace platform::desktop {

namespace {

// Surface pixels are 0x00BBGGRR, cairo's 0x00RRGGBB.
uint32_t swap_red_blue(uint32_t pixel) {
    // Swaps the outer two colour bytes, keeps the middle one and clears the top byte: 0x00112233
    // becomes 0x00332211. Applied twice it gives the colour back, so it serves both directions.
    return (pixel & 0x00FF00) | (pixel & 0xFF) << 16 | (pixel >> 16 & 0xFF);
}

// The stride counts bytes and may exceed width times four, so the offset is added before the cast
// to pixels.
uint32_t* image_row(cairo_surface_t* image, int y) {
    unsigned char* data = cairo_image_surface_get_data(image);
    return reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * cairo_image_surface_get_stride(image));
}

void set_colour(cairo_t* cairo, Colour colour) {
    cairo_set_source_rgb(cairo, (colour & 0xFF) / 255.0, (colour >> 8 & 0xFF) / 255.0,
                         (colour >> 16 & 0xFF) / 255.0);
}

}  // namespace

cairo_surface_t* surface_image(const Surface& surface) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, surface.width, surface.height);
    // Without memory for it, cairo gives an image in error that has no
    // pixels: drawing on it or from it does nothing.
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_flush(image);
    for (int y = 0; y < surface.height; ++y) {
        uint32_t* row = image_row(image, y);
        const Colour* source = &surface.pixels[static_cast<size_t>(y) * static_cast<size_t>(surface.width)];
        for (int x = 0; x < surface.width; ++x) row[x] = swap_red_blue(source[x]);
    }
    cairo_surface_mark_dirty(image);
    return image;
}

void copy_image(cairo_surface_t* image, Surface& surface) {
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_flush(image);
    for (int y = 0; y < surface.height; ++y) {
        const uint32_t* row = image_row(image, y);
        Colour* target = &surface.pixels[static_cast<size_t>(y) * static_cast<size_t>(surface.width)];
        for (int x = 0; x < surface.width; ++x) target[x] = swap_red_blue(row[x]) & 0xFFFFFF;
    }
}

// The run's box is a row of character cells, as the layer placed it for the
// font's height and width. Each character is drawn in its own cell, so the
// text fills the box exactly: a fixed-pitch face, scaled so that a character
// is the font's width wide and a line the font's height high (Pango's own
// advances and kerning would make the text wider or narrower than its box).
void draw_text(Surface& surface, const TextRun& run) {
    const int width = run.bounds.right - run.bounds.left;
    const int height = run.bounds.bottom - run.bounds.top;
    if (surface.width <= 0 || surface.height <= 0 || width <= 0 || height <= 0 || run.text.empty()) return;
    cairo_surface_t* image = surface_image(surface);
    cairo_t* cairo = cairo_create(image);
    cairo_rectangle(cairo, run.clip.left, run.clip.top, run.clip.right - run.clip.left,
                    run.clip.bottom - run.clip.top);
    cairo_clip(cairo);
    if (!run.transparent) {
        cairo_set_source_rgb(cairo, 1, 1, 1);
        cairo_rectangle(cairo, run.bounds.left, run.bounds.top, width, height);
        cairo_fill(cairo);
    }

    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoFontDescription* font = pango_font_description_from_string("Monospace");
    pango_font_description_set_absolute_size(font, height * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    PangoFontMetrics* metrics = pango_context_get_metrics(pango_layout_get_context(layout), font, nullptr);
    const double line_height = pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics);
    // A fixed-pitch face's advance, which its digits have too. (The average
    // width of a sample text would hang on the locale's language, whose
    // sample may be of characters that another face draws.)
    const double char_width = pango_font_metrics_get_approximate_digit_width(metrics);
    pango_font_metrics_unref(metrics);
    // The glyph boxes come from a layout that keeps the unscaled space: in
    // the scaled one Pango takes the advances at the vertical scale, which
    // would set each glyph off the centre of its cell by up to 2 pixels in
    // a face whose line height is far from twice its character width.
    PangoLayout* measuring = pango_cairo_create_layout(cairo);
    pango_layout_set_font_description(measuring, font);

    gchar* text = g_utf8_make_valid(run.text.data(), static_cast<gssize>(run.text.size()));
    if (line_height > 0 && char_width > 0) {
        const double x_scale = run.font_width * PANGO_SCALE / char_width;
        const double y_scale = height * PANGO_SCALE / line_height;
        cairo_translate(cairo, run.bounds.left, run.bounds.top);
        cairo_scale(cairo, x_scale, y_scale);
        pango_cairo_update_layout(cairo, layout);
        set_colour(cairo, run.colour);
        // In the layout's own pixels, before the scale, from here on.
        const double cell = width / x_scale / static_cast<double>(g_utf8_strlen(text, -1));
        double cell_left = 0;
        for (const gchar* character = text; *character != '\0'; character = g_utf8_next_char(character)) {
            const int length = static_cast<int>(g_utf8_next_char(character) - character);
            pango_layout_set_text(layout, character, length);
            pango_layout_set_text(measuring, character, length);
            PangoRectangle logical;
            pango_layout_get_extents(measuring, nullptr, &logical);
            const double glyph_left = static_cast<double>(logical.x) / PANGO_SCALE;
            const double glyph_width = static_cast<double>(logical.width) / PANGO_SCALE;
            cairo_move_to(cairo, cell_left + (cell - glyph_width) / 2 - glyph_left,
                          -static_cast<double>(logical.y) / PANGO_SCALE);
            pango_cairo_show_layout(cairo, layout);
            cell_left += cell;
        }
    }
    g_free(text);
    pango_font_description_free(font);
    g_object_unref(measuring);
    g_object_unref(layout);
    cairo_destroy(cairo);
    copy_image(image, surface);
    cairo_surface_destroy(image);
}

}  // namespace platform::desktop
