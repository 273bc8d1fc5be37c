/*
 * Reads operands by running sscanf at a moving position in the command text. Each public reader
 * builds or picks a format and hands it to scan, which advances the position by the characters
 * used, or stops the reader for good. Numbers go through a local first, so a mismatch leaves the
 * caller's field alone.
 */
#include "host/monitor_operands.h"

#include <cstdio>

namespace {

const char* hex_format(int width) {
    switch (width) {
    case 2: return "%2x%n";
    case 4: return "%4x%n";
    case 8: return "%8x%n";
    default: return "%x%n";
    }
}

}  // namespace

template <class Value>
bool OperandReader::scan(const char* format, Value* value) {
    if (stopped_) return false;
    int used = 0;
    // %n is not counted in the result, so one stored operand gives 1; text that has run out gives
    // EOF and stops the reader as well.
    if (std::sscanf(text_, format, value, &used) != 1) {
        stopped_ = true;
        return false;
    }
    text_ += used;
    ++found_;
    return true;
}

bool OperandReader::read_hex(int width, uint32_t* value) {
    unsigned int number = 0;
    if (!scan(hex_format(width), &number)) return false;
    *value = number;
    return true;
}

OperandReader& OperandReader::hex(uint32_t& field, int width) {
    uint32_t value;
    if (read_hex(width, &value)) field = value;
    return *this;
}

OperandReader& OperandReader::hex(uint16_t& field, int width) {
    uint32_t value;
    if (read_hex(width, &value)) field = static_cast<uint16_t>(value);
    return *this;
}

OperandReader& OperandReader::hex(uint8_t& field, int width) {
    uint32_t value;
    if (read_hex(width, &value)) field = static_cast<uint8_t>(value);
    return *this;
}

OperandReader& OperandReader::decimal(uint16_t& field) {
    int number = 0;
    if (scan("%d%n", &number)) field = static_cast<uint16_t>(number);
    return *this;
}

OperandReader& OperandReader::name(char* field, size_t capacity) {
    if (capacity < 2) return *this;
    char format[32];
    // A capacity of 32 gives "%31s%n", which leaves one byte for the terminating zero.
    std::snprintf(format, sizeof format, "%%%zus%%n", capacity - 1);
    scan(format, field);
    return *this;
}
