// Reading a monitor command's operands: numbers and names, read one after
// another from the text after the command's letters with the C library's
// formatted-input conversions. Each conversion skips white space first.
// Reading stops at the first operand that does not match: it and every later
// one leave their fields as they were.
#pragma once

#include <cstddef>
#include <cstdint>

class OperandReader {
public:
    explicit OperandReader(const char* text) : text_(text) {}

    // "%x", or with a width of 8, 4 or 2: "%8x", "%4x", "%2x". A sign and a
    // "0x" may come first; the width counts them. The field keeps the low
    // bits of the number, however many digits it has.
    OperandReader& hex(uint32_t& field, int width = 0);
    OperandReader& hex(uint16_t& field, int width = 0);
    OperandReader& hex(uint8_t& field, int width = 0);
    // "%d": a decimal number with an optional sign; the field keeps its low
    // bits, however many digits it has.
    OperandReader& decimal(uint16_t& field);
    // "%s": the characters up to the next white space, cut to the field.
    OperandReader& name(char* field, size_t capacity);

    // Operands stored so far.
    int found() const { return found_; }

private:
    // Matches one operand with the format (" %n", a conversion that stores
    // nothing, "%n"): true, with begin at its first character and the text
    // moved past it; false, and reading stopped, when it does not match.
    bool match(const char* format, const char** begin);
    // One number in the given base; the value is its low 32 bits.
    bool read_number(const char* format, uint32_t base, uint32_t* value);

    const char* text_;
    bool stopped_ = false;
    int found_ = 0;
};
