// A small MC68000 program run by the CPU thread's loop for a step count: a
// DBF loop, a BSR/RTS pair and a TRAP from user state into a handler that
// returns with RTE, traced line by line.
#include <chrono>
#include <thread>

#include "tests/step_case.h"

namespace {

using namespace step_case;

class Program : public StepTest {};

struct Line {
    uint32_t address;
    std::vector<uint16_t> words;
    const char* text;
};

const Line loop_line = {0x1004, {0x5481}, "ADDQ.L #$2,D1\n"};
const Line dbf_line = {0x1006, {0x51C8, 0xFFFC}, "DBF D0,$00001004\n"};

TEST_F(Program, LoopCallAndTrapThroughTheRunLoop) {
    const Line program[] = {
        {0x1000, {0x7004}, "MOVEQ #$04,D0\n"},
        {0x1002, {0x7200}, "MOVEQ #$00,D1\n"},
        loop_line,
        dbf_line,
        {0x100A, {0x6100, 0x0014}, "BSR $00001020\t($0014)\n"},
        {0x100E, {0x4E41}, "TRAP #$1\n"},
        {0x1010, {0x23C1, 0x0000, 0x3000}, "MOVE.L D1,$00003000\n"},
        {0x1020, {0x343C, 0x1234}, "MOVE.W #$1234,D2\n"},
        {0x1024, {0x4E75}, "RTS\n"},
        {0x1040, {0x5283}, "ADDQ.L #$1,D3\n"},
        {0x1042, {0x4E73}, "RTE\n"},
    };
    for (const Line& line : program) put_words(line.address, line.words);
    memory.write_long(0x84, 0x1040);  // vector 33: TRAP #1

    mc68k.PC = 0x1000;
    mc68k.SR = 0x0000;
    mc68k.A(7) = 0x6000;
    mc68k.SSP = 0x8000;
    mc68k.VSR = vsr::display_code;

    std::thread cpu([] { mc68k.run(); });
    mc68k.set_step_count(19);
    mc68k.VSR.fetch_or(vsr::cpu_active);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((mc68k.VSR & vsr::cpu_active) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    mc68k.request_stop();
    cpu.join();

    EXPECT_EQ(mc68k.D(0), 0x0000FFFFu);
    EXPECT_EQ(mc68k.D(1), 10u);
    EXPECT_EQ(mc68k.D(2), 0x1234u);
    EXPECT_EQ(mc68k.D(3), 1u);
    EXPECT_EQ(mc68k.PC, 0x1016u);
    EXPECT_EQ(mc68k.SR, 0x0000);
    EXPECT_EQ(mc68k.A(7), 0x6000u);
    EXPECT_EQ(mc68k.SSP, 0x8000u);
    EXPECT_EQ(mc68k.step_count, 0u);
    EXPECT_EQ(memory.read_long(0x3000), 10u);
    EXPECT_EQ(memory.read_long(0x5FFC), 0x100Eu);  // BSR's return address, on the user stack
    EXPECT_EQ(memory.read_word(0x7FFA), 0x0000);   // TRAP's frame, on the supervisor stack
    EXPECT_EQ(memory.read_long(0x7FFC), 0x1010u);

    std::vector<Line> executed = {program[0], program[1]};
    for (int pass = 0; pass < 5; ++pass) {
        executed.push_back(loop_line);
        executed.push_back(dbf_line);
    }
    for (int i : {4, 7, 8, 5, 9, 10, 6}) executed.push_back(program[i]);
    std::string trace;
    for (const Line& line : executed) {
        trace += expected_text({.words = line.words, .listing = line.text, .pc = line.address});
    }
    EXPECT_EQ(executed.size(), 19u);
    EXPECT_EQ(capture.text(), trace);
}

}  // namespace
