// The monitor: reads command lines from the console and acts on the machine.
// It runs on the third worker thread. The number and name fields keep their
// values from one command to the next; several commands share one field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/monitor_operands.h"

// The current process, which selects the prompt and what the x switches act on.
namespace monitor_process {
constexpr uint8_t cpu = 1;
constexpr uint8_t rti = 2;
}  // namespace monitor_process

constexpr size_t monitor_line_size = 256;
constexpr size_t monitor_name_size = 258;
constexpr uint32_t first_number_default = 0x100;

class Monitor {
public:
    // The loop: prompt, read one line of at most 255 bytes, interpret it.
    // Ends when its thread is asked to stop; at the end of the console's
    // input it asks for the shutdown, as q does.
    void run();
    // Prints the prompt of the current process ("M68K>" or "RTI >").
    void prompt();
    // Interprets the line: one command letter, or after t the next one too.
    void interpret();
    // The operands after the command's letters (1 or 2 of them).
    OperandReader operands(int letters) const { return OperandReader(line + position + letters); }
    // The character after the command letter, for two-letter commands.
    unsigned char next_letter() const { return static_cast<unsigned char>(line[position + 1]); }

    char line[monitor_line_size];  // always NUL-terminated
    uint16_t position;             // of the current command letter
    char file_name[monitor_name_size];
    uint8_t byte_value;
    uint16_t small_number;
    uint32_t first_number;  // $100 at the start of every line
    uint32_t second_number;
    uint32_t dump_address;
    uint32_t next_dump_address;
    uint8_t process;
};

extern Monitor monitor;

// Sends the main window its destroy message and waits: the shutdown ends
// the monitor's thread among the others.
void request_shutdown();
