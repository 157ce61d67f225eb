// The buttons, lists and radio buttons of the main window without the window:
// each writes its choice into the records and runs the recompute of its
// panel before returning (`get_mt` for the method translation, `get_fc` for
// the flow calculator). The window then refreshes its fields from the records;
// the highlights of the outlet buttons and the unit captions follow from the
// records at that refresh, never from the controls.
//
// Radio buttons act only on a user's click, that is while they have the
// focus: every radio handler takes `has_focus` and does nothing without it,
// so a radio button checked by code (a column transfer, an opened file)
// changes nothing.
#pragma once

#include "engine/session/window_state.h"

namespace gc {

// The two panels of the window.
enum class Panel {
    method_translation,  // slots 1 and 2, `pressure_unit_mt`, `get_mt`
    flow_calculator,     // slot 5, `pressure_unit_fc`, `get_fc`
};

// --- outlet buttons ---------------------------------------------------------
//
// "Atm" and "Vacuum" under a column take no focus, so before calling these the
// window commits the field being edited (the key filter's Enter: focus to the
// next field, whose exit handler runs first, recomputing once if its text
// changed).

// "Atm" of slot c (1, 2 or 5): `outlet_pressure`[c] := `ambient_pressure`[1],
// the atmospheric pressure of the original column for every column, the flow
// calculator's included. Slots 1 and 2 run `get_mt`; slot 5 sets `fc_run` := 1
// and runs `get_fc`. Any other c changes nothing.
Recompute click_outlet_atm(int c);

// "Vacuum" of slot c: `outlet_pressure`[c] := 0 kPa; recompute as for "Atm".
Recompute click_outlet_vacuum(int c);

// Which outlet button of slot c the display selects (colour 9982989; the
// other is 14590993): Atm when `outlet_pressure`[c] equals the ambient
// pressure (`ambient_pressure`[1] for slot 2, `ambient_pressure`[c] for slots
// 1 and 5), Vacuum when it equals 0; exact comparisons, so an outlet that
// differs by any amount selects neither.
struct OutletSelection {
    bool atm = false;
    bool vacuum = false;
};
OutletSelection outlet_selection(int c);

// --- lists (they change by mouse only: every key is discarded) ---------------

// Carrier-gas list of slot c (1, 2 or 5): `carrier_gas`[c] := index + 1 (0
// helium, 1 hydrogen, 2 nitrogen as the window offers them; up to 5 for the
// further gases). Slots 1 and 2 run `get_mt`; slot 5 sets `fc_run` := 1 and
// runs `get_fc`. Another slot, or an index outside 0..5 (no selection),
// changes nothing.
Recompute choose_carrier_gas(int c, int index);

// Pressure-unit list of a panel: `pressure_unit_mt` or `pressure_unit_fc` :=
// index (0 psi, 1 kPa, 2 bar, 3 Atm), then `get_mt` or `get_fc`. The unit
// changes only what the pressure fields show and how typed pressures are
// converted; the records stay in kPa. An index outside 0..3 changes nothing.
Recompute choose_pressure_unit(Panel panel, int index);

// Regulation list of the method translation: `regulation_mode` of slots 1
// and 2 := index + 1 (0 constant pressure, 1 constant flow, 2 constant linear
// velocity), then `get_mt`. An index outside 0..2 changes nothing.
Recompute choose_regulation(int index);

// --- Solve-for radio buttons ----------------------------------------------

enum class SolveFor { efficiency, speed, translate, custom };

// Writes all five Solve-for bytes (`solve_best`, `solve_fast`,
// `solve_translate`, `solve_custom` one-hot by the choice, `solve_length`
// 0); Efficiency, Speed and Translate also make the translated column's flow
// its set point (`setpoint_kind` and `setpoint_kind_mirror` of slot 2 := 2),
// Custom keeps the set point of slot 2. Then `get_mt`.
Recompute choose_solve_for(SolveFor choice, bool has_focus);

// --- oven-mode radio buttons ----------------------------------------------

// What the window does besides refreshing its fields.
struct OvenModeResult {
    Recompute recompute = Recompute::none;
    // "Isothermal": check the button, hide the ramp-count field and its
    // caption "Number of Ramps" (the display shows them again once the level
    // count exceeds 1).
    bool isothermal_set = false;
    // "Ramps": empty the first ramp row of both program grids (ramp11, temp12,
    // hold12 and ramp21, temp22, hold22) before refreshing, so that the user
    // types the new level.
    bool blank_first_ramp_row = false;
};

// "Isothermal": `oven_hold_time`[1][1] := 60 s, also while a file is being
// loaded; nothing more while `file_loading` is set. Otherwise
// `oven_level_count`[1] := 1, the holds of levels 2..128 of program 1 := 0,
// then `get_mt`.
OvenModeResult choose_isothermal(bool has_focus);

// "Ramps": nothing while `file_loading` is set. Otherwise, when "Isothermal"
// is not checked (the case after a user's click, since the two exclude each
// other), `oven_level_count`[1] := 2, the first ramp row is blanked and level
// 2 holds nothing (`oven_hold_time`[1][2] := 0, as its empty field says);
// then `get_mt` in either case.
OvenModeResult choose_ramps(bool has_focus, bool isothermal_checked);

// --- flow-calculator length arrows ----------------------------------------

// Minimum column length the down arrow leaves, m.
inline constexpr double kFcArrowMinLength = 0.1;

// Up arrow: `column_length`[5] := itself + 0.1 m (the sum formed in extended
// precision), at most the longest column a method file holds (100 km);
// `get_fc`. One press is one step.
Recompute step_fc_length_up();

// Down arrow: `column_length`[5] := itself − 0.1 m, raised to 0.1 m when below
// it (0.15 m gives 0.1 m); `get_fc`.
Recompute step_fc_length_down();

}  // namespace gc
