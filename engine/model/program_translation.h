// Translation of the oven program of the original method (program 1, column
// slot 1) to the new column (program 2, slot 2).
//
// Levels and level temperatures stay; every heating ramp gets a new rate and
// every hold a new length so that the key marker of each ramp (from the marker
// list in solute lists 1 and 2) elutes from the new column at the temperature
// it has on the original one. The start rate of a ramp is the original rate
// scaled by the holdup-time ratio tM1/tM2 and the phase-ratio ratio φ1/φ2
// (φ = film µm / diameter mm); the band of the key marker is then simulated on
// the working program and the rate corrected until its elution temperature
// matches. Holds are scaled by (tM2·φ2)/(tM1·φ1) and matched to the first
// marker eluting in the ramp. The final hold is scaled by the ratio of the last
// ramp rates. Rates of program 2 lie on the display steps, holds on 3 s.
#pragma once

#include "engine/state/numerics.h"

namespace gc {

// x rounded (half to even) to the display step of its size:
//   x > 100: 1;  > 50: 0.5;  > 2: 0.1;  > 1: 0.05;  > 0.2: 0.02;
//   > 0.1: 0.005;  > 0.01: 0.0005;  otherwise 0.000001;
// a result below 0.00001 becomes 0.00001 (12.34 → 12.3, 0.137 → 0.135,
// 155.6 → 156).
ext round_to_display_step(ext x);

// A hold time (s) on the 3-second step: 3·Round(h/3), half to even; a negative
// hold becomes 0.
ext round_hold_to_3s(ext h);

// Run time (s) of the oven program of slot c: the sum of the holds of levels
// 1..oven_level_count[c] plus Σ (T[L+1] − T[L]) / R[L] · 60 over its ramps,
// each at its own rate. A ramp whose time a double cannot hold (a rate of 0,
// or one below about 1E-305 °C/min) counts as the largest double with the
// sign of its time, so a slower ramp never gives a shorter run; a ramp of no
// span at a rate of 0 counts 0. The sum stays within ± the largest double, so
// a run time is always a finite number.
double program_run_time(int c);

// Writes program 2 (temperatures, holds, rates, level count) from program 1
// and the run times of both methods. Needs the marker list in solute lists 1
// and 2 with its elution temperatures on the original method (row 1), and the
// run conditions of slots 1 and 2. Uses `saved_final_hold` as the final hold of
// program 1 and puts it back there.
void translate_temperature_program();

// For the requested rate `ramp_set_value` (°C/min) of ramp `ramp_set_index`:
// sets the average velocity of column 2 from the rate ratio, then translates
// the program up to 7 times, rescaling the velocity by requested/obtained
// rate after each miss but the last, until the rounded translated rate equals
// the request. The velocity left is the one the final program was translated
// at, whether or not it met the request.
// Every velocity tried is kept within the velocity set points a method string
// holds (kLowestVelocitySetpoint to kHighestVelocitySetpoint). The velocity
// becomes the new column's set point (kind 3) and its mirror; when it is no
// number (a method with values outside their ranges) the column keeps its
// set point.
void fit_velocity_to_target_ramp_rate();

}  // namespace gc
