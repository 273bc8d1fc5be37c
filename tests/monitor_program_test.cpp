// Monitor commands through the built program: a copy in a scratch folder with
// its settings file and images, fed one line at a time through a pipe, each
// line sent once the output shows the effect of the one before it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/console_capture.h"

namespace {

using namespace std::chrono_literals;

// One run of the program whose input the test writes as it goes.
class Session {
public:
    explicit Session(const TempFolder& folder) : output_file_(folder.file("stdout.txt")) {
        int input[2];
        if (::pipe(input) != 0) return;
        const std::string program = folder.file("pexul");
        child_ = ::fork();
        if (child_ == 0) {
            ::dup2(input[0], STDIN_FILENO);
            ::close(input[0]);
            ::close(input[1]);
            const int out = ::open(output_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            ::_exit(121);
        }
        ::close(input[0]);
        input_ = input[1];
        std::signal(SIGPIPE, SIG_IGN);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
    ~Session() {
        if (input_ >= 0) ::close(input_);
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
    }

    void send(const std::string& line) {
        const std::string text = line + "\n";
        [[maybe_unused]] ssize_t n = ::write(input_, text.data(), text.size());
    }
    // Waits until the output, from where the last wait ended, holds the text.
    bool wait_for(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        for (;;) {
            const size_t at = output().find(text, seen_);
            if (at != std::string::npos) {
                seen_ = at + text.size();
                return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
    }
    // Sends the line and waits for the prompt that follows its command.
    void command(const std::string& line) {
        send(line);
        EXPECT_TRUE(wait_for("M68K>")) << line << "\n" << output();
    }
    // Ends the input, as at the end of a piped script; the exit code, or -1.
    int finish() {
        if (input_ >= 0) ::close(input_);
        input_ = -1;
        if (child_ <= 0) return exit_code_;
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        int status = 0;
        while (::waitpid(child_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(10ms);
        }
        child_ = 0;
        exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_code_;
    }
    std::string output() const { return read_whole_file(output_file_); }

private:
    std::string output_file_;
    pid_t child_ = -1;
    int input_ = -1;
    size_t seen_ = 0;
    int exit_code_ = -1;
};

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
        std::filesystem::copy_file(PEXUL_PROGRAM, folder.file("pexul"));
        folder.write("nops.bin", nop_image());
        folder.write("data.bin", data_pages());
        folder.write("pexul.ini", "[memory]\n0000=nops.bin\n0001=data.bin\n00ed=sram.bin\n");
    }
    TempFolder folder;
};

constexpr const char* started = "Create Monitor thread\nM68K>";

std::string nop_line(unsigned address) {
    char line[64];
    std::snprintf(line, sizeof line, "%08X 4E71                     NOP\n", address);
    return line;
}

TEST_F(MonitorProgram, ABreakpointStopsARunAndTheRegistersShowWhere) {
    Session session(folder);
    ASSERT_TRUE(session.wait_for(started)) << session.output();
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
    Session session(folder);
    ASSERT_TRUE(session.wait_for(started)) << session.output();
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
    Session session(folder);
    ASSERT_TRUE(session.wait_for(started)) << session.output();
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
