#include "host/monitor_operands.h"

#include <cstdio>
#include <cstring>

namespace {

// Each format skips white space, notes where the operand begins, matches it
// without storing it and notes where it ends: the C library decides what
// the operand's characters are, and value_of() what they are worth.
const char* hex_format(int width) {
    switch (width) {
    case 2: return " %n%*2x%n";
    case 4: return " %n%*4x%n";
    case 8: return " %n%*8x%n";
    default: return " %n%*x%n";
    }
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The low 32 bits of the number that the matched characters spell (sign,
// "0x" where the base is 16, digits), however many digits it has: a number
// too large for the C library's own conversion would come out as its
// largest value instead.
uint32_t value_of(const char* begin, const char* end, uint32_t base) {
    const bool negative = begin < end && *begin == '-';
    if (begin < end && (*begin == '-' || *begin == '+')) ++begin;
    if (base == 16 && end - begin >= 2 && begin[0] == '0' && (begin[1] == 'x' || begin[1] == 'X')) begin += 2;
    uint32_t value = 0;
    for (; begin < end; ++begin) value = value * base + static_cast<uint32_t>(digit_value(*begin));
    return negative ? 0u - value : value;
}

}  // namespace

bool OperandReader::match(const char* format, const char** begin) {
    if (stopped_) return false;
    int start = -1;
    int end = -1;
    std::sscanf(text_, format, &start, &end);
    if (end < 0) {
        stopped_ = true;
        return false;
    }
    *begin = text_ + start;
    text_ += end;
    ++found_;
    return true;
}

bool OperandReader::read_number(const char* format, uint32_t base, uint32_t* value) {
    const char* begin = nullptr;
    if (!match(format, &begin)) return false;
    *value = value_of(begin, text_, base);
    return true;
}

OperandReader& OperandReader::hex(uint32_t& field, int width) {
    uint32_t value;
    if (read_number(hex_format(width), 16, &value)) field = value;
    return *this;
}

OperandReader& OperandReader::hex(uint16_t& field, int width) {
    uint32_t value;
    if (read_number(hex_format(width), 16, &value)) field = static_cast<uint16_t>(value);
    return *this;
}

OperandReader& OperandReader::hex(uint8_t& field, int width) {
    uint32_t value;
    if (read_number(hex_format(width), 16, &value)) field = static_cast<uint8_t>(value);
    return *this;
}

OperandReader& OperandReader::decimal(uint16_t& field) {
    uint32_t value;
    if (read_number(" %n%*d%n", 10, &value)) field = static_cast<uint16_t>(value);
    return *this;
}

OperandReader& OperandReader::name(char* field, size_t capacity) {
    if (capacity < 2) return *this;
    char format[32];
    std::snprintf(format, sizeof format, " %%n%%*%zus%%n", capacity - 1);
    const char* begin = nullptr;
    if (!match(format, &begin)) return *this;
    const size_t length = static_cast<size_t>(text_ - begin);
    std::memcpy(field, begin, length);
    field[length] = '\0';
    return *this;
}
