// Replays inputs through a fuzz target's entry function, without the fuzzer:
// each argument is an input file or a folder of them (a missing folder has
// none). A fault ends the run the way it ends the fuzzer's. The paths are
// made absolute first: a target may make its scratch folder the current
// directory.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& place) {
    std::vector<std::filesystem::path> files;
    std::error_code ignored;
    if (std::filesystem::is_regular_file(place, ignored)) return {place};
    for (const auto& entry : std::filesystem::directory_iterator(place, ignored))
        if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i)
        for (const auto& file : inputs_in(std::filesystem::absolute(argv[i]))) inputs.push_back(file);
    LLVMFuzzerInitialize(&argc, &argv);
    for (const auto& file : inputs) {
        std::fprintf(stderr, "replay %s\n", file.c_str());
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
