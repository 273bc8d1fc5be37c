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
    // "0x" may come first; the width counts them. A narrower field keeps the
    // low bits of the number.
    OperandReader& hex(uint32_t& field, int width = 0);
    OperandReader& hex(uint16_t& field, int width = 0);
    OperandReader& hex(uint8_t& field, int width = 0);
    // "%d": a decimal number with an optional sign; the field keeps its low bits.
    OperandReader& decimal(uint16_t& field);
    // "%s": the characters up to the next white space, cut to the field.
    OperandReader& name(char* field, size_t capacity);

    // Operands stored so far.
    int found() const { return found_; }

private:
    // One conversion of the format (which ends in "%n") into value; false,
    // and reading stopped, when it does not match.
    template <class Value>
    bool scan(const char* format, Value* value);
    bool read_hex(int width, uint32_t* value);

    const char* text_;
    bool stopped_ = false;
    int found_ = 0;
};
