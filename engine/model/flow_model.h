// Carrier-gas flow model of one column: compressible laminar flow of the gas
// in an open tube.
//
// `compute_column_flow` takes the quantity the caller fixed (inlet pressure,
// flow, average linear velocity or holdup time) for the slot in
// `current_column` at its `flow_temperature`, solves the others, writes them
// back into the slot and rebuilds the flow tables of `main_state`: a 256-point
// grid with a 20 K step over the oven range and a piecewise-linear holdup time
// tM(T) = holdup_slope·T + holdup_intercept.
//
// Physics, with pi, po, pa the absolute inlet, outlet and ambient pressures in
// Pa, L the length in m, d the effective inner diameter in mm (inner diameter
// − 0.002·film in µm), T the oven temperature in K (°C + 273) and
// a·T + b = 1.28·η/30 the scaled viscosity of the gas (η in µPa·s):
//   holdup factor  X  = 1000·L²·(pi³ − po³) / (d²·(pi² − po²)²)
//   holdup time    tM = X·(a·T + b)                          [s]
//   flow           F  = π·d⁴·(pi² − po²) / (256·η·L·pa) · (T_room + 273) / T
// (the flow that leaves the tube at ambient pressure, scaled to the room
// temperature `injector_temperature`[0]; with the outlet below ambient only
// the part of the tube above ambient pressure counts).
//
// Error codes written to `error_code`:
//   155  regulation mode below 0 or above 5;
//   156  the slot's flow temperature is not a finite number;
//   157  `current_column` names no column slot (1..12).
// On any of them the call returns at once; only `active_column` may have
// changed (not even that for 157).
//
// Regulation modes 0, 4 and 5 are computed as constant pressure (1), so the
// results and tables always belong to the column asked about.
//
// The results are taken from the grid point of the flow temperature; a flow
// temperature beyond the 256 points (above about 5100 °C) has none, and the
// slot's results then keep their values.
#pragma once

#include <cstdint>

#include "engine/state/indexed.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

inline constexpr std::int32_t kErrorBadRegulation = 155;
inline constexpr std::int32_t kErrorFlowTemperatureNotFinite = 156;
inline constexpr std::int32_t kErrorColumnSlotOutOfRange = 157;

// Flow model of the slot c = `current_column` at `flow_temperature`[c].
//   regulation: 1 constant pressure, 2 constant flow, 3 constant linear
//               velocity (0, 4, 5 computed as 1; others: error 155);
//   kind:       quantity held fixed while solving: 1 inlet pressure, 2 flow,
//               3 velocity, 4 holdup time;
//   length m, diameter mm, film µm (the column to compute; they need not be
//   the slot's own).
// Inputs: `carrier_gas`, `ambient_pressure`, `outlet_pressure` (kPa absolute,
// 0 = vacuum), `flow_temperature` (°C), `setpoint_kind` and the value of the
// set point: `inlet_pressure_gauge` (stored kind 1; otherwise an absolute
// `inlet_pressure` when kind is 1), `column_flow`, `average_velocity` or
// `holdup_time`; for regulations 2 and 3 also the final oven temperature of
// the slot and `fc_run`.
// Outputs: `inlet_pressure` (kPa absolute), `inlet_pressure_gauge` (kPa above
// ambient), `column_flow` (mL/min), `average_velocity` (cm/s), `holdup_time`
// (min) — those not given by the stored `setpoint_kind` — and the flow tables.
// A slot whose stored kind is 1, computed with kind 1, keeps its gauge: the
// user's set point, even where the model had to raise the pressure.
// Returns the gauge inlet pressure (kPa) the figures were computed with.
double compute_column_flow(std::int32_t regulation, std::int32_t kind, double length, double diameter,
                           double film);

// Line of the holdup-time model at T (K): tM(T) = slope·T + intercept [s/K, s],
// from `grid_temperature_k`, `holdup_slope` and `holdup_intercept`.
// Interval i = [Tk[i], Tk[i+1]] (i = 1..255) belongs to segment i + 1; a
// temperature on a breakpoint belongs to the lower interval, one below Tk[1]
// gets segment 1's line, and above the last segment (the one followed by a
// slope of 0) that segment's line is extended. `segment` receives i + 1.
// The three outputs keep their values when no interval applies. Slope and
// intercept are the stored table values, so doubles hold them exactly.
void find_holdup_time_segment(ext T, double& slope, double& intercept, long& segment);

// Viscosity line a·T + b = 1.28·η/30 (η in µPa·s, T in K) of the carrier gas of
// `current_column` at T: the first viscosity segment i with GT[i] ≤ T ≤ GT[i+1]
// (or the last segment, or segment 1 below GT[1]); inner segments give the
// chord through their two breakpoints. `index` receives i.
// Gas codes outside 1..6 read as a gas without data (a = b = 0).
void gas_viscosity_line(ext& a, ext& b, long& index, ext T);

// First temperature of the 20 K flow grid, K: T0 = T − 20·m with m ≥ 1 the
// smallest count for which T0 < 273 K. For T ≥ 273 K, T0 lies in [253, 273);
// the flow temperature is grid point m + 1. Computed arithmetically, so any
// finite T ends; T must be finite.
ext flow_grid_start(ext T);

// The per-call context of `compute_column_flow`: its steps share the viscosity
// and holdup lines, the flow figures and the scratch lines, as the hub and the
// regulation tables hand them from one step to the next. Pressures inside are
// in Pa and `flow_temperature`[c] in K; pi is always the slot's own
// `inlet_pressure` field, changed in place.
class ColumnFlowCall {
   public:
    ColumnFlowCall(std::int32_t regulation, std::int32_t kind, double length, double diameter, double film);

    // The hub: conversions, dispatch by regulation, grid, write-back.
    // Returns the gauge inlet pressure (kPa) the figures were computed with.
    double run();

    // V (mL), j and F (mL/min at room temperature and ambient pressure) for pi, po:
    //   G = L·(pi² − pa²)/(pi² − po²)  (m of tube above ambient pressure)
    //   V = 3.1416·(d/20)²·G·100 / j,  j = 1.5·(P + 1)/(P² + P + 1), P = pi/pa
    //   t = X'·(a·T + b)/60 (min),     X' = 1000·G²·(pi³ − pa³)/(d²·(pi² − pa²)²)
    //   F = (V/t)·(T_room + 273)/T
    void flow_from_pressures(double pi, double po);

    // The parts of flow_from_pressures that stay the same while only the
    // pressures change, for a search that evaluates many of them.
    struct FlowConstants {
        ext pa, T, pa2, area, pa3, d2, room;
    };
    FlowConstants flow_constants() const;
    void flow_from_pressures(const FlowConstants& k, double pi, double po);

    // X = 1000·L²·(pi³ − po³)/(d²·(pi² − po²)²); holdup line slope X·a (s/K), intercept X·b (s).
    void compute_holdup_time_factor(double pi, double po);

    // po + step (Pa), or 1 Pa above ambient when that sum is ambient itself.
    double raised_above(ext po, ext step) const;

    // Raises pi to po + 1 Pa when pi − 1 < po, then the holdup factor and the flow.
    void flow_at_given_pressure(double& pi, double po);

    // Inlet pressure for the target flow `column_flow`[c] (±0.02 %): proportional
    // updates (in pi − po, or in its square root for an outlet not at ambient),
    // restarted once after 20, then a halving step search; at most 101
    // evaluations, the last pi stands.
    void solve_inlet_pressure_for_flow(double& pi, double po);

    // Inlet pressure for the target velocity `average_velocity`[c] (±0.02 %;
    // kind 4 first turns `holdup_time`[c] into that velocity, other kinds set
    // `holdup_time`[c] = 100·L/(60·u)): proportional updates, at most 101
    // evaluations, then the flow at the final pi.
    void solve_inlet_pressure_for_velocity(double& pi, double po);

    // Constant pressure: kind 1 keeps the given pi, 2 solves for the flow, others for the velocity.
    void solve_constant_pressure_setpoint();

    // Holdup segments of the gas from X: segment 1 the first scaled viscosity
    // line, segment k ≥ 2 the chord of the holdup times at breakpoints k−1 and
    // k, the segment after the last viscosity segment that segment's line.
    void build_holdup_time_segments();

    // Constant flow (regulation 2): kind 2 tables the given flow; other kinds
    // first turn the set point into the flow at the flow temperature.
    void solve_constant_flow_setpoint();
    void init_constant_flow_from_setpoint(double& pi, double po);

    // Inlet pressure (kPa absolute), flow (mL/min) and holdup time (min) that
    // keep `column_flow`[c] at each grid temperature, up to the stop rule;
    // breakpoints on the grid, segments 2..n the chords between the filled
    // points and segment 1 the first chord again. Points past n are 0.
    //
    // Stop rule, after point n at Tn (K): stop at n = 256, or in a
    // flow-calculator run (`fc_run`) at the first Tn above the flow
    // temperature; otherwise go on while Tn ≤ the flow temperature, while
    // Tn ≤ final oven temperature + 273 and, outside a flow-calculator run,
    // while Tn ≤ 725 K. A slot whose level count names no level has a final
    // oven temperature of 0 °C.
    void build_constant_flow_table(double& pi, double po);

    // Constant velocity (regulation 3): the velocity at the flow temperature
    // from the set point, a constant holdup model tM = 100·L/u, then the table.
    void solve_constant_velocity_setpoint();

    // Inlet pressure (kPa absolute) and flow (mL/min) that keep
    // `average_velocity`[c] at each grid temperature, up to the stop rule of
    // the constant-flow table; points past the last filled one are 0.
    void build_constant_velocity_table(double& pi, double po);

   private:
    // °C grid of 256 points from the grid start of T (K).
    void fill_grid_temperatures(ext T);
    // Zeroes the points a regulation table may leave unfilled.
    void clear_table_points(bool holdup_too);
    // Stop rule after grid point n at Tn (K), flow temperature T (K).
    bool table_complete(long n, ext Tn, ext T) const;
    // `find_holdup_time_segment` at T into the context's holdup line.
    void holdup_line_at(ext T);

    MainState& ms_;
    long c_;
    std::int32_t regulation_;
    std::int32_t kind_;
    ext L_;
    ext d_;  // effective diameter, mm

    ext a_ = 0, b_ = 0;  // viscosity line
    long viscosity_index_ = 1;
    ext slope_ = 0, intercept_ = 0;  // holdup line, s/K and s
    long segment_ = 1;
    ext X_ = 0;
    ext V_ = 0, j_ = 0, F_ = 0;
    Indexed<ext, 1, kGrid> A_{};  // scratch lines, s/K
    Indexed<ext, 1, kGrid> B_{};  // s
    long n_ = 0;
    double kept_inlet_ = 0;   // kPa
    double kept_outlet_ = 0;  // kPa
};

}  // namespace gc
