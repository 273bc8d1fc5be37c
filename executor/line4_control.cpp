// Line 4, program control: TRAP, LINK, UNLK, MOVE to and from USP, RESET,
// NOP, STOP, RTE, RTS, TRAPV, RTR, JSR and JMP. The privileged rows reach
// their handler only with S set.
#include "executor/bind.h"
#include "executor/ea.h"
#include "executor/families.h"
#include "executor/form_table.h"

namespace {

void trap(MC68K& cpu, uint16_t opcode) { cpu.trap(32 + (opcode & 15), cpu.PC + 2); }

void trapv(MC68K& cpu, uint16_t) {
    if (cpu.cc.v) cpu.trap(7, cpu.PC + 2);
    else cpu.PC = cpu.PC + 2;
}

// The old An goes below the lowered A7 (for LINK A7, the lowered A7 itself).
void link(MC68K& cpu, uint16_t opcode) {
    uint32_t pc = cpu.PC;
    uint32_t sp = cpu.A(7) - 4;
    cpu.A(7) = sp;
    memory.write_long(sp, cpu.A(opcode & 7));
    cpu.A(opcode & 7) = sp;
    cpu.A(7) = cpu.A(7) + sign_extend<Word>(memory.read_word(pc + 2));
    cpu.PC = pc + 4;
}

void unlk(MC68K& cpu, uint16_t opcode) {
    cpu.A(7) = cpu.A(opcode & 7);
    cpu.A(opcode & 7) = memory.read_long(cpu.A(7));
    cpu.A(7) = cpu.A(7) + 4;
    cpu.PC = cpu.PC + 2;
}

void move_to_usp(MC68K& cpu, uint16_t opcode) {
    cpu.USP = cpu.A(opcode & 7);
    cpu.PC = cpu.PC + 2;
}

void move_from_usp(MC68K& cpu, uint16_t opcode) {
    cpu.A(opcode & 7) = cpu.USP;
    cpu.PC = cpu.PC + 2;
}

// NOP, and RESET, which has no device to reset.
void next_instruction(MC68K& cpu, uint16_t) { cpu.PC = cpu.PC + 2; }

// There is no stopped state: the next step runs the next instruction.
void stop(MC68K& cpu, uint16_t) {
    uint32_t pc = cpu.PC;
    cpu.write_sr(memory.read_word(pc + 2));
    cpu.PC = pc + 4;
}

// The frame is popped from the supervisor stack before the stacks swap.
void rte(MC68K& cpu, uint16_t) {
    uint16_t status = static_cast<uint16_t>(pop<Word>(cpu));
    uint32_t pc = pop<Long>(cpu);
    cpu.write_sr(status);
    cpu.PC = pc;
}

void rts(MC68K& cpu, uint16_t) { cpu.PC = pop<Long>(cpu); }

void rtr(MC68K& cpu, uint16_t) {
    uint16_t ccr = static_cast<uint16_t>(pop<Word>(cpu) & 0x00FF);
    cpu.set_status(static_cast<uint16_t>((cpu.status() & 0xFF00) | ccr));
    cpu.PC = pop<Long>(cpu);
}

// The target is formed after the push, so an A7 base is the lowered A7.
struct Jsr {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        push<Long>(cpu, cpu.PC + 2 + 2 * mode_extension_words(M, 4));
        Decoder in(cpu);
        cpu.PC = in.source<Long, M>(opcode).address();
    }
};

struct Jmp {
    template <Mode M>
    static void run(MC68K& cpu, uint16_t opcode) {
        Decoder in(cpu);
        cpu.PC = in.source<Long, M>(opcode).address();
    }
};

}  // namespace

void add_line4_control_forms(FormTable& t) {
    t.add({.picture = "0100 1110 0100 vvvv", .mnemonic = "TRAP", .operands = {trap_vector()}, .handler = trap});
    t.add({.picture = "0100 1110 0101 0yyy", .mnemonic = "LINK", .operands = {ay(), imm(Size::word)},
           .handler = link});
    t.add({.picture = "0100 1110 0101 1yyy", .mnemonic = "UNLK", .operands = {ay()}, .handler = unlk});
    t.add({.picture = "0100 1110 0110 0yyy", .mnemonic = "MOVE", .operands = {ay(), literal("USP")},
           .handler = move_to_usp, .privileged = true});
    t.add({.picture = "0100 1110 0110 1yyy", .mnemonic = "MOVE", .operands = {literal("USP"), ay()},
           .handler = move_from_usp, .privileged = true});
    t.add({.picture = "0100 1110 0111 0000", .mnemonic = "RESET", .handler = next_instruction, .privileged = true});
    t.add({.picture = "0100 1110 0111 0001", .mnemonic = "NOP", .handler = next_instruction});
    t.add({.picture = "0100 1110 0111 0010", .mnemonic = "STOP", .operands = {imm(Size::word)}, .handler = stop,
           .privileged = true});
    t.add({.picture = "0100 1110 0111 0011", .mnemonic = "RTE", .handler = rte, .privileged = true});
    t.add({.picture = "0100 1110 0111 0101", .mnemonic = "RTS", .handler = rts});
    t.add({.picture = "0100 1110 0111 0110", .mnemonic = "TRAPV", .handler = trapv});
    t.add({.picture = "0100 1110 0111 0111", .mnemonic = "RTR", .handler = rtr});
    t.add({.picture = "0100 1110 10mm myyy", .mnemonic = "JSR", .operands = {ea(modes::control)}, .bind = bind_mode<Jsr>});
    t.add({.picture = "0100 1110 11mm myyy", .mnemonic = "JMP", .operands = {ea(modes::control)}, .bind = bind_mode<Jmp>});
}
