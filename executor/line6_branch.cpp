// Line 6: BRA, BSR and Bcc. A displacement byte of 0 takes the word form.
#include <utility>

#include "executor/alu.h"
#include "executor/ea.h"
#include "executor/encoded_values.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

// PC := the target, or the address after the instruction when not taken;
// the word form reads its displacement only when it branches.
inline void branch_to(MC68K& cpu, uint16_t opcode, bool taken) {
    uint32_t pc = cpu.PC;
    cpu.PC = taken ? branch_target(pc, opcode) : after_branch(pc, opcode);
}

void bra(MC68K& cpu, uint16_t opcode) { branch_to(cpu, opcode, true); }

void bsr(MC68K& cpu, uint16_t opcode) {
    push<Long>(cpu, after_branch(cpu.PC, opcode));
    branch_to(cpu, opcode, true);
}

template <unsigned cc>
void bcc(MC68K& cpu, uint16_t opcode) {
    branch_to(cpu, opcode, condition_holds<cc>(cpu));
}

template <unsigned... cc>
constexpr std::array<Handler, 16> branch_handlers(std::integer_sequence<unsigned, cc...>) {
    return {bra, bsr, bcc<cc + 2>...};
}

const char* const branch_names[16] = {"BRA", "BSR", "BHI", "BLS", "BCC", "BCS", "BNE", "BEQ",
                                      "BVC", "BVS", "BPL", "BMI", "BGE", "BLT", "BGT", "BLE"};

}  // namespace

void add_line6_forms(FormTable& t) {
    constexpr std::array<Handler, 16> handlers = branch_handlers(std::make_integer_sequence<unsigned, 14>{});
    for (unsigned cc = 0; cc < 16; ++cc) {
        t.add({.picture = Picture("0110 cccc dddd dddd").with('c', cc), .mnemonic = branch_names[cc],
               .operands = {branch()}, .handler = handlers[cc]});
    }
}
