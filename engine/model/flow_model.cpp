#include "engine/model/flow_model.h"

#include <cmath>

namespace gc {

namespace {

// The viscosity segments of one gas row.
struct GasRows {
    const GridTable& slope;
    const GridTable& intercept;
    const GridTable& temperature;
};

// A gas code outside the table's rows behaves like a gas without data rather
// than reading outside the table.
GasRows gas_rows(const MainState& ms, long slot) {
    static const GridTable no_data{};
    const long g = PerSlot<std::int32_t>::contains(slot) ? ms.carrier_gas[slot] : 0;
    if (!GasSegments::contains(g)) return {no_data, no_data, no_data};
    return {ms.gas_viscosity_slope[g], ms.gas_viscosity_intercept[g], ms.gas_segment_temperature[g]};
}

// The holdup-model interval of T; false when none applies.
bool holdup_segment_of(ext T, double& slope, double& intercept, long& segment) {
    const MainState& ms = records().main_state;
    const GridTable& tk = ms.grid_temperature_k;
    const GridTable& s = ms.holdup_slope;
    const GridTable& in = ms.holdup_intercept;
    for (long i = 1; i <= kGrid - 1; ++i) {
        if (i >= 2 && s[i + 1] == 0) continue;
        const bool inside = tk[i] <= T && T <= tk[i + 1];
        bool take = i == kGrid - 1 || inside || (i == 1 && T <= tk[1]);
        // Nothing follows this interval: its line serves every higher temperature.
        if (!take && T > tk[i] && s[i + 2] == 0) take = true;
        if (!take) continue;
        if (T > tk[1] && s[i + 1] != 0) {
            slope = s[i + 1];
            intercept = in[i + 1];
        } else {
            slope = s[i];
            intercept = in[i];
        }
        segment = i + 1;
        return true;
    }
    return false;
}

}  // namespace

ext flow_grid_start(ext T) {
    if (!(T >= 293)) return T - 20;  // one step already ends below 273 K
    ext m = std::floor((T - 273) / 20) + 1;
    ext t0 = T - 20 * m;
    // The quotient may round across a whole number next to a multiple of 20 K.
    if (t0 >= 273)
        t0 -= 20;
    else if (t0 + 20 < 273 && m > 1)
        t0 += 20;
    return t0;
}

void find_holdup_time_segment(ext T, double& slope, double& intercept, long& segment) {
    holdup_segment_of(T, slope, intercept, segment);
}

void ColumnFlowCall::holdup_line_at(ext T) {
    double slope = 0, intercept = 0;
    // The context keeps its own line when no interval applies.
    if (holdup_segment_of(T, slope, intercept, segment_)) {
        slope_ = slope;
        intercept_ = intercept;
    }
}

void gas_viscosity_line(ext& a, ext& b, long& index, ext T) {
    const EngineRecords& r = records();
    const GasRows g = gas_rows(r.main_state, r.colvar.current_column);
    long i = 1;
    // Segment 255 is the last one whose successor exists in the table.
    while (i < kGrid - 1) {
        if ((g.temperature[i] <= T && T <= g.temperature[i + 1]) || g.slope[i + 1] == 0 ||
            (i == 1 && T < g.temperature[1]))
            break;
        ++i;
    }
    if (i > 1 && g.slope[i + 1] > 0) {
        const ext y1 = static_cast<ext>(g.slope[i]) * g.temperature[i] + g.intercept[i];
        const ext y2 = static_cast<ext>(g.slope[i + 1]) * g.temperature[i + 1] + g.intercept[i + 1];
        a = (y2 - y1) / (static_cast<ext>(g.temperature[i + 1]) - g.temperature[i]);
        b = y2 - a * g.temperature[i + 1];
    } else {
        a = g.slope[i];
        b = g.intercept[i];
    }
    index = i;
}

double compute_column_flow(std::int32_t regulation, std::int32_t kind, double length, double diameter,
                           double film) {
    if (!PerSlot<double>::contains(records().colvar.current_column)) {
        records().main_state.error_code = kErrorColumnSlotOutOfRange;
        return 0;
    }
    ColumnFlowCall call(regulation, kind, length, diameter, film);
    return call.run();
}

ColumnFlowCall::ColumnFlowCall(std::int32_t regulation, std::int32_t kind, double length, double diameter,
                               double film)
    : ms_(records().main_state),
      c_(records().colvar.current_column),
      regulation_(regulation),
      kind_(kind),
      L_(length),
      d_(static_cast<ext>(diameter) - 0.002L * film) {}

ColumnFlowCall::FlowConstants ColumnFlowCall::flow_constants() const {
    FlowConstants k;
    k.pa = ms_.ambient_pressure[c_];
    k.T = ms_.flow_temperature[c_];
    k.pa2 = k.pa * k.pa;
    const ext r = d_ / 20;
    k.area = 3.1416L * (r * r);
    k.pa3 = k.pa2 * k.pa;
    k.d2 = d_ * d_;
    k.room = static_cast<ext>(ms_.injector_temperature[0]) + 273;
    return k;
}

void ColumnFlowCall::flow_from_pressures(double pi_in, double po_in) {
    flow_from_pressures(flow_constants(), pi_in, po_in);
}

void ColumnFlowCall::flow_from_pressures(const FlowConstants& k, double pi_in, double po_in) {
    const ext pi = pi_in, po = po_in;
    const ext pi2 = pi * pi, po2 = po * po;
    const ext G = L_ * (pi2 - k.pa2) / (pi2 - po2);
    V_ = k.area * G * 100;
    const ext P = pi / k.pa;
    j_ = 1.5L * (P + 1) / (P * P + P + 1);
    V_ = V_ / j_;
    const ext dp = pi2 - k.pa2;
    const ext x_above = 1000 * (G * G) * (pi2 * pi - k.pa3) / (k.d2 * (dp * dp));
    const ext t = (x_above * a_ * k.T + x_above * b_) / 60;
    F_ = V_ / t * k.room / k.T;
}

void ColumnFlowCall::compute_holdup_time_factor(double pi_in, double po_in) {
    const ext pi = pi_in, po = po_in;
    const ext pi2 = pi * pi, po2 = po * po;
    const ext dp = pi2 - po2;
    X_ = 1000 * (L_ * L_) * (pi2 * pi - po2 * po) / ((d_ * d_) * (dp * dp));
    slope_ = X_ * a_;
    intercept_ = X_ * b_;
}

double ColumnFlowCall::raised_above(ext po, ext step) const {
    const double pi = static_cast<double>(po + step);
    // The flow formula has no value at exactly ambient pressure: a raised
    // inlet that lands there is taken 1 Pa above it, as a gauge of 0 is.
    const double pa = ms_.ambient_pressure[c_];
    return pi == pa ? static_cast<double>(static_cast<ext>(pa) + 1) : pi;
}

void ColumnFlowCall::flow_at_given_pressure(double& pi, double po) {
    if (static_cast<ext>(pi) - 1 < po) pi = raised_above(po, 1);
    compute_holdup_time_factor(pi, po);
    flow_from_pressures(pi, po);
}

void ColumnFlowCall::solve_inlet_pressure_for_flow(double& pi, double po_in) {
    const ext po = po_in;
    const double pa_d = ms_.ambient_pressure[c_];
    const ext pa = pa_d;
    const ext target = ms_.column_flow[c_];
    pi = static_cast<double>(po + 4 * pa);
    ext step = 2 * pa;
    F_ = 0;
    const FlowConstants constants = flow_constants();
    int count = 0;
    do {
        if (F_ != 0) {
            if (count > 20) {
                if (target < F_) {
                    pi = static_cast<double>(pi - step);
                    step = step / 2;
                } else {
                    pi = static_cast<double>(pi + step);
                }
            } else {
                // With the outlet at ambient the flow is close to linear in pi − po;
                // otherwise it goes with the square of it.
                if (po_in == pa_d)
                    pi = static_cast<double>(po + (pi - po) * target / F_);
                else
                    pi = static_cast<double>(po + (pi - po) * std::sqrt(target / F_));
                if (count == 20) {
                    pi = static_cast<double>(po + 4 * pa);
                    step = 2 * pa;
                }
            }
        }
        if (pi < po + 0.001L) pi = static_cast<double>(po + 0.001L);
        // The flow formula has no value at exactly ambient pressure.
        if (pi == pa_d) pi = static_cast<double>(pa - 0.1L);
        flow_from_pressures(constants, pi, po_in);
        ++count;
        if (0.9998L * F_ < target && 1.0002L * F_ > target) break;
    } while (count <= 100);
    // Only the holdup line of the pressure found is read.
    compute_holdup_time_factor(pi, po_in);
}

void ColumnFlowCall::solve_inlet_pressure_for_velocity(double& pi, double po_in) {
    const ext po = po_in;
    const ext pa = ms_.ambient_pressure[c_];
    const ext T = ms_.flow_temperature[c_];
    if (kind_ == 4)
        ms_.average_velocity[c_] =
            static_cast<double>(100 * L_ / (60 * static_cast<ext>(ms_.holdup_time[c_])));
    else
        ms_.holdup_time[c_] =
            static_cast<double>(100 * L_ / (60 * static_cast<ext>(ms_.average_velocity[c_])));
    const ext target = ms_.average_velocity[c_];
    pi = static_cast<double>(po + 4 * pa);
    ext u = 0;
    int count = 0;
    do {
        if (u != 0) pi = static_cast<double>(po + (pi - po) * target / u);
        if (pi < po + 0.001L) pi = static_cast<double>(po + 0.001L);
        compute_holdup_time_factor(pi, po_in);
        u = 100 * L_ / (slope_ * T + intercept_);
        ++count;
        if (0.9998L * u < target && 1.0002L * u > target) break;
    } while (count <= 100);
    flow_from_pressures(pi, po_in);
}

void ColumnFlowCall::solve_constant_pressure_setpoint() {
    double& pi = ms_.inlet_pressure[c_];
    const double po = ms_.outlet_pressure[c_];
    if (kind_ == 1)
        flow_at_given_pressure(pi, po);
    else if (kind_ == 2)
        solve_inlet_pressure_for_flow(pi, po);
    else
        solve_inlet_pressure_for_velocity(pi, po);
}

void ColumnFlowCall::build_holdup_time_segments() {
    const GasRows g = gas_rows(ms_, c_);
    const GridTable& tk = ms_.grid_temperature_k;
    for (long k = 1; k <= kGrid; ++k) {
        ms_.holdup_slope[k] = 0;
        ms_.holdup_intercept[k] = 0;
        A_[k] = X_ * g.slope[k];
        B_[k] = X_ * g.intercept[k];
    }
    ms_.holdup_slope[1] = static_cast<double>(A_[1]);
    ms_.holdup_intercept[1] = static_cast<double>(B_[1]);
    ext prev = A_[1] * tk[1] + B_[1];
    for (long k = 2; k <= kGrid; ++k) {
        if (g.slope[k - 1] == 0) continue;
        if (g.slope[k] <= 0) {
            // The last viscosity line, extended upwards.
            ms_.holdup_slope[k] = static_cast<double>(A_[k - 1]);
            ms_.holdup_intercept[k] = static_cast<double>(B_[k - 1]);
            continue;
        }
        const ext cur = A_[k] * tk[k] + B_[k];
        ms_.holdup_slope[k] = static_cast<double>((cur - prev) / (static_cast<ext>(tk[k]) - tk[k - 1]));
        ms_.holdup_intercept[k] = static_cast<double>(cur - static_cast<ext>(ms_.holdup_slope[k]) * tk[k]);
        prev = cur;
    }
}

double ColumnFlowCall::run() {
    MainState& ms = ms_;
    const long c = c_;

    ms.active_column = static_cast<std::int32_t>(c);
    kept_outlet_ = ms.outlet_pressure[c];
    const double kept_ambient = ms.ambient_pressure[c];
    const double kept_temperature = ms.flow_temperature[c];
    if (regulation_ < 0 || regulation_ > 5) {
        ms.error_code = kErrorBadRegulation;
        return ms.inlet_pressure_gauge[c];
    }
    if (!std::isfinite(ms.flow_temperature[c])) {
        ms.error_code = kErrorFlowTemperatureNotFinite;
        return ms.inlet_pressure_gauge[c];
    }
    // No model of its own for these: computing them as constant pressure keeps
    // the results and tables those of this column.
    if (regulation_ == 0 || regulation_ == 4 || regulation_ == 5) regulation_ = 1;

    ms.flow_temperature[c] = static_cast<double>(static_cast<ext>(ms.flow_temperature[c]) + 273);
    const std::int32_t stored_kind = ms.setpoint_kind[c];
    if (stored_kind == 1) {
        const double given =
            static_cast<double>(static_cast<ext>(ms.inlet_pressure_gauge[c]) + ms.ambient_pressure[c]);
        // The flow formula has no value at exactly ambient pressure: a gauge of
        // 0, or one too small to change the absolute pressure, means 1 Pa above it.
        if (ms.inlet_pressure_gauge[c] != 0 && given != ms.ambient_pressure[c])
            ms.inlet_pressure[c] = given;
        else
            ms.inlet_pressure[c] = static_cast<double>(static_cast<ext>(ms.ambient_pressure[c]) + 0.001L);
    }

    ms.outlet_pressure[c] = static_cast<double>(static_cast<ext>(ms.outlet_pressure[c]) * 1000);
    ms.ambient_pressure[c] = static_cast<double>(static_cast<ext>(ms.ambient_pressure[c]) * 1000);
    if (kind_ == 1 || regulation_ != 1) kept_inlet_ = ms.inlet_pressure[c];
    ms.inlet_pressure[c] = static_cast<double>(static_cast<ext>(ms.inlet_pressure[c]) * 1000);
    if (ms.inlet_pressure[c] < ms.outlet_pressure[c]) ms.inlet_pressure[c] = raised_above(ms.outlet_pressure[c], 1000);

    const GasRows g = gas_rows(ms, c);
    for (long k = 1; k <= kGrid; ++k) ms.grid_temperature_k[k] = g.temperature[k];

    const ext T = ms.flow_temperature[c];
    switch (regulation_) {
        case 1:
            gas_viscosity_line(a_, b_, viscosity_index_, T);
            solve_constant_pressure_setpoint();
            build_holdup_time_segments();
            break;
        case 2:
            solve_constant_flow_setpoint();
            break;
        default:  // 3
            solve_constant_velocity_setpoint();
            break;
    }

    const ext t0 = flow_grid_start(T);
    for (long i = 1; i <= kGrid; ++i) {
        const ext ti = t0 + 20 * (i - 1);
        if (regulation_ == 1) {
            ms.grid_temperature[i] = static_cast<double>(ti - 273);
            holdup_line_at(ti);
            ms.grid_inlet_pressure[i] = static_cast<double>(static_cast<ext>(ms.inlet_pressure[c]) / 1000);
            ms.grid_holdup_time[i] = static_cast<double>((slope_ * ti + intercept_) / 60);
            compute_holdup_time_factor(ms.inlet_pressure[c], ms.outlet_pressure[c]);
            flow_from_pressures(ms.inlet_pressure[c], ms.outlet_pressure[c]);
            ms.grid_flow[i] = static_cast<double>(F_);
        }
        // The grid point of the flow temperature carries the results.
        if (0.999L * ti < T && 1.001L * ti > T) {
            if (stored_kind != 1) kept_inlet_ = ms.grid_inlet_pressure[i];
            ms.inlet_pressure[c] = static_cast<double>(static_cast<ext>(ms.grid_inlet_pressure[i]) * 1000);
            if (stored_kind != 4) ms.holdup_time[c] = ms.grid_holdup_time[i];
            if (stored_kind != 3)
                ms.average_velocity[c] =
                    static_cast<double>(100 * L_ / (60 * static_cast<ext>(ms.grid_holdup_time[i])));
            if (stored_kind != 2) ms.column_flow[c] = ms.grid_flow[i];
        }
    }

    ms.inlet_pressure[c] = static_cast<double>(static_cast<ext>(ms.inlet_pressure[c]) / 1000);
    // The inputs converted for the call get back the very values they came
    // with: a conversion there and back may not return every double to
    // itself, and each recompute would move them a little. (Above about
    // 1.8E305 kPa the ambient pressure has no double in Pa at all.)
    ms.outlet_pressure[c] = kept_outlet_;
    ms.ambient_pressure[c] = kept_ambient;
    ms.flow_temperature[c] = kept_temperature;

    const ext pa = ms.ambient_pressure[c];
    for (long i = 1; i <= kGrid; ++i)
        ms.grid_inlet_pressure[i] = static_cast<double>(static_cast<ext>(ms.grid_inlet_pressure[i]) - pa);

    // The gauge the figures were computed with. A given inlet pressure is the
    // user's set point, though: raised above the outlet, floored next to
    // ambient or met by a regulation table within the solver's tolerance, it
    // stays as given, so that a recompute never moves it.
    const double computed_gauge = static_cast<double>(static_cast<ext>(ms.inlet_pressure[c]) - pa);
    if (!(stored_kind == 1 && kind_ == 1)) ms.inlet_pressure_gauge[c] = computed_gauge;
    if (kind_ == 1 || regulation_ != 1) ms.inlet_pressure[c] = kept_inlet_;
    return computed_gauge;
}

}  // namespace gc
