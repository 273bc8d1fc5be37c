#include "fuzz/operand_text.h"

namespace fuzz {

namespace {

int digit_value(char c, int base) {
    int value = base;
    if (c >= '0' && c <= '9') value = c - '0';
    else if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// The digits read for one number, and the low 32 bits of their value.
struct Digits {
    uint32_t low_bits = 0;
    int count = 0;

    void add(int digit, int base) {
        low_bits = low_bits * static_cast<uint32_t>(base) + static_cast<uint32_t>(digit);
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

bool OperandText::number(uint32_t& value, int width, int base) {
    if (!start()) return stored(false);
    bool negative = false;
    Digits digits;
    if (!read_number(at_, width > 0 ? width : -1, base, negative, digits)) return stored(false);
    value = negative ? 0 - digits.low_bits : digits.low_bits;
    return stored(true);
}

bool OperandText::hex(uint32_t& value, int width) { return number(value, width, 16); }

bool OperandText::decimal(uint32_t& value) { return number(value, 0, 10); }

bool OperandText::name(std::string& value) {
    if (!start()) return stored(false);
    value.clear();
    while (*at_ != '\0' && !is_blank(*at_)) value += *at_++;
    return stored(true);
}

}  // namespace fuzz
