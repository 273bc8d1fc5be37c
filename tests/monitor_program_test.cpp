// Monitor commands through the built program: a copy in a scratch folder with
// its settings file and images, fed one line at a time through a pipe, each
// line sent once the output shows the effect of the one before it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_run.h"

namespace {

// Page 0: the reset vectors (A7 $10000, PC $400) and NOPs at $400-$41F.
std::string nop_image() {
    std::string image(0x420, '\0');
    const unsigned char vectors[8] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00};
    image.replace(0, 8, reinterpret_cast<const char*>(vectors), 8);
    for (size_t at = 0x400; at < image.size(); at += 2) {
        image[at] = 0x4E;
        image[at + 1] = 0x71;
    }
    return image;
}

// Two pages of data for pages 1 and 2.
std::string data_pages() {
    std::string bytes(2 * 0x10000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 0x10000);
    return bytes;
}

class MonitorProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("nops.bin", nop_image());
        folder.write("data.bin", data_pages());
        folder.write("pexul.ini", "[memory]\n0000=nops.bin\n0001=data.bin\n00ed=sram.bin\n");
    }
    ProgramFolder folder;
};

constexpr const char* started = "Create Monitor thread\nM68K>";

std::string nop_line(unsigned address) {
    char line[64];
    std::snprintf(line, sizeof line, "%08X 4E71                     NOP\n", address);
    return line;
}

TEST_F(MonitorProgram, ABreakpointStopsARunAndTheRegistersShowWhere) {
    ProgramRun session(folder);
    ASSERT_TRUE(session.wait_for(started)) << session.output() << session.errors();
    session.command("bs 408");
    session.command("xb");
    session.send("g");
    ASSERT_TRUE(session.wait_for("M68K>Break=00000408\n")) << session.output();
    const std::string run = session.output();
    for (unsigned address = 0x400; address < 0x408; address += 2) {
        EXPECT_NE(run.find(nop_line(address)), std::string::npos) << run;
    }
    EXPECT_EQ(run.find(nop_line(0x408)), std::string::npos) << "the run stopped before $408";
    // Going on from a breakpoint stops at once; without breakpoints it runs on.
    session.send("g");
    ASSERT_TRUE(session.wait_for("M68K>Break=00000408\n")) << session.output();
    session.command("bc 0");
    session.command("bs 40C");
    session.send("g");
    ASSERT_TRUE(session.wait_for("M68K>Break=0000040C\n")) << session.output();
    session.send("r");
    EXPECT_TRUE(session.wait_for("PC  =0000040C\n")) << session.output();
    EXPECT_TRUE(session.wait_for("A7  =00010000 USP =00000000\n"));
    EXPECT_TRUE(session.wait_for("SR  =2000 0010000000000000                              VSR =0230\n"))
        << session.output();
    EXPECT_EQ(session.finish(), 0);
}

TEST_F(MonitorProgram, SwitchesStackPointersAndTheListing) {
    ProgramRun session(folder);
    ASSERT_TRUE(session.wait_for(started)) << session.output() << session.errors();
    session.command("xr");
    session.send("c2");
    ASSERT_TRUE(session.wait_for("RTI >"));
    session.send("xm");
    ASSERT_TRUE(session.wait_for("RTI >"));
    session.send("!");
    EXPECT_TRUE(session.wait_for("xr\tAuto Display Register\t\t1\nxm\tDisplay MemErr,DevAccess\t0\t1\n"))
        << session.output();
    ASSERT_TRUE(session.wait_for("RTI >"));
    session.command("c1");
    // Supervisor state at reset: rusp goes to the USP field, rssp to A7.
    session.command("rusp 1234");
    session.command("rssp 5678");
    session.command("rd8 5");
    session.command("ra9 5");
    session.send("r");
    EXPECT_TRUE(session.wait_for("A7  =00005678 USP =00001234\n")) << session.output();
    session.command("rsr 0");
    session.command("ra8 9ABC");
    session.command("rssp DEF0");
    session.send("r");
    EXPECT_TRUE(session.wait_for("A0  =00000000 A1  =00000000 A2  =00000000 A3  =00000000 SSP =0000DEF0\n"));
    EXPECT_TRUE(session.wait_for("A7  =00009ABC USP =00001234\n")) << session.output();
    session.send("u 401 2");
    EXPECT_TRUE(session.wait_for(nop_line(0x400) + nop_line(0x402) + "M68K>")) << session.output();
    session.send("u");
    EXPECT_TRUE(session.wait_for(nop_line(0x404))) << session.output();
    EXPECT_EQ(session.finish(), 0);
}

TEST_F(MonitorProgram, FilesHelpAndTheRedirect) {
    ProgramRun session(folder);
    ASSERT_TRUE(session.wait_for(started)) << session.output() << session.errors();
    session.command("wd 12345 30000 range.bin");
    session.send("wr");
    EXPECT_TRUE(session.wait_for("may be invalid filename\nM68K>")) << session.output();
    // The prompts go into the file too, up to the one before we.
    for (const char* line : {"wr log.txt", "ec 1000 5A", "bs 1000"}) session.send(line);
    session.command("we");
    session.send("?");
    EXPECT_TRUE(session.wait_for("<Memory>                              <Monitor>                           \n"));
    EXPECT_TRUE(session.wait_for("r  reg 8X    store register                                               \n"
                                 "M68K>"))
        << session.output();
    EXPECT_EQ(session.finish(), 0);

    EXPECT_EQ(folder.read("range.bin"), data_pages().substr(0x2345)) << "the end of page 1 and page 2";
    EXPECT_EQ(folder.read("log.txt"), "M68K>00001000 00 -> 5A\nM68K>set break point No.0 = 00001000\nM68K>");
    EXPECT_EQ(session.output().find("00001000 00 -> 5A"), std::string::npos)
        << "redirected text is not on the console";
}

}  // namespace
