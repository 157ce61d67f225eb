// The method translation of one run: slot 1 holds the original method and
// program 1, slot 2 the new column; program 2 receives the translated program.
//
// Both columns are evaluated at the initial oven temperature; the new
// column's flow follows the Solve-for choice (g the gas factor, d the inner
// diameter in mm, flows in mL/min rounded up to the next 0.001):
//   Efficiency  5.6·g2·d2          Speed  8·g2·d2
//   Translate   F1·(d2/d1)·(g2/g1), F1 the original flow at the initial temperature
//   Custom      the new column's own set point;
// then the continuum of 2,100 pseudo-compounds is run through the original
// method, the marker list built and the program translated ramp by ramp (an
// isothermal hold is scaled by (φ2/φ1)·(tM2/tM1), φ = film/diameter), the
// marker peaks of both methods simulated, the user's set points restored and
// both columns recomputed. A non-zero `error_code` stops the translation at
// its next checkpoint; `translation_pass_active` is 0 on every return.
#pragma once

namespace gc {

void run_method_translation();

// Solve-for flows of the new column, mL/min, each Round(x·1000 + 0.5)/1000
// of the value formed in extended precision in the order written.
// gas_factor: factor of the carrier gas (gas_factor_table), diameters in mm.
double efficiency_flow(double gas_factor, double diameter);  // 5.6·g·d
double speed_flow(double gas_factor, double diameter);       // 8·g·d
double translated_flow(double flow1, double diameter1, double gas_factor1, double diameter2,
                       double gas_factor2);  // F1·d2/d1·g2/g1

// Copies the continuum into solute list 1 and simulates it on the original
// method alone; the retention times, widths and elution temperatures go to the
// pseudo-compound result arrays. Program 1 keeps its holds.
void simulate_pseudo_compound_continuum();

// For a constant-pressure or constant-velocity column in slot s (the slot in
// `current_column`): the inlet pressure or velocity at which the column's flow
// set point is reached at the middle temperature of program 1, (T1 + Tn)/2,
// becomes the regulated quantity; the column is then evaluated at its own
// `flow_temperature` again. Other regulation modes are only re-evaluated.
void convert_setpoint_at_mid_temperature(int s);

}  // namespace gc
