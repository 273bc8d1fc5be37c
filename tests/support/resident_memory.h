// The resident memory of a process, as the host counts it.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <unistd.h>

// AddressSanitizer keeps freed memory aside (its quarantine), so under it
// resident memory says nothing about what the program releases.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool freed_memory_leaves_the_process = false;
#else
constexpr bool freed_memory_leaves_the_process = true;
#endif

// Resident bytes of the process (the calling one by default); 0 when the
// host cannot say.
inline uint64_t resident_bytes(const std::string& pid = "self") {
    std::ifstream statm("/proc/" + pid + "/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}
