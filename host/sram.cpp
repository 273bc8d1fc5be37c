#include "host/sram.h"

#include <cctype>
#include <cstdio>

#include "platform/console.h"
#include "platform/settings_file.h"
#include "machine/memory.h"
#include "platform/files.h"
#include "platform/profile.h"

SRAM sram;

namespace {

constexpr size_t name_size = 260;
constexpr uint32_t size_16k_bytes = 0x4000;
constexpr uint32_t size_64k_bytes = 0x10000;

}  // namespace

void SRAM::load_settings() {
    int value = platform::profile_int("system", "sram_64k", 0, settings_file_path);
    if ((value & 0xFF) == 1) flags |= size_64k;
}

void SRAM::save() {
    char name[name_size];
    platform::profile_string("memory", "00ed", "", name, sizeof name, settings_file_path);
    // The image loader takes the name up to its first blank; the save writes
    // that same file.
    for (char* c = name; *c; ++c) {
        if (std::isspace(static_cast<unsigned char>(*c))) {
            *c = '\0';
            break;
        }
    }
    char temporary[name_size + 4];
    std::snprintf(temporary, sizeof temporary, "%s.tmp", name);

    platform::File file;
    if (!name[0] || !file.create(temporary)) {
        if (name[0] && platform::file_exists(name)) {
            console.print("SRAM not saved: cannot create %s\n", temporary);
            return;
        }
        platform::write_profile_string("memory", "00ed", "sram.ram", settings_file_path);
        return;
    }

    const uint8_t* page = memory.sram_page();
    if (!page) {
        file.close();
        platform::remove_file(temporary);
        console.print("SRAM not saved: page $ED is not allocated, %s left unchanged\n", name);
        return;
    }

    bool whole_page = flags & size_64k;
    uint32_t length = whole_page ? size_64k_bytes : size_16k_bytes;
    console.print(whole_page ? "SRAM Saving [64KB] %s ...\n" : "SRAM Saving [16KB] %s ...\n", name);
    if (!platform::replace_from_temporary(file, temporary, name, page, length))
        console.print("SRAM not saved: write failed %s\n", name);
}
