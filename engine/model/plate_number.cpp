/*
 * Computes the local plate number of the current column from the Golay plate height with
 * compressibility factors. compute_plate_number takes the record values through
 * plate_number_inputs and evaluates them with a PlateNumberEvaluator made for that one call. The
 * evaluator's constructor forms what depends only on the column, Dm and the reference temperature,
 * and its call does the work for each point. The call repeats the steps of
 * scaled_diffusion_coefficient in the same order, so both paths give the same bits.
 */
#include "engine/model/plate_number.h"

#include <cmath>

#include "engine/state/records.h"
#include "engine/tables/lookup_tables.h"

namespace gc {

ext temperature_power(long j) {
    // Inside the table's range the tabulated value is used; beyond it, for example at j = 560, the
    // power of 783 K is computed directly.
    if (decltype(power_table)::contains(j)) return static_cast<ext>(power_table[j]);
    return std::pow(static_cast<ext>(223 + j), 1.75L);
}

ext scaled_diffusion_coefficient(ext dm, ext t, ext tref) {
    if (!(t >= 223 && t < 800 && tref >= -50 && tref <= 500)) return dm;  // also NaN
    // The range test keeps both rounded indices within 0..577 and 0..550.
    const long jt = to_int_saturated(round_even(t - 223), 0, 577, 0);
    const long jr = to_int_saturated(round_even(tref + 50), 0, 550, 0);
    // Since tref is in °C, 223 + jr is tref + 273 K; for example, tref = 25 gives jr = 75 and 298
    // K.
    return 1.43L * dm * temperature_power(jt) / temperature_power(jr);
}

CompressibilityFactors compressibility_factors(ext p) {
    // For example, p = 2 gives q = 7, f1 = 1.125·5·9/49 ≈ 1.033 and j = 1.5·3/7 ≈ 0.643.
    const ext q = p * p + p + 1;
    const ext f1 = 1.125L * (1 + p * p) * (1 + p) * (1 + p) / (q * q);
    const ext j = 1.5L * (1 + p) / q;
    return {f1, j};
}

PlateNumberInputs plate_number_inputs() {
    const EngineRecords& r = records();
    const MainState& ms = r.main_state;
    const EngineWork& w = r.work;
    const long c = r.colvar.current_column;
    PlateNumberInputs in;
    // current_column selects the slot whose values are read, so it must be set before this call.
    in.constant_pressure = r.oven_programs.regulation_mode[c] == 1;
    in.inlet_pressure = ms.inlet_pressure[c];
    in.ambient_pressure = ms.ambient_pressure[c];
    in.isothermal = ms.oven_level_count[c] == 1;
    in.first_outlet_velocity = w.outlet_velocity_pair[c][1];
    in.band_reference_temperature = w.band_reference_temperature;
    in.band_pressure_slope = w.band_pressure_slope;
    in.band_pressure_start = w.band_pressure_start;
    in.band_velocity_slope = w.band_velocity_slope;
    in.band_velocity_start = w.band_velocity_start;
    in.diameter_factor = w.diameter_factor;
    in.film_factor = w.film_factor;
    in.diffusion_reference_temperature = w.diffusion_reference_temperature;
    return in;
}

double compute_plate_number(double k, double tm, double t, double dm, double length, double diameter) {
    // A diameter of 0 or less returns 1000 before any record is read.
    if (diameter <= 0) return 1000.0;
    return compute_plate_number(plate_number_inputs(), k, tm, t, dm, length, diameter);
}

PlateNumberEvaluator::PlateNumberEvaluator(const PlateNumberInputs& in, double dm, double length,
                                           double diameter)
    : in_(in), no_diameter_(diameter <= 0), dm_(dm) {
    const ext tref = in.diffusion_reference_temperature;
    tref_in_range_ = tref >= -50 && tref <= 500;
    if (tref_in_range_) {
        // The range test keeps the rounded index within 0..550.
        reference_power_ = temperature_power(to_int_saturated(round_even(tref + 50), 0, 550, 0));
    }
    // Forming 1.43·Dm first keeps the order of operations in scaled_diffusion_coefficient,
    // (1.43·Dm)·power/reference, so the results match bit for bit.
    scaled_dm_ = 1.43L * dm_;
    length_cm_ = static_cast<ext>(length) * 100;
    scaled_length_ = plate_number_scale * static_cast<ext>(length);
    if (in.constant_pressure) {
        // Under constant pressure the pressure ratio is fixed, so its factors are formed once;
        // otherwise they follow the band pressure line at each temperature.
        compressibility_ = compressibility_factors(static_cast<ext>(in.inlet_pressure) / in.ambient_pressure);
    }
}

double PlateNumberEvaluator::operator()(double k, double tm, double t) const {
    if (no_diameter_) return 1000.0;
    const ext kk = k;
    const ext temp = t;
    const ext u_avg = length_cm_ / tm;
    // scaled_diffusion_coefficient(dm, temp, tref) with the reference part formed once.
    ext d_m = dm_;
    // This is the same range test as in scaled_diffusion_coefficient; the reference half of the
    // test was already made in the constructor.
    if (temp >= 223 && temp < 800 && tref_in_range_) {
        const long jt = to_int_saturated(round_even(temp - 223), 0, 577, 0);
        d_m = scaled_dm_ * temperature_power(jt) / reference_power_;
    }

    const CompressibilityFactors cf =
        in_.constant_pressure
            ? compressibility_
            : compressibility_factors(((temp - in_.band_reference_temperature) * in_.band_pressure_slope +
                                       in_.band_pressure_start) /
                                      in_.ambient_pressure);

    const ext u_out = in_.isothermal ? static_cast<ext>(in_.first_outlet_velocity)
                                     : (temp - in_.band_reference_temperature) * in_.band_velocity_slope +
                                           in_.band_velocity_start;

    const ext one_k2 = (1 + kk) * (1 + kk);
    // For example, k = 0 gives Cm = diameter_factor/(96·Dm) and Cs = 0, which leaves only the
    // gas-phase terms in H.
    const ext cm = (1 + 6 * kk + 11 * kk * kk) / (96 * one_k2) * in_.diameter_factor / d_m;
    const ext cs = 2 * kk / (3 * one_k2) * in_.film_factor;
    const ext h = (2 * d_m / u_out + cm * u_out) * cf.f1 + cs * u_avg * cf.j;
    // L in m times 100 gives cm, the unit of H, so N is a plain number.
    return static_cast<double>(scaled_length_ / h);
}

double compute_plate_number(const PlateNumberInputs& in, double k, double tm, double t, double dm,
                            double length, double diameter) {
    return PlateNumberEvaluator(in, dm, length, diameter)(k, tm, t);
}

}  // namespace gc
