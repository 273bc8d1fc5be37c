// The fuzz target's own reading of a monitor line's operands, written from
// the C library's rules for "%x", "%Nx", "%d" and "%s" rather than by calling
// them, so that it can judge what the monitor's reader stored. Each
// conversion skips white space first; reading stops at the first one that
// does not match, and every later one then fails too.
#pragma once

#include <cstdint>
#include <string>

namespace fuzz {

class OperandText {
public:
    explicit OperandText(const char* text) : at_(text) {}

    // "%x" (width 0) or "%Nx": an optional sign and "0x", then hex digits,
    // all within the width. The low 32 bits of the number, however many
    // digits it has; a negative one wrapped.
    bool hex(uint32_t& value, int width = 0);
    // "%d": an optional sign and decimal digits; the low 32 bits likewise.
    bool decimal(uint32_t& value);
    // "%s": the characters up to the next white space.
    bool name(std::string& value);

    int found() const { return found_; }

private:
    bool start();  // skips white space; false when nothing is left to read
    bool number(uint32_t& value, int width, int base);
    bool stored(bool matched);

    const char* at_;
    bool stopped_ = false;
    int found_ = 0;
};

// White space as the C locale has it; bytes of $80 and above are not.
bool is_blank(char c);

}  // namespace fuzz
