// Effective addresses: the one implementation of the twelve addressing modes.
//
// Every mode is a compile-time parameter, so a handler instantiated for one
// form runs straight code: no switch on the mode, no operand kind tested at
// run time, and no call for an operand or extension word (the accesses are
// forced inline). A handler makes a Decoder at the start of the instruction;
// the Decoder reads the instruction's extension words in order from PC + 2 and
// decodes each effective address once into an Ea<S, M>: a register number, a
// memory address or an immediate value. The Ea then reads and writes at the
// operation size S; a read-modify-write goes through one Ea's modify(), so
// the address is formed once and a present page looked up once. Register
// steps of (An)+ and -(An) are made when the operand is decoded, so a source
// is complete before the destination is decoded.
//
//   template <class S> struct Move {
//       template <Mode Src, Mode Dst> static void run(MC68K& cpu, uint16_t opcode) {
//           Decoder in(cpu);
//           uint32_t value = in.source<S, Src>(opcode).read();
//           in.destination<S, Dst>(opcode).write(value);
//           alu::logical<S>(cpu, value);
//           in.advance_pc();
//       }
//   };
//
// and the row binds `.bind = bind_modes<Move<Byte>>` (executor/bind.h): the
// table builder picks the instantiation of each form's modes.
#pragma once

#include <cstdint>

#include "executor/modes.h"
#include "executor/size.h"
#include "machine/fetch_page.h"
#include "machine/mc68k.h"
#include "machine/memory.h"

template <class S>
[[gnu::always_inline]] inline typename S::type read_memory(uint32_t address) {
    if constexpr (S::bytes == 1) return memory.read_byte(address);
    else if constexpr (S::bytes == 2) return memory.read_word(address);
    else return memory.read_long(address);
}

template <class S>
[[gnu::always_inline]] inline void write_memory(uint32_t address, uint32_t value) {
    if constexpr (S::bytes == 1) memory.write_byte(address, static_cast<uint8_t>(value));
    else if constexpr (S::bytes == 2) memory.write_word(address, static_cast<uint16_t>(value));
    else memory.write_long(address, value);
}

// Pushes and pops on the active stack, A7.
template <class S>
[[gnu::always_inline]] inline void push(MC68K& cpu, uint32_t value) {
    uint32_t sp = cpu.A(7) - S::bytes;
    cpu.A(7) = sp;
    write_memory<S>(sp, value);
}

template <class S>
[[gnu::always_inline]] inline uint32_t pop(MC68K& cpu) {
    uint32_t sp = cpu.A(7);
    uint32_t value = read_memory<S>(sp);
    cpu.A(7) = sp + S::bytes;
    return value;
}

// One decoded operand of mode M at size S.
template <class S, Mode M>
class Ea {
public:
    Ea(MC68K& cpu, uint32_t where) : cpu_(cpu), where_(where) {}

    // The value at the operation size, zero-extended. An address register
    // gives its low word for a word operation.
    [[gnu::always_inline]] uint32_t read() const {
        if constexpr (M == Mode::dn) return clip<S>(cpu_.D(where_));
        else if constexpr (M == Mode::an) return clip<S>(cpu_.A(where_));
        else if constexpr (M == Mode::imm) return where_;
        else return read_memory<S>(where_);
    }

    // A data register keeps its bits above the operation size; an address
    // register takes the whole value sign-extended to 32 bits. An immediate
    // is never written (no row binds one as a destination).
    [[gnu::always_inline]] void write(uint32_t value) const {
        if constexpr (M == Mode::dn) {
            if constexpr (S::bytes == 4) cpu_.D(where_) = value;
            else cpu_.D(where_).store_low(static_cast<typename S::type>(value));
        } else if constexpr (M == Mode::an) {
            cpu_.A(where_) = sign_extend<S>(value);
        } else if constexpr (M != Mode::imm) {
            write_memory<S>(where_, value);
        }
    }

    // A read-modify-write: the value, then f(value) written back. A memory
    // operand that the write fast path takes is read and written through
    // one page lookup; any other is read and written as by read() and
    // write().
    template <class F>
    [[gnu::always_inline]] void modify(F f) const {
        if constexpr (M != Mode::dn && M != Mode::an && M != Mode::imm) {
            if (uintptr_t base = memory.writable_base<S::bytes>(where_)) [[likely]] {
                uint8_t* p = Memory::at(base, where_);
                if constexpr (S::bytes == 1) page_bytes::store(p, static_cast<uint8_t>(f(page_bytes::load(p))));
                else if constexpr (S::bytes == 2) page_bytes::store_word(p, static_cast<uint16_t>(f(page_bytes::load_word(p))));
                else page_bytes::store_long(p, f(page_bytes::load_long(p)));
                return;
            }
        }
        write(f(read()));
    }

    // The memory address (LEA, PEA, JMP, JSR and MOVEM take only this).
    uint32_t address() const { return where_; }

private:
    MC68K& cpu_;
    uint32_t where_;  // register number 0-7, address or immediate value
};

class Decoder {
public:
    explicit Decoder(MC68K& cpu) : cpu_(cpu), next_(cpu.PC + 2) {}

    // The next extension words of the instruction stream (a word
    // zero-extended).
    [[gnu::always_inline]] uint32_t word() {
        uint32_t value = fetch_page.read_word(next_);
        next_ += 2;
        return value;
    }
    [[gnu::always_inline]] uint32_t long_word() {
        uint32_t value = memory.read_long(next_);
        next_ += 4;
        return value;
    }
    // Immediate data of size S: a byte is the low byte of its word.
    template <class S>
    [[gnu::always_inline]] uint32_t immediate() {
        if constexpr (S::bytes == 1) {
            uint8_t value = fetch_page.holds(next_) ? static_cast<uint8_t>(fetch_page.load_word(next_))
                                                    : memory.read_byte(next_ + 1);
            next_ += 2;
            return value;
        } else if constexpr (S::bytes == 2) {
            return word();
        } else {
            return long_word();
        }
    }

    // The operand of mode M with register `reg` (0-7), its extension words
    // read and its register step made.
    template <class S, Mode M>
    [[gnu::always_inline]] Ea<S, M> ea(unsigned reg) {
        using E = Ea<S, M>;
        if constexpr (M == Mode::dn || M == Mode::an) {
            return E(cpu_, reg);
        } else if constexpr (M == Mode::ind) {
            return E(cpu_, cpu_.A(reg));
        } else if constexpr (M == Mode::postinc) {
            uint32_t address = cpu_.A(reg);
            cpu_.A(reg) = address + step<S>(reg);
            return E(cpu_, address);
        } else if constexpr (M == Mode::predec) {
            uint32_t address = cpu_.A(reg) - step<S>(reg);
            cpu_.A(reg) = address;
            return E(cpu_, address);
        } else if constexpr (M == Mode::disp) {
            uint32_t base = cpu_.A(reg);
            return E(cpu_, base + sign_extend<Word>(word()));
        } else if constexpr (M == Mode::index) {
            return E(cpu_, indexed(cpu_.A(reg)));
        } else if constexpr (M == Mode::abs_w) {
            return E(cpu_, sign_extend<Word>(word()));
        } else if constexpr (M == Mode::abs_l) {
            return E(cpu_, long_word());
        } else if constexpr (M == Mode::pc_disp) {
            uint32_t base = next_;
            return E(cpu_, base + sign_extend<Word>(word()));
        } else if constexpr (M == Mode::pc_index) {
            return E(cpu_, indexed(next_));
        } else {
            static_assert(M == Mode::imm);
            return E(cpu_, immediate<S>());
        }
    }

    // The <ea> of bits 5-3 and 2-0.
    template <class S, Mode M>
    [[gnu::always_inline]] Ea<S, M> source(uint16_t opcode) { return ea<S, M>(opcode & 7); }
    // MOVE's destination: register in bits 11-9.
    template <class S, Mode M>
    [[gnu::always_inline]] Ea<S, M> destination(uint16_t opcode) { return ea<S, M>(opcode >> 9 & 7); }

    // The address after the words read so far.
    uint32_t next() const { return next_; }
    // Ends the instruction: PC := the address after its last word.
    void advance_pc() { cpu_.PC = next_; }

private:
    // (An)+ and -(An) step by the size; A7 keeps even with byte operands.
    template <class S>
    static uint32_t step(unsigned reg) {
        if constexpr (S::bytes == 1) return reg == 7 ? 2 : 1;
        else return S::bytes;
    }

    // base + d8 + index, from the brief extension word.
    [[gnu::always_inline]] uint32_t indexed(uint32_t base) {
        uint32_t brief = word();
        uint32_t index = cpu_.reg[brief >> 12];
        if (!(brief & 0x0800)) index = sign_extend<Word>(index);
        return base + sign_extend<Byte>(brief) + index;
    }

    MC68K& cpu_;
    uint32_t next_;
};
