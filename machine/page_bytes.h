// Loads and stores of the bytes in a memory page.
//
// The CPU and monitor threads share the pages without a lock, so each access
// is a relaxed atomic of its width at its natural alignment, a plain move on
// the host: a word or long word at its natural alignment is read and written
// whole. An access off that alignment is made of aligned pieces, as the
// MC68000's bus makes a long word of two words.
#pragma once

#include <cstdint>

namespace page_bytes {

// Wider views of the bytes; each may alias every other view.
typedef uint16_t __attribute__((may_alias)) word_view;
typedef uint32_t __attribute__((may_alias)) long_view;

inline bool aligned(const uint8_t* p, uintptr_t width) { return (reinterpret_cast<uintptr_t>(p) & (width - 1)) == 0; }

inline uint8_t load_byte(const uint8_t* p) { return __atomic_load_n(p, __ATOMIC_RELAXED); }
inline void store_byte(uint8_t* p, uint8_t value) { __atomic_store_n(p, value, __ATOMIC_RELAXED); }

// Big-endian; the page holds the 2 or 4 bytes from p on.
inline uint16_t load_word(const uint8_t* p) {
    if (!aligned(p, 2)) return static_cast<uint16_t>(load_byte(p) << 8 | load_byte(p + 1));
    return __builtin_bswap16(__atomic_load_n(reinterpret_cast<const word_view*>(p), __ATOMIC_RELAXED));
}
inline uint32_t load_long(const uint8_t* p) {
    if (!aligned(p, 4)) return uint32_t{load_word(p)} << 16 | load_word(p + 2);
    return __builtin_bswap32(__atomic_load_n(reinterpret_cast<const long_view*>(p), __ATOMIC_RELAXED));
}
inline void store_word(uint8_t* p, uint16_t value) {
    if (!aligned(p, 2)) {
        store_byte(p, static_cast<uint8_t>(value >> 8));
        store_byte(p + 1, static_cast<uint8_t>(value));
        return;
    }
    __atomic_store_n(reinterpret_cast<word_view*>(p), __builtin_bswap16(value), __ATOMIC_RELAXED);
}
inline void store_long(uint8_t* p, uint32_t value) {
    if (!aligned(p, 4)) {
        store_word(p, static_cast<uint16_t>(value >> 16));
        store_word(p + 2, static_cast<uint16_t>(value));
        return;
    }
    __atomic_store_n(reinterpret_cast<long_view*>(p), __builtin_bswap32(value), __ATOMIC_RELAXED);
}

}  // namespace page_bytes
