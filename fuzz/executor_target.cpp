// Fuzz target: the executor. The input sets the registers, which of a few
// pages exist (device pages among them, so absent ones reach the device
// decode), the exception vectors, the interrupt requests and their delay,
// the program at PC, how many steps to run and in how many runs.
//
// The same start runs twice. First through the run loop with tracing and
// the auto dump off, so that its steps take the fast path wherever nothing
// forces checked steps (a pending request with acceptance on, a running
// delay, a breakpoint's address); then as checked steps, one execute() at
// a time as the loop's checked step makes them, with tracing on or off per
// step as the input says. After each run both leave the same registers,
// SR, PC, interrupt state and step count, and at the end the same memory.
//
// After every checked step:
// - the two stack pointers keep their rule: A7 is the active one, and the
//   inactive one waits in USP (S set) or SSP (S clear), moved only by the
//   TRAP sequence, the stack swap and MOVE An,USP;
// - the interrupt logic did what the requests, the mask and the delay ask:
//   the highest request above the mask (the NMI always) is taken once the
//   delay has run out, through its vector, with the mask raised to its
//   level; otherwise the delay counts down and the requests stay;
// - an instruction that is not a branch, jump or return left PC past its
//   words (the form's length), unless it took its exception;
// - SR's bits above the condition codes changed only by an instruction
//   that writes SR whole, or (the upper byte) by one that writes CCR, or by
//   an exception entry; previous_sr only by an instruction that writes SR;
// - VSR, the listing address and the delay step stay, and only the
//   invalid-code entry sets the step count (to 1, its last step);
// - an instruction on data registers that fuzz/executor_model.h models
//   (moves, arithmetic, logical, single-operand, quick, MOVEQ, shifts and
//   rotates) left D0-D7 and the condition codes as the model computes
//   them: the fast path and the checked step share the handlers, so the
//   model sees the faults that comparing the two cannot.
// After the run no page has come or gone and the ROM pages are unchanged.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "executor/form_table.h"
#include "fuzz/executor_model.h"
#include "fuzz/fresh_machine.h"
#include "fuzz/harness.h"
#include "machine/mc68k.h"
#include "machine/memory.h"

namespace {

constexpr uint16_t candidate_pages[] = {0x00, 0x01, 0x02, 0x80, 0xE8, 0xE9, 0xF0, 0xFF};
constexpr uint32_t base_entries = 0x100;
constexpr uint32_t vector_count = 256;
constexpr int most_steps = 64;
constexpr uint32_t most_delay_step = 8;
constexpr uint16_t cpu_switches = vsr::interrupt_accept | vsr::display_code_jump | vsr::display_device_access |
                                  vsr::auto_display_register | vsr::break_point;
// What the fast run leaves out, and what the run loop sets and clears.
constexpr uint16_t run_switches = vsr::display_code | vsr::auto_display_register | vsr::cpu_active;

// The bytes go into the pages straight (ROM included); absent pages get none.
void place(uint32_t address, const uint8_t* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i, ++address)
        if (uint8_t* page = memory.page_at(address >> 16)) page[address & 0xFFFF] = bytes[i];
}

void place_long(uint32_t address, uint32_t value) {
    const uint8_t bytes[] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                             static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    place(address, bytes, sizeof bytes);
}

// ---- The start, read once from the input and set up for each run.

struct Start {
    uint8_t present;
    uint32_t reg[16], usp, ssp, pc;
    uint16_t sr, vsr;
    uint8_t delay;
    uint32_t breakpoint, handler;
    int steps;
    uint64_t tracing;  // bit i: the i-th checked step traces
    uint8_t nmi;
    uint16_t mfp, scc, io;
    uint8_t delay_step;
    int run_length;  // steps per run
    const uint8_t* program;
    size_t program_size;
};

Start read_start(fuzz::InputReader& input) {
    Start s{};
    s.present = input.byte();
    for (auto& r : s.reg) r = input.take<uint32_t>();
    s.usp = input.take<uint32_t>();
    s.ssp = input.take<uint32_t>();
    s.pc = input.take<uint32_t>();
    s.sr = input.take<uint16_t>();
    s.vsr = input.take<uint16_t>() & cpu_switches;
    s.delay = input.byte();
    s.breakpoint = input.take<uint32_t>();
    s.handler = input.take<uint32_t>();
    s.steps = 1 + input.byte() % most_steps;
    s.tracing = input.take<uint64_t>();
    s.nmi = input.byte() & 1;
    s.mfp = input.take<uint16_t>();
    s.scc = input.take<uint16_t>();
    s.io = input.take<uint16_t>();
    s.delay_step = static_cast<uint8_t>(input.byte() % most_delay_step);
    const uint8_t run_length = input.byte();  // 0: the whole count in one run
    s.run_length = run_length == 0 || run_length > s.steps ? s.steps : run_length;
    s.program = input.rest();
    s.program_size = input.rest_size();
    return s;
}

void set_up(const Start& s) {
    fuzz::fresh_machine();
    for (size_t i = 0; i < std::size(candidate_pages); ++i)
        if (s.present >> i & 1) memory.alloc_page(candidate_pages[i]);
    for (int i = 0; i < 16; ++i) mc68k.reg[i] = s.reg[i];
    mc68k.USP = s.usp;
    mc68k.SSP = s.ssp;
    mc68k.PC = s.pc;
    mc68k.SR = s.sr;
    mc68k.VSR = s.vsr;
    mc68k.interrupt_delay = s.delay;
    mc68k.interrupt_delay_step = s.delay_step;
    mc68k.nmi_pending = s.nmi;
    mc68k.mfp_pending = s.mfp;
    mc68k.scc_pending = s.scc;
    mc68k.io_pending = s.io;
    mc68k.breakpoints[0] = s.breakpoint;
    for (uint32_t vector = 0; vector < vector_count; ++vector) place_long(4 * vector, s.handler);
    place(s.pc, s.program, s.program_size);
}

// ---- The state that both runs must leave alike.

struct CpuState {
    uint32_t reg[16], usp, ssp, pc, previous_sr, step_count, interrupt_delay, nmi;
    uint16_t sr, vsr, mfp, scc, io;

    bool operator==(const CpuState&) const = default;
};

CpuState cpu_state() {
    CpuState s{};
    for (int i = 0; i < 16; ++i) s.reg[i] = mc68k.reg[i];
    s.usp = mc68k.USP;
    s.ssp = mc68k.SSP;
    s.pc = mc68k.PC;
    s.previous_sr = mc68k.previous_sr;
    s.step_count = mc68k.step_count;
    s.interrupt_delay = mc68k.interrupt_delay;
    s.nmi = mc68k.nmi_pending;
    s.sr = mc68k.SR;
    s.vsr = mc68k.VSR & ~run_switches;
    s.mfp = mc68k.mfp_pending;
    s.scc = mc68k.scc_pending;
    s.io = mc68k.io_pending;
    return s;
}

void require_same(const CpuState& fast, const CpuState& checked) {
    fuzz::require(std::memcmp(fast.reg, checked.reg, sizeof fast.reg) == 0 && fast.usp == checked.usp &&
                      fast.ssp == checked.ssp,
                  "the fast path leaves the registers as checked steps do");
    fuzz::require(fast.sr == checked.sr && fast.previous_sr == checked.previous_sr,
                  "the fast path leaves SR as checked steps do");
    fuzz::require(fast.pc == checked.pc, "the fast path leaves PC as checked steps do");
    fuzz::require(fast.step_count == checked.step_count, "the fast path counts the steps as checked steps do");
    fuzz::require(fast == checked, "the fast path leaves the interrupt state and VSR as checked steps do");
}

// The candidate pages' bytes, absent ones as nothing.
std::vector<uint8_t> memory_bytes() {
    std::vector<uint8_t> bytes;
    bytes.reserve(std::size(candidate_pages) * page_size);
    for (uint16_t entry : candidate_pages)
        if (const uint8_t* page = memory.page_at(entry)) bytes.insert(bytes.end(), page, page + page_size);
    return bytes;
}

struct PageSnapshot {
    uint8_t* table[base_entries];
    std::vector<std::vector<uint8_t>> rom;  // the contents of pages $F0-$FF that exist
};

PageSnapshot snapshot_pages() {
    PageSnapshot snapshot;
    for (uint32_t entry = 0; entry < base_entries; ++entry) {
        snapshot.table[entry] = memory.page_at(entry);
        if (entry >= 0xF0 && snapshot.table[entry])
            snapshot.rom.emplace_back(snapshot.table[entry], snapshot.table[entry] + page_size);
    }
    return snapshot;
}

void check_pages(const PageSnapshot& before) {
    size_t rom = 0;
    for (uint32_t entry = 0; entry < base_entries; ++entry) {
        uint8_t* page = memory.page_at(entry);
        fuzz::require(page == before.table[entry], "no page comes or goes");
        fuzz::require(memory.page_at(entry | 0xFF00) == page, "the aliases show their base page");
        if (entry >= 0xF0 && page)
            fuzz::require(std::memcmp(page, before.rom[rom++].data(), page_size) == 0, "ROM pages keep their bytes");
    }
}

// ---- What each opcode word's form may do, from its mnemonic and operands.

// When an instruction takes its exception.
enum class Trap : uint8_t { never, maybe, when_v, always };

struct FormKind {
    bool flow;        // a branch, jump or return: PC goes anywhere
    bool writes_sr;   // writes SR whole (and previous_sr)
    bool writes_ccr;  // writes SR's low byte
    Trap trap;
    uint8_t vector;   // the exception's vector
};

FormKind form_kinds[0x10000];

bool is(const char* mnemonic, const char* name) { return std::strcmp(mnemonic, name) == 0; }

bool ends_with(const char* text, const char* end) {
    const size_t length = std::strlen(text), end_length = std::strlen(end);
    return length >= end_length && std::strcmp(text + length - end_length, end) == 0;
}

FormKind kind_of(uint16_t opcode) {
    const Form& form = form_table.form(opcode);
    FormKind kind{};
    if (form.invalid) return kind;
    const char* m = form.mnemonic;
    for (int i = 0; i < form.operand_count; ++i) {
        const OperandKind operand = form.operands[i].kind;
        if (operand == OperandKind::branch || operand == OperandKind::dbcc_target) kind.flow = true;
    }
    kind.flow |= is(m, "JMP") || is(m, "JSR") || is(m, "RTS") || is(m, "RTE") || is(m, "RTR");
    kind.writes_sr = ends_with(form.format, ",SR\n") || is(m, "STOP") || is(m, "RTE");
    kind.writes_ccr = ends_with(form.format, ",CCR\n") || is(m, "RTR");
    struct Exception {
        const char* mnemonic;
        Trap trap;
        uint8_t vector;
    };
    static constexpr Exception exceptions[] = {{"TRAP", Trap::always, 32},
                                               {"TRAPV", Trap::when_v, 7},
                                               {"CHK", Trap::maybe, 6},
                                               {"DIVU", Trap::maybe, 5},
                                               {"DIVS", Trap::maybe, 5}};
    for (const Exception& e : exceptions) {
        if (!is(m, e.mnemonic)) continue;
        kind.trap = e.trap;
        kind.vector = static_cast<uint8_t>(e.trap == Trap::always ? e.vector + (opcode & 15) : e.vector);
    }
    return kind;
}

// ---- Checks of one checked step.

struct StepStart {
    uint16_t opcode;
    uint32_t pc;
    uint16_t sr, vsr;
    uint32_t previous_sr, step_count, disassembly_address, delay, delay_step, nmi;
    uint16_t mfp, scc, io;
    bool supervisor;
    uint32_t a7, usp, ssp;
    uint32_t d[8];
};

StepStart step_start(uint16_t opcode) {
    StepStart s{};
    s.opcode = opcode;
    s.pc = mc68k.PC;
    s.sr = mc68k.SR;
    s.vsr = mc68k.VSR;
    s.previous_sr = mc68k.previous_sr;
    s.step_count = mc68k.step_count;
    s.disassembly_address = mc68k.disassembly_address;
    s.delay = mc68k.interrupt_delay;
    s.delay_step = mc68k.interrupt_delay_step;
    s.nmi = mc68k.nmi_pending;
    s.mfp = mc68k.mfp_pending;
    s.scc = mc68k.scc_pending;
    s.io = mc68k.io_pending;
    s.supervisor = (s.sr & sr::s) != 0;
    s.a7 = mc68k.A(7);
    s.usp = mc68k.USP;
    s.ssp = mc68k.SSP;
    for (int i = 0; i < 8; ++i) s.d[i] = mc68k.D(i);
    return s;
}

// (A7)+ or -(A7) as the source operand: the instruction may move A7 before
// it traps (CHK, a division by zero).
bool steps_a7_first(uint16_t opcode) {
    const int mode = opcode >> 3 & 7;
    return (mode == 3 || mode == 4) && (opcode & 7) == 7;
}

bool is_move_to_usp(uint16_t opcode) { return (opcode & 0xFFF8) == 0x4E60; }

void check_stack_pointers(const StepStart& before) {
    const bool supervisor = (mc68k.SR & sr::s) != 0;
    if (before.supervisor && supervisor) {
        fuzz::require(mc68k.USP == before.usp || is_move_to_usp(before.opcode), "USP waits while S is set");
    } else if (!before.supervisor && !supervisor) {
        fuzz::require(mc68k.SSP == before.ssp, "SSP waits while S is clear");
    } else if (before.supervisor) {
        fuzz::require(mc68k.A(7) == before.usp, "leaving supervisor state makes USP the active A7");
    } else {
        fuzz::require(mc68k.A(7) == before.ssp - 6, "an exception frame goes on the supervisor stack");
        fuzz::require(mc68k.USP == before.a7 || steps_a7_first(before.opcode), "the user's A7 waits in USP");
    }
}

unsigned highest(unsigned bits) { return static_cast<unsigned>(std::bit_width(bits)) - 1; }

struct Interrupt {
    uint32_t vector;
    unsigned level;
};

// The request that the interrupt logic takes before this step, if any.
bool interrupt_due(const StepStart& s, Interrupt* taken) {
    if (s.delay != 0 || !(mc68k.VSR & vsr::interrupt_accept)) return false;
    const unsigned mask = s.sr >> 8 & 7;
    if (s.nmi & 1) *taken = {31, 7};
    else if (s.mfp && mask < 6) *taken = {0x40u + highest(s.mfp), 6};
    else if (s.scc && mask < 5) *taken = {0x50u + highest(s.scc), 5};
    else if ((s.io & 0x0FF0) && mask < 3) *taken = {0x60u + highest(s.io & 0x0FF0), 3};
    else if ((s.io & 0x1000) && mask < 1) *taken = {0x6C, 1};
    else if ((s.io & 0x000F) && mask < 1) *taken = {0x60u + highest(s.io & 0x000F), 1};
    else return false;
    return true;
}

// The step took the interrupt instead of its instruction.
void check_interrupt_taken(const StepStart& s, const Interrupt& taken) {
    uint32_t nmi = s.nmi;
    uint16_t mfp = s.mfp, scc = s.scc, io = s.io;
    if (taken.vector == 31) nmi &= ~1u;
    else if (taken.vector < 0x50) mfp = static_cast<uint16_t>(mfp & ~(1u << (taken.vector - 0x40)));
    else if (taken.vector < 0x60) scc = static_cast<uint16_t>(scc & ~(1u << (taken.vector - 0x50)));
    else io = static_cast<uint16_t>(io & ~(1u << (taken.vector - 0x60)));
    fuzz::require(mc68k.nmi_pending == nmi && mc68k.mfp_pending == mfp && mc68k.scc_pending == scc &&
                      mc68k.io_pending == io,
                  "an accepted interrupt clears its own request bit");
    const uint16_t status = static_cast<uint16_t>(((s.sr | sr::s) & ~(sr::t | sr::interrupt_mask)) | taken.level << 8);
    fuzz::require(mc68k.SR == status, "an accepted interrupt sets S, clears T and raises the mask to its level");
    fuzz::require(mc68k.PC == memory.read_long(4 * taken.vector), "an accepted interrupt goes through its vector");
    fuzz::require(mc68k.interrupt_delay == mc68k.interrupt_delay_step, "an accepted interrupt starts the delay");
    fuzz::require(mc68k.previous_sr == s.previous_sr, "an accepted interrupt leaves previous_sr");
}

// SR as the TRAP sequence leaves it, in its bits above the condition codes
// (CHK and the division set flags before they trap).
bool trap_status(uint16_t before, uint16_t after) {
    return ((after ^ ((before | sr::s) & ~sr::t)) & ~ConditionCodes::all_bits & 0xFFFF) == 0;
}

void check_instruction(const StepStart& s) {
    const Form& form = form_table.form(s.opcode);
    const FormKind& kind = form_kinds[s.opcode];
    const uint16_t status = mc68k.SR;
    if (form.privileged && !(s.sr & sr::s)) {
        fuzz::require(status == ((s.sr | sr::s) & ~sr::t), "a privileged instruction in user state only traps");
        fuzz::require(mc68k.PC == memory.read_long(4 * 8), "a privileged instruction in user state traps through 8");
        fuzz::require(mc68k.previous_sr == s.previous_sr, "the user-state trap leaves previous_sr");
        return;
    }
    // An exception shows as its vector's target in PC and SR as the TRAP
    // sequence leaves it. Where the trap cannot be foreseen (CHK, a
    // division), that sign is taken as the trap: a target that happens to
    // be the next instruction's address then weakens the check, never
    // fails it.
    const bool entered =
        kind.trap != Trap::never && trap_status(s.sr, status) && mc68k.PC == memory.read_long(4u * kind.vector);
    bool trapped = entered;
    if (kind.trap == Trap::always) trapped = true;
    if (kind.trap == Trap::when_v) trapped = (s.sr & sr::v) != 0;
    fuzz::require(entered || !trapped, "an exception goes through its vector, with S set and T clear");
    if (!kind.writes_sr) {
        const uint16_t kept = kind.writes_ccr ? 0xFF00 : static_cast<uint16_t>(~ConditionCodes::all_bits);
        fuzz::require(((status ^ s.sr) & kept) == 0 || trapped,
                      "SR's upper bits change only through an SR writer or an exception");
        fuzz::require(mc68k.previous_sr == s.previous_sr, "only an SR writer sets previous_sr");
    }
    if (!kind.flow)
        fuzz::require(mc68k.PC == s.pc + 2u * form.length || trapped, "PC moves past the instruction's words");
}

// D0-D7 and X N Z V C after a step whose form the model knows.
void check_against_model(const StepStart& s) {
    uint32_t d[8];
    std::copy(std::begin(s.d), std::end(s.d), d);
    uint8_t codes = static_cast<uint8_t>(s.sr & ConditionCodes::all_bits);
    if (!fuzz::model_register_step(s.opcode, d, codes)) return;
    for (int i = 0; i < 8; ++i)
        fuzz::require(mc68k.D(i) == d[i], "the data registers hold what the model of the instruction computes");
    struct Flag {
        uint8_t bit;
        const char* what;
    };
    static constexpr Flag flags[] = {{fuzz::ccr::x, "X is what the model of the instruction computes"},
                                     {fuzz::ccr::n, "N is what the model of the instruction computes"},
                                     {fuzz::ccr::z, "Z is what the model of the instruction computes"},
                                     {fuzz::ccr::v, "V is what the model of the instruction computes"},
                                     {fuzz::ccr::c, "C is what the model of the instruction computes"}};
    for (const Flag& flag : flags) fuzz::require(((mc68k.SR ^ codes) & flag.bit) == 0, flag.what);
}

void check_step(const StepStart& before) {
    check_stack_pointers(before);
    fuzz::require(mc68k.VSR == before.vsr && mc68k.disassembly_address == before.disassembly_address &&
                      mc68k.interrupt_delay_step == before.delay_step,
                  "a step changes neither VSR, the listing address nor the delay step");
    const bool invalid = form_table.form(before.opcode).invalid;
    fuzz::require(mc68k.step_count == before.step_count || (invalid && mc68k.step_count == 1),
                  "only the invalid-code entry sets the step count");
    Interrupt taken;
    if (interrupt_due(before, &taken)) return check_interrupt_taken(before, taken);
    fuzz::require(mc68k.nmi_pending == before.nmi && mc68k.mfp_pending == before.mfp &&
                      mc68k.scc_pending == before.scc && mc68k.io_pending == before.io,
                  "requests stay pending until they are accepted");
    fuzz::require(mc68k.interrupt_delay == (before.delay ? before.delay - 1 : 0), "the delay counts down once a step");
    check_instruction(before);
    check_against_model(before);
}

// ---- The two runs.

// The runs of `s`, each through the run loop; the state after each.
std::vector<CpuState> fast_runs(const Start& s) {
    std::vector<CpuState> after;
    mc68k.VSR.fetch_and(static_cast<uint16_t>(~run_switches));
    for (int done = 0; done < s.steps; done += s.run_length) {
        mc68k.set_step_count(static_cast<uint32_t>(std::min(s.run_length, s.steps - done)));
        mc68k.VSR.fetch_or(vsr::cpu_active);
        mc68k.run_steps();
        after.push_back(cpu_state());
    }
    return after;
}

bool breakpoint_at(uint32_t pc) {
    if (!(mc68k.VSR & vsr::break_point) || pc == 0) return false;
    for (const auto& slot : mc68k.breakpoints)
        if (slot == pc) return true;
    return false;
}

// The same runs as checked steps, compared with the fast runs as they end.
void checked_runs(const Start& s, const std::vector<CpuState>& fast) {
    int traced = 0;
    size_t run = 0;
    for (int done = 0; done < s.steps; done += s.run_length, ++run) {
        mc68k.step_count = static_cast<uint32_t>(std::min(s.run_length, s.steps - done));
        while (mc68k.step_count != 0) {
            if (breakpoint_at(mc68k.PC)) {
                mc68k.step_count = 0;
                break;
            }
            const uint16_t opcode = memory.read_word(mc68k.PC & 0x00FFFFFF);
            const StepStart before = step_start(opcode);
            if (s.tracing >> traced++ & 1) mc68k.VSR.fetch_or(vsr::display_code);
            mc68k.execute(opcode);
            mc68k.VSR.fetch_and(static_cast<uint16_t>(~vsr::display_code));
            check_step(before);
            if (mc68k.VSR & vsr::auto_display_register) mc68k.dump_registers();
            mc68k.step_count = mc68k.step_count - 1;  // the invalid-code entry set it to 1
        }
        require_same(fast[run], cpu_state());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silence_console();
    form_table.ensure_built();
    for (uint32_t opcode = 0; opcode < 0x10000; ++opcode) form_kinds[opcode] = kind_of(static_cast<uint16_t>(opcode));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader input(data, size);
    const Start start = read_start(input);

    set_up(start);
    PageSnapshot pages = snapshot_pages();
    const std::vector<CpuState> fast = fast_runs(start);
    check_pages(pages);
    const std::vector<uint8_t> fast_memory = memory_bytes();

    set_up(start);
    pages = snapshot_pages();
    checked_runs(start, fast);
    check_pages(pages);
    fuzz::require(memory_bytes() == fast_memory, "the fast path leaves memory as checked steps do");
    return 0;
}
