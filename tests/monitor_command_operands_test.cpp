// How each command reads its numbers: a number longer than its field is read
// as the field's width gives, the rest left to the next conversion or to no
// one; and slot, register and page numbers out of range change nothing of
// the whole machine, or are reduced to the number they stand for. Each line
// is compared with the line it must act as, both typed on the same machine.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/monitor_commands_fixture.h"
#include "tests/support/machine_state.h"

namespace {

struct Outcome {
    MachineState machine;
    std::string printed;
    std::string fields;  // the monitor's number and name fields
    std::string file;    // out.bin in the work folder
};

// "first 10 second 20" as "first 10", "second 20".
std::vector<std::string> pairs_of(const std::string& text) {
    std::vector<std::string> pairs;
    std::istringstream words(text);
    std::string name, value;
    while (words >> name >> value) pairs.push_back(name + " " + value);
    return pairs;
}

class MonitorOperands : public MonitorCommands {
protected:
    // A machine with something in every field that a command can change:
    // registers, switches, a step count, breakpoints in slots 0-3 and 10-1F
    // (or all 32), the RTI switch, pages $00, $10 and $34 with a pattern.
    // The condition codes follow the last slot in the record. With free
    // slots none of them is 0, so a 0 written past the last slot changes a
    // byte; with a full table Z is set, so the word past the last slot reads
    // as an empty slot and a scan that went on would store there.
    void prepare(bool full_breakpoints) {
        SetUp();
        for (int n = 0; n < 16; ++n) mc68k.reg[n] = 0xA0000000u + static_cast<uint32_t>(n);
        mc68k.USP = 0x0000F000;
        mc68k.SSP = 0x00FF0000;
        mc68k.PC = 0x400;
        mc68k.set_status(full_breakpoints ? 0x2717 : 0x2713);
        mc68k.VSR = 0x0330;
        mc68k.set_step_count(7);
        mc68k.disassembly_address = 0x2000;
        for (uint32_t slot = 0; slot < breakpoint_slots; ++slot) {
            if (full_breakpoints || slot < 4 || slot >= 0x10) mc68k.breakpoints[slot] = 0x1000 + 4 * slot;
        }
        rti.control = rti_control::device_display;
        for (uint16_t page : {0x00, 0x10, 0x34}) {
            memory.alloc_page(page);
            uint8_t* bytes = memory.page_at(page);
            for (uint32_t offset = 0; offset < page_size; ++offset) {
                bytes[offset] = static_cast<uint8_t>(offset * 7 + page);
            }
        }
        monitor.byte_value = 0x5A;
        monitor.small_number = 3;
        monitor.second_number = 0x77777777;
        monitor.dump_address = 0x3000;
        monitor.next_dump_address = 0x3100;
        std::filesystem::remove(folder.file("out.bin"));
    }

    // The prepared machine after the line (none: as prepared).
    Outcome outcome(const char* line, bool full_breakpoints = false) {
        prepare(full_breakpoints);
        Outcome result;
        if (line != nullptr) result.printed = type(line);
        char fields[512];
        std::snprintf(fields, sizeof fields, "byte %02X small %04X first %08X second %08X dump %08X next %08X name %s",
                      monitor.byte_value, monitor.small_number, monitor.first_number, monitor.second_number,
                      monitor.dump_address, monitor.next_dump_address, monitor.file_name);
        result.fields = fields;
        result.file = folder.read("out.bin");
        result.machine = MachineState::take();
        return result;
    }

    WorkFolder folder;
};

// "%8x", "%4x" and "%2x" take at most 8, 4 and 2 characters, sign and "0x"
// included; "%x" and "%d" take every digit and the field keeps the low bits.
// Each line stores the values given into the monitor's fields and acts as the
// line it stands for, the rest of its number left as that line leaves it.
TEST_F(MonitorOperands, OverLongNumbersAreReadAsTheFieldWidthGives) {
    struct Case {
        const char* typed;
        const char* as_if;
        const char* stored;  // field and value pairs, as Outcome::fields has them
    };
    const Case cases[] = {
        // t: "%x"; the step count keeps the low 32 bits.
        {"t 123456789", "t 23456789", "first 23456789"},
        {"t 1000000000000000005", "t 5", "first 00000005"},
        // bs: "%8x"; the rest of the number is left.
        {"bs 123456789", "bs 12345678", "first 12345678"},
        {"bs 0x123456789", "bs 123456", "first 00123456"},
        {"bs -123456789", "bs -1234567", "first FEDCBA99"},
        // bc: "%x" into the 16-bit slot number.
        {"bc 1000000000000000001F", "bc 1F", "small 001F"},
        // rd, ra: "%d %8x".
        {"rd 3 123456789", "rd 3 12345678", "small 0003 first 12345678"},
        {"rd 1000000000000000000003 5", "rd 3 5", "small 0003 first 00000005"},
        {"ra 2 123456789", "ra 2 12345678", "small 0002 first 12345678"},
        {"ra 8 123456789", "ra 8 12345678", "small 0008 first 12345678"},
        // rusp, rssp, rsr, rpc, rvsr: "%8x".
        {"rusp 123456789", "rusp 12345678", "first 12345678"},
        {"rssp 123456789", "rssp 12345678", "first 12345678"},
        {"rsr 123452700", "rsr 12345270", "first 12345270"},
        {"rpc 123456789", "rpc 12345678", "first 12345678"},
        {"rvsr 123430309", "rvsr 12343030", "first 12343030"},
        // d: "%8lx".
        {"d 123456789", "d 12345678", "dump 12345678"},
        // ec, es, el: the second conversion reads on where the first stopped.
        {"ec 123456789AB", "ec 12345678 9A", "byte 9A first 12345678"},
        {"ec 12345678 ABC", "ec 12345678 AB", "byte AB first 12345678"},
        {"es 123456789ABCD", "es 12345678 9ABC", "small 9ABC second 12345678"},
        {"es 12345678 9ABCD", "es 12345678 9ABC", "small 9ABC second 12345678"},
        {"el 1234567C9ABCDEF012", "el 1234567C 9ABCDEF0", "first 1234567C second 9ABCDEF0"},
        {"el 1234567C 9ABCDEF012", "el 1234567C 9ABCDEF0", "first 1234567C second 9ABCDEF0"},
        // ma, mf: "%x" into the 16-bit page number.
        {"ma 1000000000000000000045", "ma 45", "small 0045"},
        {"mf 1000000000000000000010", "mf 10", "small 0010"},
        // u: "%8x %8x".
        {"u 0000100003", "u 00001000 3", "first 00001000 second 00000003"},
        {"u 1000 000000039", "u 1000 3", "first 00001000 second 00000003"},
        // wd: "%x %x %s".
        {"wd 100000010 100000020 out.bin", "wd 10 20 out.bin", "first 00000010 second 00000020 name out.bin"},
        {"wd 1000000000000000010 20 out.bin", "wd 10 20 out.bin", "first 00000010 second 00000020"},
    };
    const Outcome untouched = outcome(nullptr);
    for (const Case& c : cases) {
        const Outcome expected = outcome(c.as_if);
        const bool acts = expected.printed != untouched.printed || expected.fields != untouched.fields ||
                          expected.file != untouched.file ||
                          !expected.machine.difference_from(untouched.machine).empty();
        ASSERT_TRUE(acts) << c.as_if << " changes nothing, so it shows nothing";
        const Outcome got = outcome(c.typed);
        for (const std::string& pair : pairs_of(c.stored)) {
            EXPECT_NE(got.fields.find(pair), std::string::npos) << c.typed << ": " << pair << " in " << got.fields;
        }
        EXPECT_EQ(got.printed, expected.printed) << c.typed;
        EXPECT_EQ(got.fields, expected.fields) << c.typed;
        EXPECT_EQ(got.file, expected.file) << c.typed;
        EXPECT_EQ(got.machine.difference_from(expected.machine), "") << c.typed;
    }
}

// bc refuses slots from $20 on, rd registers from 8 on, ra from 9 on, each
// testing all of the low 16 bits; bs refuses an address when all 32 slots are in
// use. ma and mf reduce page numbers to their low 8 bits.
TEST_F(MonitorOperands, NumbersOutOfRangeChangeNothingOrAreReduced) {
    struct Case {
        const char* typed;
        const char* as_if;  // none: the whole machine stays as it was
        bool full_breakpoints;
    };
    const Case cases[] = {
        // bc: slots 0-1F.
        {"bc 20", nullptr, false},
        {"bc 21", nullptr, false},
        {"bc 101", nullptr, false},
        {"bc 10020", nullptr, false},
        {"bc FFFF", nullptr, false},
        {"bc -1", nullptr, false},
        {"bc 10001", "bc 1", false},
        // bs: no slot left.
        {"bs 9000", nullptr, true},
        {"bs 0", nullptr, true},
        // rd: D0-D7.
        {"rd8 5", nullptr, false},
        {"rd 9 5", nullptr, false},
        {"rd 259 5", nullptr, false},
        {"rd 65544 5", nullptr, false},
        {"rd 65535 5", nullptr, false},
        {"rd -1 5", nullptr, false},
        {"rd 65539 5", "rd 3 5", false},
        // ra: A0-A7 and 8, the USP field.
        {"ra9 5", nullptr, false},
        {"ra 10 5", nullptr, false},
        {"ra 264 5", nullptr, false},
        {"ra 65545 5", nullptr, false},
        {"ra -1 5", nullptr, false},
        {"ra 65544 5", "ra 8 5", false},
        // ma, mf: the low 8 bits.
        {"ma 110", "ma 10", false},
        {"ma FF45", "ma 45", false},
        {"mf 110", "mf 10", false},
        {"mf 1FF34", "mf 34", false},
        {"mf 111", "mf 11", false},
    };
    for (const Case& c : cases) {
        const Outcome expected = outcome(c.as_if, c.full_breakpoints);
        const Outcome got = outcome(c.typed, c.full_breakpoints);
        EXPECT_EQ(got.machine.difference_from(expected.machine), "") << c.typed;
        if (c.as_if != nullptr) {
            EXPECT_EQ(got.printed, expected.printed) << c.typed;
        }
    }
}

}  // namespace
