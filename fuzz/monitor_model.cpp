/*
 * Works out in advance what a monitor line should change, so that the caller can run the real
 * monitor and compare the two. apply_monitor_line walks the command letters and hands each to
 * Line::command, which updates the caller's MonitorState in place. What that state cannot show,
 * such as an entered value, a listing's length or a save range, goes to LineEffects. No global of
 * the machine is touched, so the caller must copy the state before the monitor runs. Number fields
 * matter as much as registers here, because the caller compares them too.
 */
#include "fuzz/monitor_model.h"

#include <cstring>

#include "fuzz/operand_text.h"

namespace fuzz {

namespace {

constexpr uint16_t cpu_active = 0x4000;
constexpr uint16_t rti_active = 0x4000;
constexpr uint16_t rti_device_display = 0x0080;
constexpr uint16_t supervisor = 0x2000;
// reg holds D0-D7 at 0 to 7 and A0-A7 at 8 to 15.
constexpr int a7 = 15;
constexpr uint32_t default_lines = 0x18;

// Reads a number into a narrower field, which keeps its low bits; the field
// stays as it was when no number is read.
template <class Field>
void hex_into(OperandText& reader, Field& field, int width = 0) {
    uint32_t value = 0;
    if (reader.hex(value, width)) field = static_cast<Field>(value);
}

struct Line {
    const char* text;
    MonitorState& s;
    LineEffects& effects;

    // The operands after the command letter at `at` and `letters` more.
    OperandText operands(size_t at, int letters) const { return OperandText(text + at + letters); }

    // rusp and ra8 store the user stack pointer, rssp the supervisor one:
    // into A7 in their own state, into the saved field in the other.
    void store_user_stack(uint32_t value) { (s.sr & supervisor ? s.usp : s.reg[a7]) = value; }
    // The SR bit is read at the time of the store: with 0x2000 set A7 is the supervisor stack
    // pointer, otherwise the value goes to ssp.
    void store_supervisor_stack(uint32_t value) { (s.sr & supervisor ? s.reg[a7] : s.ssp) = value; }

    void trace(size_t at) {
        s.first_number = 0;
        operands(at, 1).hex(s.first_number);
        // Both a bare t and an explicit 0 give one step.
        s.step_count = s.first_number != 0 ? s.first_number : 1;
        s.vsr |= cpu_active;
    }

    void breakpoints(size_t at, char next) {
        if (next == 's') {
            operands(at, 2).hex(s.first_number, 8);
            // small_number is the scan's counter and part of the compared state: it ends as the
            // index of the slot found or filled, or as 32 when all slots hold other addresses.
            // Address 0 matches the first empty slot and changes none.
            for (s.small_number = 0; s.small_number < model_breakpoint_slots; ++s.small_number) {
                uint32_t& slot = s.breakpoints[s.small_number];
                if (slot == s.first_number) return;
                if (slot == 0) {
                    slot = s.first_number;
                    return;
                }
            }
        } else if (next == 'c') {
            OperandText reader = operands(at, 2);
            hex_into(reader, s.small_number);
            // With no number on the line, small_number still holds its earlier value and picks the
            // slot. A number is cut to 16 bits before the range test, so 10003 clears slot 3.
            if (s.small_number < model_breakpoint_slots) s.breakpoints[s.small_number] = 0;
        } else if (next == 'l') {
            s.small_number = model_breakpoint_slots;
        }
    }

    // rd and ra: a decimal register number, then the value.
    uint16_t numbered_register(const char* after) {
        OperandText reader(after);
        uint32_t number = 0;
        if (reader.decimal(number)) s.small_number = static_cast<uint16_t>(number);
        // The value is read even when the register number is out of range, so first_number can
        // change while no register does.
        reader.hex(s.first_number, 8);
        return s.small_number;
    }

    void registers(size_t at) {
        const char* text_at = text + at + 1;
        while (is_blank(*text_at)) ++text_at;
        if (*text_at == 'd') {
            if (const uint16_t number = numbered_register(text_at + 1); number < 8) s.reg[number] = s.first_number;
            return;
        }
        if (*text_at == 'a') {
            const uint16_t number = numbered_register(text_at + 1);
            // a2 lands in reg[10]. a7 writes reg[15] whatever the state, while a8 goes by the
            // supervisor bit.
            if (number < 8) s.reg[8 + number] = s.first_number;
            else if (number == 8) store_user_stack(s.first_number);
            return;
        }
        static const char* const names[] = {"usp", "ssp", "sr", "pc", "vsr"};
        for (int form = 0; form < 5; ++form) {
            const size_t length = std::strlen(names[form]);
            if (std::strncmp(text_at, names[form], length) != 0) continue;
            OperandText(text_at + length).hex(s.first_number, 8);
            const uint32_t value = s.first_number;
            switch (form) {
            case 0: store_user_stack(value); break;
            case 1: store_supervisor_stack(value); break;
            case 2: s.sr = static_cast<uint16_t>(value); break;
            case 3: s.pc = value; break;
            case 4: s.vsr = static_cast<uint16_t>(value); break;
            }
            return;
        }
    }

    void dump(size_t at) {
        // After "d 1000" the next address is 1100, so a bare d dumps from 1100 and leaves 1200.
        if (!operands(at, 1).hex(s.dump_address, 8)) s.dump_address = s.next_dump_address;
        s.next_dump_address = s.dump_address + 0x100;
    }

    // Each width uses its own pair of fields: es keeps its address in second_number and its value
    // in small_number, unlike ec and el. The fields change even when the write is refused, as with
    // es at 1001 or el at 1002 (1002 % 4 is 2).
    void enter(size_t at, char next) {
        EnteredValue& e = effects.entered;
        OperandText reader = operands(at, 2);
        if (next == 'c') {
            reader.hex(s.first_number, 8);
            hex_into(reader, s.byte_value, 2);
            e = {s.first_number, s.byte_value, 1, false};
        } else if (next == 's') {
            reader.hex(s.second_number, 8);
            hex_into(reader, s.small_number, 4);
            e = {s.second_number, s.small_number, 2, s.second_number % 2 != 0};
        } else if (next == 'l') {
            reader.hex(s.first_number, 8);
            reader.hex(s.second_number, 8);
            e = {s.first_number, s.second_number, 4, s.first_number % 4 != 0};
        }
    }

    void pages(size_t at, char next) {
        if (next != 'a' && next != 'f') return;
        OperandText reader = operands(at, 2);
        hex_into(reader, s.small_number);
        // The mask keeps the index inside the 256 entries: 1FF acts on page FF. Repeating ma or mf
        // on a page changes nothing more.
        s.page[s.small_number & 0xFF] = next == 'a';
    }

    void listing(size_t at) {
        s.first_number = 0;
        s.second_number = 0;
        OperandText reader = operands(at, 1);
        reader.hex(s.first_number, 8);
        reader.hex(s.second_number, 8);
        // Without an address the listing goes on from where it stood. "u 1001 5" starts at the
        // even address 1000 and lists 5 lines; a count of 0 is kept as 0, and only a missing one
        // becomes 24.
        if (reader.found() >= 1) s.listing_address = s.first_number & ~uint32_t{1};
        effects.lists = true;
        effects.listing_count = reader.found() >= 2 ? s.second_number : default_lines;
    }

    void files(size_t at, char next) {
        if (next == 'd') {
            OperandText reader = operands(at, 2);
            reader.hex(s.first_number);
            reader.hex(s.second_number);
            reader.name(s.file_name);
            // The caller measures this range before the monitor runs, and skips the line if it is
            // too long.
            effects.saves = true;
            effects.save_start = s.first_number;
            effects.save_end = s.second_number;
        } else if (next == 'r') {
            s.file_name.clear();
            operands(at, 2).name(s.file_name);
        }
    }

    void switches(char next) {
        // An unknown letter leaves 0, and the exclusive or below then changes nothing.
        uint16_t bit = 0;
        switch (next) {
        case 'i': bit = 0x0010; break;
        case 'd': bit = 0x0020; break;
        case 'j': bit = 0x0040; break;
        case 'm': bit = 0x0080; break;
        case 'r': bit = 0x0100; break;
        case 'b': bit = 0x0200; break;
        }
        // With process 2 chosen, only m has an effect, and it acts on the RTI word instead of VSR.
        if (s.process == 2) {
            if (next == 'm') s.rti_control ^= rti_device_display;
        } else {
            s.vsr ^= bit;
        }
    }

    // The command whose letter is at `at`; true for t, after which the next
    // character is a command letter too.
    bool command(size_t at) {
        // Stopping at the NUL keeps the look at the next character inside the text.
        if (text[at] == '\0') return false;
        const char next = text[at + 1];
        switch (text[at]) {
        case 't': trace(at); return true;
        case 'g':
            s.step_count = 0xFFFFFFFF;
            s.vsr |= cpu_active;
            break;
        case 'p':
            if (next == '1') {
                // p1 flips the bit, so a second p1 restores it, but the step count is 1 either
                // way.
                s.vsr ^= cpu_active;
                s.step_count = 1;
            } else if (next == '2') {
                s.rti_control ^= rti_active;
            }
            break;
        // Anything but a 2 after c, even the end of the line, chooses process 1.
        case 'c': s.process = next == '2' ? 2 : 1; break;
        case 'x': switches(next); break;
        case 'b': breakpoints(at, next); break;
        case 'r': registers(at); break;
        case 'd': dump(at); break;
        case 'e': enter(at, next); break;
        case 'm': pages(at, next); break;
        case 'u': listing(at); break;
        case 'w': files(at, next); break;
        }
        return false;
    }
};

}  // namespace

LineEffects apply_monitor_line(const char* text, MonitorState& state) {
    LineEffects effects;
    Line line{text, state, effects};
    // Only t lets the walk go on, so at most one command fills the effects. "tg" sets a step count
    // for t, then g replaces it with FFFFFFFF. A line that starts with a blank changes nothing.
    for (size_t at = 0; !is_blank(text[at]) && line.command(at); ++at) {
    }
    return effects;
}

}  // namespace fuzz
