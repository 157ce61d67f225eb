/*
 * Prepares the flow state of the current column before a simulation. setup_flow_conditions takes
 * one of three paths (sample run, single column, coupled columns). Each path computes the outlet
 * velocities, solves the flow at the set point, builds the axial grid and ends with the inlet
 * pressure at the final temperature. compute_column_flow writes into the shared records, so the
 * helpers save the slot fields they change and restore them afterwards. The grid tables are read
 * by inlet_pressure_at_final_temperature, so they must be rebuilt for the current column before it
 * runs. A series segment is solved on a scratch slot, and the current column is solved again
 * afterwards.
 */
#include "engine/model/run_conditions.h"

#include <algorithm>

#include "engine/model/flow_model.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

namespace {

// Slot borrowed to solve a series segment as a column of its own; solve_series_segment_pressure
// overwrites its fields on every call.
constexpr long kScratchSlot = 10;
constexpr double kOutletProbeLength = 0.005;  // m: a 5 mm column open to the atmosphere

// The slot's own set point and geometry.
void flow_at_setpoint(long c) {
    const MainState& ms = records().main_state;
    compute_column_flow(records().oven_programs.regulation_mode[c], ms.setpoint_kind[c], ms.column_length[c],
                        ms.inner_diameter[c], ms.film_thickness[c]);
}

// Clamped so that a count of 0 reads level 1 and a count above kLevels reads the last level,
// keeping every program index in range.
long last_level(long c) {
    return std::clamp<long>(records().main_state.oven_level_count[c], 1, kLevels);
}

}  // namespace

void setup_flow_conditions() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    EngineWork& w = r.work;
    const long c = r.colvar.current_column;

    w.coupled_result_1 = 1.0;
    w.coupled_result_2 = 1.0;
    const std::int32_t a0 = ms.active_column;
    ms.active_column = static_cast<std::int32_t>(c);

    // A sample run solves with the current column as the active one; the other two paths first
    // restore the active column kept in a0.
    if (ms.sample_run) {
        if (r.oven_programs.regulation_mode[c] == 3) {
            compute_column_flow(3, ms.setpoint_kind[c], ms.column_length[c], ms.inner_diameter[c],
                                ms.film_thickness[c]);
            inlet_pressure_at_final_temperature();
        }
        compute_outlet_velocities();
        flow_at_setpoint(c);
        build_axial_position_grid();
        inlet_pressure_at_final_temperature();
        return;
    }

    ms.active_column = a0;
    ms.coupled_length = ms.column_length[c];
    // A single column solves with coupled_length, which has just been set to its own length.
    if (!ms.coupled_columns) {
        compute_outlet_velocities();
        compute_column_flow(r.oven_programs.regulation_mode[c], ms.setpoint_kind[c], ms.coupled_length,
                            ms.inner_diameter[c], ms.film_thickness[c]);
        build_axial_position_grid();
        ms.active_column = a0;
        inlet_pressure_at_final_temperature();
        return;
    }

    compute_outlet_velocities();
    flow_at_setpoint(c);
    build_axial_position_grid();
    // A segment without length or bore would be solved as a zero-size column.
    if (ms.segment_length[c] > 0 && ms.segment_diameter[c] > 0) solve_series_segment_pressure(c, c);
    inlet_pressure_at_final_temperature();
}

void compute_outlet_velocities() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    EngineWork& w = r.work;
    const long c = r.colvar.current_column;
    const std::int32_t regulation = r.oven_programs.regulation_mode[c];
    const double d = ms.inner_diameter[c];
    const double df = ms.film_thickness[c];

    // The probe solves below overwrite these nine fields of slot c; all nine are restored at the
    // end, so only the work records keep results.
    const std::int32_t kept_kind = ms.setpoint_kind[c];
    const double kept_velocity = ms.average_velocity[c];
    const double kept_gauge = ms.inlet_pressure_gauge[c];
    const double kept_inlet = ms.inlet_pressure[c];
    const double kept_holdup = ms.holdup_time[c];
    const double kept_outlet = ms.outlet_pressure[c];
    const double kept_temperature = ms.flow_temperature[c];
    const double kept_length = ms.column_length[c];
    const double kept_flow = ms.column_flow[c];

    compute_column_flow(regulation, ms.setpoint_kind[c], ms.column_length[c], d, df);
    // The inlet pressure just found becomes the set point.
    compute_column_flow(regulation, 1, ms.column_length[c], d, df);
    compute_final_temperature_conditions();

    // The probe is a 5 mm column at ambient outlet pressure. Pair 1 is taken at the temperature
    // left by compute_final_temperature_conditions, which is the first level. Pair 2 is taken at
    // the last level, with the flow found for the final temperature.
    ms.outlet_pressure[c] = ms.ambient_pressure[c];
    ms.column_length[c] = kOutletProbeLength;
    compute_column_flow(regulation, 2, kOutletProbeLength, d, df);
    compute_column_flow(3, 2, kOutletProbeLength, d, df);
    w.outlet_velocity_pair[c][1] = ms.average_velocity[c];

    ms.flow_temperature[c] = r.oven_programs.oven_temperature[c][last_level(c)];
    ms.column_flow[c] = w.final_flow[c];
    compute_column_flow(3, 2, kOutletProbeLength, d, df);
    w.outlet_velocity_pair[c][2] = ms.average_velocity[c];

    ms.setpoint_kind[c] = kept_kind;
    ms.average_velocity[c] = kept_velocity;
    ms.inlet_pressure_gauge[c] = kept_gauge;
    ms.inlet_pressure[c] = kept_inlet;
    ms.holdup_time[c] = kept_holdup;
    ms.outlet_pressure[c] = kept_outlet;
    ms.flow_temperature[c] = kept_temperature;
    ms.column_length[c] = kept_length;
    ms.column_flow[c] = kept_flow;
}

void compute_final_temperature_conditions() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    EngineWork& w = r.work;
    const OvenPrograms& op = r.oven_programs;
    const long c = r.colvar.current_column;
    const double length = ms.column_length[c];
    const double d = ms.inner_diameter[c];
    const double df = ms.film_thickness[c];

    // Start values: a regulation mode other than 1 to 3 leaves the absolute inlet pressure and the
    // current flow as the final figures.
    w.final_inlet_pressure[c] = ms.inlet_pressure[c];
    w.final_flow[c] = ms.column_flow[c];
    const double kept_velocity = ms.average_velocity[c];
    const double kept_inlet = ms.inlet_pressure[c];
    const double kept_flow = ms.column_flow[c];

    // Each case solves at the last level temperature, first with mode 3 for the pressure and then
    // with mode 2 for the flow; the stored final pressure is gauge, that is inlet minus ambient.
    ms.flow_temperature[c] = op.oven_temperature[c][last_level(c)];
    switch (op.regulation_mode[c]) {
        case 1:
            compute_column_flow(3, 1, length, d, df);
            w.final_inlet_pressure[c] = ms.inlet_pressure[c] - ms.ambient_pressure[c];
            // Mode 1 restores the set inlet pressure before its second solve, so the final flow
            // comes from the set pressure and not from the mode 3 result.
            ms.average_velocity[c] = kept_velocity;
            ms.inlet_pressure[c] = kept_inlet;
            compute_column_flow(2, 1, length, d, df);
            w.final_flow[c] = ms.column_flow[c];
            break;
        case 2:
            compute_column_flow(3, 2, length, d, df);
            compute_column_flow(2, 2, length, d, df);
            w.final_inlet_pressure[c] = ms.inlet_pressure[c] - ms.ambient_pressure[c];
            break;
        case 3:
            compute_column_flow(3, 3, length, d, df);
            compute_column_flow(2, 3, length, d, df);
            w.final_flow[c] = ms.column_flow[c];
            w.final_inlet_pressure[c] = ms.inlet_pressure[c] - ms.ambient_pressure[c];
            break;
        default:
            break;
    }

    // The flow temperature is left at the first level temperature, not at its value on entry;
    // compute_outlet_velocities takes its first probe velocity at this temperature.
    ms.flow_temperature[c] = op.oven_temperature[c][1];
    ms.average_velocity[c] = kept_velocity;
    ms.inlet_pressure[c] = kept_inlet;
    ms.column_flow[c] = kept_flow;
}

void inlet_pressure_at_final_temperature() {
    EngineRecords& r = records();
    const MainState& ms = r.main_state;
    const long c = r.colvar.current_column;
    // Mode 1 leaves final_inlet_pressure as it was.
    if (r.oven_programs.regulation_mode[c] == 1) return;

    const long n = last_level(c);
    const double tf = r.oven_programs.oven_temperature[c][n];
    // The search ends at the last grid point, whatever the temperature.
    long i = 2;
    while (i < kGrid && !(ms.grid_temperature[i] >= tf)) ++i;
    ext p;
    // For example, tf 130 with grid points at 120 and 140 stops at 140, and p lies halfway between
    // the two pressures. A tf below the second point is extrapolated from the first pair of
    // points. A tf above the last point takes the last pressure.
    if (ms.grid_temperature[i] > tf) {
        // Linear on the 20 K grid, at extended precision.
        const ext below = ms.grid_inlet_pressure[i - 1];
        p = below +
            (ms.grid_inlet_pressure[i] - below) * (tf - static_cast<ext>(ms.grid_temperature[i - 1])) / 20;
    } else {
        p = ms.grid_inlet_pressure[i];
    }
    // A program with a single level stores 0; any other program stores the grid pressure plus the
    // ambient pressure.
    r.work.final_inlet_pressure[c] = n == 1 ? 0.0 : static_cast<double>(p + ms.ambient_pressure[c]);
}

void build_axial_position_grid() {
    EngineWork& w = records().work;
    // 200 evenly spaced positions, j/200 from 0.005 to 1; 0 itself is not a point.
    for (long j = 1; j <= 200; ++j) w.axial_position_grid[j] = static_cast<double>(j) / 200;
}

void solve_series_segment_pressure(long i, long m) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    OvenPrograms& op = r.oven_programs;
    const long s = kScratchSlot;
    const std::int32_t remembered = r.colvar.current_column;

    // Segment i becomes slot 10, with its outlet at the inlet pressure of column m and with m's
    // gas, flow, temperature and final level temperature, solved at set point kind 2.
    r.colvar.current_column = s;
    ms.active_column = s;
    ms.outlet_pressure[s] = ms.inlet_pressure[m];
    ms.ambient_pressure[s] = ms.ambient_pressure[m];
    ms.flow_temperature[s] = ms.flow_temperature[m];
    ms.column_flow[s] = ms.column_flow[m];
    ms.carrier_gas[s] = ms.carrier_gas[m];
    ms.oven_level_count[s] = ms.oven_level_count[m];
    ms.inner_diameter[s] = ms.segment_diameter[i];
    ms.film_thickness[s] = ms.segment_film[i];
    ms.column_length[s] = ms.segment_length[i];
    ms.setpoint_kind[s] = 2;
    op.regulation_mode[s] = 2;
    const long n = last_level(m);
    op.oven_temperature[s][n] = op.oven_temperature[m][n];

    compute_column_flow(op.regulation_mode[m], 2, ms.segment_length[i], ms.segment_diameter[i],
                        ms.segment_film[i]);

    // j starts at 1 and grows by one for each 20-degree step from 0 up to the flow temperature.
    // For example, 95 passes steps 0 to 80, so j is 6. A negative temperature gives 1, and j never
    // exceeds 41.
    long j = 1;
    for (long k = 1; k <= 40; ++k) {
        if (ms.flow_temperature[s] - 20.0 * (k - 1) >= 0) ++j;
    }
    ms.segment_inlet_pressure[i] = ms.grid_inlet_pressure[j] + ms.ambient_pressure[s];

    // The grid tables are not kept per slot, so the current column is solved again at its own set
    // point to refill them after the scratch solve.
    r.colvar.current_column = remembered;
    flow_at_setpoint(remembered);
}

}  // namespace gc
