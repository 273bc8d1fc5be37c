// A machine field that two threads (CPU and monitor) read and write whole.
//
// Loads and stores are relaxed atomics: on the host they compile to plain
// moves, so the step path pays no lock, and a value is never torn. Where
// both threads change the same field (VSR), use the fetch_* members, which
// are indivisible.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

template <class T>
class SharedField {
public:
    constexpr SharedField() noexcept : value_(0) {}

    T load() const noexcept { return value_.load(std::memory_order_relaxed); }
    void store(T v) noexcept { value_.store(v, std::memory_order_relaxed); }
    operator T() const noexcept { return load(); }
    SharedField& operator=(T v) noexcept { store(v); return *this; }
    SharedField& operator=(const SharedField& other) noexcept { store(other.load()); return *this; }


    // Replaces the low 8 or 16 bits alone (a byte or word written to a data
    // register): on a little-endian host one narrow store, which leaves the
    // other bits as they are.
    template <class Low>
    void store_low(Low v) noexcept {
        static_assert(sizeof(Low) < sizeof(T));
        if constexpr (std::endian::native == std::endian::little) {
            if constexpr (sizeof(Low) == 1) __atomic_store_n(reinterpret_cast<narrow_byte*>(&value_), v, __ATOMIC_RELAXED);
            else __atomic_store_n(reinterpret_cast<narrow_word*>(&value_), v, __ATOMIC_RELAXED);
        } else {
            store(static_cast<T>((load() & ~static_cast<T>(static_cast<Low>(~Low{0}))) | v));
        }
    }

    // Indivisible read-modify-writes; each returns the value before the change.
    T fetch_or(T v) noexcept { return value_.fetch_or(v, std::memory_order_acq_rel); }
    T fetch_and(T v) noexcept { return value_.fetch_and(v, std::memory_order_acq_rel); }
    T fetch_xor(T v) noexcept { return value_.fetch_xor(v, std::memory_order_acq_rel); }

private:
    // The narrow views of the field's bytes.
    using narrow_byte = uint8_t __attribute__((may_alias));
    using narrow_word = uint16_t __attribute__((may_alias));

    std::atomic<T> value_;
};

static_assert(sizeof(SharedField<uint32_t>) == 4 && sizeof(SharedField<uint16_t>) == 2,
              "shared fields keep the width of the emulated value");
