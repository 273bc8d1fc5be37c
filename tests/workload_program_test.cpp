// The C workload of tests/workload (a sieve, a CRC32, a sort, string copies,
// multiplies and divides), cross-compiled once into an image of page 0, run
// by the built program through the monitor's g to a breakpoint on the
// ILLEGAL it ends with: the checksum it leaves in RAM is the one that the
// same C code gives here on the host.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/program_run.h"
#include "tests/workload/workload.h"
#include "tests/workload/workload_layout.h"

namespace {

TEST(Workload, RunsToItsBreakpointLeavingTheChecksumOfTheHost) {
    ProgramFolder folder;
    folder.write("workload.bin", read_whole_file(PEXUL_WORKLOAD_IMAGE));
    folder.write("pexul.ini", "[memory]\n0000=workload.bin\n00ed=sram.bin\n");
    ProgramRun session(folder);
    ASSERT_TRUE(session.wait_for("Create Monitor thread\nM68K>")) << session.output() << session.errors();

    char command[32];
    std::snprintf(command, sizeof command, "bs %X", workload_done_address);
    session.command("xd");  // tracing off
    session.command("xb");  // breakpoints on
    session.command(command);
    session.send("g");
    char stopped[32];
    std::snprintf(stopped, sizeof stopped, "M68K>Break=%08X\n", workload_done_address);
    ASSERT_TRUE(session.wait_for(stopped)) << session.output();

    const uint32_t checksum = workload_checksum();
    char dumped[64];
    std::snprintf(dumped, sizeof dumped, "%08X %02X %02X %02X %02X ", workload_checksum_address, checksum >> 24,
                  checksum >> 16 & 0xFF, checksum >> 8 & 0xFF, checksum & 0xFF);
    std::snprintf(command, sizeof command, "d %X", workload_checksum_address);
    session.send(command);
    EXPECT_TRUE(session.wait_for(dumped)) << "checksum " << std::hex << checksum << "\n" << session.output();
    EXPECT_EQ(session.finish(), 0);
}

}  // namespace
