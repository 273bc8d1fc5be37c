// The shell's open action.
#pragma once

namespace platform {

// Opens a web address in the user's browser, without a command shell: the
// desktop's opener program is started with the address as its one argument.
// False when the opener is missing or cannot be started, and one line on
// standard error then says so and why.
bool shell_open(const char* address);

}  // namespace platform
