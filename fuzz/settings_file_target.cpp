// Fuzz target: the settings-file reader and writer. The input is the whole
// settings file. Every key of the key table is read, then the one key that
// the program writes ([memory] 00ed := sram.ram, as the SRAM save does when
// it has no file) is written back. Afterwards the key reads back as written
// and nothing else that a reader sees has changed: the [system] keys and
// the [load] section read as before, and the [memory] section holds the
// same entries with only the first 00ed entry changed, or one added at its
// end. (Entries are compared only for text files that leave the section
// buffer room: a NUL byte or a cut section makes entries that no line has.)
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "platform/profile.h"
#include "platform/settings_file.h"

namespace {

constexpr size_t section_size = 16384;
constexpr size_t room_to_grow = 64;
constexpr size_t version_name_size = 256;
constexpr size_t sram_name_size = 260;
constexpr const char* sram_key = "00ed";
constexpr const char* sram_name = "sram.ram";

struct Section {
    std::vector<std::string> entries;
    bool full = false;  // near the buffer's end: a longer section may be cut
};

struct Settings {
    int interrupt_delay_step;
    int sram_64k;
    std::string version_name;
    std::string sram_image;
    Section memory;
    Section load;
};

Section read_section(const char* name) {
    std::vector<char> text(section_size);
    Section section;
    const size_t length = platform::profile_section(name, text.data(), text.size(), settings_file_path);
    section.full = length + room_to_grow > section_size;
    for (size_t at = 0; at < length && text[at]; at += section.entries.back().size() + 1)
        section.entries.emplace_back(text.data() + at);
    return section;
}

std::string read_string(const char* section, const char* key, size_t size) {
    std::vector<char> value(size);
    platform::profile_string(section, key, "", value.data(), value.size(), settings_file_path);
    return value.data();
}

Settings read_every_key() {
    return {
        platform::profile_int("system", "interrupt_delay_step", 256, settings_file_path),
        platform::profile_int("system", "sram_64k", 0, settings_file_path),
        read_string("system", "version_name", version_name_size),
        read_string("memory", sram_key, sram_name_size),
        read_section("memory"),
        read_section("load"),
    };
}

bool names_key(const std::string& entry, const char* key) {
    const size_t equals = entry.find('=');
    if (equals != std::strlen(key)) return false;
    for (size_t i = 0; i < equals; ++i)
        if (std::tolower(static_cast<unsigned char>(entry[i])) != key[i]) return false;
    return true;
}

// The [memory] entries as they must read after the write.
std::vector<std::string> with_sram_name(std::vector<std::string> entries) {
    for (std::string& entry : entries) {
        if (names_key(entry, sram_key)) {
            entry = entry.substr(0, entry.find('=') + 1) + sram_name;
            return entries;
        }
    }
    entries.push_back(std::string(sram_key) + "=" + sram_name);
    return entries;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::write_scratch_file("pexul.ini", data, size);
    const Settings before = read_every_key();
    fuzz::require(platform::write_profile_string("memory", sram_key, sram_name, settings_file_path),
                  "the key is written");
    const Settings after = read_every_key();

    fuzz::require(after.sram_image == sram_name, "the key reads back as written");
    fuzz::require(after.interrupt_delay_step == before.interrupt_delay_step &&
                      after.sram_64k == before.sram_64k && after.version_name == before.version_name,
                  "the [system] keys read as before");
    const bool text = std::find(data, data + size, 0) == data + size;
    if (text && !before.load.full)
        fuzz::require(after.load.entries == before.load.entries, "[load] reads as before");
    if (text && !before.memory.full)
        fuzz::require(after.memory.entries == with_sram_name(before.memory.entries),
                      "[memory] changes only in its 00ed entry");
    fuzz::clear_scratch_folder();
    return 0;
}
