/*
 * Runs the program in a child process, with its input and output redirected, and drives it from a
 * test. A test writes text to the input pipe, polls the collected output for a reply, and ends by
 * closing the pipe and collecting the exit code. seen_ carries the place in the output from one
 * wait to the next, and child_ is above 0 only while there is a process to signal or reap.
 */
#include "tests/support/program_run.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

std::string looping_image() {
    std::string image(0x402, '\0');
    // The 68000's reset vectors: stack pointer $00010000, then program counter $00000400.
    const unsigned char vectors[8] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x04, 0x00};
    image.replace(0, 8, reinterpret_cast<const char*>(vectors), 8);
    // $60FE is BRA with displacement -2, counted from $402, so it branches to itself at $400.
    image[0x400] = 0x60;
    image[0x401] = static_cast<char>(0xFE);
    return image;
}

ProgramFolder::ProgramFolder() {
    std::error_code error;
    if (!std::filesystem::copy_file(PEXUL_PROGRAM, file("pexul"), error)) {
        ADD_FAILURE() << "no copy of " << PEXUL_PROGRAM << ": " << error.message();
    }
}

ProgramRun::ProgramRun(const ProgramFolder& folder, Output output, Input input_kind, const std::string& program_path,
                       const std::vector<Limit>& limits)
    : output_file_(folder.file("stdout.txt")), error_file_(folder.file("stderr.txt")) {
    // Every descriptor is close-on-exec; dup2 gives the child's standard
    // ones without it, so the program holds no other end of a pipe.
    int input[2];
    // -1 marks ends that were not opened, so the closing loop below passes over them when output
    // goes to a file.
    int unread[2] = {-1, -1};
    if (::pipe2(input, O_CLOEXEC) != 0 ||
        (output == Output::unread_pipe && ::pipe2(unread, O_CLOEXEC) != 0)) {
        ADD_FAILURE() << "no pipe for the program";
        return;
    }
    const std::string program = program_path.empty() ? folder.file("pexul") : program_path;
    // Gone before the program starts, so that a wait finds nothing of an
    // earlier run in the same folder.
    std::error_code ignored;
    std::filesystem::remove(output_file_, ignored);
    std::filesystem::remove(error_file_, ignored);
    // A write to a program that has ended is a short write, not the end of
    // the test.
    std::signal(SIGPIPE, SIG_IGN);
    child_ = ::fork();
    if (child_ == 0) {
        // As a shell starts it: a broken pipe's signal not ignored.
        std::signal(SIGPIPE, SIG_DFL);
        if (input_kind == Input::closed) ::close(STDIN_FILENO);
        else ::dup2(input[0], STDIN_FILENO);
        if (output == Output::unread_pipe) {
            ::dup2(unread[1], STDOUT_FILENO);
        } else {
            // With standard input closed, this open can be given descriptor 0. Close-on-exec drops
            // it again, so the program still starts without standard input.
            const int out = ::open(output_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            // The exit code tells which step failed before the program ran: 120 a redirection, 121
            // the exec, 122 a limit.
            if (out < 0) ::_exit(120);
            ::dup2(out, STDOUT_FILENO);
        }
        const int errors = ::open(error_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (errors < 0) ::_exit(120);
        ::dup2(errors, STDERR_FILENO);
        for (const Limit& limit : limits) {
            rlimit value;
            if (::getrlimit(limit.resource, &value) != 0) ::_exit(122);
            // Only the soft limit changes; one above the hard limit makes setrlimit fail. Limits
            // come after the files are open, so they cannot hinder the redirection.
            value.rlim_cur = limit.value;
            if (::setrlimit(limit.resource, &value) != 0) ::_exit(122);
        }
        ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ::close(input[0]);
    // Once these copies are closed and the exec has closed the child's, an unread pipe has no
    // reader, and the program's writes to it raise SIGPIPE.
    for (int end : unread) {
        if (end >= 0) ::close(end);
    }
    if (child_ < 0) {
        ADD_FAILURE() << "the program did not start";
        ::close(input[1]);
        return;
    }
    input_ = input[1];
}

ProgramRun::~ProgramRun() {
    if (input_ >= 0) ::close(input_);
    // kill with 0 or -1 would reach the test's own process group or every process it may signal.
    if (child_ > 0) {
        ::kill(child_, SIGKILL);
        ::waitpid(child_, nullptr, 0);
    }
}

void ProgramRun::write(const std::string& text) {
    if (input_ < 0 || text.empty()) return;
    [[maybe_unused]] ssize_t n = ::write(input_, text.data(), text.size());
}

bool ProgramRun::wait_for(const std::string& text) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        // The search starts behind the previous match, so a prompt that answered one command is
        // not taken as the answer to the next.
        const size_t at = output().find(text, seen_);
        if (at != std::string::npos) {
            seen_ = at + text.size();
            return true;
        }
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
}

void ProgramRun::command(const std::string& line) {
    send(line);
    EXPECT_TRUE(wait_for("M68K>")) << line << "\n" << output();
}

int ProgramRun::finish() {
    if (input_ >= 0) ::close(input_);
    // Keeps the destructor from closing the descriptor a second time, when its number may belong
    // to another file.
    input_ = -1;
    return wait_for_exit();
}

void ProgramRun::signal(int number) {
    if (child_ > 0) ::kill(child_, number);
}

int ProgramRun::wait_for_exit() {
    // A second call returns the code kept from the first.
    if (child_ <= 0) return exit_code_;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    int status = 0;
    pid_t ended;
    while ((ended = ::waitpid(child_, &status, WNOHANG)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
            break;
        }
        std::this_thread::sleep_for(10ms);
    }
    // After a timeout ended is still 0, so the result is -1, as it is for a program ended by a
    // signal.
    exit_code_ = ended == child_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The process is reaped and its number may be reused, so signal() and the destructor must not
    // use it again.
    child_ = 0;
    return exit_code_;
}
