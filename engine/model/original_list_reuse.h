// Reuse of the band simulations of solute list 1 on the original column.
//
// A translation simulates list 1 on the original column for the continuum,
// again after every ramp of every program-translation pass while only program
// 2 changes, and for the marker-peak sample; the next recompute does the same
// for as long as the user edits only the new column. Each simulation is kept
// with a copy of every value it reads: the solute data, the original program
// as the kernel gets it and as it is stored, the slot's geometry and
// pressures, the run-pass flag, the flow tables, the band-model values and
// the axial grid. A later simulation whose values are all bit for bit the
// same gets the kept results written back instead of running again. The
// lookup tables are fixed once the process has started and are not copied.
// The last few simulations are kept until the program is started afresh.
#pragma once

#include "engine/model/band_migration.h"

namespace gc {

// Solutes 1..n of list 1 on slot 1, as the original-method part of
// `simulate_chromatograms` runs them: an excluded solute or one with an
// exponent of 0 or less gets retention time 0; every other one is migrated
// (simulate_list_solute) and, when `peak_widths`, gets its peak width.
void simulate_original_list(long n, const LevelArray& rates, const LevelArray& holds, const LevelArray& temps,
                            bool peak_widths);

// Forgets every kept simulation, as a program that has just started has none.
void clear_original_list_reuse();

}  // namespace gc
