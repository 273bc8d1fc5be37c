#include "fuzz/executor_model.h"

#include <algorithm>
#include <utility>

namespace fuzz {

namespace {

// An operation size: 8, 16 or 32 bits.
struct Size {
    int bits;

    uint64_t mask() const { return (uint64_t{1} << bits) - 1; }
    bool sign(uint64_t value) const { return (value >> (bits - 1) & 1) != 0; }
    uint64_t of(uint32_t reg) const { return reg & mask(); }
    // A byte or word result replaces only the register's low bits.
    void put(uint32_t& reg, uint64_t value) const {
        reg = static_cast<uint32_t>((reg & ~mask()) | (value & mask()));
    }
};

// Sizes from bits 7-6 (or the op-mode's low two bits): byte, word, long.
constexpr Size sizes[3] = {{8}, {16}, {32}};

struct Codes {
    uint8_t& bits;

    bool has(uint8_t flag) const { return (bits & flag) != 0; }
    void set(uint8_t flag, bool on) { bits = static_cast<uint8_t>(on ? bits | flag : bits & ~flag); }
    // N and Z from the result; V and C cleared (the logical and move rule).
    void logical(uint64_t result, Size size) {
        set(ccr::n, size.sign(result));
        set(ccr::z, (result & size.mask()) == 0);
        set(ccr::v, false);
        set(ccr::c, false);
    }
};

enum class Kind { add, sub, cmp, addx, subx };

// d + s or d - s (with X for ADDX and SUBX), the flags by the add and
// subtract rules of the instruction set; the result kept to the size.
uint64_t arithmetic(Kind kind, uint64_t d, uint64_t s, Size size, Codes& cc) {
    const bool extended = kind == Kind::addx || kind == Kind::subx;
    const uint64_t x = extended && cc.has(ccr::x) ? 1 : 0;
    const bool adds = kind == Kind::add || kind == Kind::addx;
    const uint64_t r = (adds ? d + s + x : d - s - x) & size.mask();
    const bool carry = adds ? d + s + x > size.mask() : s + x > d;
    const bool overflow = adds ? size.sign(d) == size.sign(s) && size.sign(r) != size.sign(d)
                               : size.sign(d) != size.sign(s) && size.sign(r) != size.sign(d);
    cc.set(ccr::n, size.sign(r));
    if (extended) {
        if (r != 0) cc.set(ccr::z, false);
    } else {
        cc.set(ccr::z, r == 0);
    }
    cc.set(ccr::v, overflow);
    cc.set(ccr::c, carry);
    if (kind != Kind::cmp) cc.set(ccr::x, carry);
    return r;
}

// Lines 9, B, D and 8, C between two data registers: x is bits 11-9, y 2-0.
bool two_registers(uint16_t opcode, uint32_t (&d)[8], Codes& cc) {
    const int line = opcode >> 12, op_mode = opcode >> 6 & 7, x = opcode >> 9 & 7, y = opcode & 7;
    if ((opcode >> 3 & 7) != 0) return false;  // mode 000: Dy
    if (op_mode < 3) {
        const Size size = sizes[op_mode];
        const uint64_t dest = size.of(d[x]), source = size.of(d[y]);
        switch (line) {
        case 0xD: size.put(d[x], arithmetic(Kind::add, dest, source, size, cc)); return true;
        case 0x9: size.put(d[x], arithmetic(Kind::sub, dest, source, size, cc)); return true;
        case 0xB: arithmetic(Kind::cmp, dest, source, size, cc); return true;
        case 0xC: size.put(d[x], dest & source); break;
        case 0x8: size.put(d[x], dest | source); break;
        default: return false;
        }
        cc.logical(size.of(d[x]), size);
        return true;
    }
    if (op_mode >= 4 && op_mode <= 6) {
        const Size size = sizes[op_mode - 4];
        const uint64_t dest = size.of(d[x]), source = size.of(d[y]);
        switch (line) {
        case 0xD: size.put(d[x], arithmetic(Kind::addx, dest, source, size, cc)); return true;
        case 0x9: size.put(d[x], arithmetic(Kind::subx, dest, source, size, cc)); return true;
        case 0xB:  // EOR Dx,Dy
            size.put(d[y], size.of(d[y]) ^ size.of(d[x]));
            cc.logical(size.of(d[y]), size);
            return true;
        case 0xC:
            if (op_mode != 5) return false;  // EXG Dx,Dy
            std::swap(d[x], d[y]);
            return true;
        }
        return false;
    }
    if (line != 0xC) return false;
    const uint32_t a = d[x] & 0xFFFF, b = d[y] & 0xFFFF;
    if (op_mode == 3) d[x] = a * b;  // MULU
    else d[x] = static_cast<uint32_t>(int32_t{static_cast<int16_t>(a)} * int32_t{static_cast<int16_t>(b)});  // MULS
    cc.logical(d[x], sizes[2]);
    return true;
}

// MOVE Dy,Dx: lines 1 (byte), 3 (word) and 2 (long), both modes 000.
bool move(uint16_t opcode, uint32_t (&d)[8], Codes& cc) {
    if ((opcode & 0x01F8) != 0) return false;
    static constexpr int size_of_line[] = {0, 0, 2, 1};
    const Size size = sizes[size_of_line[opcode >> 12]];
    const uint64_t value = size.of(d[opcode & 7]);
    size.put(d[opcode >> 9 & 7], value);
    cc.logical(value, size);
    return true;
}

// Line 4 with a data register: NEGX, CLR, NEG, NOT, TST, SWAP, EXT.
bool one_register(uint16_t opcode, uint32_t (&d)[8], Codes& cc) {
    uint32_t& reg = d[opcode & 7];
    const int size_bits = opcode >> 6 & 3, group = opcode >> 9 & 7;  // NEGX, CLR, NEG, NOT, -, TST
    if ((opcode & 0xF138) == 0x4000 && size_bits < 3 && group != 4 && group < 6) {
        const Size size = sizes[size_bits];
        const uint64_t value = size.of(reg);
        switch (group) {
        case 0:  // NEGX: 0 - d - X
            size.put(reg, arithmetic(Kind::subx, 0, value, size, cc));
            return true;
        case 1:  // CLR
            size.put(reg, 0);
            cc.logical(0, size);
            return true;
        case 2:  // NEG: 0 - d
            size.put(reg, arithmetic(Kind::sub, 0, value, size, cc));
            return true;
        case 3:  // NOT
            size.put(reg, ~value);
            cc.logical(size.of(reg), size);
            return true;
        default:  // TST
            cc.logical(value, size);
            return true;
        }
    }
    switch (opcode & 0xFFF8) {
    case 0x4840:  // SWAP
        reg = reg << 16 | reg >> 16;
        cc.logical(reg, sizes[2]);
        return true;
    case 0x4880:  // EXT.W
        sizes[1].put(reg, static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(reg))));
        cc.logical(reg & 0xFFFF, sizes[1]);
        return true;
    case 0x48C0:  // EXT.L
        reg = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(reg)));
        cc.logical(reg, sizes[2]);
        return true;
    }
    return false;
}

// ADDQ and SUBQ to a data register: the quick value 1-8 from bits 11-9.
bool quick(uint16_t opcode, uint32_t (&d)[8], Codes& cc) {
    const int size_bits = opcode >> 6 & 3;
    if ((opcode & 0xF038) != 0x5000 || size_bits == 3) return false;
    const Size size = sizes[size_bits];
    uint32_t& reg = d[opcode & 7];
    const uint64_t q = (opcode >> 9 & 7) == 0 ? 8 : opcode >> 9 & 7;
    const Kind kind = (opcode & 0x0100) != 0 ? Kind::sub : Kind::add;
    size.put(reg, arithmetic(kind, size.of(reg), q, size, cc));
    return true;
}

// The register forms of line E, one bit a step.
bool shift(uint16_t opcode, uint32_t (&d)[8], Codes& cc) {
    const int size_bits = opcode >> 6 & 3;
    if ((opcode & 0xF000) != 0xE000 || size_bits == 3) return false;
    const Size size = sizes[size_bits];
    const int field = opcode >> 9 & 7, operation = opcode >> 3 & 3;
    const bool left = (opcode & 0x0100) != 0;
    const int count = (opcode & 0x0020) != 0 ? static_cast<int>(d[field] & 63) : field == 0 ? 8 : field;
    enum { arithmetic_shift, logical_shift, rotate_extend, rotate };
    uint32_t& reg = d[opcode & 7];
    uint64_t value = size.of(reg);
    const uint64_t top = uint64_t{1} << (size.bits - 1);
    const bool first_sign = size.sign(value);
    bool x = cc.has(ccr::x), out = false, sign_changed = false;
    for (int step = 0; step < count; ++step) {
        out = left ? size.sign(value) : (value & 1) != 0;
        const bool sign = size.sign(value);
        uint64_t in_bit = 0;  // what comes in at the other end
        if (operation == rotate) in_bit = out;
        if (operation == rotate_extend) in_bit = x;
        if (!left && operation == arithmetic_shift) in_bit = sign;
        value = left ? (value << 1 | in_bit) & size.mask() : value >> 1 | (in_bit ? top : 0);
        if (operation != rotate) x = out;
        if (size.sign(value) != first_sign) sign_changed = true;
    }
    size.put(reg, value);
    cc.set(ccr::n, size.sign(value));
    cc.set(ccr::z, value == 0);
    cc.set(ccr::v, operation == arithmetic_shift && left && sign_changed);
    if (count == 0) {
        cc.set(ccr::c, operation == rotate_extend && x);
        return true;
    }
    cc.set(ccr::c, out);
    cc.set(ccr::x, x);
    return true;
}

}  // namespace

bool model_register_step(uint16_t opcode, uint32_t (&d)[8], uint8_t& codes) {
    uint32_t registers[8];
    std::copy(d, d + 8, registers);
    uint8_t bits = codes;
    Codes cc{bits};
    bool modelled = false;
    switch (opcode >> 12) {
    case 0x1:
    case 0x2:
    case 0x3: modelled = move(opcode, registers, cc); break;
    case 0x4: modelled = one_register(opcode, registers, cc); break;
    case 0x5: modelled = quick(opcode, registers, cc); break;
    case 0x7:  // MOVEQ: every word of the line, bit 8 not examined
        registers[opcode >> 9 & 7] = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(opcode)));
        cc.logical(registers[opcode >> 9 & 7], sizes[2]);
        modelled = true;
        break;
    case 0x8:
    case 0x9:
    case 0xB:
    case 0xC:
    case 0xD: modelled = two_registers(opcode, registers, cc); break;
    case 0xE: modelled = shift(opcode, registers, cc); break;
    }
    if (!modelled) return false;
    std::copy(registers, registers + 8, d);
    codes = bits;
    return true;
}

}  // namespace fuzz
