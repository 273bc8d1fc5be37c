// The main window: its paint messages start the machine (on the second one),
// its menu commands, and its destroy message shuts the program down.
#include <cstdio>
#include <cstdlib>

#include "host/machine_start.h"
#include "host/program.h"
#include "platform/process.h"
#include "platform/shell.h"

namespace {

constexpr const char* second_page_address = "https://example.org/pexul/quenzo";
constexpr const char* author_page_address = "https://example.org/pexul/malvo-world";

constexpr char author_line[] = "\n\tProgrammed by MALVO";

void show_version() {
    // sizeof author_line counts its terminating NUL, so the two sizes together leave room for the
    // joined text; snprintf cuts a longer one and still terminates it.
    char text[version_name_size + sizeof author_line];
    std::snprintf(text, sizeof text, "%s%s", version_name, author_line);
    platform::message_box(main_window, text, "Version info", platform::box_style::ok);
}

void run_command(unsigned command) {
    switch (command) {
    case menu_command::exit:
        // Waits until the first worker has ended and empties its slot, so a later shutdown passes
        // over it.
        end_worker(0);
        platform::post_quit_message(0);
        break;
    case menu_command::version:
        show_version();
        break;
    case menu_command::second_page:
        platform::shell_open(second_page_address);
        break;
    case menu_command::author_page:
        platform::shell_open(author_page_address);
        break;
    default:
        break;
    }
}

}  // namespace

intptr_t main_wnd_proc(platform::WindowHandle window, unsigned message, uintptr_t first,
                       intptr_t second) {
    switch (message) {
    case platform::message::paint: {
        if (startup_flags & startup_flag::started) break;
        constexpr uint32_t both = startup_flag::main_window_exists | startup_flag::first_paint_seen;
        if ((startup_flags & both) != both) {
            // Left invalid, so another paint message follows.
            startup_flags |= startup_flag::first_paint_seen;
            return 0;
        }
        startup_flags |= startup_flag::started;
        create_menu(window);
        // A start that failed has said why and left no worker running; the
        // program ends at once, as when a window cannot be made, before any
        // message that waits (a destroy sent by the monitor, a close) runs.
        if (!start_machine()) std::exit(failed_start_exit_code);
        platform::destroy_window(splash_window);
        break;
    }
    case platform::message::command:
        run_command(static_cast<unsigned>(first & 0xFFFF));
        break;
    case platform::message::destroy:
        shut_down_machine();
        platform::sleep_ms(16);
        platform::post_quit_message(0);
        platform::sleep_ms(16);
        return 0;
    default:
        break;
    }
    return platform::default_window_procedure(window, message, first, second);
}

void create_menu(platform::WindowHandle window) {
    using platform::menu_flags::popup;
    using platform::menu_flags::separator;
    using platform::menu_flags::string;
    platform::Menu* file = platform::create_popup_menu();
    platform::append_menu(file, string, menu_command::exit, "&Exit");

    platform::Menu* help = platform::create_popup_menu();
    platform::append_menu(help, string, menu_command::version, "&Version");
    platform::append_menu(help, separator, 0, nullptr);
    platform::append_menu(help, string, menu_command::second_page, "Quenzo");
    platform::append_menu(help, string, menu_command::author_page, "MALVO WORLD");

    platform::Menu* bar = platform::create_menu();
    // With the popup flag the id argument carries the submenu's handle, hence the cast.
    platform::append_menu(bar, popup, reinterpret_cast<uintptr_t>(file), "&File");
    platform::append_menu(bar, popup, reinterpret_cast<uintptr_t>(help), "&Help");
    platform::set_menu(window, bar);
    platform::draw_menu_bar(window);
}
