#include "host/sram.h"

#include <cerrno>
#include <string>

#include "machine/memory.h"
#include "platform/console.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "platform/settings_file.h"

SRAM sram;

namespace {

constexpr uint32_t size_16k_bytes = 0x4000;
constexpr uint32_t size_64k_bytes = 0x10000;
constexpr char default_name[] = "sram.ram";

void record_default_name() {
    platform::write_profile_string("memory", "00ed", default_name, settings_file_path);
}

}  // namespace

void SRAM::load_settings() {
    int value = platform::profile_int("system", "sram_64k", 0, settings_file_path);
    if ((value & 0xFF) == 1) flags |= size_64k;
}

// Every buffer lives on the heap: the save runs at shutdown on the main
// thread, whose stack may be as small as the limit it was started under.
void SRAM::save() {
    std::string value(platform::host_path_size, '\0');
    const size_t length =
        platform::profile_string("memory", "00ed", "", value.data(), value.size(), settings_file_path);
    if (length + 1 >= value.size()) {
        console.print("SRAM not saved: the name in [memory] 00ed is longer than a path can be\n");
        record_default_name();
        return;
    }
    // The image loader takes the name by the same rule, so the save writes
    // the file that the next start loads.
    const char* name = take_file_name(value.data());

    // An empty name leaves the host path empty, which begin gives up on.
    std::string host;
    platform::to_host_path(name, host);
    platform::FileReplacement replacement;
    if (!replacement.begin(host.c_str())) {
        // A name whose folder does not exist (or no name) is given up
        // silently; a name that cannot be written for any other reason is
        // said, with the reason.
        if (replacement.error() != ENOENT)
            console.print("SRAM not saved: %s: %s\n", name, replacement.reason());
        record_default_name();
        return;
    }

    const uint8_t* page = memory.sram_page();
    if (!page) {
        console.print("SRAM not saved: page $ED is not allocated, %s left unchanged\n", name);
        return;
    }

    bool whole_page = flags & size_64k;
    uint32_t bytes = whole_page ? size_64k_bytes : size_16k_bytes;
    console.print(whole_page ? "SRAM Saving [64KB] %s ...\n" : "SRAM Saving [16KB] %s ...\n", name);
    if (replacement.commit(page, bytes)) return;
    using Failure = platform::FileReplacement::Failure;
    if (replacement.failure() == Failure::folder_sync)
        console.print("SRAM saved, but %s may not survive a crash: its folder was not flushed: %s\n", name,
                      replacement.reason());
    else if (replacement.failure() == Failure::rename)
        console.print("SRAM not saved: %s: cannot replace it: %s\n", name, replacement.reason());
    else
        console.print("SRAM not saved: %s: write failed: %s\n", name, replacement.reason());
}
