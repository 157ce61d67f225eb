// The calculation engine's entry: one run on the records the caller filled.
#pragma once

namespace gc {

// Floor of a film thickness at the start of a method-translation run, µm.
inline constexpr double kMinimumFilmThickness = 0.00001;
// Ramp rate that replaces a rate of 0 or less in program 1, °C/min.
inline constexpr double kDefaultRampRate = 5.0;

// One run: sets `initial_temperature_offset` to 0 and backs up solute lists 1
// and 2 (lists 5 and 6). With `fc_run` = 1 it sets `regulation_mode` of the
// slot in `current_column` to 1 (constant pressure) and computes that slot's
// flow-calculator results; otherwise it runs the method-translation branch.
// Results and errors come back in the records; nothing is raised.
void run_engine();

// The method-translation branch of a run (everything after the backup when
// `fc_run` is 0): coupled-column pre-step, set-point mirrors, film and ramp
// floors, run-condition setup and the translation with the final hold of
// program 1 and the films of every slot kept across it.
void run_method_translation_branch();

// Mirrors of slots 1 and 2: `flow_mirror` = `column_flow` (mL/min),
// `velocity_mirror` = `average_velocity` (cm/s), `holdup_time_mirror` =
// `holdup_time` (min), `gauge_pressure_mirror` = `inlet_pressure_gauge` (kPa).
void keep_setpoints_in_mirrors();

// A `film_thickness` below 0.00001 µm (0 or less included: a thinner film
// makes the phase ratio overflow) in any slot 1..12 becomes 0.00001 µm. The
// translation branch computes with the floored films and gives every slot its
// own film back at the end, so that a film of 0 stays what the user gave.
void apply_film_floor();

// A rate of 0 or less of ramps 1..`oven_level_count`[1] − 1 of program 1
// becomes 5.0 °C/min and stays: the program shown is the one translated. The
// rate stored at the last level is not touched.
void apply_ramp_floor();

// `saved_final_hold` = hold (s) of the last level of program 1 (0 when the
// level count names no level).
void save_final_hold();

// Hold of the last level of program 1 = `saved_final_hold` (nothing when the
// level count names no level).
void restore_final_hold();

}  // namespace gc
