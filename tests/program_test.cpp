// The built program from the outside: copied into a scratch folder with a
// settings file and images, run with the monitor's input from a pipe, its
// output, exit code and saved files checked.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/program_run.h"

namespace {

struct Outcome {
    int exit_code = -1;  // -1: killed after the time limit
    std::string output;
    std::string errors;
};

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("image.bin", looping_image());
    }

    // Runs the copy with the input piped in, keeping the pipe open a while
    // after it when asked; ends the program after the time limit.
    Outcome run(const std::string& input, std::chrono::milliseconds hold_open = std::chrono::milliseconds(0),
                ProgramRun::Output output = ProgramRun::Output::file) {
        ProgramRun program(folder, output);
        program.write(input);
        std::this_thread::sleep_for(hold_open);
        Outcome result;
        result.exit_code = program.finish();
        result.output = program.output();
        result.errors = program.errors();
        return result;
    }

    ProgramFolder folder;
};

constexpr const char* startup_lines = "RTI,Create MC68K thread\nCreate Monitor thread\nM68K>";

// The output from the worker threads' start-up lines on.
std::string from_startup(const std::string& output) {
    size_t started = output.find(startup_lines);
    return started != std::string::npos ? output.substr(started) : "no start-up lines in: " + output;
}

TEST_F(Program, StartsLoadsTheMachineAndSavesTheSramAtQ) {
    const std::string sram = pattern(65536);
    folder.write("sram.bin", sram);
    folder.write("data.bin", "\x12\x34");
    folder.write("pexul.ini",
                 "[system]\nsram_64k=1\nversion_name=Black Box\n"
                 "[memory]\n0000=image.bin\n00ed=sram.bin\n"
                 "[load]\n00001000=data.bin\n");
    Outcome run_result = run("q\n");
    EXPECT_EQ(run_result.exit_code, 0) << run_result.errors;
    const std::string& out = run_result.output;
    EXPECT_NE(out.find("0000 <= image.bin\n"), std::string::npos) << out;
    EXPECT_NE(out.find("00ED <= sram.bin\n"), std::string::npos) << out;
    EXPECT_NE(out.find("00001000 <= data.bin\n"), std::string::npos) << out;
    EXPECT_NE(out.find("MC68K Reset\n"), std::string::npos) << out;
    EXPECT_LT(out.find("MC68K Reset\n"), out.find(startup_lines));
    EXPECT_EQ(from_startup(out), std::string(startup_lines) + "SRAM Saving [64KB] sram.bin ...\n");
    EXPECT_EQ(folder.read("sram.bin"), sram) << "the page went back as it was loaded";
    EXPECT_EQ(run_result.errors, "");
}

TEST_F(Program, EndOfInputShutsDownAsQDoes) {
    folder.write("sram.bin", pattern(16384));
    folder.write("pexul.ini", "[memory]\n0000=image.bin\n00ed=sram.bin\n");
    Outcome run_result = run("");
    EXPECT_EQ(run_result.exit_code, 0) << run_result.errors;
    EXPECT_EQ(from_startup(run_result.output),
              std::string(startup_lines) + "SRAM Saving [16KB] sram.bin ...\n");
    EXPECT_EQ(folder.read("sram.bin"), pattern(16384));
}

TEST_F(Program, APipedScriptRunsOneCommandPerLine) {
    folder.write("pexul.ini", "[memory]\n0000=image.bin\n00ed=sram.bin\n");
    // Three lines, then the end of input: a prompt for each line and one more.
    Outcome run_result = run("xx\n\nzz\n");
    EXPECT_EQ(run_result.exit_code, 0) << run_result.errors;
    EXPECT_EQ(from_startup(run_result.output),
              "RTI,Create MC68K thread\nCreate Monitor thread\nM68K>M68K>M68K>M68K>"
              "SRAM Saving [16KB] sram.bin ...\n");
}

TEST_F(Program, ShutsDownWhileTheCpuRuns) {
    folder.write("pexul.ini", "[memory]\n0000=image.bin\n00ed=sram.bin\n");
    // Tracing off, g, then a pause so that the CPU thread is in its run when
    // the end of input comes.
    Outcome run_result = run("xd\ng\n", std::chrono::milliseconds(600));
    EXPECT_EQ(run_result.exit_code, 0) << run_result.errors;
    EXPECT_NE(run_result.output.find("SRAM Saving [16KB] sram.bin ...\n"), std::string::npos)
        << run_result.output;
    EXPECT_TRUE(folder.exists("sram.bin"));
}

// Output that cannot be written is lost, and the program goes on: the SRAM
// is still saved.
TEST_F(Program, LostOutputDoesNotEndTheProgram) {
    folder.write("pexul.ini", "[memory]\n0000=image.bin\n00ed=sram.bin\n");
    Outcome run_result = run("xx\nq\n", std::chrono::milliseconds(0), ProgramRun::Output::unread_pipe);
    EXPECT_EQ(run_result.exit_code, 0) << run_result.errors;
    EXPECT_EQ(folder.read("sram.bin").size(), 16384u);
}

// The first run has no SRAM file named: it saves nothing and records
// "sram.ram"; the second starts with a zeroed page and saves it there.
TEST_F(Program, FirstRunRecordsTheSramNameAndTheSecondSavesIt) {
    folder.write("pexul.ini", "[system]\nversion_name=First\n[memory]\n0000=image.bin\n");
    Outcome first = run("q\n");
    EXPECT_EQ(first.exit_code, 0) << first.errors;
    EXPECT_EQ(first.output.find("SRAM Saving"), std::string::npos) << first.output;
    EXPECT_NE(folder.read("pexul.ini").find("00ed=sram.ram"), std::string::npos)
        << folder.read("pexul.ini");
    EXPECT_FALSE(folder.exists("sram.ram"));

    Outcome second = run("q\n");
    EXPECT_EQ(second.exit_code, 0) << second.errors;
    EXPECT_NE(second.output.find("SRAM Saving [16KB] sram.ram ...\n"), std::string::npos)
        << second.output;
    EXPECT_EQ(folder.read("sram.ram"), std::string(16384, '\0'));
}

}  // namespace
