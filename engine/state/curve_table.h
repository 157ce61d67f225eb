// The evaluation-point curve used by the band integration on heating ramps.
//
// On a heating ramp the band integration advances the column temperature in
// full steps of dT = B/4000 K (B: the solute's retention exponent in
// k = A*exp(B/T), K) and evaluates k at T + p*dT, where p, the step weight, is
// read from a tabulated curve of 750 points over the scaled temperature
//     x = 20000*T/B - 273        (the temperature, degC, at which a solute
//                                 with B = 20000 K has the same B/T),
// point i (i = 1..750) belonging to x = 5*i. One full step moves x by exactly
// one grid interval, so successive full steps read successive points.
//
// The values are tabulated, not computed; several of them fall below their
// predecessor and are used as stored.
#pragma once

#include <algorithm>

#include "engine/state/indexed.h"
#include "engine/state/numerics.h"

namespace gc {

// Constant table of 6250 doubles, indexed from 0. Elements 5500..6249 hold the
// 750-point curve (point i in element 5499 + i); elements 0..5499 are unused
// and hold 0. Zero from program load until fill_curve_table() runs.
extern Indexed<double, 0, 6249> curve_table;

constexpr long kCurvePoints = 750;         // points of the evaluation curve
constexpr long kCurveFirstElement = 5500;  // element of point 1
constexpr long kCurveLastLookup = 743;     // largest point number a lookup returns

// Start-up fill: elements 0..5499 = 0, element 5499 + i = point i (i = 1..750).
void fill_curve_table();

// Running point number i and interpolation fraction f for the curve: the
// weight is P(i) + (P(i+1) - P(i))*f.
struct CurveLookup {
    long i;
    long double f;
};

// Lookup at scaled temperature x (dimensionless, x = 20000*T/B - 273):
//   x := min(x, 20000);  i := round_half_even(x/5 - 0.5) clamped to [1, 743];
//   f := (x - 5*i)/5.
// For 5 <= x <= 3720 this is linear interpolation (0 <= f <= 1); below x = 5
// the segment of points 1..2 is extended (f < 0), above 3720 that of points
// 743..744 (f > 1). A NaN x yields i = 1 and a NaN f.
CurveLookup curve_locate(long double x);

// P(i) = curve_table[5499 + i], with i clamped into 1..750: the band
// integration keeps advancing i past 743 on long ramps.
inline long double curve_point(long i) {
    i = std::clamp(i, 1L, kCurvePoints);
    return static_cast<ext>(curve_table[kCurveFirstElement - 1 + i]);
}

// Step weight P(i) + (P(i+1) - P(i))*f in extended precision. i is clamped into
// 1..749 so that both points read lie within the curve.
// Inline: the band integration reads it on every full step, and a call would
// make it reload its whole state from memory after each.
inline long double curve_fraction(long i, long double f) {
    i = std::clamp(i, 1L, kCurvePoints - 1);
    const ext p = curve_point(i);
    return p + (curve_point(i + 1) - p) * f;
}

}  // namespace gc
