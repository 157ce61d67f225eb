// Marker compounds for the translation of the oven program.
//
// The program translation matches elution temperatures ramp by ramp, so it
// needs markers whose elution temperatures on the original method are spread
// over every ramp of program 1. They are chosen from the pseudo-compound
// continuum (positions 1..2100, in increasing carbon number) after its run
// through the original method:
//   - per ramp one ramp-start marker, the first pseudo-compound eluting
//     strictly inside the ramp (more than 0.1 °C below its end level);
//   - 20 early fractions at 2.5 % steps of the ramp span and 10 late
//     fractions at 5 % steps from its middle, each the last pseudo-compound
//     eluting below the fraction point − 0.2 °C; a fraction that repeats the
//     marker written just before adds nothing.
// The members go to solute lists 1 and 2 (A, B, carbon number) and their
// elution temperatures (K) to row 1 of `elution_temperature`; both counts
// become the number of members, at most 2105.
#pragma once

namespace gc {

void build_marker_list();

}  // namespace gc
