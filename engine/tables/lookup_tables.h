// Lookup tables of the calculation engine: the exponential and the 1.75th
// power of an absolute temperature, taken from memory in the inner loops.
//
// Every element holds its formula at its own grid point, to 15 significant
// decimal digits, stored as the double that the 15-digit decimal converts to
// through a 64-bit significand (nearest, ties to even, at each step). The
// greatest relative difference from the exact value is 5.0e-15 (exp) and
// 4.8e-15 (power).
//
// Both tables are zero until the start-up fill, are written once during
// start-up (store_exp_table_head, then fill_exp_and_power_tables) and are
// read-only afterwards, so readers need no lock. Readers index them directly
// and keep the index within the bounds below.
#pragma once

#include "engine/state/indexed.h"

namespace gc {

// exp_table[k] = exp(2 + 0.0012 k), k = 1..40000: arguments 2.0012 .. 50.0 in steps of 0.0012.
extern Indexed<double, 1, 40000> exp_table;

// power_table[j] = (223 + j)^1.75 [K^1.75], j = 0..549: temperatures 223 K .. 772 K in steps of 1 K.
extern Indexed<double, 0, 549> power_table;

// Writes exp_table[1..19999], in ascending order. Called once by the
// engine-defaults start-up, which then calls fill_exp_and_power_tables.
void store_exp_table_head();

// Writes exp_table[20000..40000], then power_table[0..549], in ascending
// order. After it returns both tables are complete.
void fill_exp_and_power_tables();

}  // namespace gc
