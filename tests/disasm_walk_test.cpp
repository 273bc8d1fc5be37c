// Every opcode word, followed by the same extension words: the
// disassembler's line is the trace's line that execute() prints for those
// words, its advance is the form's length, and it changes no field of the
// CPU but disassembly_address; executed, a word that does not jump, branch,
// return or trap leaves PC past the form's length. The words without a form
// list as "???" and are exactly the invalid encodings the instruction set
// names (tests/invalid_encodings.h).
#include <string>
#include <unordered_set>
#include <vector>

#include "tests/disasm_fixture.h"
#include "tests/invalid_encodings.h"

namespace {

constexpr uint32_t at = 0x00012340;
// Where every exception vector that an instruction can take points.
constexpr uint32_t exception_handler = 0x00ABCDE0;

// The opcode word and the same four extension words after it: index A3 with
// a negative byte, a negative word, a positive word ...
std::vector<uint16_t> words_of(uint16_t opcode) { return {opcode, 0xB8FE, 0x8001, 0x7FFF, 0x0102}; }

struct CpuFields {
    uint32_t reg[16];
    uint32_t usp, ssp, pc, previous_sr, steps;
    uint16_t sr, vsr;

    static CpuFields of(const MC68K& cpu) {
        CpuFields f{};
        for (int i = 0; i < 16; ++i) f.reg[i] = cpu.reg[i];
        f.usp = cpu.USP;
        f.ssp = cpu.SSP;
        f.pc = cpu.PC;
        f.previous_sr = cpu.previous_sr;
        f.steps = cpu.step_count;
        f.sr = cpu.SR;
        f.vsr = cpu.VSR;
        return f;
    }
    bool operator==(const CpuFields&) const = default;
};

// The instruction's words at `at`, registers that point into RAM, supervisor
// state (privileged forms list as themselves) and tracing on.
void prepare(uint16_t opcode) {
    put_words(at, words_of(opcode));
    clear_cpu(mc68k);
    for (int i = 0; i < 16; ++i) mc68k.reg[i] = 0x00020000 + 0x100 * i;
    mc68k.SR = 0x2700;
    mc68k.VSR = vsr::display_code;
    mc68k.PC = at;
    mc68k.disassembly_address = at;
    for (uint32_t vector : {5, 6, 7, 8}) memory.write_long(4 * vector, exception_handler);
    for (uint32_t vector = 32; vector < 48; ++vector) memory.write_long(4 * vector, exception_handler);
}

// Forms whose handler loads PC: branches, DBcc, jumps and returns.
bool loads_pc(const Form& form) {
    for (int i = 0; i < form.operand_count; ++i) {
        if (form.operands[i].kind == OperandKind::branch || form.operands[i].kind == OperandKind::dbcc_target)
            return true;
    }
    for (const char* name : {"JMP", "JSR", "RTS", "RTE", "RTR"}) {
        if (std::string(form.mnemonic) == name) return true;
    }
    return false;
}

// The words column of the first `length` of them.
std::string column_of(uint16_t opcode, int length) {
    std::vector<uint16_t> words = words_of(opcode);
    words.resize(length);
    return words_column(words);
}

std::string first_line(const std::string& text) { return text.substr(0, text.find('\n') + 1); }

TEST_F(DisassemblerTest, EveryOpcodeWordListsAsTheTraceListsIt) {
    // All of the 24-bit space is RAM, so no access of a listed or executed
    // instruction reaches a device or prints a line of the memory map.
    for (int page = 1; page < 256; ++page) ASSERT_EQ(memory.alloc_page(static_cast<uint16_t>(page)), 1);

    std::unordered_set<const Form*> forms_seen;
    int question_marks[16] = {};
    int mismatches = 0;
    auto mismatch = [&](uint16_t opcode, const std::string& what) {
        if (++mismatches <= 20) ADD_FAILURE() << std::hex << "$" << opcode << ": " << what;
    };
    for (int word = 0; word < 0x10000; ++word) {
        const uint16_t opcode = static_cast<uint16_t>(word);
        const Form& form = form_table.form(opcode);
        forms_seen.insert(&form);

        prepare(opcode);
        const CpuFields before = CpuFields::of(mc68k);
        capture.clear();
        mc68k.disassemble(opcode);
        const std::string listed = capture.text();

        if (mc68k.disassembly_address != at + 2 * form.length) mismatch(opcode, "advance");
        if (!(CpuFields::of(mc68k) == before)) mismatch(opcode, "changed a CPU field");
        if (listed.substr(0, 9) != "00012340 " || listed.substr(9, 25) != column_of(opcode, form.length))
            mismatch(opcode, "address or words column: " + listed);
        if (form.invalid != named_invalid(opcode))
            mismatch(opcode, form.invalid ? "invalid, but an instruction" : "an instruction, but named invalid");
        if (form.invalid) {
            ++question_marks[opcode >> 12];
            if (listed.substr(34) != "???\n") mismatch(opcode, "not ???: " + listed);
            continue;
        }
        capture.clear();
        mc68k.execute(opcode);
        const std::string traced = first_line(capture.text());
        if (traced != listed) mismatch(opcode, "trace " + traced + " listing " + listed);
        if (!loads_pc(form) && mc68k.PC != exception_handler && mc68k.PC != at + 2 * form.length)
            mismatch(opcode, "PC after the step: " + std::to_string(mc68k.PC - at));
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(static_cast<int>(forms_seen.size()), form_table.form_count());
    // The MOVE lines: 1,446 words of line 1 and 558 of each of lines 2 and 3.
    EXPECT_EQ(question_marks[1], 1446);
    EXPECT_EQ(question_marks[2], 558);
    EXPECT_EQ(question_marks[3], 558);
}

}  // namespace
