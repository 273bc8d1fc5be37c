#include "platform/shell.h"

#include <cerrno>
#include <cstdlib>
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

}  // namespace

bool shell_open(const char* address) {
    if (address == nullptr || *address == '\0') return false;
    std::string program = find_opener();
    if (program.empty()) return false;
    std::string argument = address;
    char* arguments[] = {const_cast<char*>(opener), argument.data(), nullptr};

    // The opener runs in a grandchild, so that it is nobody's child here and
    // no zombie is left when it ends; the child ends at once.
    pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::fork() == 0) {
            ::execve(program.c_str(), arguments, environ);
            ::_exit(127);
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace platform
