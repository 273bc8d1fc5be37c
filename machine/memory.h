// The memory map: 256 pages of 64 KB for the 24-bit space, seen under all
// 256 values of the upper address byte through a 65536-entry page table.
//
// The access functions are inline: for a present page and an even address
// an access is one table index by address bits 31-16 and one big-endian load
// or store, inlined into every handler (writes index a second table that
// leaves the ROM pages out). Everything else (odd words and
// longs, page ends, the ROM drop for absent pages, device decode, unmapped
// lines) lives out of line.
#pragma once

#include <atomic>
#include <cstdint>

#include "machine/step_gate.h"
#include "platform/files.h"

constexpr uint32_t page_size = 0x10000;
constexpr int page_table_entries = 0x10000;

// Page bytes are read and written by the CPU thread and the monitor thread
// at once (a monitor edit during a run), so every access is a relaxed atomic
// of the access's width where the address is aligned for it: a plain move on
// the host, never torn, defined when the threads overlap. Words and longs are
// taken here only at even addresses, which pages (from calloc, aligned for
// any type) keep even on the host; a long at an address 2 modulo 4 is two
// words, except on x86-64 (load_long). The may_alias types let word and long
// accesses share the page's bytes.
namespace page_bytes {
using word_cell = uint16_t __attribute__((may_alias));
using long_cell = uint32_t __attribute__((may_alias));

inline uint8_t load(const uint8_t* p) { return __atomic_load_n(p, __ATOMIC_RELAXED); }
inline void store(uint8_t* p, uint8_t v) { __atomic_store_n(p, v, __ATOMIC_RELAXED); }

// Zero-extended to 32 bits. On x86-64 the swap is a 16-bit rotate of the
// loaded register, which leaves its upper bits 0; the compiler's own form
// extends the swapped word once more for each of its uses.
inline uint32_t load_word(const uint8_t* p) {
    uint32_t value = __atomic_load_n(reinterpret_cast<const word_cell*>(p), __ATOMIC_RELAXED);
#if defined(__x86_64__)
    asm("rolw $8, %w0" : "+r"(value));
    if (value > 0xFFFF) __builtin_unreachable();  // so the compiler adds no extension of its own
    return value;
#else
    return __builtin_bswap16(static_cast<uint16_t>(value));
#endif
}
inline void store_word(uint8_t* p, uint16_t v) {
    __atomic_store_n(reinterpret_cast<word_cell*>(p), __builtin_bswap16(v), __ATOMIC_RELAXED);
}
// An x86-64 host moves a long at any even address with one instruction
// (never torn inside a cache line; across one it may be, as two words are);
// the move is written out, since the language's atomics want alignment.
inline uint32_t load_long(const uint8_t* p) {
#if defined(__x86_64__)
    uint32_t value;
    asm("movl %1, %0" : "=r"(value) : "m"(*reinterpret_cast<const long_cell*>(p)));
    return __builtin_bswap32(value);
#else
    if ((reinterpret_cast<uintptr_t>(p) & 2) == 0)
        return __builtin_bswap32(__atomic_load_n(reinterpret_cast<const long_cell*>(p), __ATOMIC_RELAXED));
    return static_cast<uint32_t>(load_word(p)) << 16 | load_word(p + 2);
#endif
}
inline void store_long(uint8_t* p, uint32_t v) {
#if defined(__x86_64__)
    asm volatile("movl %1, %0" : "=m"(*reinterpret_cast<long_cell*>(p)) : "r"(__builtin_bswap32(v)));
#else
    if ((reinterpret_cast<uintptr_t>(p) & 2) == 0) {
        __atomic_store_n(reinterpret_cast<long_cell*>(p), __builtin_bswap32(v), __ATOMIC_RELAXED);
    } else {
        store_word(p, static_cast<uint16_t>(v >> 16));
        store_word(p + 2, static_cast<uint16_t>(v));
    }
#endif
}
}  // namespace page_bytes

#if defined(__x86_64__) && !defined(__AVX__)
#define PEXUL_REGISTER_KEEPING_CALL 1
#else
#define PEXUL_REGISTER_KEEPING_CALL 0
#endif

// The slow paths' entries for the register-keeping call (memory_slow_call.cpp).
extern "C" uint32_t pexul_memory_read_slow(uint32_t address, int width);
extern "C" void pexul_memory_write_slow(uint32_t address, uint32_t value, int width);

class Memory {
public:
    // The fast tables hold each page's host address less its entry's
    // address bits (0: none), so that the host address of an access is the
    // entry plus the whole 32-bit address.
    [[gnu::always_inline]] uint8_t read_byte(uint32_t address) {
        if (uintptr_t base = read_base(address)) [[likely]] return page_bytes::load(at(base, address));
        return static_cast<uint8_t>(call_read_slow<1>(address));
    }
    // Words and longs at odd addresses, and longs that end beyond the page,
    // take the slow path.
    [[gnu::always_inline]] uint16_t read_word(uint32_t address) {
        uintptr_t base = read_base(address);
        if (base && (address & 1) == 0) [[likely]] return page_bytes::load_word(at(base, address));
        return static_cast<uint16_t>(call_read_slow<2>(address));
    }
    [[gnu::always_inline]] uint32_t read_long(uint32_t address) {
        uintptr_t base = read_base(address);
        if (base && fits<4>(address)) [[likely]] return page_bytes::load_long(at(base, address));
        return call_read_slow<4>(address);
    }
    [[gnu::always_inline]] void write_byte(uint32_t address, uint8_t value) {
        if (uintptr_t base = write_base(address)) [[likely]] page_bytes::store(at(base, address), value);
        else call_write_slow<1>(address, value);
    }
    [[gnu::always_inline]] void write_word(uint32_t address, uint16_t value) {
        uintptr_t base = write_base(address);
        if (base && (address & 1) == 0) [[likely]] page_bytes::store_word(at(base, address), value);
        else call_write_slow<2>(address, value);
    }
    [[gnu::always_inline]] void write_long(uint32_t address, uint32_t value) {
        uintptr_t base = write_base(address);
        if (base && fits<4>(address)) [[likely]] page_bytes::store_long(at(base, address), value);
        else call_write_slow<4>(address, value);
    }

    // The write table's entry for an access of `bytes` that the write fast
    // path takes (a present, writable page, an even word or long, a long
    // within the page), or 0: a read-modify-write's one page lookup. The
    // host address is at(entry, address).
    template <int bytes>
    [[gnu::always_inline]] uintptr_t writable_base(uint32_t address) const {
        return fits<bytes>(address) ? write_base(address) : 0;
    }
    static uint8_t* at(uintptr_t base, uint32_t address) { return reinterpret_cast<uint8_t*>(base + address); }

    // Page management. A page number's low 8 bits name its base entry. A
    // page that is freed or replaced is released at once: the change holds
    // the stepper (the CPU thread) between two steps through the step gate
    // below, so no access can still be inside the old page.
    static uint16_t page_index(uint16_t page_number) { return page_number & 0xFF; }
    int alloc_page(uint16_t page_number);
    void free_page(uint16_t page_number);
    void mirror_pages();
    uint8_t* sram_page() { return page_of(0xED0000); }
    void free_all();
    ~Memory() { free_all(); }

    // The step gate (machine/step_gate.h): the CPU thread's run loop
    // brackets each run with begin_steps() and end_steps() and calls
    // pause_steps() between two steps when its attention word shows the bit
    // it gave; every change of the page table holds it there meanwhile. The
    // access functions themselves take no part: a present-page access stays
    // one table index and one load or store. A fetch cache of the step path
    // stays valid from the return of begin_steps() or pause_steps() until the
    // next pause_steps() or end_steps().
    void begin_steps(Attention& attention, uint64_t bit) { steps_.begin(attention, bit); }
    void end_steps() { steps_.end(); }
    void pause_steps() { steps_.pause(); }
    // For a change of several pages at once; the page functions hold by themselves.
    void hold_steps() { steps_.hold(); }
    void release_steps() { steps_.release(); }

    // The page behind a table entry (address bits 31-16), or null.
    uint8_t* page_at(uint32_t entry) const { return table_[entry & 0xFFFF].load(std::memory_order_acquire); }

    // Images, dump, page list and range save.
    void load_images();
    void dump(uint32_t address);
    void list_pages();
    uint32_t save_range(platform::File& file, uint32_t address, uint32_t length);

private:
    // Acquire pairs with the release store that publishes a page, so its
    // zeroed bytes are seen; on the host it is a plain load.
    uint8_t* page_of(uint32_t address) const {
        return table_[address >> 16].load(std::memory_order_acquire);
    }
    // Whether an access of `bytes` at the address is one the fast path takes
    // on a present page: a byte always, a word or long at an even address, a
    // long only within the page. (The word accesses test their even address
    // in place: the compiler lays their fast path out straighter so.)
    template <int bytes>
    [[gnu::always_inline]] static constexpr bool fits(uint32_t address) {
        return (bytes == 1 || (address & 1) == 0) && (bytes < 4 || static_cast<uint16_t>(address) <= page_size - 4);
    }
    // The fast tables' entries; the write table has none for ROM, so that a
    // write's fast path makes no ROM test.
    uintptr_t read_base(uint32_t address) const { return read_base_[address >> 16].load(std::memory_order_acquire); }
    uintptr_t write_base(uint32_t address) const {
        return write_base_[address >> 16].load(std::memory_order_acquire);
    }
    // Byte accesses through table_ itself, for the slow paths' splits.
    uint8_t read_page_byte(uint32_t address);
    void write_page_byte(uint32_t address, uint8_t value);
    static bool is_rom(uint32_t address) { return (address & 0x00F00000) == 0x00F00000; }

    // The access of width 1, 2 or 4 that the fast path left.
    uint32_t read_slow(uint32_t address, int width);
    void write_slow(uint32_t address, uint32_t value, int width);
    friend uint32_t pexul_memory_read_slow(uint32_t, int);
    friend void pexul_memory_write_slow(uint32_t, uint32_t, int);

    // The slow paths, called so that the inline fast path needs no saved
    // registers of its own and a handler whose accesses all take it stays a
    // leaf: on x86-64 through a stub that keeps every register but the result
    // (memory_slow_call.cpp), after stepping over the caller's red zone. The
    // stub keeps xmm registers whole, so a build that lets the compiler use
    // the wider AVX registers makes ordinary calls instead. The stubs take
    // the address in eax and a write's value in edx, so that the handler's
    // own arguments stay where they are.
    template <int width>
    static uint32_t call_read_slow(uint32_t address) {
#if PEXUL_REGISTER_KEEPING_CALL
#define PEXUL_READ_STUB(w) "lea -128(%%rsp), %%rsp\n\tcall pexul_memory_read_slow_" #w "@PLT\n\tlea 128(%%rsp), %%rsp"
        if constexpr (width == 1) asm volatile(PEXUL_READ_STUB(1) : "+a"(address) : : "memory", "cc");
        else if constexpr (width == 2) asm volatile(PEXUL_READ_STUB(2) : "+a"(address) : : "memory", "cc");
        else asm volatile(PEXUL_READ_STUB(4) : "+a"(address) : : "memory", "cc");
#undef PEXUL_READ_STUB
        return address;
#else
        return pexul_memory_read_slow(address, width);
#endif
    }
    template <int width>
    static void call_write_slow(uint32_t address, uint32_t value) {
#if PEXUL_REGISTER_KEEPING_CALL
#define PEXUL_WRITE_STUB(w) "lea -128(%%rsp), %%rsp\n\tcall pexul_memory_write_slow_" #w "@PLT\n\tlea 128(%%rsp), %%rsp"
        if constexpr (width == 1) asm volatile(PEXUL_WRITE_STUB(1) : : "a"(address), "d"(value) : "memory", "cc");
        else if constexpr (width == 2) asm volatile(PEXUL_WRITE_STUB(2) : : "a"(address), "d"(value) : "memory", "cc");
        else asm volatile(PEXUL_WRITE_STUB(4) : : "a"(address), "d"(value) : "memory", "cc");
#undef PEXUL_WRITE_STUB
#else
        pexul_memory_write_slow(address, value, width);
#endif
    }

    void publish(uint32_t base_entry, uint8_t* page);
    void mirror_entry(uint32_t base_entry);

    // The fast tables. An entry whose difference happens to be 0 leaves its
    // page to the slow paths, which take table_. Each is an object of its
    // own (there is one memory map), so an access addresses its table from
    // the table's own symbol, with no offset into the map to add.
    inline static std::atomic<uintptr_t> read_base_[page_table_entries]{};
    inline static std::atomic<uintptr_t> write_base_[page_table_entries]{};  // without the ROM entries
    std::atomic<uint8_t*> table_[page_table_entries];
    StepGate steps_;
};

extern Memory memory;
