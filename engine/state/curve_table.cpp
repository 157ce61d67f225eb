/*
 * Copies the tabulated evaluation curve into the top of curve_table at start-up and maps a scaled
 * temperature to a point number and interpolation fraction.
 */
#include "engine/state/curve_table.h"

#include <algorithm>
#include <iterator>

namespace gc {

Indexed<double, 0, 6249> curve_table;

namespace {

constexpr double kCurveValues[] = {
#include "engine/state/curve_table_data.inc"
};

// A short list would otherwise be zero-padded without a word.
static_assert(std::size(kCurveValues) == kCurvePoints, "the curve has 750 points");
static_assert(kCurveFirstElement + kCurvePoints - 1 == decltype(curve_table)::hi,
              "the curve must fill the end of the table");

}  // namespace

void fill_curve_table() {
    curve_table.fill(0.0);
    // Point i goes to element 5499 + i, so point 1 lands in 5500 and point 750 in 6249.
    for (long i = 1; i <= kCurvePoints; ++i) curve_table[kCurveFirstElement - 1 + i] = kCurveValues[i - 1];
}

CurveLookup curve_locate(long double x) {
    if (x > 20000.0L) x = 20000.0L;
    // For example, x = 17.5 gives 17.5/5 − 0.5 = 3, so i = 3 and f = (17.5 − 15)/5 = 0.5.
    const ext r = round_even(x / 5 - 0.5L);
    const long i = to_int_saturated(r, 1, kCurveLastLookup, 1);
    const ext f = (x - 5 * static_cast<ext>(i)) / 5;
    return {i, f};
}

}  // namespace gc
