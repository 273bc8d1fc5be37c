// Over every opcode word of lines 0, 8, 9, B, C and D: a word takes the
// invalid-code path (and lists as "???") exactly when it is one of the
// encodings below, which the MC68000 does not have or the system does not
// implement (SBCD, ABCD). The walk of disasm_walk_test.cpp shows that trace
// and listing agree on every other word.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "executor/form_table.h"

namespace {

struct Range {
    uint16_t first, last;
    bool per_register;  // repeats for the eight values of bits 11-9 (+$200 each)
};

// The invalid encodings, by line.
const std::vector<Range> invalid_ranges = {
    // Line 8: An sources, mode 7 registers 5-7, SBCD, Dn and An in the
    // Dn,<ea> rows, PC-relative and immediate destinations.
    {0x8008, 0x800F, true}, {0x8048, 0x804F, true}, {0x8088, 0x808F, true}, {0x80C8, 0x80CF, true},
    {0x81C8, 0x81CF, true}, {0x803D, 0x803F, true}, {0x807D, 0x807F, true}, {0x80BD, 0x80BF, true},
    {0x80FD, 0x80FF, true}, {0x81FD, 0x81FF, true}, {0x8100, 0x810F, true}, {0x8140, 0x814F, true},
    {0x8180, 0x818F, true}, {0x813A, 0x813F, true}, {0x817A, 0x817F, true}, {0x81BA, 0x81BF, true},
    // Line C: as line 8 with ABCD, but EXG in $C140-$C14F and $C188-$C18F.
    {0xC008, 0xC00F, true}, {0xC048, 0xC04F, true}, {0xC088, 0xC08F, true}, {0xC0C8, 0xC0CF, true},
    {0xC1C8, 0xC1CF, true}, {0xC03D, 0xC03F, true}, {0xC07D, 0xC07F, true}, {0xC0BD, 0xC0BF, true},
    {0xC0FD, 0xC0FF, true}, {0xC1FD, 0xC1FF, true}, {0xC100, 0xC10F, true}, {0xC180, 0xC187, true},
    {0xC13A, 0xC13F, true}, {0xC17A, 0xC17F, true}, {0xC1BA, 0xC1BF, true},
    // Lines 9, B and D: byte An sources, mode 7 registers 5-7 in a source,
    // PC-relative and immediate destinations.
    {0x9008, 0x900F, true}, {0x903D, 0x903F, true}, {0x907D, 0x907F, true}, {0x90BD, 0x90BF, true},
    {0x90FD, 0x90FF, true}, {0x91FD, 0x91FF, true}, {0x913A, 0x913F, true}, {0x917A, 0x917F, true},
    {0x91BA, 0x91BF, true},
    {0xB008, 0xB00F, true}, {0xB03D, 0xB03F, true}, {0xB07D, 0xB07F, true}, {0xB0BD, 0xB0BF, true},
    {0xB0FD, 0xB0FF, true}, {0xB1FD, 0xB1FF, true}, {0xB13A, 0xB13F, true}, {0xB17A, 0xB17F, true},
    {0xB1BA, 0xB1BF, true},
    {0xD008, 0xD00F, true}, {0xD03D, 0xD03F, true}, {0xD07D, 0xD07F, true}, {0xD0BD, 0xD0BF, true},
    {0xD0FD, 0xD0FF, true}, {0xD1FD, 0xD1FF, true}, {0xD13A, 0xD13F, true}, {0xD17A, 0xD17F, true},
    {0xD1BA, 0xD1BF, true},
};

constexpr unsigned checked_lines[] = {0x8, 0x9, 0xB, 0xC, 0xD};

TEST(InvalidWords, AreExactlyTheNamedEncodingsOfTheDataLines) {
    form_table.build();
    std::vector<bool> named(0x10000, false);
    for (const Range& r : invalid_ranges) {
        for (unsigned n = 0; n < (r.per_register ? 8u : 1u); ++n) {
            for (unsigned word = r.first; word <= r.last; ++word) named[word + 0x200 * n] = true;
        }
    }
    int mismatches = 0;
    for (unsigned line : checked_lines) {
        for (unsigned word = line << 12; word < (line + 1) << 12; ++word) {
            bool invalid = form_table.form(static_cast<uint16_t>(word)).invalid;
            if (invalid != named[word] && ++mismatches <= 20) {
                ADD_FAILURE() << std::hex << "$" << word << (invalid ? " has no form" : " has a form");
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
