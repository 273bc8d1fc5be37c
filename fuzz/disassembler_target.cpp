// Fuzz target: the disassembler. The input gives an address, which of the
// pages there and after it exist (absent ones are unmapped, or device
// registers at $E80000-$EBFFFF), whether device accesses are logged, how
// many instructions to list, and the words to list. Each call writes one
// listing line, whose pieces may have the memory map's log lines between
// them: the address, the words column with 1 to 5 words, exactly the words
// in memory there, and printable text ending in the one line end; the
// listing address moves past those words, and nothing else changes (the
// CPU record, the pages and their bytes).
//
// The line is also checked against what the MC68000's encoding gives,
// worked out here from the opcode word's fields and not from the form
// table: its length (the instruction's own extension words, then those of
// each effective address by its mode and the operation size), and the text
// of each operand that follows from the words alone (every addressing
// mode, with the index register of a brief extension word, and the
// immediate data).
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "fuzz/fresh_machine.h"
#include "fuzz/harness.h"
#include "fuzz/unchanged_machine.h"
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

// ---- Lengths and operand texts from the encoding.

// An operand named by the opcode word: an addressing mode's mode and
// register field as encoded (mode 7 takes the register field as its
// submode), and the operation size in bytes for an immediate.
struct Operand {
    unsigned mode, reg;
    int bytes;
};

// What the instruction's own extension words hold, before the operands'.
enum class Own { none, word, immediate, bit_number };

struct Layout {
    Own own = Own::none;
    int own_bytes = 0;  // Own::immediate: its size
    Operand operands[2];
    int count = 0;
};

int size_bytes(unsigned field) { return field == 0 ? 1 : field == 1 ? 2 : field == 2 ? 4 : 0; }

// The extension words of an operand; -1 for mode 7 with submode 5-7.
int operand_words(const Operand& operand) {
    if (operand.mode < 5) return 0;
    if (operand.mode < 7) return 1;
    switch (operand.reg) {
    case 0: case 2: case 3: return 1;
    case 1: return 2;
    case 4: return operand.bytes == 4 ? 2 : 1;
    default: return -1;
    }
}

// The MC68000's encoding, line by line; false for a word that no
// instruction has (lines A and F, a size field of 3 where a size stands).
bool layout_of(uint16_t op, Layout& l) {
    const unsigned x = op >> 9 & 7, size = op >> 6 & 3, mode = op >> 3 & 7, y = op & 7;
    const bool bit8 = (op & 0x0100) != 0;
    auto add = [&](unsigned m, unsigned r, int bytes) { l.operands[l.count++] = {m, r, bytes}; };
    auto ea = [&](int bytes) { add(mode, y, bytes); };
    auto own = [&](Own kind, int bytes = 0) {
        l.own = kind;
        l.own_bytes = bytes;
    };
    switch (op >> 12) {
    case 0x0:
        if (bit8 && mode == 1) add(5, y, 2);  // MOVEP: d16(An)
        else if (bit8) ea(1);              // BTST, BCHG, BCLR, BSET Dn,<ea>
        else if (x == 4) own(Own::bit_number), ea(1);
        else if (x == 7) return false;
        else if ((op & 0x3F) == 0x3C && size < 2 && (x == 0 || x == 1 || x == 5))
            own(Own::immediate, size + 1);  // ORI, ANDI, EORI to CCR and SR
        else if (size == 3) return false;
        else own(Own::immediate, size_bytes(size)), ea(size_bytes(size));
        return true;
    case 0x1: case 0x2: case 0x3: {
        const int bytes = op >> 12 == 1 ? 1 : op >> 12 == 3 ? 2 : 4;
        ea(bytes);
        add(op >> 6 & 7, x, bytes);
        return true;
    }
    case 0x4:
        if ((op & 0xFFF8) == 0x4E50) add(1, y, 0), own(Own::immediate, 2);  // LINK
        else if (op == 0x4E72) own(Own::immediate, 2);                      // STOP
        else if ((op & 0xFFC0) == 0x4E40) return true;
        else if ((op & 0xFF80) == 0x4E80) ea(4);                      // JSR, JMP
        else if ((op & 0xFB80) == 0x4880 && mode != 0) own(Own::word), ea(2);  // MOVEM
        else if ((op & 0xFB80) == 0x4880) ea(2);                      // EXT
        else if ((op & 0xFFC0) == 0x4840) ea(4);                      // SWAP, PEA
        else if ((op & 0x01C0) == 0x0180) ea(2);                      // CHK
        else if ((op & 0x01C0) == 0x01C0) ea(4);                      // LEA
        else if ((op & 0xFFC0) == 0x4AC0) ea(1);                      // TAS
        else ea(size == 3 ? 2 : size_bytes(size));  // NEGX, CLR, NEG, NOT, TST; MOVE to and from SR and CCR
        return true;
    case 0x5:
        if (size == 3 && mode == 1) add(0, y, 0), own(Own::word);  // DBcc
        else if (size != 3) ea(size_bytes(size));
        return true;
    case 0x6:
        if ((op & 0xFF) == 0) own(Own::word);
        return true;
    case 0x7: return true;
    case 0x8: case 0xC:  // OR, AND; DIVU, DIVS, MULU, MULS; SBCD, ABCD, EXG have no <ea>
        if (size == 3) ea(2);
        else if (!bit8 || mode > 1) ea(size_bytes(size));
        return true;
    case 0x9: case 0xB: case 0xD:  // SUB, CMP, ADD; SUBA, CMPA, ADDA; SUBX, ADDX, CMPM have no <ea>
        if (size == 3) ea(bit8 ? 4 : 2);
        else if (!bit8 || (op >> 12 == 0xB ? mode != 1 : mode > 1)) ea(size_bytes(size));
        return true;
    case 0xE:  // the memory forms take an <ea>; the register forms' low bits are no <ea>
        if (size == 3) ea(2);
        return true;
    default: return false;
    }
}

int own_words(const Layout& l) {
    return l.own == Own::none ? 0 : l.own == Own::immediate && l.own_bytes == 4 ? 2 : 1;
}

// The instruction's length in words, or -1 for an addressing mode that
// does not exist.
int encoded_length(const Layout& l) {
    int words = 1 + own_words(l);
    for (int i = 0; i < l.count; ++i) {
        const int more = operand_words(l.operands[i]);
        if (more < 0) return -1;
        words += more;
    }
    return words;
}

std::string text(const char* format, unsigned a, unsigned b = 0, unsigned c = 0) {
    char out[32];
    std::snprintf(out, sizeof out, format, a, b, c);
    return out;
}

std::string immediate_text(uint32_t at, int bytes) {
    if (bytes == 1) return text("#$%02X", memory.read_byte(at + 1));
    if (bytes == 2) return text("#$%04X", memory.read_word(at));
    return text("#$%08X", memory.read_long(at));
}

// An operand's text, its extension words at `at`.
std::string operand_text(const Operand& o, uint32_t at) {
    static const char* const registers[5] = {"D%u", "A%u", "(A%u)", "(A%u)+", "-(A%u)"};
    if (o.mode < 5) return text(registers[o.mode], o.reg);
    // A brief extension word: the index register's number 0-15 from its
    // bits 15-12 (D0-D7, then A0-A7); its size is not shown.
    auto index = [at] { return static_cast<unsigned>(memory.read_word(at) >> 12); };
    if (o.mode == 5) return text("$%04X(A%u)", memory.read_word(at), o.reg);
    if (o.mode == 6) return text("$%02X(A%u,X%u)", memory.read_byte(at + 1), o.reg, index());
    switch (o.reg) {
    case 0: return text("$%04X", memory.read_word(at));
    case 1: return text("$%08X", memory.read_long(at));
    case 2: return text("$%04X(PC)", memory.read_word(at));
    case 3: return text("$%02X(PC,X%u)", memory.read_byte(at + 1), index());
    default: return immediate_text(at, o.bytes);
    }
}

// The operand stands whole in the mnemonic text: after the blank or a
// comma, before a comma or the line end.
bool shows_operand(const std::string& mnemonic, const std::string& operand) {
    for (size_t at = mnemonic.find(operand); at != std::string::npos; at = mnemonic.find(operand, at + 1)) {
        const size_t end = at + operand.size();
        if (at > 0 && (mnemonic[at - 1] == ' ' || mnemonic[at - 1] == ',') && end < mnemonic.size() &&
            (mnemonic[end] == ',' || mnemonic[end] == '\n'))
            return true;
    }
    return false;
}

// The listed line of `opcode` at `address` against its encoding.
void check_encoding(uint32_t address, uint16_t opcode, uint32_t words, const std::string& mnemonic) {
    if (mnemonic == "???\n") {
        fuzz::require(words == 1, "a word without an instruction lists as one word");
        return;
    }
    Layout layout;
    const int length = layout_of(opcode, layout) ? encoded_length(layout) : -1;
    fuzz::require(length > 0, "what lists as an instruction is one by its encoding");
    fuzz::require(words == static_cast<uint32_t>(length), "the listing's length is the one its encoding gives");
    uint32_t at = address + 2;
    if (layout.own == Own::immediate)
        fuzz::require(shows_operand(mnemonic, immediate_text(at, layout.own_bytes)), "the immediate data is listed");
    if (layout.own == Own::bit_number)
        fuzz::require(shows_operand(mnemonic, text("#$%X", memory.read_byte(at + 1))), "the bit number is listed");
    at += 2 * static_cast<uint32_t>(own_words(layout));
    for (int i = 0; i < layout.count; ++i) {
        fuzz::require(shows_operand(mnemonic, operand_text(layout.operands[i], at)),
                      "each operand is listed as its mode and extension words give it");
        at += 2 * static_cast<uint32_t>(operand_words(layout.operands[i]));
    }
}

void list_one() {
    const uint32_t address = mc68k.disassembly_address;
    const uint16_t opcode = memory.read_word(address);  // as the u command reads it
    // The two pages that the line may read.
    static fuzz::UnchangedMachine before;
    before.take(address >> 16, 2);
    take_output();
    mc68k.disassemble(opcode);
    ListingOutput output(take_output());
    // Nothing but the listing address.
    if (const char* change = before.change(true)) fuzz::require(false, change);

    const uint32_t moved = mc68k.disassembly_address - address;
    const uint32_t words = moved / 2;
    fuzz::require(moved == 2 * words && words >= 1 && words <= most_words,
                  "the listing address moves past 1 to 5 words");
    fuzz::require(output.piece(address_width) == expected_prefix(address), "the line begins with its address");
    const std::string column = output.piece(column_width);
    const std::string mnemonic = output.rest_of_line();
    fuzz::require(output.only_log_lines_left(), "the listing is one line");
    fuzz::require(printable_text(mnemonic), "the mnemonic text is printable and ends the line");
    fuzz::require(column == expected_column(address, words), "the words column shows the words in memory");
    check_encoding(address, opcode, words, mnemonic);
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
