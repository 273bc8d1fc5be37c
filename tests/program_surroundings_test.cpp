// The built program against what surrounds it: standard input closed at
// start, end requests by signal, FIFOs where files belong, program folders
// with awkward names, a host without room for a thread, and its resident
// memory over many page changes.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/resident_memory.h"
#include "tests/support/sanitizers.h"

namespace {

using namespace std::chrono_literals;

size_t count(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// A scratch folder after a run that changed nothing in it.
const std::set<std::string> files_at_start = {"image.bin", "pexul", "pexul.ini", "sram.ram", "stderr.txt",
                                              "stdout.txt"};

class Surroundings : public ::testing::Test {
protected:
    void SetUp() override {
        folder.write("image.bin", looping_image());
        folder.write("pexul.ini", "[memory]\n0000=image.bin\n00ed=sram.ram\n");
    }

    ProgramFolder folder;
};

TEST_F(Surroundings, ClosedStandardInputIsTheEndOfInput) {
    ProgramRun program(folder, ProgramRun::Output::file, ProgramRun::Input::closed);
    EXPECT_EQ(program.wait_for_exit(), 0) << program.output();
    EXPECT_NE(program.output().find("M68K>SRAM Saving [16KB] sram.ram ...\n"), std::string::npos)
        << program.output();
    EXPECT_EQ(folder.read("sram.ram").size(), 16384u);
}

// A signal during a go run shuts down as q does; a second one during that
// shutdown starts no second save.
TEST_F(Surroundings, EndSignalsShutDownInOrderAndSaveOnce) {
    for (int first : {SIGTERM, SIGINT, SIGHUP}) {
        std::filesystem::remove(folder.file("sram.ram"));
        ProgramRun program(folder);
        ASSERT_TRUE(program.wait_for("M68K>"));
        program.command("xd");
        program.send("g");
        std::this_thread::sleep_for(300ms);
        program.signal(first);
        if (first == SIGINT) program.signal(SIGINT);
        EXPECT_EQ(program.wait_for_exit(), 0) << first;
        EXPECT_EQ(count(program.output(), "SRAM Saving [16KB] sram.ram ...\n"), 1u) << first << program.output();
        EXPECT_EQ(folder.read("sram.ram").size(), 16384u) << first;
    }
}

// Where a regular file belongs, a FIFO is refused at once with the line of
// a file that cannot be opened or created; nothing waits on it.
TEST_F(Surroundings, FifosAreRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(folder.file("fifo").c_str(), 0600), 0);
    folder.write("pexul.ini", "[memory]\n0000=image.bin\n0010=fifo\n00ed=sram.ram\n[load]\n00002000=fifo\n");
    {
        const auto started = std::chrono::steady_clock::now();
        ProgramRun program(folder);
        ASSERT_TRUE(program.wait_for("M68K>"));
        program.command("wr fifo");
        program.command("wd 0 10 fifo");
        EXPECT_EQ(program.finish(), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
        const std::string out = program.output();
        EXPECT_NE(out.find("0000 <= image.bin\n..\n"), std::string::npos) << out;
        EXPECT_NE(out.find("faile load ... <fifo>\n"), std::string::npos) << out;
        EXPECT_EQ(count(out, "may be invalid filename\n"), 2u) << out;
    }
    // The settings file itself as a FIFO: the defaults, and a clean end.
    std::filesystem::remove(folder.file("pexul.ini"));
    ASSERT_EQ(::mkfifo(folder.file("pexul.ini").c_str(), 0600), 0);
    const auto started = std::chrono::steady_clock::now();
    ProgramRun program(folder);
    ASSERT_TRUE(program.wait_for("M68K>"));
    EXPECT_EQ(program.finish(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_TRUE(std::filesystem::is_fifo(folder.file("pexul.ini")));
}

// The program folder is found from the program's own path whatever its
// name holds: the copy reads and writes its own settings file, never the
// one of the folder above it.
TEST_F(Surroundings, ProgramFolderWithAQuoteABackslashOrALongPath) {
    const std::string long_path = std::string(100, 'a') + "/" + std::string(100, 'b') + "/" + std::string(100, 'c');
    folder.write("pexul.ini", "[memory]\n0000=image.bin\n");
    for (const std::string& name : {std::string("it's \"here\""), std::string("back\\slash"), long_path}) {
        std::filesystem::create_directories(folder.file(name));
        std::filesystem::copy_file(folder.file("pexul"), folder.file(name + "/pexul"));
        folder.write(name + "/pexul.ini", "[system]\nsram_64k=1\n");
        ProgramRun program(folder, ProgramRun::Output::file, ProgramRun::Input::pipe, folder.file(name + "/pexul"));
        EXPECT_EQ(program.finish(), 0) << name;
        EXPECT_EQ(program.output().find("image.bin"), std::string::npos) << name << program.output();
        EXPECT_EQ(folder.read(name + "/pexul.ini"), "[system]\nsram_64k=1\n[memory]\n00ed=sram.ram\n") << name;
    }
    EXPECT_EQ(folder.read("pexul.ini"), "[memory]\n0000=image.bin\n");
}

// A host without room for a thread: every thread's stack is as large as the
// stack limit, which is larger than the address space left. The start says
// which thread it could not create and why and ends at once with a failed
// start's code; the SRAM image and the settings file stay as they were.
TEST_F(Surroundings, AStartWithoutRoomForAThreadEndsAtOnceAndSavesNothing) {
    if (sanitized_build) GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
    constexpr rlim_t stack = rlim_t{1} << 30;
    rlimit allowed;
    ASSERT_EQ(::getrlimit(RLIMIT_STACK, &allowed), 0);
    if (allowed.rlim_max != RLIM_INFINITY && allowed.rlim_max < stack)
        GTEST_SKIP() << "the stack limit cannot be raised to " << stack;
    // Headless: on a display the desktop's own threads would fail first.
    const char* display = std::getenv("DISPLAY");
    const std::string saved_display = display != nullptr ? display : "";
    ::unsetenv("DISPLAY");

    const std::string sram(16384, '\x5A');
    folder.write("sram.ram", sram);
    const std::string settings = folder.read("pexul.ini");
    const auto started = std::chrono::steady_clock::now();
    ProgramRun program(folder, ProgramRun::Output::file, ProgramRun::Input::pipe, "",
                       {{RLIMIT_STACK, stack}, {RLIMIT_AS, stack / 4 * 3}});
    // The input stays open: the program ends by itself.
    EXPECT_EQ(program.wait_for_exit(), 255) << program.output() << program.errors();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    if (display != nullptr) ::setenv("DISPLAY", saved_display.c_str(), 1);

    EXPECT_EQ(program.errors(), "cannot create the signal thread: Resource temporarily unavailable\n");
    const std::string out = program.output();
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), size_t{12})), "MC68K Reset\n") << out;
    EXPECT_EQ(folder.read("sram.ram"), sram);
    EXPECT_EQ(folder.read("pexul.ini"), settings);
    EXPECT_EQ(folder.names(), files_at_start);
}

// A start whose n-th thread cannot be had (refused by a copy of the program
// built to refuse it) ends with a failed start's code before the monitor has
// shown its prompt or read a line: the piped wd writes no file, nothing is
// saved, and the SRAM image and the settings file stay as they were.
TEST_F(Surroundings, AStartThatFailsRunsNoCommandAndSavesNothing) {
    std::filesystem::copy_file(PEXUL_THREAD_REFUSAL_PROGRAM, folder.file("pexul"),
                               std::filesystem::copy_options::overwrite_existing);
    const std::string sram(16384, '\x5A');
    folder.write("sram.ram", sram);
    const std::string settings = folder.read("pexul.ini");
    // end_signal: sent once the machine is loaded; it comes during the
    // start or after the program has ended, and changes neither outcome.
    const struct {
        const char* starts;
        const char* thread;
        int end_signal;
    } cases[] = {{"0", "signal", 0}, {"1", "RTI", 0}, {"2", "CPU", 0}, {"3", "monitor", 0}, {"3", "monitor", SIGTERM}};
    for (const auto& c : cases) {
        ::setenv("PEXUL_THREAD_STARTS_BEFORE_REFUSAL", c.starts, 1);
        ProgramRun program(folder);
        ::unsetenv("PEXUL_THREAD_STARTS_BEFORE_REFUSAL");
        // The input stays open: the program ends by itself.
        program.write("wd 0 100 written.bin\nec ed0000 a5\nq\n");
        if (c.end_signal != 0) {
            EXPECT_TRUE(program.wait_for("MC68K Reset\n")) << program.output();
            program.signal(c.end_signal);
        }
        EXPECT_EQ(program.wait_for_exit(), 255) << c.thread << program.output();
        EXPECT_EQ(program.errors(), std::string("cannot create the ") + c.thread +
                                        " thread: Resource temporarily unavailable\n");
        const std::string out = program.output();
        EXPECT_NE(out.find("MC68K Reset\n"), std::string::npos) << c.thread << out;
        EXPECT_EQ(out.find("M68K>"), std::string::npos) << c.thread << out;
        EXPECT_EQ(out.find("SRAM Saving"), std::string::npos) << c.thread << out;
        EXPECT_EQ(folder.read("sram.ram"), sram) << c.thread;
        EXPECT_EQ(folder.read("pexul.ini"), settings) << c.thread;
        EXPECT_EQ(folder.names(), files_at_start) << c.thread;
    }
}

// Under a small stack limit the main thread has only what the limit leaves
// it, less an offset the host picks at random, so each limit runs a few
// times. The environment is kept small: it lies on that stack too.
class SmallStack : public Surroundings {
protected:
    struct Outcome {
        int exit_code;
        std::string output, errors, sram;
    };

    Outcome run(rlim_t kilobytes, const std::vector<std::string>& environment = {}) {
        std::filesystem::remove(folder.file("sram.ram"));
        ProgramRun program(folder, ProgramRun::Output::file, ProgramRun::Input::pipe, "",
                           {{RLIMIT_STACK, kilobytes * 1024}}, environment);
        program.write("ec ed0000 5a\nq\n");
        Outcome outcome{program.wait_for_exit(), program.output(), program.errors(), ""};
        if (folder.exists("sram.ram")) outcome.sram = folder.read("sram.ram");
        return outcome;
    }

    static void expect_saved(const Outcome& outcome, rlim_t kilobytes) {
        EXPECT_EQ(outcome.exit_code, 0) << kilobytes << " KB\n" << outcome.output << outcome.errors;
        EXPECT_NE(outcome.output.find("00ED0000 00 -> 5A\nM68K>SRAM Saving [16KB] sram.ram ...\n"), std::string::npos)
            << kilobytes << " KB\n" << outcome.output;
        EXPECT_EQ(outcome.sram.substr(0, 2), std::string("\x5A\0", 2)) << kilobytes << " KB";
        EXPECT_EQ(outcome.sram.size(), 16384u) << kilobytes << " KB";
    }
};

TEST_F(SmallStack, QSavesTheSramUnderA16Or24KbLimit) {
    if (sanitized_build) GTEST_SKIP() << "a sanitizer's larger frames need more stack than these limits leave";
    for (rlim_t kilobytes : {16, 24}) {
        for (int run_count = 0; run_count < 4; ++run_count) {
            const Outcome outcome = run(kilobytes);
            expect_saved(outcome, kilobytes);
            EXPECT_EQ(outcome.errors, "") << kilobytes << " KB";
        }
    }
}

// Below 16 KB the program either runs and saves at q, or says in one line
// that the limit is too small and ends before its first prompt; the host's
// loader, before the program, dies of the smallest limits without a word.
TEST_F(SmallStack, ALimitTooSmallIsSaidBeforeThePromptAndNothingDiesLater) {
    if (sanitized_build) GTEST_SKIP() << "a sanitizer's larger frames need more stack than these limits leave";
    for (rlim_t kilobytes = 6; kilobytes < 16; ++kilobytes) {
        for (int run_count = 0; run_count < 3; ++run_count) {
            const Outcome outcome = run(kilobytes);
            if (outcome.exit_code == 0) {
                expect_saved(outcome, kilobytes);
            } else if (outcome.exit_code == 255) {
                EXPECT_EQ(outcome.output, "") << kilobytes << " KB";
                EXPECT_TRUE(outcome.errors.starts_with("the stack limit leaves ") &&
                            outcome.errors.ends_with(" KB, the program needs 6 KB: raise it (ulimit -s)\n") &&
                            count(outcome.errors, "\n") == 1)
                    << kilobytes << " KB: " << outcome.errors;
                EXPECT_EQ(outcome.sram, "") << kilobytes << " KB";
            } else {
                EXPECT_EQ(outcome.exit_code, -1) << kilobytes << " KB";
                EXPECT_EQ(outcome.output + outcome.errors, "") << kilobytes << " KB: died after its start";
            }
        }
    }
}

// A desktop needs far more stack than the limit leaves: the run is headless
// (the display is never opened), says why on a build that has a desktop,
// and saves.
TEST_F(SmallStack, ADesktopWithoutRoomRunsHeadless) {
    if (sanitized_build) GTEST_SKIP() << "a sanitizer's larger frames need more stack than this limit leaves";
    const Outcome outcome = run(32, {"DISPLAY=:65000"});
    expect_saved(outcome, 32);
    if (PEXUL_HAS_DESKTOP) {
        EXPECT_TRUE(outcome.errors.starts_with("cannot open display :65000: the stack limit leaves ") &&
                    outcome.errors.ends_with(" KB, the desktop needs 256 KB: running without windows\n") &&
                    count(outcome.errors, "\n") == 1)
            << outcome.errors;
    } else {
        EXPECT_EQ(outcome.errors, "");
    }
}

TEST_F(Surroundings, PageChangesKeepTheResidentMemoryBounded) {
    if (!freed_memory_leaves_the_process) GTEST_SKIP() << "resident memory is not measured here";
    ProgramRun program(folder);
    ASSERT_TRUE(program.wait_for("M68K>"));
    const std::string pid = std::to_string(program.pid());
    program.command("xd");
    program.command("g");
    const uint64_t before = resident_bytes(pid);
    // Each cycle writes to two parts of the page, so that each page it
    // allocates becomes resident where it is written.
    std::string script;
    for (int cycle = 0; cycle < 3000; ++cycle) script += "ma 40\nec 400000 1\nec 40F000 1\nmf 40\n";
    program.write(script);
    // The monitor takes one line after another: once ml answers, every cycle has run.
    program.send("ml");
    ASSERT_TRUE(program.wait_for("memory allocated addr\n0000    "));
    EXPECT_LT(static_cast<int64_t>(resident_bytes(pid) - before), int64_t{8} << 20);
    EXPECT_EQ(program.finish(), 0);
}

}  // namespace
