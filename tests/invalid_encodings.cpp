#include "tests/invalid_encodings.h"

namespace {

// An <ea> field: mode (bits 5-3 or 8-6) and register (bits 2-0 or 11-9).
struct Ea {
    unsigned mode, reg;

    bool exists() const { return mode < 7 || reg <= 4; }
    bool data() const { return exists() && mode != 1; }
    bool memory() const { return data() && mode != 0; }
    bool alterable() const { return exists() && !(mode == 7 && reg >= 2); }
    bool data_alterable() const { return data() && alterable(); }
    bool memory_alterable() const { return memory() && alterable(); }
    bool control() const { return mode == 2 || mode == 5 || mode == 6 || (mode == 7 && reg <= 3); }
    bool control_alterable() const { return control() && alterable(); }
};

Ea source_of(uint16_t opcode) { return {opcode >> 3 & 7u, opcode & 7u}; }
Ea move_destination_of(uint16_t opcode) { return {opcode >> 6 & 7u, opcode >> 9 & 7u}; }

// MOVE.B: no An on either side.
bool invalid_move_byte(uint16_t opcode) {
    Ea src = source_of(opcode), dst = move_destination_of(opcode);
    return !src.data() || !dst.data_alterable();
}

// MOVE.W, MOVE.L, MOVEA: any source; MOVEA's An or a data alterable destination.
bool invalid_move(uint16_t opcode) {
    Ea src = source_of(opcode), dst = move_destination_of(opcode);
    return !src.exists() || (dst.mode != 1 && !dst.data_alterable());
}

bool invalid_line4(uint16_t opcode) {
    const Ea ea = source_of(opcode);
    const unsigned size = opcode >> 6 & 3;
    if (opcode & 0x0100) {  // CHK, LEA; bits 7-6 = 00, 01 are reserved
        if (size == 2) return !ea.data();
        if (size == 3) return !ea.control();
        return true;
    }
    switch (opcode >> 9 & 7) {
    case 0: return !ea.data_alterable();                               // NEGX, MOVE from SR
    case 1: return size == 3 || !ea.data_alterable();                  // CLR
    case 2:                                                            // NEG, MOVE to CCR
    case 3: return size == 3 ? !ea.data() : !ea.data_alterable();      // NOT, MOVE to SR
    case 4:
        if (size == 0) return true;                                    // NBCD
        if (ea.mode == 0) return false;                                // SWAP, EXT.W, EXT.L
        if (size == 1) return !ea.control();                           // PEA
        return !(ea.control_alterable() || ea.mode == 4);              // MOVEM store
    case 5: return !ea.data_alterable();                               // TST, TAS (so ILLEGAL)
    case 6: return size < 2 || !(ea.control() || ea.mode == 3);       // MOVEM load
    default:
        if (size == 0) return true;
        if (size >= 2) return !ea.control();                           // JSR, JMP
        if (ea.mode == 7) return true;
        return ea.mode == 6 && ea.reg == 4;                            // $4E74, reserved
    }
}

// ADDQ, SUBQ (no byte operation on An), DBcc; Scc is not implemented.
bool invalid_line5(uint16_t opcode) {
    const Ea ea = source_of(opcode);
    if ((opcode >> 6 & 3) == 3) return ea.mode != 1;
    if (!ea.alterable()) return true;
    return (opcode >> 6 & 3) == 0 && ea.mode == 1;
}

// Register forms all exist; memory forms take a memory alterable word and
// types 0-3 only.
bool invalid_lineE(uint16_t opcode) {
    if ((opcode >> 6 & 3) != 3) return false;
    return (opcode & 0x0800) || !source_of(opcode).memory_alterable();
}

}  // namespace

bool invalid_set_written_for(unsigned line) {
    switch (line) {
    case 0x1: case 0x2: case 0x3: case 0x4: case 0x5: case 0x6: case 0x7: case 0xA: case 0xE: case 0xF:
        return true;
    default:
        return false;
    }
}

bool named_invalid(uint16_t opcode) {
    switch (opcode >> 12) {
    case 0x1: return invalid_move_byte(opcode);
    case 0x2:
    case 0x3: return invalid_move(opcode);
    case 0x4: return invalid_line4(opcode);
    case 0x5: return invalid_line5(opcode);
    case 0x6:
    case 0x7: return false;
    case 0xE: return invalid_lineE(opcode);
    default: return true;  // lines A and F
    }
}
