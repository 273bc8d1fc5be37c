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

struct Range {
    uint16_t first, last;
    bool per_register;  // repeats for the eight values of bits 11-9 (+$200 each)
};

// Lines 0, 8, 9, B, C and D: the invalid encodings as ranges.
const Range invalid_ranges[] = {
    // Line 0, immediates: An, PC-relative, #imm (but the CCR and SR forms)
    // and mode 7 registers 5-7 destinations, the size field 11, and the
    // whole of $0E00-$0EFF.
    {0x0008, 0x000F, false}, {0x003A, 0x003B, false}, {0x003D, 0x003F, false}, {0x0048, 0x004F, false},
    {0x007A, 0x007B, false}, {0x007D, 0x007F, false}, {0x0088, 0x008F, false}, {0x00BA, 0x00FF, false},
    {0x0208, 0x020F, false}, {0x023A, 0x023B, false}, {0x023D, 0x023F, false}, {0x0248, 0x024F, false},
    {0x027A, 0x027B, false}, {0x027D, 0x027F, false}, {0x0288, 0x028F, false}, {0x02BA, 0x02FF, false},
    {0x0408, 0x040F, false}, {0x043A, 0x043F, false}, {0x0448, 0x044F, false}, {0x047A, 0x047F, false},
    {0x0488, 0x048F, false}, {0x04BA, 0x04FF, false},
    {0x0608, 0x060F, false}, {0x063A, 0x063F, false}, {0x0648, 0x064F, false}, {0x067A, 0x067F, false},
    {0x0688, 0x068F, false}, {0x06BA, 0x06FF, false},
    {0x0A08, 0x0A0F, false}, {0x0A3A, 0x0A3B, false}, {0x0A3D, 0x0A3F, false}, {0x0A48, 0x0A4F, false},
    {0x0A7A, 0x0A7B, false}, {0x0A7D, 0x0A7F, false}, {0x0A88, 0x0A8F, false}, {0x0ABA, 0x0AFF, false},
    {0x0C08, 0x0C0F, false}, {0x0C3A, 0x0C3F, false}, {0x0C48, 0x0C4F, false}, {0x0C7A, 0x0C7F, false},
    {0x0C88, 0x0C8F, false}, {0x0CBA, 0x0CFF, false},
    {0x0E00, 0x0EFF, false},
    // Line 0, bits: mode 7 registers 5-7 (dynamic BTST), PC-relative and
    // #imm destinations of BCHG, BCLR and BSET; static: An, #imm and
    // mode 7 registers 5-7.
    {0x013D, 0x013F, true}, {0x017A, 0x017F, true}, {0x01BA, 0x01BF, true}, {0x01FA, 0x01FF, true},
    {0x0808, 0x080F, false}, {0x083C, 0x083F, false}, {0x0848, 0x084F, false}, {0x087A, 0x087F, false},
    {0x0888, 0x088F, false}, {0x08BA, 0x08BF, false}, {0x08C8, 0x08CF, false}, {0x08FA, 0x08FF, false},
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

bool in_invalid_range(uint16_t opcode) {
    for (const Range& r : invalid_ranges) {
        const unsigned word = r.per_register ? opcode & ~0x0E00u : opcode;
        if (word >= r.first && word <= r.last) return true;
    }
    return false;
}

}  // namespace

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
    case 0xA:
    case 0xF: return true;
    default: return in_invalid_range(opcode);
    }
}
