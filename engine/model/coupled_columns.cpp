/*
 * Finds the pressure at the joint of two open tubes in series by bisection, writing
 * `junction_pressure` and `junction_fraction` of the records' main state as it goes.
 * solve_segment_chain runs the steps in order: a first solve with the real diameters, then a
 * re-solve on equal diameters, then the junction from the fraction. The re-solve reads the
 * junction pressure the first solve left, so that solve must come first.
 */
#include "engine/model/coupled_columns.h"

#include <cmath>

#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

namespace {

// Cube root taken as exp(ln(v)/3): 0 gives 0, a negative argument no number.
ext cube_root(ext v) {
    return std::exp(std::log(v) / 3.0L);
}

}  // namespace

JunctionSolve solve_junction_pressure(double l1, double l2, double d1, double d2, double p_in, double p_out) {
    MainState& ms = records().main_state;
    JunctionSolve out;
    if (d1 <= 0 || d2 <= 0 || l1 <= 0 || l2 <= 0) {
        out.fraction = 1.0;
        ms.junction_fraction = 0.0;
        return out;
    }
    // h is (D2/D1)² and k its cube, (D2/D1)⁶. target is the first segment's share of L/D²: equal
    // diameters with L1 = L2 give 0.5.
    const ext ratio = static_cast<ext>(d2) / d1;
    const ext h = ratio * ratio;
    const ext k = h * h * h;
    const ext a1 = l1 / (static_cast<ext>(d1) * d1);
    const ext target = a1 / (a1 + l2 / (static_cast<ext>(d2) * d2));
    const ext pi2 = static_cast<ext>(p_in) * p_in;
    const ext po2 = static_cast<ext>(p_out) * p_out;
    const ext pi3 = pi2 * p_in;
    const ext po3 = po2 * p_out;

    // A starting fraction of 1 lies above any target below 1, so the first halving moves x from 1
    // to 0.5 (r = 1).
    ms.junction_fraction = 1.0;
    ext x = 1.0L;
    ext step = 1.0L;
    int count = 0;
    for (;;) {
        step /= 2;
        if (ms.junction_fraction >= target)
            x -= step;
        else
            x += step;
        const ext r = x / (1 - x);
        const ext j = cube_root((pi3 + r * k * po3) / (k * r + 1));
        ms.junction_pressure = static_cast<double>(j);
        // At J ≥ p_in the denominator P_in² − J² is zero or negative, so the previous fraction
        // stays and steers the next step.
        if (j < p_in) {
            const ext j2 = j * j;
            ms.junction_fraction = static_cast<double>(1 / (((j2 - po2) / (pi2 - j2)) * h + 1));
        }
        ++count;
        const ext jf = ms.junction_fraction;
        // Convergence is a relative band of ±1e-7 around the target. It only stops the loop when
        // L2 exceeds 0.001·L1; otherwise the 29-step cap ends it, at a step of 2⁻²⁹.
        const bool converged = 0.9999999L * jf < target && target < 1.0000001L * jf;
        if (converged && 0.001L * l1 < l2) break;
        if (count > 28) break;
    }
    out.fraction = static_cast<double>(x);
    out.h = static_cast<double>(h);
    return out;
}

double solve_junction_from_pressure(double l2, double d2, double p_in, double p_out) {
    MainState& ms = records().main_state;
    const ext j = ms.junction_pressure;
    const ext j2 = j * j;
    const ext po2 = static_cast<ext>(p_out) * p_out;
    const ext pi2 = static_cast<ext>(p_in) * p_in;
    const ext jf = 1 / ((j2 - po2) / (pi2 - j2) + 1);
    ms.junction_fraction = static_cast<double>(jf);
    // With jf = 0.5 the equivalent first length equals L2.
    const ext l1_equivalent = l2 * jf / (1 - jf);
    return solve_junction_pressure(static_cast<double>(l1_equivalent), l2, d2, d2, p_in, p_out).fraction;
}

void junction_value_from_fraction(double x, double p_in, double p_out) {
    MainState& ms = records().main_state;
    const ext r = static_cast<ext>(x) / (1 - static_cast<ext>(x));
    const ext pi = p_in;
    const ext po = p_out;
    const ext j = cube_root((pi * pi * pi + r * po * po * po) / (1 + r));
    ms.junction_pressure = static_cast<double>(j);
    const ext j2 = j * j;
    ms.junction_fraction = static_cast<double>(1 / ((j2 - po * po) / (pi * pi - j2) + 1));
}

double solve_segment_chain(double l1, double d1, double l2, double d2, double p_in, double p_out) {
    MainState& ms = records().main_state;
    double x = solve_junction_pressure(l1, l2, d1, d2, p_in, p_out).fraction;
    // The re-solve runs only when the diameters differ and the first solve left J below the inlet
    // pressure.
    if (d1 != d2 && ms.junction_pressure < p_in) x = solve_junction_from_pressure(l2, d2, p_in, p_out);
    // x = 1 means no junction was found (a segment without size): r would be
    // infinite and the junction no number, so the previous junction stays.
    if (x < 1.0) junction_value_from_fraction(x, p_in, p_out);
    return x;
}

void solve_coupled_columns(double& p_in, double& p_out, double& junction, double seg_length,
                           double seg_diameter, double seg_film, double col_length, double col_diameter,
                           double col_film, [[maybe_unused]] double& total_length,
                           [[maybe_unused]] double& second_length, [[maybe_unused]] int setpoint_kind) {
    // The film is given in µm, so twice it in mm is 0.002·film: 0.25 mm with a 0.25 µm film gives
    // 0.2495 mm.
    const double d1 = static_cast<double>(seg_diameter - 0.002L * seg_film);
    const double d2 = static_cast<double>(col_diameter - 0.002L * col_film);
    const double in = p_in;
    const double out = p_out;
    solve_segment_chain(seg_length, d1, col_length, d2, in, out);
    junction = records().main_state.junction_pressure;
}

}  // namespace gc
