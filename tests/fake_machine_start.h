#pragma once

#include <cstdint>
#include <string>
#include <vector>

extern std::vector<std::string> machine_calls;
// Posted to the main window by start_machine when not 0.
extern unsigned message_after_start;
extern uintptr_t parameter_after_start;
// Makes start_machine report a start that failed.
extern bool start_fails;
