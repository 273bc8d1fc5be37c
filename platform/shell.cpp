#include "platform/shell.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform {

namespace {

constexpr const char* opener = "xdg-open";

// The opener's full path from PATH, looked up before forking so that the
// child only calls what is safe after a fork.
std::string find_opener() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string folders = path;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + opener;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts the opener in a grandchild, so that it is nobody's child here and
// no zombie is left when it ends; the child ends at once. 0 once the exec
// has happened, else the errno of what failed: the child or grandchild
// writes it into the pipe, which the exec closes.
int start_opener(const std::string& program, char** arguments) {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return errno;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const pid_t grandchild = ::fork();
        if (grandchild > 0) ::_exit(0);
        if (grandchild == 0) ::execve(program.c_str(), arguments, environ);
        // Here only when the fork or the exec failed.
        const int failure = errno;
        [[maybe_unused]] ssize_t n = ::write(report[1], &failure, sizeof failure);
        ::_exit(127);
    }
    int failure = child < 0 ? errno : 0;
    ::close(report[1]);
    if (child > 0) {
        int status;
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) continue;
        ssize_t got;
        while ((got = ::read(report[0], &failure, sizeof failure)) < 0 && errno == EINTR) continue;
        if (got != sizeof failure) failure = 0;
    }
    ::close(report[0]);
    return failure;
}

// One line on standard error: the page stays unopened and nothing else says so.
void say_not_opened(const char* address, const std::string& why) {
    const std::string line = std::string("cannot open ") + address + " in a browser: " + why + "\n";
    [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace

bool shell_open(const char* address) {
    if (address == nullptr || *address == '\0') return false;
    std::string program = find_opener();
    if (program.empty()) {
        say_not_opened(address, std::string(opener) + " not found (Debian package xdg-utils)");
        return false;
    }
    std::string argument = address;
    char* arguments[] = {const_cast<char*>(opener), argument.data(), nullptr};
    if (int failure = start_opener(program, arguments)) {
        say_not_opened(address, program + " could not be started: " + std::strerror(failure));
        return false;
    }
    return true;
}

}  // namespace platform
