// The engine's arithmetic conventions, in one place.
//
// "Extended precision" is `long double` (the x87 80-bit format on the target
// machines): values that the model rounds to display steps are formed in it,
// in the order the formulas are written, because results at step boundaries
// depend on that precision.
//
// Rounding:  round_even  -- nearest, ties to even (the engine's Round)
//            trunc_zero  -- toward zero          (the engine's Trunc)
// Both return long double; converting a float to an integer type goes through
// `to_int_saturated`, which never hands a NaN or an out-of-range value to a
// conversion (undefined behaviour in C++).
//
// The build uses -ffp-contract=off and never fast-math, so no fused
// multiply-add or reassociation changes a result.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace gc {

using ext = long double;

// rintl under the default rounding mode (nearest, ties to even); it compiles
// to one frndint, where nearbyintl saves and restores the FPU environment.
inline ext round_even(ext x) { return std::rintl(x); }
inline ext trunc_zero(ext x) { return std::truncl(x); }

// A whole number x inside the range of long as a long. On the x87 it is
// stored as it is (fistp): a cast would switch the unit to truncation and back
// (two fldcw), which stalls the lookups of the band migration's every step.
// Whole numbers need no rounding, so both give the same value.
inline long whole_to_long(ext x) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    long long n;
    asm("fistpll %0" : "=m"(n) : "t"(x) : "st");
    return static_cast<long>(n);
#else
    return static_cast<long>(x);
#endif
}

// Integer value of an already-rounded x, clamped to [lo, hi]; NaN gives `nan_value`.
inline long to_int_saturated(ext x, long lo, long hi, long nan_value) {
    if (std::isnan(x)) return nan_value;
    if (x <= static_cast<ext>(lo)) return lo;
    if (x >= static_cast<ext>(hi)) return hi;
    return whole_to_long(x);
}

}  // namespace gc
