// Breakpoints (bs, bc, bl) and registers (r and its forms).
#include <cctype>
#include <cstring>

#include "platform/console.h"
#include "host/monitor_command_handlers.h"
#include "machine/mc68k.h"

namespace {

// bs: the scan stops at the first slot that is empty or holds the address,
// so an address in a later slot (behind one that bc freed) is not seen.
void set_breakpoint(Monitor& monitor) {
    monitor.operands(2).hex(monitor.first_number, 8);
    const uint32_t address = monitor.first_number;
    for (monitor.small_number = 0;; ++monitor.small_number) {
        if (monitor.small_number == breakpoint_slots) {
            console.print("break point list size is over\n");
            return;
        }
        WatchedField<uint32_t>& slot = mc68k.breakpoints[monitor.small_number];
        if (slot == address) {
            console.print("already exists break point\n");
            return;
        }
        if (slot == 0) {
            slot = address;
            console.print("set break point No.%X = %08lX\n", static_cast<unsigned>(monitor.small_number),
                          static_cast<unsigned long>(address));
            return;
        }
    }
}

void clear_breakpoint(Monitor& monitor) {
    monitor.operands(2).hex(monitor.small_number);
    if (monitor.small_number < breakpoint_slots) mc68k.breakpoints[monitor.small_number] = 0;
}

void list_breakpoints(Monitor& monitor) {
    for (monitor.small_number = 0; monitor.small_number < breakpoint_slots; ++monitor.small_number) {
        if (const uint32_t address = mc68k.breakpoints[monitor.small_number]) {
            console.print("No.%02X = %08lX\n", static_cast<unsigned>(monitor.small_number),
                          static_cast<unsigned long>(address));
        }
    }
}

// The user and the supervisor stack pointer: A7 while the CPU is in that
// state, the saved field otherwise.
void store_user_stack(uint32_t value) {
    if (mc68k.SR & sr::s) mc68k.USP = value;
    else mc68k.A(7) = value;
}

void store_supervisor_stack(uint32_t value) {
    if (mc68k.SR & sr::s) mc68k.A(7) = value;
    else mc68k.SSP = value;
}

void store_status(uint32_t value) { mc68k.SR = static_cast<uint16_t>(value); }
void store_pc(uint32_t value) { mc68k.PC = value; }
void store_control(uint32_t value) { mc68k.VSR = static_cast<uint16_t>(value); }

// The forms that take one value, in the order they are tested.
struct RegisterForm {
    const char* letters;
    void (*store)(uint32_t value);
};

constexpr RegisterForm register_forms[] = {
    {"usp", store_user_stack}, {"ssp", store_supervisor_stack}, {"sr", store_status},
    {"pc", store_pc},          {"vsr", store_control},
};

bool starts_with(const char* text, const char* letters) {
    return std::strncmp(text, letters, std::strlen(letters)) == 0;
}

}  // namespace

namespace monitor_commands {

void breakpoints(Monitor& monitor) {
    switch (monitor.next_letter()) {
    case 's': set_breakpoint(monitor); break;
    case 'c': clear_breakpoint(monitor); break;
    case 'l': list_breakpoints(monitor); break;
    }
}

// r: the letters after it (blanks skipped) name the register; none that
// name one print the register dump. Numbers out of range change nothing.
void registers(Monitor& monitor) {
    const char* text = monitor.line + monitor.position + 1;
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    uint32_t& value = monitor.first_number;
    uint16_t& number = monitor.small_number;
    if (*text == 'd') {
        OperandReader(text + 1).decimal(number).hex(value, 8);
        if (number < 8) mc68k.D(number) = value;
        return;
    }
    if (*text == 'a') {
        OperandReader(text + 1).decimal(number).hex(value, 8);
        if (number < 8) mc68k.A(number) = value;
        else if (number == 8) store_user_stack(value);
        return;
    }
    for (const RegisterForm& form : register_forms) {
        if (starts_with(text, form.letters)) {
            OperandReader(text + std::strlen(form.letters)).hex(value, 8);
            form.store(value);
            return;
        }
    }
    mc68k.dump_registers();
}

}  // namespace monitor_commands
