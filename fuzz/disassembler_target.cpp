// Fuzz target: the disassembler. The input gives an address, which of the
// pages there and after it exist (absent ones are unmapped, or device
// registers at $E80000-$EBFFFF), whether device accesses are logged, how
// many instructions to list, and the words to list. Each call writes one
// listing line, whose pieces may have the memory map's log lines between
// them: the address, the words column with 1 to 5 words, exactly the words
// in memory there, and printable text ending in the one line end; the
// listing address moves past those words.
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "fuzz/fresh_machine.h"
#include "fuzz/harness.h"
#include "machine/mc68k.h"
#include "machine/memory.h"
#include "platform/console.h"
#include "platform/console_io.h"

namespace {

constexpr int most_lines = 8;
constexpr uint32_t most_words = 5;
constexpr size_t address_width = 9;  // "%08lX "
constexpr size_t column_width = 25;

int output_pipe[2];

// What the console wrote since the last call.
std::string take_output() {
    std::string text;
    char chunk[4096];
    ssize_t n;
    while ((n = ::read(output_pipe[0], chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<size_t>(n));
    return text;
}

std::string expected_prefix(uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X ", address);
    return text;
}

std::string expected_column(uint32_t address, uint32_t words) {
    std::string column;
    for (uint32_t i = 0; i < words; ++i) {
        char word[8];
        std::snprintf(word, sizeof word, "%04X ", memory.read_word(address + 2 * i));
        column += word;
    }
    column.resize(column_width, ' ');
    return column;
}

// Walks the output of one call: log lines (a tab first, a line end last)
// may stand before each piece of the listing line and after it.
class ListingOutput {
public:
    explicit ListingOutput(std::string text) : text_(std::move(text)) {}

    std::string piece(size_t length) {
        skip_log_lines();
        std::string taken = text_.substr(at_, length);
        at_ += taken.size();
        return taken;
    }
    std::string rest_of_line() {
        skip_log_lines();
        const size_t end = text_.find('\n', at_);
        return piece(end == std::string::npos ? text_.size() - at_ : end + 1 - at_);
    }
    bool only_log_lines_left() {
        skip_log_lines();
        return at_ == text_.size();
    }

private:
    void skip_log_lines() {
        while (at_ < text_.size() && text_[at_] == '\t') {
            const size_t end = text_.find('\n', at_);
            fuzz::require(end != std::string::npos, "a log line ends in a line end");
            at_ = end + 1;
        }
    }

    std::string text_;
    size_t at_ = 0;
};

bool printable_text(const std::string& mnemonic) {
    if (mnemonic.size() < 2 || mnemonic.back() != '\n') return false;
    for (size_t i = 0; i + 1 < mnemonic.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(mnemonic[i]);
        if (c != '\t' && (c < 0x20 || c > 0x7E)) return false;
    }
    return mnemonic[0] != '\t' && mnemonic[0] != ' ';
}

void list_one() {
    const uint32_t address = mc68k.disassembly_address;
    const uint16_t opcode = memory.read_word(address);  // as the u command reads it
    take_output();
    mc68k.disassemble(opcode);
    ListingOutput output(take_output());
    const uint32_t words = (mc68k.disassembly_address - address) / 2;
    fuzz::require(mc68k.disassembly_address - address == 2 * words && words >= 1 && words <= most_words,
                  "the listing address moves past 1 to 5 words");
    fuzz::require(output.piece(address_width) == expected_prefix(address), "the line begins with its address");
    const std::string column = output.piece(column_width);
    const std::string mnemonic = output.rest_of_line();
    fuzz::require(output.only_log_lines_left(), "the listing is one line");
    fuzz::require(printable_text(mnemonic), "the mnemonic text is printable and ends the line");
    fuzz::require(column == expected_column(address, words), "the words column shows the words in memory");
    take_output();
}

void set_up(fuzz::InputReader& input) {
    const uint32_t address = input.take<uint32_t>() & ~uint32_t{1};
    const uint8_t present = input.byte();
    fuzz::fresh_machine();
    if (present & 1) memory.alloc_page(static_cast<uint16_t>(address >> 16));
    if (present & 2) memory.alloc_page(static_cast<uint16_t>((address >> 16) + 1));
    for (uint32_t at = address; input.rest_size() > 0; ++at) {
        const uint8_t byte = input.byte();
        if (uint8_t* page = memory.page_at(at >> 16)) page[at & 0xFFFF] = byte;
    }
    mc68k.VSR = present & 4 ? vsr::display_device_access : 0;
    mc68k.disassembly_address = address;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::require(::pipe2(output_pipe, O_NONBLOCK | O_CLOEXEC) == 0, "the output pipe opens");
    platform::set_std_output_handle(output_pipe[1]);
    console.open();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(data, size);
    const int lines = 1 + input.byte() % most_lines;
    set_up(input);
    for (int i = 0; i < lines; ++i) list_one();
    return 0;
}
