// The built program from the outside: copied into a scratch folder with a
// settings file and images, run with the monitor's input from a pipe, its
// output, exit code and saved files checked.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/console_capture.h"

namespace {

struct Outcome {
    int exit_code = -1;  // -1: killed after the time limit
    std::string output;
    std::string errors;
};

// An image for page 0: reset vectors, then at $400 a loop without end,
// BRA.S to itself.
std::string small_image() {
    std::string image(0x402, '\0');
    const unsigned char vectors[8] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00};
    image.replace(0, 8, reinterpret_cast<const char*>(vectors), 8);
    image[0x400] = 0x60;
    image[0x401] = static_cast<char>(0xFE);
    return image;
}

std::string pattern(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(PEXUL_PROGRAM, folder.file("pexul"));
        folder.write("image.bin", small_image());
    }

    // Runs the copy with the input piped in, keeping the pipe open a while
    // after it when asked; ends the program after the time limit.
    // With output_unread the program's standard output is a pipe that nobody
    // reads: its reading end is closed at the start.
    Outcome run(const std::string& input,
                std::chrono::milliseconds hold_open = std::chrono::milliseconds(0),
                bool output_unread = false) {
        const auto limit = std::chrono::seconds(30);
        int to_program[2], from_program[2];
        EXPECT_EQ(::pipe(to_program), 0);
        EXPECT_EQ(::pipe(from_program), 0);
        const std::string output_file = folder.file("stdout.txt");
        const std::string error_file = folder.file("stderr.txt");
        pid_t child = ::fork();
        if (child == 0) {
            // As a shell starts it: a broken pipe's signal not ignored.
            std::signal(SIGPIPE, SIG_DFL);
            ::dup2(to_program[0], STDIN_FILENO);
            if (output_unread) ::dup2(from_program[1], STDOUT_FILENO);
            for (int end : {to_program[0], to_program[1], from_program[0], from_program[1]}) ::close(end);
            if ((!output_unread && !std::freopen(output_file.c_str(), "w", stdout)) ||
                !std::freopen(error_file.c_str(), "w", stderr))
                ::_exit(120);
            const std::string program = folder.file("pexul");
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(121);
        }
        ::close(to_program[0]);
        ::close(from_program[0]);
        ::close(from_program[1]);
        // A broken pipe (the program already ended) is only a short write.
        std::signal(SIGPIPE, SIG_IGN);
        if (!input.empty()) {
            [[maybe_unused]] ssize_t n = ::write(to_program[1], input.data(), input.size());
        }
        std::this_thread::sleep_for(hold_open);
        ::close(to_program[1]);

        Outcome result;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
        result.output = read_whole_file(output_file);
        result.errors = read_whole_file(error_file);
        return result;
    }

    TempFolder folder;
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
    Outcome run_result = run("xx\nq\n", std::chrono::milliseconds(0), true);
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
