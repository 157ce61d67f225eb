// Run conditions of the current column before a band simulation: flows at the
// set point, the outlet velocity of the carrier gas at the first and the last
// oven level, the inlet pressure and flow at the final oven temperature and
// the axial position grid of the band integration.
#pragma once

namespace gc {

// Prepares the slot in current_column (left unchanged). Writes
// coupled_result_1/2 = 1, final_inlet_pressure[c], final_flow[c],
// outlet_velocity_pair[c], axial_position_grid, coupled_length in a method
// run, and through compute_column_flow the slot's flows at its set point and
// the flow tables. With coupled columns the series segment's inlet pressure
// is solved as well, when the segment has a length and a diameter.
void setup_flow_conditions();

// Outlet velocity [cm/s] at the first ([1]) and last ([2]) oven level: the
// average velocity of a 5 mm column open to the atmosphere carrying the
// column's flow. Restores every field of the slot it changes.
void compute_outlet_velocities();

// final_inlet_pressure[c] (kPa above ambient) and final_flow[c] (mL/min) at
// the final oven temperature, by regulation mode; leaves flow_temperature[c]
// at the first oven level.
void compute_final_temperature_conditions();

// Under constant flow or velocity: final_inlet_pressure[c] := the inlet
// pressure [kPa absolute] interpolated on the 20 K flow grid at the final
// oven temperature (0 for a one-level program). Constant pressure: nothing.
void inlet_pressure_at_final_temperature();

// axial_position_grid[j] = j/200, j = 1..200 (position 0 is the inlet, 0).
void build_axial_position_grid();

// Inlet pressure [kPa absolute] of the series segment i ahead of column m,
// solved on the scratch slot 10 at column m's flow, into
// segment_inlet_pressure[i]; recomputes column m's flows afterwards.
void solve_series_segment_pressure(long i, long m);

}  // namespace gc
