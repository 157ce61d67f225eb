// Fixed-size arrays indexed the way the engine's formulas are written:
// `column_length[c]` for slot c = 1..12, `oven_temperature[c][i]` for
// level i = 1..128, `curve_table[j]` from 0.
//
// Indexing is bounds-checked in debug and sanitizer builds (GC_CHECKED_INDEX)
// and free in release builds. `at_or_zero` is the guarded read for the few
// places where the engine deliberately reads just outside an array and
// expects 0 (level 0 of an oven program, for example).
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace gc {

#if defined(GC_CHECKED_INDEX)
[[noreturn]] inline void index_out_of_range(long i, long lo, long hi) {
    std::fprintf(stderr, "index %ld outside [%ld..%ld]\n", i, lo, hi);
    std::abort();
}
#endif

template <typename T, long Lo, long Hi>
class Indexed {
    static_assert(Hi >= Lo, "empty index range");

public:
    static constexpr long lo = Lo;
    static constexpr long hi = Hi;
    static constexpr std::size_t size = static_cast<std::size_t>(Hi - Lo + 1);

    constexpr T& operator[](long i) {
        check(i);
        return data_[static_cast<std::size_t>(i - Lo)];
    }
    constexpr const T& operator[](long i) const {
        check(i);
        return data_[static_cast<std::size_t>(i - Lo)];
    }

    static constexpr bool contains(long i) { return i >= Lo && i <= Hi; }

    // Reads element i, or a zero value when i lies outside the array.
    constexpr T at_or_zero(long i) const { return contains(i) ? data_[static_cast<std::size_t>(i - Lo)] : T{}; }

    constexpr void fill(const T& v) { data_.fill(v); }
    constexpr T* begin() { return data_.data(); }
    constexpr T* end() { return data_.data() + size; }
    constexpr const T* begin() const { return data_.data(); }
    constexpr const T* end() const { return data_.data() + size; }

private:
    static constexpr void check([[maybe_unused]] long i) {
#if defined(GC_CHECKED_INDEX)
        if (!contains(i)) index_out_of_range(i, Lo, Hi);
#endif
    }
    std::array<T, size> data_{};
};

// Common shapes of the engine records.
constexpr long kSlots = 12;        // column slots and solute lists
constexpr long kCompounds = 2105;  // positions of a solute list
constexpr long kLevels = 128;      // levels of an oven or carrier-gas program
constexpr long kGrid = 256;        // points of the flow tables
constexpr long kGases = 6;         // rows of the per-gas tables

template <typename T>
using PerSlot = Indexed<T, 1, kSlots>;
template <typename T>
using PerCompound = Indexed<Indexed<T, 1, kCompounds>, 1, kSlots>;
template <typename T>
using PerLevel = Indexed<Indexed<T, 1, kLevels>, 1, kSlots>;
using GridTable = Indexed<double, 1, kGrid>;
using GasSegments = Indexed<Indexed<double, 1, kGrid>, 1, kGases>;

}  // namespace gc
