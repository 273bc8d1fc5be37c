// Line 5: ADDQ, SUBQ and DBcc. The Scc words have no row and stay invalid.
#include <utility>

#include "executor/alu.h"
#include "executor/bind.h"
#include "executor/ea.h"
#include "executor/encoded_values.h"
#include "executor/families.h"
#include "executor/form_table.h"
#include "machine/fetch_page.h"

namespace {

// ADDQ and SUBQ on data registers and memory; An as destination has its own handlers, because
// there the flags must stay as they are.
template <class S, bool subtract>
struct QuickArithmetic {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        auto destination = in.source<S, M>(opcode);
        // The quick value is the source and the old contents the destination, so SUBQ gives
        // destination minus quick value.
        destination.modify([&](uint32_t value) {
            return subtract ? alu::sub<S>(cpu, quick_value(opcode), value) : alu::add<S>(cpu, quick_value(opcode), value);
        });
        in.advance_pc();
    }
};

// The word and long forms alike work on all 32 bits and leave SR alone.
void addq_address(MC68K& cpu, uint16_t opcode) {
    cpu.A(opcode & 7) = cpu.A(opcode & 7) + quick_value(opcode);
    cpu.PC = cpu.PC + 2;
}

// The difference wraps at 32 bits: 1 taken from an An of 0 leaves $FFFFFFFF.
void subq_address(MC68K& cpu, uint16_t opcode) {
    cpu.A(opcode & 7) = cpu.A(opcode & 7) - quick_value(opcode);
    cpu.PC = cpu.PC + 2;
}

// A condition that holds ends the loop before the counter is touched. Otherwise Dn counts down, so
// a start value of 2 runs the loop body three times if the condition stays false.
template <unsigned cc>
void dbcc(MC68K& cpu, uint16_t opcode) {
    uint32_t pc = cpu.PC;
    if (!condition_holds<cc>(cpu)) {
        SharedField<uint32_t>& counter = cpu.D(opcode & 7);
        // The low word counts down, with no borrow into the high word:
        // from 0 it wraps to $FFFF, and the loop ends.
        uint32_t value = counter;
        if (static_cast<uint16_t>(value) != 0) {
            counter = value - 1;
            // The displacement word is fetched only when the loop goes on. It counts from the word
            // after the opcode: at $1000, a displacement of $FFFC leads to $0FFE.
            cpu.PC = dbcc_target(pc, fetch_page.read_word(pc + 2));
            return;
        }
        // Only the low word was 0 here, so $00010000 becomes $0001FFFF.
        counter = value | 0xFFFF;
    }
    cpu.PC = pc + 4;
}

template <unsigned... cc>
constexpr std::array<Handler, 16> dbcc_handlers(std::integer_sequence<unsigned, cc...>) {
    return {dbcc<cc>...};
}

// Indexed by the condition field. DBF, at 1, has a condition that is never true, so only its
// counter ends the loop.
const char* const dbcc_names[16] = {"DBT",  "DBF",  "DBHI", "DBLS", "DBCC", "DBCS", "DBNE", "DBEQ",
                                    "DBVC", "DBVS", "DBPL", "DBMI", "DBGE", "DBLT", "DBGT", "DBLE"};

struct QuickRows {
    const char* mnemonic;
    unsigned subtract;
    Binder by_size[3];
    Handler address_register;
};

const QuickRows quick_rows[2] = {
    {"ADDQ", 0,
     {bind_mode<QuickArithmetic<Byte, false>>, bind_mode<QuickArithmetic<Word, false>>,
      bind_mode<QuickArithmetic<Long, false>>},
     addq_address},
    {"SUBQ", 1,
     {bind_mode<QuickArithmetic<Byte, true>>, bind_mode<QuickArithmetic<Word, true>>,
      bind_mode<QuickArithmetic<Long, true>>},
     subq_address},
};

}  // namespace

void add_line5_forms(FormTable& t) {
    for (const QuickRows& rows : quick_rows) {
        for (unsigned s = 0; s < 3; ++s) {
            Picture picture = Picture("0101 qqqd ssmm myyy").with('d', rows.subtract).with('s', s);
            t.add({.picture = picture, .mnemonic = rows.mnemonic, .size = sizes_by_field[s],
                   .operands = {quick(), ea(modes::data_alterable)}, .bind = rows.by_size[s]});
            if (s == 0) continue;  // no byte operation on An
            // Mode field 1 selects An. One handler serves both sizes, since neither looks at the
            // size field.
            t.add({.picture = picture.with('m', 1), .mnemonic = rows.mnemonic, .size = sizes_by_field[s],
                   .operands = {quick(), ay()}, .handler = rows.address_register});
        }
    }

    constexpr std::array<Handler, 16> handlers = dbcc_handlers(std::make_integer_sequence<unsigned, 16>{});
    for (unsigned cc = 0; cc < 16; ++cc) {
        // Size field 3 with mode field 1 marks DBcc. With cc = 6 the row covers $56C8-$56CF, DBNE.
        t.add({.picture = Picture("0101 cccc 1100 1yyy").with('c', cc), .mnemonic = dbcc_names[cc],
               .operands = {dy(), dbcc_target()}, .handler = handlers[cc]});
    }
}
