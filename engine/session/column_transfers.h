// Moving a whole column description between the two panels: the flow
// calculator (slot 5) takes the original (slot 1) or the translated column
// (slot 2) of the method translation, or one of those takes the flow
// calculator's column. Only the records change here; the window selects its
// gas and unit lists from the records afterwards.
//
// Copied: length (m), inner diameter (mm), film thickness (µm), the four flow
// figures (flow mL/min, average velocity cm/s, holdup time min, gauge inlet
// pressure kPa), outlet pressure (kPa), carrier gas, the set-point kind and
// the panel's pressure unit. Never copied: injector temperature, liner
// volume, ambient pressure, oven programs and regulation modes.
//
// Every function takes the method-translation column c, 1 or 2; any other c
// changes nothing.
#pragma once

namespace gc {

// Slot c into slot 5. The flow calculator then shows the column at the
// initial oven temperature of the ORIGINAL method (`oven_temperature`[1][1]),
// also for the translated column; `pressure_unit_fc` := `pressure_unit_mt`.
void copy_mt_column_to_fc(int c);

// Slot 5 into slot c; `pressure_unit_mt` := `pressure_unit_fc`. The set point
// follows the regulation of the target column r = `regulation_mode`[c]:
// r = 1, 2, 3 makes the inlet pressure, the flow or the average velocity the
// set point; r = 4 (pressure program) keeps the previous kind. For c = 2 the
// solve-for choice becomes Custom, so the translated column keeps the copied
// set point. `flow_temperature`[c] := `oven_temperature`[1][1]. Runs nothing.
void copy_fc_column_to_mt(int c);

// The flow calculator's "Use MT  Original Values" (c = 1) and "Use MT
// Translation Values" (c = 2) buttons: the copy, `fc_run` := 1, `get_fc`.
void use_mt_column_in_fc(int c);

// The method translation's "Use FC  Values for Original" (c = 1) and "Use FC
// Values for Translation" (c = 2) buttons: the copy, `fc_run` := 0, `get_mt`.
void use_fc_column_in_mt(int c);

}  // namespace gc
