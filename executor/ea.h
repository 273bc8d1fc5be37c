// Effective addresses: the one implementation of the twelve addressing modes.
//
// A handler makes a Decoder at the start of the instruction. The Decoder
// reads the instruction's extension words in order from PC + 2 and decodes
// each effective address once into an Operand: a register, a memory address
// or an immediate value. The Operand then reads and writes at the operation
// size; a read-modify-write reads and writes the same Operand, so the address
// is formed once. Register steps of (An)+ and -(An) are made when the operand
// is decoded, so a source is complete before the destination is decoded.
//
//   template <class S> void move(MC68K& cpu, uint16_t opcode) {
//       Decoder in(cpu);
//       uint32_t value = in.source<S>(opcode).read();
//       in.destination<S>(opcode).write(value);
//       alu::logical<S>(cpu, value);
//       in.advance_pc();
//   }
#pragma once

#include <cstdint>

#include "executor/modes.h"
#include "executor/size.h"
#include "machine/mc68k.h"
#include "machine/memory.h"

template <class S>
typename S::type read_memory(uint32_t address) {
    if constexpr (S::bytes == 1) return memory.read_byte(address);
    else if constexpr (S::bytes == 2) return memory.read_word(address);
    else return memory.read_long(address);
}

template <class S>
void write_memory(uint32_t address, uint32_t value) {
    if constexpr (S::bytes == 1) memory.write_byte(address, static_cast<uint8_t>(value));
    else if constexpr (S::bytes == 2) memory.write_word(address, static_cast<uint16_t>(value));
    else memory.write_long(address, value);
}

// Pushes and pops on the active stack, A7.
template <class S>
void push(MC68K& cpu, uint32_t value) {
    uint32_t sp = cpu.A(7) - S::bytes;
    cpu.A(7) = sp;
    write_memory<S>(sp, value);
}

template <class S>
uint32_t pop(MC68K& cpu) {
    uint32_t sp = cpu.A(7);
    uint32_t value = read_memory<S>(sp);
    cpu.A(7) = sp + S::bytes;
    return value;
}

template <class S>
class Operand {
public:
    enum class Kind : uint8_t { data_register, address_register, memory, immediate };

    static Operand data_register(MC68K& cpu, unsigned n) { return {cpu, Kind::data_register, n}; }
    static Operand address_register(MC68K& cpu, unsigned n) { return {cpu, Kind::address_register, 8 + n}; }
    static Operand at(MC68K& cpu, uint32_t address) { return {cpu, Kind::memory, address}; }
    static Operand immediate(MC68K& cpu, uint32_t value) { return {cpu, Kind::immediate, value}; }

    // The value at the operation size, zero-extended. An address register
    // gives its low word for a word operation.
    uint32_t read() const {
        switch (kind_) {
        case Kind::data_register:
        case Kind::address_register: return clip<S>(cpu_->reg[where_]);
        case Kind::memory: return read_memory<S>(where_);
        case Kind::immediate: break;
        }
        return where_;
    }

    // A data register keeps its bits above the operation size; an address
    // register takes the whole value sign-extended to 32 bits.
    void write(uint32_t value) const {
        switch (kind_) {
        case Kind::data_register:
            cpu_->reg[where_] = (cpu_->reg[where_] & ~S::mask) | clip<S>(value);
            break;
        case Kind::address_register: cpu_->reg[where_] = sign_extend<S>(value); break;
        case Kind::memory: write_memory<S>(where_, value); break;
        case Kind::immediate: break;
        }
    }

    bool in_memory() const { return kind_ == Kind::memory; }
    // The memory address (LEA, PEA, JMP, JSR and MOVEM take only this).
    uint32_t address() const { return where_; }

private:
    Operand(MC68K& cpu, Kind kind, uint32_t where) : cpu_(&cpu), where_(where), kind_(kind) {}

    MC68K* cpu_;
    uint32_t where_;  // register number 0-15, address or immediate value
    Kind kind_;
};

class Decoder {
public:
    explicit Decoder(MC68K& cpu) : cpu_(cpu), next_(cpu.PC + 2) {}

    // The next extension words of the instruction stream.
    uint16_t word() {
        uint16_t value = memory.read_word(next_);
        next_ += 2;
        return value;
    }
    uint32_t long_word() {
        uint32_t value = memory.read_long(next_);
        next_ += 4;
        return value;
    }
    // Immediate data of size S: a byte is the low byte of its word.
    template <class S>
    uint32_t immediate() {
        if constexpr (S::bytes == 1) {
            uint8_t value = memory.read_byte(next_ + 1);
            next_ += 2;
            return value;
        } else if constexpr (S::bytes == 2) {
            return word();
        } else {
            return long_word();
        }
    }

    template <class S>
    Operand<S> ea(unsigned mode_bits, unsigned reg) {
        using O = Operand<S>;
        switch (mode_bits & 7) {
        case 0: return O::data_register(cpu_, reg);
        case 1: return O::address_register(cpu_, reg);
        case 2: return O::at(cpu_, cpu_.A(reg));
        case 3: {
            uint32_t address = cpu_.A(reg);
            cpu_.A(reg) = address + step<S>(reg);
            return O::at(cpu_, address);
        }
        case 4: {
            uint32_t address = cpu_.A(reg) - step<S>(reg);
            cpu_.A(reg) = address;
            return O::at(cpu_, address);
        }
        case 5: {
            uint32_t base = cpu_.A(reg);
            return O::at(cpu_, base + sign_extend<Word>(word()));
        }
        case 6: return O::at(cpu_, indexed(cpu_.A(reg)));
        default: break;
        }
        switch (reg & 7) {
        case 0: return O::at(cpu_, sign_extend<Word>(word()));
        case 1: return O::at(cpu_, long_word());
        case 2: {
            uint32_t base = next_;
            return O::at(cpu_, base + sign_extend<Word>(word()));
        }
        case 3: return O::at(cpu_, indexed(next_));
        case 4: return O::immediate(cpu_, immediate<S>());
        default: break;  // no operand: the table never binds such a word here
        }
        return O::immediate(cpu_, 0);
    }

    // The <ea> of bits 5-3 and 2-0.
    template <class S>
    Operand<S> source(uint16_t opcode) { return ea<S>(opcode >> 3, opcode & 7); }
    // MOVE's destination: mode in bits 8-6, register in bits 11-9.
    template <class S>
    Operand<S> destination(uint16_t opcode) { return ea<S>(opcode >> 6, (opcode >> 9) & 7); }

    // The address after the words read so far.
    uint32_t next() const { return next_; }
    // Ends the instruction: PC := the address after its last word.
    void advance_pc() { cpu_.PC = next_; }

private:
    // (An)+ and -(An) step by the size; A7 keeps even with byte operands.
    template <class S>
    static uint32_t step(unsigned reg) { return S::bytes == 1 && reg == 7 ? 2 : S::bytes; }

    // base + d8 + index, from the brief extension word.
    uint32_t indexed(uint32_t base) {
        uint16_t brief = word();
        uint32_t index = cpu_.reg[brief >> 12];
        if (!(brief & 0x0800)) index = sign_extend<Word>(index);
        return base + sign_extend<Byte>(brief) + index;
    }

    MC68K& cpu_;
    uint32_t next_;
};
