// Fuzz target: the memory image loader. The input is a settings file and up
// to four files beside it, named a, b, c and d, all separated by NUL bytes.
// The first byte of each file's part makes the file longer by a multiple of
// 36 KB of zeros, so that images span several pages and load files cross
// page ends. Names in the settings file cannot leave the scratch folder.
// After the load every alias shows its base page, and page $00 holds what
// page $FF holds when both are there.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "machine/memory.h"

namespace {

constexpr const char* file_names[] = {"a", "b", "c", "d"};
constexpr size_t padding_step = 0x9000;
constexpr uint32_t base_entries = 0x100;

std::vector<std::string> split_at_nul(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) parts.emplace_back();
        else parts.back().push_back(static_cast<char>(data[i]));
    }
    return parts;
}

void write_file(const char* name, const std::string& part) {
    std::string contents = part.empty() ? part : part.substr(1);
    if (!part.empty()) contents.resize(contents.size() + (part[0] & 7) * padding_step, '\0');
    fuzz::write_scratch_file(name, contents.data(), contents.size());
}

void check_page_table() {
    for (uint32_t entry = 0; entry < base_entries; ++entry) {
        uint8_t* page = memory.page_at(entry);
        for (uint32_t alias = entry + base_entries; alias < page_table_entries; alias += base_entries)
            fuzz::require(memory.page_at(alias) == page, "every alias shows its base page");
    }
    const uint8_t* rom = memory.page_at(0xFF);
    const uint8_t* low = memory.page_at(0x00);
    if (rom && low) fuzz::require(std::memcmp(rom, low, page_size) == 0, "page $00 is a copy of page $FF");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_scratch_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts = split_at_nul(data, size);
    fuzz::confine_names(parts[0]);
    fuzz::write_scratch_file("pexul.ini", parts[0].data(), parts[0].size());
    for (size_t i = 1; i < parts.size() && i <= std::size(file_names); ++i) write_file(file_names[i - 1], parts[i]);
    memory.load_images();
    check_page_table();
    fuzz::clear_scratch_folder();
    return 0;
}
