// A machine field that two threads (CPU and monitor) read and write whole.
//
// Loads and stores are relaxed atomics: on the host they compile to plain
// moves, so the step path pays no lock, and a value is never torn. Where
// both threads change the same field (VSR), use the fetch_* members, which
// are indivisible.
#pragma once

#include <atomic>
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


    // Indivisible read-modify-writes; each returns the value before the change.
    T fetch_or(T v) noexcept { return value_.fetch_or(v, std::memory_order_acq_rel); }
    T fetch_and(T v) noexcept { return value_.fetch_and(v, std::memory_order_acq_rel); }
    T fetch_xor(T v) noexcept { return value_.fetch_xor(v, std::memory_order_acq_rel); }

private:
    std::atomic<T> value_;
};

static_assert(sizeof(SharedField<uint32_t>) == 4 && sizeof(SharedField<uint16_t>) == 2,
              "shared fields keep the width of the emulated value");
