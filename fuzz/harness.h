// What every fuzz target shares: reading values off the input, the scratch
// folder that is the current directory and the settings file's folder, a
// console that prints nowhere, and the check that ends a run as a fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Reads values from the front of the input, big-endian; past its end every
// value is 0, so any input is a whole case.
class InputReader {
public:
    InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    template <class T>
    T take() {
        T value = 0;
        for (size_t i = 0; i < sizeof(T); ++i) value = static_cast<T>(value << 8 | byte());
        return value;
    }
    const uint8_t* rest() const { return data_ + at_; }
    size_t rest_size() const { return size_ - at_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Once per process: a new scratch folder becomes the current directory and
// the program folder (its pexul.ini is the settings file); it is removed at
// exit. Files larger than 1 MB cannot be written, so no input fills the
// disk. Console output goes nowhere from then on.
void enter_scratch_folder();
// Removes every file that the last input left in the scratch folder.
void clear_scratch_folder();
void write_scratch_file(const char* name, const void* bytes, size_t size);

// Console output goes nowhere (it is still formatted).
void silence_console();

// Folder separators ('/' and '\') become '_', so a name taken from the text
// can only name a file in the current folder.
void confine_names(char* text, size_t size);
void confine_names(std::string& text);

// Ends the run as a fault (an abort, which the fuzzer keeps as a crash)
// unless the condition holds.
void require(bool condition, const char* what);

}  // namespace fuzz
