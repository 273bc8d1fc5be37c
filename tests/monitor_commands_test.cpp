// What each monitor command does and prints.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "tests/monitor_commands_fixture.h"

namespace {

// ---- breakpoints

TEST_F(MonitorCommands, BreakpointsSetExistClearAndList) {
    EXPECT_EQ(type("bs 1000"), "set break point No.0 = 00001000\n");
    EXPECT_EQ(type("bs 1000"), "already exists break point\n");
    // Clearing slot 0 makes it the first free slot again, so the next bs reuses No.0 instead of
    // moving on to No.1.
    EXPECT_EQ(type("bc 0"), "");
    EXPECT_EQ(type("bs 2000"), "set break point No.0 = 00002000\n");
    EXPECT_EQ(type("bl"), "No.00 = 00002000\n");
    // An empty slot holds 0, so address 0 matches the empty slot 1 and is reported as existing.
    // The scan must therefore compare the address before it tests for a free slot.
    EXPECT_EQ(type("bs 0"), "already exists break point\n");
    EXPECT_EQ(type("bs"), "set break point No.1 = 00000100\n") << "a missing address is $100";
    EXPECT_EQ(type("bl"), "No.00 = 00002000\nNo.01 = 00000100\n");
}

TEST_F(MonitorCommands, TheScanStopsAtTheFirstEmptySlot) {
    type("bs 1000");
    type("bs 2000");
    type("bs 3000");
    type("bc 1");
    // Slot 2 still holds $3000, but the scan ends at the empty slot 1.
    EXPECT_EQ(type("bs 3000"), "set break point No.1 = 00003000\n");
    // The table may hold one address twice: bs took slot 1 without seeing the $3000 in slot 2, and
    // bl lists past gaps, so both appear.
    EXPECT_EQ(type("bl"), "No.00 = 00001000\nNo.01 = 00003000\nNo.02 = 00003000\n");
}

TEST_F(MonitorCommands, BcWithoutANumberUsesTheSlotLeftByBsOrBl) {
    type("bs 1000");
    EXPECT_EQ(type("bc"), "");
    EXPECT_EQ(mc68k.breakpoints[0].load(), 0u) << "bs stopped at slot 0";
    // bs finds slot 0 free and leaves 0 as the slot number. Only the bl that follows moves it to
    // 32, one past the last slot, where bc clears nothing.
    type("bs 1000");
    type("bl");
    type("bc");
    EXPECT_EQ(mc68k.breakpoints[0].load(), 0x1000u) << "bl left the slot number at 32";
    // Slot numbers are read as hexadecimal, so 20 is 32, just outside slots 0 to 31, and is
    // ignored.
    type("bc 20");
    EXPECT_EQ(mc68k.breakpoints[0].load(), 0x1000u);
}

TEST_F(MonitorCommands, AFullTableRefusesEveryAddress) {
    // Even steps give each slot its own address, from $1000 in slot 0 to $1000 + 2 * 31 = $103E in
    // slot 31. No address is 0, so none is mistaken for an empty slot.
    for (int slot = 0; slot < breakpoint_slots; ++slot) {
        char line[32];
        std::snprintf(line, sizeof line, "bs %X", 0x1000 + 2 * slot);
        type(line);
    }
    EXPECT_EQ(mc68k.breakpoints[31].load(), 0x103Eu);
    EXPECT_EQ(type("bs 9000"), "break point list size is over\n");
    // Unlike in a partly filled table, address 0 finds no empty slot to match here, so it gets the
    // same refusal as a new address.
    EXPECT_EQ(type("bs 0"), "break point list size is over\n");
    EXPECT_EQ(type("bs 103E"), "already exists break point\n");
    type("bc 1F");
    EXPECT_EQ(type("bs 9000"), "set break point No.1F = 00009000\n");
}

// ---- run control, processes and switches

std::string switch_table(int xb, int xr, int xm_cpu, int xm_rti, int xj, int xd, int xi, int cpu,
                         int rti_active) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "\t\t\t\t\tMC68K\tRTI\nxb\tBreak Point\t\t\t%d\nxr\tAuto Display Register\t\t%d\n"
                  "xm\tDisplay MemErr,DevAccess\t%d\t%d\nxj\tDisplay Code about jump\t\t%d\n"
                  "xd\tDisplay Code\t\t\t%d\nxi\tInterrupt Accept\t\t%d\n\tCPU Active\t\t\t%d\t%d\n",
                  xb, xr, xm_cpu, xm_rti, xj, xd, xi, cpu, rti_active);
    return text;
}

TEST_F(MonitorCommands, SwitchTableBeforeAndAfterSwitchesInBothProcesses) {
    EXPECT_EQ(type("!"), switch_table(0, 0, 0, 0, 0, 1, 1, 0, 0));
    // Each x command flips its switch. xd and xi start on, as the table above shows, so they go
    // off and the bits of $0030 disappear; xb, xr, xm, xj and the CPU's active state come on,
    // which makes the five bits expected below.
    for (const char* line : {"xb", "xr", "xm", "xj", "xd", "xi", "p1"}) type(line);
    EXPECT_EQ(mc68k.VSR.load(), 0x4000 | 0x0200 | 0x0100 | 0x0080 | 0x0040);
    EXPECT_EQ(mc68k.step_count.load(), 1u);
    EXPECT_EQ(type("!"), switch_table(1, 1, 1, 0, 1, 0, 0, 1, 0));

    // From here the commands are aimed at RTI. The CPU column and the single switches must stay as
    // they were in the previous table, although the same letters are typed again.
    type("c2");
    for (const char* line : {"xb", "xr", "xj", "xd", "xi", "xm", "p2"}) type(line);
    EXPECT_EQ(type("!"), switch_table(1, 1, 1, 1, 1, 0, 0, 1, 1)) << "only xm acts for RTI";
    // A second p2 and xm undo the first pair, so the control word returns to exactly 0, with no
    // other bit left behind.
    type("p2");
    type("xm");
    EXPECT_EQ(rti.control.load(), 0);
    // A process number that is neither 1 nor 2 selects the CPU, even when RTI was current. The xm
    // and p1 that follow depend on this: they switch off the CPU's own flags.
    type("c9");
    EXPECT_EQ(monitor.process, monitor_process::cpu);
    type("xm");
    type("p1");
    EXPECT_EQ(type("!"), switch_table(1, 1, 0, 0, 1, 0, 0, 0, 0));
}

TEST_F(MonitorCommands, UnknownSecondLettersDoNothing) {
    // The breakpoint is there to be lost: a bx taken for bc or bs would change slot 0, which is
    // checked after the loop.
    type("bs 1000");
    for (const char* line : {"wb", "bx", "ex", "mx", "px", "xx", "cx"}) {
        EXPECT_EQ(type(line), "") << line;
    }
    EXPECT_EQ(mc68k.VSR.load(), 0x0030);
    EXPECT_EQ(rti.control.load(), 0);
    EXPECT_EQ(mc68k.breakpoints[0].load(), 0x1000u);
    EXPECT_EQ(monitor.process, monitor_process::cpu);
    type("c2");
    EXPECT_EQ(monitor.process, monitor_process::rti);
    type("c1");
    EXPECT_EQ(monitor.process, monitor_process::cpu);
}

// ---- registers

TEST_F(MonitorCommands, RegisterNumbersOutOfRangeChangeNothing) {
    type("rd3 12345678");
    type("ra2 ABC");
    type("ra7 FF00");
    EXPECT_EQ(mc68k.D(3).load(), 0x12345678u);
    EXPECT_EQ(mc68k.A(2).load(), 0xABCu);
    // Registers lie in one array, D0 to D7 at 0 to 7 and A0 to A7 at 8 to 15, so an unchecked rd8
    // would land in A0. ra9 is the first bad address register, because ra8 stands for the user
    // stack pointer.
    type("rd8 5");
    type("ra9 5");
    type("rd-1 5");
    for (int n = 0; n < 16; ++n) {
        const uint32_t expected = n == 3 ? 0x12345678 : n == 10 ? 0xABC : n == 15 ? 0xFF00 : 0;
        EXPECT_EQ(mc68k.reg[n].load(), expected) << n;
    }
    EXPECT_EQ(mc68k.USP.load(), 0u);
    EXPECT_EQ(mc68k.SSP.load(), 0u);
}

// The stack pointers go to A7 in their own state, to the saved field in the
// other; the data is 5 each time.
TEST_F(MonitorCommands, StackPointersInBothStates) {
    struct Case {
        const char* line;
        uint16_t status;
        uint32_t a7, usp, ssp;
    };
    // A7 is the live stack pointer of the current state. With S clear, rusp writes A7 and rssp the
    // saved SSP; with S set, it is the other way round. ra8 acts as rusp, and a blank may follow
    // the r.
    const Case cases[] = {
        {"rusp 5", 0, 5, 0, 0},      {"rusp 5", sr::s, 0, 5, 0}, {"rssp 5", 0, 0, 0, 5},
        {"rssp 5", sr::s, 5, 0, 0},  {"ra8 5", 0, 5, 0, 0},      {"ra8 5", sr::s, 0, 5, 0},
        {"r usp 5", sr::s, 0, 5, 0},
    };
    for (const Case& c : cases) {
        // The cases share one CPU, so all three fields are cleared first; a 5 left by the previous
        // case would otherwise hide a write to the wrong field.
        mc68k.A(7) = 0;
        mc68k.USP = 0;
        mc68k.SSP = 0;
        mc68k.SR = c.status;
        EXPECT_EQ(type(c.line), "") << c.line;
        EXPECT_EQ(mc68k.A(7).load(), c.a7) << c.line << " S=" << c.status;
        EXPECT_EQ(mc68k.USP.load(), c.usp) << c.line << " S=" << c.status;
        EXPECT_EQ(mc68k.SSP.load(), c.ssp) << c.line << " S=" << c.status;
    }
}

TEST_F(MonitorCommands, StatusPcAndControlWord) {
    // A value too wide for a 16-bit register is cut to its low 16 bits, not refused: 12345 becomes
    // $2345, and 10230 below becomes $0230.
    type("rsr 12345");
    EXPECT_EQ(mc68k.SR.load(), 0x2345);
    type("rpc 00FC0000");
    EXPECT_EQ(mc68k.PC.load(), 0x00FC0000u);
    type("rpc");
    EXPECT_EQ(mc68k.PC.load(), 0x100u) << "a missing value is $100";
    type("rvsr 10230");
    EXPECT_EQ(mc68k.VSR.load(), 0x0230);
}

TEST_F(MonitorCommands, RegisterDump) {
    type("rd0 11111111");
    type("rd7 77777777");
    type("ra0 AAAA0000");
    type("ra6 A6A6A6A6");
    // The three stack fields are set directly and to different values, because the dump prints
    // each as stored. With S set, the SSP column shows the saved field, not the live pointer in
    // A7.
    mc68k.A(7) = 0x00010000;
    mc68k.USP = 0x0000F000;
    mc68k.SSP = 0x12345678;
    type("rpc 400");
    type("rsr 2715");
    const std::string dump =
        "D0  =11111111 D1  =00000000 D2  =00000000 D3  =00000000 PC  =00000400\n"
        "D4  =00000000 D5  =00000000 D6  =00000000 D7  =77777777\n"
        "A0  =AAAA0000 A1  =00000000 A2  =00000000 A3  =00000000 SSP =12345678\n"
        "A4  =00000000 A5  =00000000 A6  =A6A6A6A6 A7  =00010000 USP =0000F000\n"
        "          T S  <I>   XNZVC\n"
        "SR  =2715 0010011100010101                              VSR =0030\n";
    EXPECT_EQ(type("r"), dump);
    // A letter after r that names no register falls back to the dump, the same as r alone.
    EXPECT_EQ(type("rx"), dump);
    EXPECT_EQ(type("r  q"), dump);
}

// ---- memory

TEST_F(MonitorCommands, EnterByteWordAndLong) {
    memory.alloc_page(0);
    EXPECT_EQ(type("ec 1001 AB"), "00001001 00 -> AB\n");
    EXPECT_EQ(type("ec 1001 CD"), "00001001 AB -> CD\n");
    EXPECT_EQ(type("es 1002 1234"), "00001002 0000 -> 1234\n");
    EXPECT_EQ(type("es 1001 1234"), "not short alignment\n");
    EXPECT_EQ(type("el 1004 89ABCDEF"), "00001004 00000000 -> 89ABCDEF\n");
    // An even address is not enough for el: $1002 is refused, while $1004, a multiple of four, is
    // accepted above.
    EXPECT_EQ(type("el 1002 0"), "not long alignment\n");
    // Memory is big-endian: $00 at $1000, $CD at $1001, then the word $1234. The value also proves
    // that the two refused commands wrote nothing.
    EXPECT_EQ(memory.read_long(0x1000), 0x00CD1234u);
    EXPECT_EQ(memory.read_long(0x1004), 0x89ABCDEFu);
    // The missing address is $100; the byte field still holds $CD.
    EXPECT_EQ(type("ec"), "00000100 00 -> CD\n");
    EXPECT_EQ(memory.read_byte(0x100), 0xCD);
}

TEST_F(MonitorCommands, EnteringIntoTheRomPageShowsTheLineAndKeepsTheByte) {
    memory.alloc_page(0xF0);
    EXPECT_EQ(type("ec F00000 12"), "00F00000 00 -> 12\n");
    EXPECT_EQ(type("es F00002 3456"), "00F00002 0000 -> 3456\n");
    // The line shows the address as typed, but memory uses its low 24 bits, so $1F00004 reaches
    // the ROM page at $F00004. The value after the arrow is the one entered, not one read back.
    EXPECT_EQ(type("el 1F00004 789ABCDE"), "01F00004 00000000 -> 789ABCDE\n");
    EXPECT_EQ(memory.read_long(0xF00000), 0u);
    EXPECT_EQ(memory.read_long(0xF00004), 0u);
}

TEST_F(MonitorCommands, DumpWithAndWithoutAnAddress) {
    memory.alloc_page(0);
    auto header = [](const std::string& text) { return text.substr(0, text.find(' ')); };
    const std::string first = type("d");
    // d keeps an address of its own, so a missing operand means going on from the last dump, not
    // the $100 that other commands fall back to. Each dump advances it by $100 bytes.
    EXPECT_EQ(header(first), "00000000") << "the first d dumps from 0";
    EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 17);
    EXPECT_EQ(header(type("d")), "00000100");
    EXPECT_EQ(header(type("d 2000")), "00002000");
    EXPECT_EQ(header(type("d")), "00002100");
    // No blank is needed after d. Adding $100 to $FFFFFF80 overflows 32 bits and leaves $80.
    EXPECT_EQ(header(type("dFFFFFF80")), "FFFFFF80");
    EXPECT_EQ(header(type("d")), "00000080") << "the address wraps";
}

TEST_F(MonitorCommands, AllocateTwiceFreeAndList) {
    EXPECT_EQ(type("ma 10"), "");
    ASSERT_NE(memory.page_at(0x10), nullptr);
    EXPECT_NE(memory.page_at(0xFF10), nullptr) << "mirrored into every alias";
    // The byte marks the page, so a second ma that replaced or cleared it would be noticed.
    memory.write_byte(0x100123, 0x5A);
    EXPECT_EQ(type("ma 10"), "already memory allocate\n");
    EXPECT_EQ(memory.read_byte(0x100123), 0x5A) << "the page kept its contents";
    EXPECT_EQ(type("ma 110"), "already memory allocate\n") << "page numbers are cut to 8 bits";
    EXPECT_EQ(type("mf 110"), "");
    EXPECT_EQ(memory.page_at(0x10), nullptr);
    EXPECT_EQ(type("mf 10"), "") << "freeing a free page does nothing";
    EXPECT_EQ(type("ma 110"), "");
    EXPECT_EQ(memory.read_byte(0x100123), 0) << "a new page is zeroed";

    std::string list = "memory allocated addr\n";
    // One allocation is listed 256 times, once for each value of the upper address byte: 0010,
    // 0110 and so on to FF10.
    for (int alias = 0; alias < 256; ++alias) {
        char entry[16];
        std::snprintf(entry, sizeof entry, "%04X    ", alias << 8 | 0x10);
        list += entry;
    }
    list += "\n";
    EXPECT_EQ(type("ml"), list);
}

// ---- disassembly

class MonitorListing : public MonitorCommands {
protected:
    void SetUp() override {
        // The base must run first, since it frees all pages; a page allocated before it would be
        // gone. The NOPs fill $1000 to $10FF, which covers every listing below.
        MonitorCommands::SetUp();
        memory.alloc_page(0);
        for (uint32_t address = 0x1000; address < 0x1100; address += 2) memory.write_word(address, 0x4E71);
    }
    static std::string nops(uint32_t from, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            char line[64];
            std::snprintf(line, sizeof line, "%08X 4E71                     NOP\n", from + 2 * i);
            text += line;
        }
        return text;
    }
};

TEST_F(MonitorListing, TwoOneAndNoNumbers) {
    EXPECT_EQ(type("u 1001 3"), nops(0x1000, 3)) << "the address is made even";
    EXPECT_EQ(mc68k.disassembly_address.load(), 0x1006u);
    // Without a count, 24 instructions are listed. Each NOP takes two bytes, so a listing from
    // $1040 ends at $1040 + 48 = $1070.
    EXPECT_EQ(type("u"), nops(0x1006, 24)) << "u alone goes on";
    EXPECT_EQ(type("u 1041"), nops(0x1040, 24));
    EXPECT_EQ(mc68k.disassembly_address.load(), 0x1070u);
    // A count of 0 lists nothing but still moves the address, so the next u starts at $1000.
    EXPECT_EQ(type("u 1000 0"), "");
    EXPECT_EQ(mc68k.disassembly_address.load(), 0x1000u);
    EXPECT_EQ(type("u"), nops(0x1000, 24));
}

// ---- files

TEST_F(MonitorCommands, WriteRangeAcrossPageEndsWithAMissingPageAsZeros) {
    TempFolder folder;
    std::string expected;
    // Page 2 is left out on purpose. The end address is exclusive, so the file gets $DCBB bytes
    // from page 1, $10000 zeros for page 2 and $10 bytes from page 3.
    for (uint16_t page : {1, 3}) {
        memory.alloc_page(page);
        for (uint32_t offset = 0; offset < page_size; ++offset) {
            memory.write_byte(page << 16 | offset, static_cast<uint8_t>(offset * 13 + page));
        }
    }
    for (uint32_t address = 0x12345; address < 0x30010; ++address) {
        expected += static_cast<char>(memory.page_at(address >> 16) ? memory.read_byte(address) : 0);
    }
    const std::string file = folder.file("range.bin");
    EXPECT_EQ(type("wd 12345 30010 " + file), "");
    EXPECT_EQ(read_whole_file(file).size(), 0x30010u - 0x12345u);
    EXPECT_EQ(read_whole_file(file), expected);

    EXPECT_EQ(type("wd 30010 30010 " + file), "");
    EXPECT_TRUE(folder.exists("range.bin"));
    EXPECT_EQ(read_whole_file(file), "") << "an empty range gives an empty file";
    EXPECT_EQ(type("wd 30000 30004"), "") << "the name field keeps the last name";
    EXPECT_EQ(read_whole_file(file), expected.substr(0x30000 - 0x12345, 4));
}

TEST_F(MonitorCommands, WriteRangeNeedsAName) {
    EXPECT_EQ(type("wd 0 10"), "may be invalid filename\n");
    EXPECT_EQ(type("wd 0 10 /no/such/folder/f"), "may be invalid filename\n");
}

// A write that cannot be made whole is said, with how far it got; a FIFO
// without a reader is no file to write, for wd and wr alike, and neither waits.
TEST_F(MonitorCommands, FileWritesThatFailAreSaid) {
    memory.alloc_page(0);
    // $18000 is 98304, since the message counts in decimal. /dev/full opens normally and fails
    // only when written to, so this reaches the write error and not the file name message.
    EXPECT_EQ(type("wd 0 18000 /dev/full"), "write failed: 0 of 98304 bytes written to /dev/full\n");
    EXPECT_EQ(type("wd 0 10 /dev/null"), "");

    TempFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    EXPECT_EQ(type("wd 0 10 " + folder.file("fifo")), "may be invalid filename\n");
    EXPECT_EQ(type("wr " + folder.file("fifo")), "may be invalid filename\n");
    EXPECT_EQ(type("bs 1000"), "set break point No.0 = 00001000\n") << "output stays on the console";
}

int open_descriptors() {
    // The iterator holds a descriptor on the folder while it counts, so each result includes that
    // one. Only the difference between two calls has a meaning.
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator{}));
}

TEST_F(MonitorCommands, RedirectToFilesAndBack) {
    TempFolder folder;
    const int descriptors = open_descriptors();
    EXPECT_EQ(type("we"), "") << "we without wr";
    EXPECT_EQ(type("wr"), "may be invalid filename\n");
    EXPECT_EQ(type("wr " + folder.file("a.txt")), "");
    type("bs 1000");
    EXPECT_EQ(type("wr " + folder.file("b.txt")), "");
    type("bl");
    // A failed wr leaves the earlier redirect in place, which is why b.txt ends with the message
    // and a we is still needed.
    EXPECT_EQ(type("wr"), "") << "the failure message goes to the file still current";
    type("we");
    EXPECT_EQ(type("bs 1000"), "already exists break point\n");
    EXPECT_EQ(folder.read("a.txt"), "set break point No.0 = 00001000\n");
    EXPECT_EQ(folder.read("b.txt"), "No.00 = 00001000\nmay be invalid filename\n");
    EXPECT_EQ(open_descriptors(), descriptors) << "both redirect files are closed";
}

// ---- help

TEST_F(MonitorCommands, HelpText) {
    const std::string help =
        "<Memory>                              <Monitor>                           \n"
        "ma 4X        mem allocation           cx           contlor CPU change     \n"
        "mf 4X        mem free                 px           active/inactive process\n"
        "ml           mem list                                                     \n"
        "ec 8X 2X     enter byte               ?            this message           \n"
        "es 8X 4X     enter short              !            extention optin        \n"
        "el 8X 8X     enter long               q            quit                   \n"
        "d  8X        mem dump                 <File>                              \n"
        "<Processer>                           wd 8X 8X str output to file         \n"
        "bs 8X        bp set                   wr str       redirect to file       \n"
        "bc 4X        bp clear                 we           redirect end           \n"
        "bl           bp list                                                      \n"
        "t  8X        trace                                                        \n"
        "g            go                                                           \n"
        "u  8X 8X     dis asm                                                      \n"
        "r  reg 8X    store register                                               \n";
    // This checks the expected text itself, 16 lines of 74 characters and a line end, so a slip in
    // the padding shows up before the command is compared with it.
    ASSERT_EQ(help.size(), 16u * 75u);
    EXPECT_EQ(type("?"), help);
}

}  // namespace
