// A guest program that programs the DMAC, through the built program: loaded
// by the settings file, run with g from the monitor, its results read from
// the registers and a memory dump.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace {

// At $400: channel 0 copies 8 words from $2000 to $3000, then the program
// reads the copy and the channel's registers back, and loops at $452.
const std::vector<uint16_t> dma_copy = {
    0x23FC, 0x0000, 0x2000, 0x00E8, 0x400C,  // MOVE.L #$00002000,$00E8400C   MAR
    0x23FC, 0x0000, 0x3000, 0x00E8, 0x4014,  // MOVE.L #$00003000,$00E84014   DAR
    0x33FC, 0x0008, 0x00E8, 0x400A,          // MOVE.W #$0008,$00E8400A       MTC
    0x13FC, 0x0005, 0x00E8, 0x4006,          // MOVE.B #$05,$00E84006         SCR: both count up
    0x13FC, 0x0010, 0x00E8, 0x4005,          // MOVE.B #$10,$00E84005         OCR: words, no chain
    0x13FC, 0x0080, 0x00E8, 0x4007,          // MOVE.B #$80,$00E84007         CCR: start
    0x2039, 0x0000, 0x3000,                  // MOVE.L $00003000,D0
    0x2239, 0x0000, 0x300C,                  // MOVE.L $0000300C,D1
    0x1439, 0x00E8, 0x4000,                  // MOVE.B $00E84000,D2           CSR
    0x3639, 0x00E8, 0x400A,                  // MOVE.W $00E8400A,D3           MTC
    0x2839, 0x00E8, 0x400C,                  // MOVE.L $00E8400C,D4           MAR
    0x60FE,                                  // BRA.S $00000452
};
constexpr unsigned loop_address = 0x452;

// At $400: channel 0 runs an array chain of 4096 entries from $1000, bytes
// from each entry's address to DAR ($500000, not counting), then the
// program loops at $42A.
const std::vector<uint16_t> dma_chain = {
    0x23FC, 0x0000, 0x1000, 0x00E8, 0x401C,  // MOVE.L #$00001000,$00E8401C   BAR
    0x23FC, 0x0050, 0x0000, 0x00E8, 0x4014,  // MOVE.L #$00500000,$00E84014   DAR
    0x33FC, 0x1000, 0x00E8, 0x401A,          // MOVE.W #$1000,$00E8401A       BTC
    0x13FC, 0x0008, 0x00E8, 0x4005,          // MOVE.B #$08,$00E84005         OCR: bytes, array
    0x13FC, 0x0080, 0x00E8, 0x4007,          // MOVE.B #$80,$00E84007         CCR: start
    0x60FE,                                  // BRA.S $0000042A
};

void append_word(std::string& image, uint16_t word) {
    image += static_cast<char>(word >> 8);
    image += static_cast<char>(word & 0xFF);
}

// Page 0: the reset vectors (A7 $10000, PC $400) and the program.
std::string program_image(const std::vector<uint16_t>& program) {
    std::string image(0x400, '\0');
    const unsigned char vectors[8] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00};
    image.replace(0, 8, reinterpret_cast<const char*>(vectors), 8);
    for (uint16_t word : program) append_word(image, word);
    return image;
}

const std::string block = "\x01\x23\x45\x67\x89\xAB\xCD\xEF\xFE\xDC\xBA\x98\x76\x54\x32\x10";

TEST(DeviceProgram, AGuestProgramCopiesABlockByDmaAndReadsItBack) {
    ASSERT_EQ(program_image(dma_copy).size(), loop_address + 2);
    ProgramFolder folder;
    folder.write("guest.bin", program_image(dma_copy));
    folder.write("block.bin", block);
    folder.write("pexul.ini", "[memory]\n0000=guest.bin\n00ed=sram.bin\n[load]\n00002000=block.bin\n");
    ProgramRun session(folder);
    ASSERT_TRUE(session.wait_for("Create Monitor thread\nM68K>")) << session.output() << session.errors();
    session.command("bs 452");
    session.command("xb");
    session.command("xm");
    session.send("g");
    // The device lines in program order, each after its instruction's listing line.
    for (const char* line : {"\tDMAC\tW4\t400C < 00002000\n", "\tDMAC\tW4\t4014 < 00003000\n",
                             "\tDMAC\tW2\t400A < 0008\n", "\tDMAC\tW1\t4006 < 05\n", "\tDMAC\tW1\t4005 < 10\n",
                             "\tDMAC\tW1\t4007 < 80\n\tDMAC\tChannel #0 Active.\n\tDMAC\tOperation #0 completed.\n",
                             "\tDMAC\tR1\t4000 > E0\n", "\tDMAC\tR2\t400A > 0000\n",
                             "\tDMAC\tR4\t400C > 00002010\n", "M68K>Break=00000452\n"})
        ASSERT_TRUE(session.wait_for(line)) << line << session.output();
    session.send("r");
    EXPECT_TRUE(session.wait_for("D0  =01234567 D1  =76543210 D2  =000000E0 D3  =00000000 PC  =00000452\n"
                                 "D4  =00002010 "))
        << session.output();
    session.send("d 3000");
    EXPECT_TRUE(session.wait_for("00003000 01 23 45 67 89 AB CD EF FE DC BA 98 76 54 32 10 ")) << session.output();
    EXPECT_TRUE(session.wait_for("00003010 00 00 00 00 ")) << "nothing beyond the block";
    EXPECT_EQ(session.finish(), 0);
}

// 4096 entries of $FFFF units, 268,431,360 in all, from page $40 to page
// $50, both absent: each unit's read and write prints its line, many
// minutes of them. A shutdown request during the transfer cuts it
// between two units, and the program shuts down as it always does: with q
// or a signal while a guest program's write started it, with a signal while
// the monitor's own write did (the monitor takes no q then).
TEST(DeviceProgram, AShutdownDuringALongTransferCutsIt) {
    std::string image = program_image(dma_chain);
    image.resize(0x1000, '\0');
    constexpr unsigned entries = 0x1000;
    for (unsigned entry = 0; entry < entries; ++entry) {
        append_word(image, 0x0040);
        append_word(image, 0x0000);
        append_word(image, 0xFFFF);
    }
    struct Case {
        bool by_monitor;
        int signal;  // 0: q
    };
    for (const Case c : {Case{false, 0}, Case{false, SIGTERM}, Case{true, SIGTERM}}) {
        SCOPED_TRACE(std::string(c.by_monitor ? "monitor" : "guest") + (c.signal ? ", SIGTERM" : ", q"));
        ProgramFolder folder;
        folder.write("guest.bin", image);
        folder.write("pexul.ini", "[memory]\n0000=guest.bin\n00ed=sram.bin\n");
        ProgramRun session(folder);
        ASSERT_TRUE(session.wait_for("Create Monitor thread\nM68K>")) << session.output() << session.errors();
        if (c.by_monitor) {
            for (const char* line : {"el E8401C 1000", "el E84014 500000", "es E8401A 1000", "ec E84005 8"})
                session.command(line);
            session.send("ec E84007 80");
        } else {
            session.command("xd");
            session.send("g");
        }
        ASSERT_TRUE(session.wait_for("\tDMAC\tChannel #0 Active.\n"));
        const auto asked = std::chrono::steady_clock::now();
        if (c.signal) session.signal(c.signal);
        else session.send("q");
        EXPECT_EQ(session.wait_for_exit(), 0);
        // Far below what the whole transfer takes, also in a sanitizer build.
        EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(10));
        const std::string out = session.output();
        const std::string cut_line = "\tDMAC\tChannel #0 transfer cut after ";
        const size_t cut = out.find(cut_line);
        ASSERT_NE(cut, std::string::npos) << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
        const unsigned long moved = std::strtoul(out.c_str() + cut + cut_line.size(), nullptr, 10);
        EXPECT_LT(moved, entries * 0xFFFFul);
        EXPECT_EQ(moved % 4096, 0u) << "cut where it looks for a stop";
        EXPECT_EQ(out.substr(cut), cut_line + std::to_string(moved) +
                                       " units.\n\tDMAC\tOperation #0 completed.\nSRAM Saving [16KB] sram.bin ...\n");
        EXPECT_EQ(folder.read("sram.bin").size(), 16384u);
    }
}

}  // namespace
