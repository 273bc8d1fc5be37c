#include "fuzz/operand_text.h"

#include <limits>

namespace fuzz {

namespace {

int digit_value(char c, int base) {
    int value = base;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The digits read for one number: its magnitude, whether it passed 64 bits.
struct Digits {
    uint64_t magnitude = 0;
    bool too_large = false;
    int count = 0;

    void add(int digit, int base) {
        const uint64_t limit = std::numeric_limits<uint64_t>::max();
        if (magnitude > (limit - static_cast<uint64_t>(digit)) / static_cast<uint64_t>(base)) too_large = true;
        else magnitude = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(digit);
        ++count;
    }
};

// A sign, the digits and, for hex, a "0x" after a leading 0, within the
// width (negative: none). The C library takes "0x" with no digit after it
// as the number 0, the x read.
bool read_number(const char*& at, int width, int base, bool& negative, Digits& digits) {
    auto room = [&width] { return width != 0; };
    auto take = [&at, &width] {
        ++at;
        if (width > 0) --width;
    };
    negative = false;
    if (*at == '+' || *at == '-') {
        negative = *at == '-';
        take();
    }
    if (room() && *at == '0') {
        digits.add(0, base);
        take();
        if (base == 16 && room() && (*at == 'x' || *at == 'X')) take();
    }
    for (int digit; room() && (digit = digit_value(*at, base)) >= 0; take()) digits.add(digit, base);
    return digits.count > 0;
}

}  // namespace

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool OperandText::start() {
    if (stopped_) return false;
    while (is_blank(*at_)) ++at_;
    return *at_ != '\0';
}

bool OperandText::stored(bool matched) {
    if (matched) ++found_;
    else stopped_ = true;
    return matched;
}

bool OperandText::hex(uint32_t& value, int width) {
    if (!start()) return stored(false);
    bool negative = false;
    Digits digits;
    if (!read_number(at_, width > 0 ? width : -1, 16, negative, digits)) return stored(false);
    uint64_t number = std::numeric_limits<uint64_t>::max();
    if (!digits.too_large) number = negative ? 0 - digits.magnitude : digits.magnitude;
    value = static_cast<uint32_t>(number);
    return stored(true);
}

bool OperandText::decimal(uint32_t& value) {
    if (!start()) return stored(false);
    bool negative = false;
    Digits digits;
    if (!read_number(at_, -1, 10, negative, digits)) return stored(false);
    const uint64_t most = uint64_t{1} << 63;  // the long's lowest value, negated
    uint64_t number;
    if (negative) number = digits.too_large || digits.magnitude > most ? most : 0 - digits.magnitude;
    else number = digits.too_large || digits.magnitude >= most ? most - 1 : digits.magnitude;
    value = static_cast<uint32_t>(number);
    return stored(true);
}

bool OperandText::name(std::string& value) {
    if (!start()) return stored(false);
    value.clear();
    while (*at_ != '\0' && !is_blank(*at_)) value += *at_++;
    return stored(true);
}

}  // namespace fuzz
