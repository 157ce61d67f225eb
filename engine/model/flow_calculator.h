// Inlet figures of the flow calculator for one column slot.
#pragma once

#include "engine/state/constants.h"
#include "engine/state/numerics.h"

namespace gc {

// Flow calculator for the slot c = `current_column` at `flow_temperature`[c]:
// runs the flow model with the slot's regulation mode, set-point kind and
// column, floors `column_flow`[c] at 1e-7 mL/min, then sets
//   `liner_flow`[c]           = (T_inj + 273)·F/(T_room + 273)·pa/P    [mL/min]
//     (P the absolute inlet pressure, or `segment_inlet_pressure`[c] when
//     coupled columns are on and it is positive);
//   `splitless_time_range`[c] = 1.5 and 2 liner volumes swept, in tenths of a minute;
//   `optimum_flow_range`[c]   = 5.6·g·d and 8·g·d in tenths of mL/min
//     (g the gas factor, d the inner diameter in mm).
// Errors of the flow model stay in `error_code`; the figures are computed
// regardless, except for a `current_column` that names no slot.
void compute_flow_calculator_results();

// Splitless valve time range (min) for liner volume V (mL) and liner flow F (mL/min):
//   low  = Trunc(15·V/F + 0.5)/10   (half up)
//   high = Round(20·V/F + 0.5)/10   (up, an exact tenth to its even neighbour)
// A volume below 0 counts as 0 (a range of 0 to 0).
void splitless_valve_time_range(double volume, double liner_flow, double& low, double& high);

// Optimum flow range (mL/min) for gas factor g and inner diameter d (mm):
//   low  = Trunc(5.6·g·d·10)/10,  high = Round(8·g·d·10)/10
// formed in extended precision in that order (8·0.3125·0.1·10 lies just above 2.5).
void optimum_flow_range(double gas_factor, double diameter, double& low, double& high);

// Factor of `gas_factor_table` for a gas code; 0 for a code outside 1..6.
double gas_factor(long gas_code);

}  // namespace gc
