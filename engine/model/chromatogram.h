// Simulation of the two method-translation lists: list 1 on column slot 1
// with the original oven program, list 2 on slot 2 with the translated one.
#pragma once

#include "engine/model/band_migration.h"

namespace gc {

// For every included solute of the lists the run-mode bytes select, stores
// retention time [s], retention factor at elution, initial retention factor,
// elution temperature [K], holdup time at elution [s], plate number and the
// 4-sigma peak width [s], then the list's resolution statistics. Sets the
// band-model values of each column before its solutes, keeps the original
// program's final hold 90 s past the last peak (in whole minutes) when the
// last peaks elute in the final level, and raises a negative hold of the
// program to 0. Ends with error_code = 0 and current_column at 2 when the
// translated list was processed, else 1.
void simulate_chromatograms();

// Band-model values of slot c from its run conditions (setup_flow_conditions):
//   band_pressure_start = inlet_pressure[c], band_reference_temperature =
//   first level + 273, band_pressure_slope = (final_inlet_pressure[c] -
//   inlet_pressure[c])/span, band_velocity_start/slope from
//   outlet_velocity_pair[c] over the span (slope 0 when the original program
//   has one level), diameter_factor = (inner_diameter[c]/10)² [cm²];
// span = last level - first level [K], slopes 0 when span <= 0.
void set_band_model_values(long c);

// Hold [s] of the final level that ends 90 s after the last peak:
//   60·Round((last_peak_time + 90 - final_level_entry_time)/60), ties to even.
double final_level_hold(double last_peak_time, double final_level_entry_time);

// Band of solute k of list c on slot c through the program given by the
// kernel's arrays: retention time, retention factor at elution, initial
// retention factor, elution temperature, holdup time at elution and plate
// number of the entry; results the kernel leaves unwritten keep the stored
// values. Leaves current_column and active_column at c. `segments` as in
// compute_retention_and_width.
void simulate_list_solute(long c, long k, const LevelArray& rates, const LevelArray& holds,
                          const LevelArray& temps, LevelSegmentMemo* segments = nullptr);

// peak_width[c][k] = 4·tM·(1 + k)/√N [s] from the stored elution holdup time,
// retention factor and plate number N; N < 1 sets error_code = 333 and
// leaves the width unchanged.
void compute_peak_width(long c, long k);

}  // namespace gc
