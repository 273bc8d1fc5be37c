// The splash window: the bitmap PEXUL with the version name, shown while the
// program starts. Its first paint creates the main window.
#include <cstdlib>

#include "host/program.h"
#include "platform/settings_file.h"
#include "platform/graphics.h"
#include "platform/profile.h"

namespace {

// The splash and main classes differ in these three only.
platform::WindowClass program_window_class(platform::WindowProcedure procedure,
                                           const platform::Icon* icon, const char* name) {
    return {platform::class_style::horizontal_redraw | platform::class_style::vertical_redraw,
            procedure,
            0,
            0,
            instance_handle,
            icon,
            platform::Cursor::arrow,
            platform::window_colour_index + 1,
            nullptr,
            name};
}

// Finds, loads and locks the bitmap resource. The result points into the resource itself, so
// callers do not free it; they take null to mean that there is no bitmap.
const platform::BitmapInfo* splash_bitmap() {
    const platform::Resource* found =
        platform::find_resource(instance_handle, resource_name, platform::ResourceType::bitmap);
    return static_cast<const platform::BitmapInfo*>(
        platform::lock_resource(platform::load_resource(instance_handle, found)));
}

// Draws the bitmap with its own palette, then the version name over it. The name is read before
// anything else, even when there is no bitmap, because create_main_window uses version_name as its
// title right after the first paint.
void paint_splash(platform::WindowHandle window) {
    platform::profile_string("system", "version_name", "", version_name, sizeof version_name,
                             settings_file_path);
    const platform::BitmapInfo* bitmap = splash_bitmap();
    if (bitmap == nullptr) {
        // With nothing to draw, the begin and end pair still answers the paint message; under the
        // Windows painting rules an unanswered one would keep coming back.
        platform::PaintInfo paint;
        platform::begin_paint(window, &paint);
        platform::end_paint(window, &paint);
        return;
    }
    const int width = bitmap->header.width;
    const int height = bitmap->header.height;

    auto* entries = static_cast<platform::LogicalPalette*>(std::calloc(1, sizeof(platform::LogicalPalette)));
    if (entries == nullptr) return;
    entries->version = 0x300;
    entries->entry_count = 256;
    // The bitmap is taken to carry a full table of 256 colours, since no count is read from its
    // header. The fourth value of an entry, its flags, stays 0.
    for (int i = 0; i < 256; ++i) {
        entries->entries[i] = {bitmap->colours[i].red, bitmap->colours[i].green,
                               bitmap->colours[i].blue, 0};
    }

    platform::PaintInfo paint;
    platform::DeviceContext* context = platform::begin_paint(window, &paint);
    platform::Palette* palette = platform::create_palette(entries);
    platform::select_palette(context, palette, false);
    platform::realize_palette(context);

    // The pixels follow the header and the colour table directly, so this offset also depends on
    // the table having its full size.
    const auto* bits = reinterpret_cast<const uint8_t*>(bitmap) + sizeof bitmap->header + sizeof bitmap->colours;
    platform::draw_dib(context, 0, 0, width, height, bitmap, bits);

    // Lets the bitmap show through between the letters; otherwise the second text would also paint
    // its background over the first.
    platform::set_background_mode(context, platform::BackgroundMode::transparent);
    using namespace platform::font_values;
    platform::Font* font = platform::create_font({48, 24, 0, 0, default_weight, false, false, false,
                                                  shift_jis_char_set, outline_precision,
                                                  default_clip_precision, proof_quality,
                                                  default_pitch, nullptr});
    // Kept so that it can be selected again before the new font is deleted.
    platform::Font* earlier_font = platform::select_font(context, font);

    const unsigned format = platform::text_format::single_line | platform::text_format::centre |
                            platform::text_format::bottom;
    // The name is drawn twice, the darker copy first as a shadow. Moving the left edge to 8 shifts
    // the centre by half of that: at a width of 640 the shadow is centred on 324 and the bright
    // text on 320. The bottom edge of height - 4 lifts the bright text 4 pixels above the shadow.
    platform::set_text_colour(context, platform::rgb(64, 96, 128));
    platform::draw_text(context, version_name, {8, 0, width, height}, format);
    platform::set_text_colour(context, platform::rgb(128, 192, 255));
    platform::draw_text(context, version_name, {0, 0, width, height - 4}, format);

    // The font and the palette are taken out of use before they are deleted, and both are gone
    // before end_paint gives up the context.
    platform::select_font(context, earlier_font);
    platform::delete_font(font);
    platform::select_palette(context, nullptr, false);
    platform::delete_palette(palette);
    platform::end_paint(window, &paint);
    std::free(entries);
}

// Registers the main class and opens the main window. It must run after paint_splash has filled
// version_name, or the title would be blank. Either failure ends the process in fail_start, so a
// return means that main_window is valid.
void create_main_window() {
    const platform::WindowClass main_class = program_window_class(
        main_wnd_proc, platform::load_icon(instance_handle, resource_name), main_class_name);
    if (!platform::register_class(main_class)) fail_start("PEXUL W1 ウィンドウクラスの登録に失敗しました");

    using namespace platform::window_style;
    main_window = platform::create_window({0, main_class_name, version_name,
                                           visible | caption | system_menu | minimize_box,
                                           platform::default_placement, platform::default_placement,
                                           platform::default_placement, platform::default_placement,
                                           platform::no_window, nullptr, instance_handle});
    if (main_window == platform::no_window) fail_start("PEXUL W1\nWindowの作成に失敗しました");
}

}  // namespace

// Opens a borderless window of the bitmap's size in the middle of the desktop. Since it is created
// visible, its paint message is what carries the start-up on to the main window.
void create_splash_window() {
    const platform::WindowClass splash_class =
        program_window_class(splash_wnd_proc, nullptr, splash_class_name);
    if (!platform::register_class(splash_class)) fail_start("PEXUL W2 ウィンドウクラスの登録に失敗しました");

    const platform::BitmapInfo* bitmap = splash_bitmap();
    // Without a bitmap the window is still created, with a size of 0 by 0.
    const int width = bitmap != nullptr ? bitmap->header.width : 0;
    const int height = bitmap != nullptr ? bitmap->header.height : 0;
    const platform::Rect desktop = platform::desktop_rect();
    // A 640 pixel bitmap on a desktop 1024 wide starts at (1024 - 640) / 2 = 192. A bitmap larger
    // than the desktop gives a negative position and overhangs both sides equally.
    const int x = (desktop.right - width) / 2;
    const int y = (desktop.bottom - height) / 2;

    using namespace platform::window_style;
    splash_window = platform::create_window({0, splash_class_name, "", popup | visible, x, y, width,
                                             height, platform::no_window, nullptr, instance_handle});
    if (splash_window == platform::no_window) fail_start("PEXUL W2\nウィンドウの作成に失敗しました");
    // Keeps the splash in front of the main window, which opens while the splash is still shown.
    platform::set_topmost(splash_window, true);
}

intptr_t splash_wnd_proc(platform::WindowHandle window, unsigned message, uintptr_t first,
                         intptr_t second) {
    switch (message) {
    case platform::message::paint:
        paint_splash(window);
        // A later paint (before the splash is gone) only draws again.
        if (!(startup_flags & startup_flag::main_window_exists)) {
            create_main_window();
            // This flag lets only one paint create the main window; a second pass would register
            // the same class again and end in fail_start.
            startup_flags |= startup_flag::main_window_exists;
        }
        return 0;
    case platform::message::destroy:
        platform::set_topmost(window, false);
        return platform::default_window_procedure(window, message, first, second);
    default:
        return platform::default_window_procedure(window, message, first, second);
    }
}
