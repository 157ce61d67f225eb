// Backups of the solute lists and of the user's set points around a run.
//
// Solute lists 1 (original method) and 2 (translated method) are kept in
// lists 5 and 6 of the per-compound tables (unrelated to column slot 5 of the
// per-column fields). An entry is the name (at most 150 characters), A and
// B (K) of k = A·exp(B/T), the carbon number, the retention time (s) and the
// diffusion coefficient (cm²/s).
#pragma once

#include <cstddef>

namespace gc {

// Longest solute name kept, characters.
inline constexpr std::size_t kSoluteNameLength = 150;

// Copies lists 1 and 2 into lists 5 and 6 with their counts. An empty list
// (count 0 or less) copies nothing, and its backup keeps its earlier entries.
void backup_solute_results();

// Copies lists 5 and 6 back into lists 1 and 2 with their counts; entries
// beyond the restored count keep their contents. An empty backup changes nothing.
void restore_solute_results();

// Gives slots 1 and 2 back the user's set point: for m = `setpoint_kind_mirror`[c]
// > 0, `setpoint_kind`[c] = m and the value of that kind from its mirror
// (1 `inlet_pressure_gauge` kPa, 2 `column_flow` mL/min, 3 `average_velocity`
// cm/s, 4 `holdup_time` min). The other three quantities are left as they are.
void restore_setpoints_from_mirror();

}  // namespace gc
