/*
 * Measures the face Pango picks for "Monospace" under the environment's language. The constructor
 * sets language, size and font on one layout and keeps the digit width; ink() then reuses that
 * layout for each character, replacing its text, and family() asks which face was really loaded.
 */
#include "tests/support/monospace_face.h"

#include <pango/pangocairo.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>

namespace {

// The program's GTK takes its locale from the environment, and Pango picks
// the face for that locale's language: the language this process would have.
PangoLanguage* environment_language() {
    // Copied, because a later setlocale call may overwrite the string it returned. The locale is
    // put back below, so the rest of the process keeps its own.
    const std::string kept = std::setlocale(LC_CTYPE, nullptr);
    const char* found = std::setlocale(LC_CTYPE, "");
    // Null when the environment names a locale that the host lacks; the current one then serves.
    const std::string language = found != nullptr ? found : kept;
    std::setlocale(LC_CTYPE, kept.c_str());
    return pango_language_from_string(language.c_str());
}

}  // namespace

struct MonospaceFace::Pango {
    // Nothing is drawn on this one-pixel image; it only gives the layout a cairo context to
    // measure with.
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cairo_t* cairo = cairo_create(image);
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoFontDescription* font = pango_font_description_from_string("Monospace");
    double char_width = 0;  // Pango units

    ~Pango() {
        pango_font_description_free(font);
        g_object_unref(layout);
        cairo_destroy(cairo);
        cairo_surface_destroy(image);
    }
};

MonospaceFace::MonospaceFace(int height) : pango_(std::make_unique<Pango>()) {
    // Set before the metrics are read, since the language can change which face is chosen.
    pango_context_set_language(pango_layout_get_context(pango_->layout), environment_language());
    pango_font_description_set_absolute_size(pango_->font, height * PANGO_SCALE);
    pango_layout_set_font_description(pango_->layout, pango_->font);
    PangoFontMetrics* metrics =
        pango_context_get_metrics(pango_layout_get_context(pango_->layout), pango_->font, nullptr);
    pango_->char_width = pango_font_metrics_get_approximate_digit_width(metrics);
    pango_font_metrics_unref(metrics);
}

// Defined here, where Pango is a complete type, as unique_ptr needs to delete it.
MonospaceFace::~MonospaceFace() = default;

std::string MonospaceFace::family() const {
    PangoFont* loaded = pango_context_load_font(pango_layout_get_context(pango_->layout), pango_->font);
    if (loaded == nullptr) return "";
    PangoFontDescription* described = pango_font_describe(loaded);
    const char* name = pango_font_description_get_family(described);
    std::string family = name != nullptr ? name : "";
    pango_font_description_free(described);
    g_object_unref(loaded);
    return family;
}

GlyphInk MonospaceFace::ink(const std::string& character, int cell_width) const {
    pango_layout_set_text(pango_->layout, character.data(), static_cast<int>(character.size()));
    PangoRectangle ink, logical;
    pango_layout_get_extents(pango_->layout, &ink, &logical);
    // A blank has no ink and gives left and right both 0.
    if (ink.width <= 0 || pango_->char_width <= 0) return {};
    const double scale = cell_width / pango_->char_width;
    // Half the spare width centres the advance box, then the ink's offset within it is added. For
    // a face width of 10240, an advance of 8192 and ink 6144 wide starting at 1024, left is 1024 +
    // 1024 = 2048; in a 20-pixel cell the ink runs from 4 to 16.
    const double left = (pango_->char_width - logical.width) / 2 + ink.x - logical.x;
    return {left * scale, (left + ink.width) * scale};
}

std::string missing_asked_face(const MonospaceFace& face) {
    const char* asked = std::getenv("DESKTOP_TEST_FACE");
    if (asked == nullptr || *asked == '\0') return "";
    const std::string family = face.family();
    if (strcasecmp(family.c_str(), asked) == 0) return "";
    return std::string(asked) + " is not installed (monospace is " + family + " here)";
}
