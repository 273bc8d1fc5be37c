#include "tests/support/main_window_stand_in.h"

#include "host/program.h"

namespace {

constexpr const char* class_name = "MAIN_WINDOW_STAND_IN";
int destroys;

intptr_t stand_in_procedure(platform::WindowHandle window, unsigned message, uintptr_t first,
                            intptr_t second) {
    if (message == platform::message::destroy) ++destroys;
    return platform::default_window_procedure(window, message, first, second);
}

}  // namespace

MainWindowStandIn::MainWindowStandIn() {
    destroys = 0;
    platform::WindowClass window_class = {};
    window_class.procedure = stand_in_procedure;
    window_class.class_name = class_name;
    platform::register_class(window_class);
    main_window = platform::create_window(
        {0, class_name, "", 0, 0, 0, 1, 1, platform::no_window, nullptr, nullptr});
}

MainWindowStandIn::~MainWindowStandIn() {
    platform::WindowHandle window = main_window;
    // Cleared first, so main_window does not name the window while it is being destroyed.
    main_window = platform::no_window;
    platform::destroy_window(window);
    platform::unregister_class(class_name);
}

int MainWindowStandIn::destroys_seen() const { return destroys; }
