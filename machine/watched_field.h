// A machine field that decides what the run loop's steps must test (VSR,
// the interrupt requests, the breakpoints). Read and written like a
// SharedField; every store and read-modify-write then raises the CPU's
// attention word, so the run loop sees the change at its next step whichever
// thread made it.
#pragma once

#include "machine/attention.h"
#include "machine/shared_field.h"

template <class T>
class WatchedField {
public:
    constexpr WatchedField() noexcept = default;

    T load() const noexcept { return value_.load(); }
    operator T() const noexcept { return load(); }
    void store(T v) noexcept {
        value_.store(v);
        cpu_attention.raise(Attention::changed);
    }
    WatchedField& operator=(T v) noexcept { store(v); return *this; }
    WatchedField& operator=(const WatchedField& other) noexcept { store(other.load()); return *this; }

    // Indivisible read-modify-writes; each returns the value before the change.
    T fetch_or(T v) noexcept { return raised(value_.fetch_or(v)); }
    T fetch_and(T v) noexcept { return raised(value_.fetch_and(v)); }
    T fetch_xor(T v) noexcept { return raised(value_.fetch_xor(v)); }

private:
    static T raised(T before) noexcept {
        cpu_attention.raise(Attention::changed);
        return before;
    }

    SharedField<T> value_;
};

static_assert(sizeof(WatchedField<uint32_t>) == 4 && sizeof(WatchedField<uint16_t>) == 2,
              "watched fields keep the width of the emulated value");
