// Elution order, last-peak time and resolution figures of one simulated list.
#pragma once

namespace gc {

// Writes elution_order[c][1..2105] for the n = solute_count[c] solutes of
// list c:
//   positions 1, 2, ...: the solutes with solute_included exactly 1 and a
//     retention time below 1e10 s, by ascending retention time, equal times
//     in ascending index order;
//   the following positions up to the number of included solutes: solute 1
//     (an included solute without a usable retention time has no place);
//   from position n backwards: the solutes with solute_included exactly 0,
//     in ascending index order;
//   every other position: solute 1.
// O(n log n), no allocation.
void sort_solutes_by_retention_time(long c);

// Resolution statistics of list c after its simulation:
//   resolution[c][k] = ((t_next - w_next/2) - (t_k - w_k/2)) / w_k  (>= 0),
// t retention time [s], w 4-sigma peak width [s], towards the next solute in
// elution order; a middle solute keeps the smaller figure of its own pair and
// the pair before it, the last solute the figure of the pair before it; a
// solute of width <= 0 gets 0. Also writes elution_order[c] and
// last_peak_time[c] (for the translated column during a translation run it
// only grows).
void compute_resolution_statistics(long c);

}  // namespace gc
