// Start-up filling of the memory map from the [memory] and [load] sections
// of the settings file.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "platform/console.h"
#include "platform/settings_file.h"
#include "machine/memory.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

constexpr size_t section_buffer_size = 16384;

// Parses "key=value": the key as one to max_digits hexadecimal digits, the
// value as a file name (take_file_name). False for any other form.
bool parse_entry(char* entry, int max_digits, uint32_t* key, const char** value) {
    char* p = entry;
    while (*p == ' ' || *p == '\t') ++p;
    uint32_t number = 0;
    int digits = 0;
    for (; std::isxdigit(static_cast<unsigned char>(*p)); ++p, ++digits) {
        int c = std::tolower(static_cast<unsigned char>(*p));
        number = number << 4 | static_cast<uint32_t>(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    if (digits == 0 || digits > max_digits) return false;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p++ != '=') return false;
    const char* name = take_file_name(p);
    if (*name == '\0') return false;
    *key = number;
    *value = name;
    return true;
}

// Calls handle(key, value) for each well-formed entry of the section, in file
// order, up to the first malformed one. handle returns false to stop.
template <class Handler>
void for_each_entry(const char* section, int max_digits, Handler handle) {
    std::vector<char> text(section_buffer_size);
    size_t length = platform::profile_section(section, text.data(), text.size(), settings_file_path);
    for (size_t at = 0; at < length && text[at];) {
        char* entry = text.data() + at;
        at += std::strlen(entry) + 1;
        uint32_t key;
        const char* value;
        if (!parse_entry(entry, max_digits, &key, &value) || !handle(key, value)) return;
    }
}

// Returns false when a page could not be allocated for a missing image,
// which ends the [memory] section.
bool load_image(Memory& memory, uint32_t page_number, const char* name) {
    platform::File file;
    if (!file.open_read(name)) {
        console.print(".");
        if (memory.alloc_page(static_cast<uint16_t>(page_number))) return true;
        console.print("out of memory ...\n");
        return false;
    }
    console.print("%04X <= %s\n", page_number, name);
    int64_t size = file.size();
    int64_t pages = size > 0 ? (size + page_size - 1) / page_size : 0;
    for (int64_t i = 0; i < pages; ++i) {
        auto number = static_cast<uint16_t>(page_number + i);
        if (!memory.alloc_page(number)) {
            console.print("out of memory ...\n");
            break;
        }
        file.read(memory.page_at(Memory::page_index(number)), page_size);
    }
    return true;
}

// Copies the file byte after byte from the address on, straight into the
// pages; bytes that fall into an absent page are skipped.
void load_file(Memory& memory, uint32_t address, const char* name) {
    platform::File file;
    if (!file.open_read(name)) {
        console.print("faile load ... <%s>\n", name);
        return;
    }
    console.print("%08X <= %s\n", address, name);
    std::vector<uint8_t> chunk(page_size);
    int64_t got;
    while ((got = file.read(chunk.data(), chunk.size())) > 0) {
        auto length = static_cast<size_t>(got);
        for (size_t done = 0; done < length;) {
            uint32_t offset = address & 0xFFFF;
            size_t span = std::min<size_t>(length - done, page_size - offset);
            if (uint8_t* page = memory.page_at(address >> 16))
                std::memcpy(page + offset, chunk.data() + done, span);
            done += span;
            address += static_cast<uint32_t>(span);
        }
    }
}

}  // namespace

void Memory::load_images() {
    free_all();

    for_each_entry("memory", 4, [this](uint32_t page_number, const char* name) {
        return load_image(*this, page_number, name);
    });
    console.print("\n");

    for_each_entry("load", 8, [this](uint32_t address, const char* name) {
        load_file(*this, address, name);
        return true;
    });
    console.print("\n");

    uint8_t* rom = page_at(0xFF);
    uint8_t* low = page_at(0x00);
    if (rom && low) {
        console.print("memcopy 0x00ff -> 0x0000\n");
        std::memcpy(low, rom, page_size);
    }
}
