// The sample whose peaks the results show on both methods.
//
// In order of preference:
//   1. the retention-time list of the method (`rt_list`), each time turned
//      into a pseudo-compound by interpolating A and B of the continuum
//      between the two pseudo-compounds whose retention times on the original
//      method enclose it;
//   2. a kept user solute list (list 5, the backup of list 1, with more than
//      two members), when the method has no retention-time list;
//   3. the lists as they stand, once the empty-list latch is set;
//   4. by default, pairs of pseudo-compounds from every hold and ramp of
//      program 2: a marker and a companion whose peak lies 1.5 peak widths of
//      the marker earlier on the original method (A and B on the line through
//      two neighbouring pseudo-compounds at that time).
// The members go to solute lists 1 and 2 (identical), named "C " followed by
// 100 × carbon number with 2 decimals in 7 characters, and both methods are
// simulated (`simulate_chromatograms`).
#pragma once

namespace gc {

void build_marker_peak_sample();

}  // namespace gc
