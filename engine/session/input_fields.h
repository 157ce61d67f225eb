// The number fields of the main window without the window: key filter, range
// check, conversion into the records, set-point choice and recompute.
//
// Life of a field, as the window drives it:
//   gains the focus      -> enter_field(id, text)        (keeps `saved_edit_text`)
//   a character is typed -> key_action(id, ch)           (keep, discard, or commit = move the focus on)
//   loses the focus      -> r = commit_field(id, text)     (an unchanged text does nothing)
//                           if r.flash_error: text "ERR" in red (255), repaint, wait 350 ms, black (0) again
//                           if r.field_text: set the field's text to *r.field_text
//                           if r.blank_rows_to >= r.blank_rows_from: blank those program rows in both grids
//                           if r.recompute != none: refresh every field from the records
//   double click         -> when double_click_chooses_setpoint(id): the field being edited is
//                           committed first (its typed text counts), then
//                           r = double_click_setpoint(id); refresh when r != none
//   the window rewrites the text of the field that has the focus (a display)
//                        -> enter_field(id, new text)    (a text the window wrote is no edit)
//
// Values in the records are in record units: pressures in kPa (a pressure
// field shows the panel's unit, factor f = `pressure_unit_factors`[unit code]
// per kPa), hold times in s (the fields show minutes), everything else as the
// field shows it. Number texts are read with '.' as the decimal separator
// whatever the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/session/window_state.h"

namespace gc {

// Every input field of the main window, named as the window names them.
// Slot 1 is the original column (left of the method-translation panel), slot 2
// the translated column, slot 5 the flow calculator. temp1k / hold1k are level
// k of the original oven program (program 1), ramp1j the rate from level j to
// level j + 1.
// clang-format off
enum class FieldId {
    Length1, Length2, length5,        // `column_length`, m
    Diameter1, Diameter2, Diameter5,  // `inner_diameter`, mm
    Film1, Film2, Film5,              // `film_thickness`, µm
    Flow1, FLow2, Flow5,              // `column_flow`, mL/min; set point 2
    Linear1, Linear2, Linear5,        // `average_velocity`, cm/s; set point 3
    Dead1, Dead2, Dead5,              // `holdup_time`, min; set point 4
    Inlet1, Inlet2, Inlet5,           // `inlet_pressure_gauge`, kPa = shown value / f; set point 1
    Outlet1, Outlet2, Outlet5,        // `outlet_pressure`, kPa absolute = shown value / f
    tempset5,                         // `flow_temperature`[5], °C
    injectortemp,                     // `injector_temperature`[5], °C
    linervolume,                      // `liner_volume`[5], mL
    temp11, temp12, temp13, temp14, temp15,  // `oven_temperature`[1][k], °C
    hold11, hold12, hold13, hold14, hold15,  // `oven_hold_time`[1][k], s = shown minutes × 60
    ramp11, ramp12, ramp13, ramp14,          // `oven_ramp_rate`[1][j], °C/min
    MaxLevel1,                               // number of ramps x: `oven_level_count`[1] = Round(x + 0.1) + 1
};
// clang-format on

inline constexpr int kFieldCount = static_cast<int>(FieldId::MaxLevel1) + 1;

// The field's name as the window names it ("Length1", "FLow2", "tempset5", ...).
std::string_view field_name(FieldId id);

// What the window does with one typed character.
enum class KeyAction {
    keep,     // insert it (or, for backspace, delete)
    discard,  // swallow it
    commit,   // Enter (13) or Tab (9): swallow it and move the focus to the next
              // tab stop after the field, which runs the field's exit handler
};

// The key filter of the number fields (`Length1KeyPress`), for one typed
// character. Every field keeps backspace (8), '+', '.' and '0'..'9'; the
// Inlet fields, tempset5, injectortemp and temp11..temp13 keep '-' too, and
// the hold fields keep '-' and ' '. Only typed characters pass through it;
// editing keys that type nothing (arrows, Delete, Home, paste) are not
// filtered, so a pasted text may hold anything and is judged by the range
// check.
KeyAction key_action(FieldId id, char32_t key);

// Enter handler of every field: `saved_edit_text` := the field's text.
void enter_field(FieldId id, std::string_view text);

// Inclusive limits of a field's value in the unit the field shows, as they
// stand now (they follow the unit, outlet, ambient and program values held in
// the records; the pressure limits are formed in extended precision and
// rounded once to double):
//   Length 0.0005..100000   Diameter 0.0001..10000   Film 0..490 × `inner_diameter`[c]
//   (a diameter is refused too when the slot's film exceeds 490 × it, so the
//   bore never shrinks below a film it holds)
//   Flow, Linear, Dead 0.001..10000
//   Inlet1, Inlet2  f × (`outlet_pressure`[c] − `ambient_pressure`[c] + 0.01) .. f × 433001
//   Inlet5          f × (`outlet_pressure`[5] − `ambient_pressure`[5] + 0.1)  .. f × 433001
//   Outlet 0..f × 333001    tempset5 −250..1000    injectortemp −200..1000    linervolume 0.001..1000
//   temp11 −250..1000       temp1k (k ≥ 2) `oven_temperature`[1][k−1] + 5 .. 1000
//   hold1k 0..10000 (minutes)   ramp1j 0.0001..4000   MaxLevel1 1..4
struct FieldRange {
    double min = 0;
    double max = 0;
};
FieldRange field_range(FieldId id);

// Outcome of `check_edit_range`.
struct RangeCheck {
    int code = 1;              // 0 valid; 1 empty, unreadable or out of range
    double value = 0;          // the number read (valid when code is 0)
    bool flash_error = false;  // a non-empty text was refused: the field flashes "ERR"
};

// Reads `text` as one whole number (leading blanks and a sign allowed, '.' as
// the decimal point, an exponent allowed, nothing after the number) and
// accepts it when min <= value <= max. An empty text is refused without a
// flash; any other refused text flashes.
RangeCheck check_edit_range(std::string_view text, double min, double max);

// What an exit handler did.
struct FieldCommit {
    // The text was stored (for an emptied hold field: the hold became 0). An
    // unchanged text is neither stored nor refused; nor is an empty hold text
    // on leaving a hold field that was empty on entry.
    bool accepted = false;
    // The text was refused and was not empty: flash "ERR" before anything else.
    bool flash_error = false;
    // The text the field must show now, before any refresh: the text on entry
    // after a refusal (for `Flow1` the current `column_flow`[1] as fixed
    // 6.2 text, for `tempset5` the current `flow_temperature`[5] as fixed
    // 6.0 text, leading blanks kept); the trimmed text of a hold field; ""
    // for a hold field left empty. Absent: leave the text as it is.
    std::optional<std::string> field_text;
    // The text differs from `saved_edit_text` (as strings: "30" after "30.00"
    // is a change) and was stored.
    bool changed = false;
    // `MaxLevel1` raising the number of levels from m to n > m: program rows
    // r = blank_rows_from..blank_rows_to (ramp1r, temp1(r+1), hold1(r+1) and
    // ramp2r, temp2(r+1), hold2(r+1)) are emptied in both grids so that the
    // new levels wait for the user's values; the holds of their levels
    // (from + 1 .. to + 1) are 0, as their empty fields say. Empty when
    // from > to.
    int blank_rows_from = 0;
    int blank_rows_to = -1;
    // The recompute that ran (none unless the text changed).
    Recompute recompute = Recompute::none;
};

// Exit handler of the field `id` whose text is `text` (the field's whole
// text). A text equal to `saved_edit_text` (the text on entry) is left alone:
// nothing is checked, stored or run, so passing through a field that shows a
// rounded value (30.13 for 30.125 m) keeps the exact value. A refused text
// changes no record and runs nothing. An accepted one is converted and
// stored, a set-point field makes its quantity the column's set point
// (`setpoint_kind` and `setpoint_kind_mirror` of the slot) and the panel is
// recomputed: `get_mt` for slots 1 and 2 and the original program, `get_fc`
// for slot 5.
// Hold fields: an empty text or a single blank empties the field; when the
// field was not empty on entry (its text on entry has more than blanks), it
// also makes the level's hold 0 and runs `get_mt` with no range check. A
// field empty on entry and left empty stores and runs nothing: an empty hold
// field of a level in use always stands for a hold of 0. Any other text is
// trimmed first. `hold11` of an isothermal program (`oven_level_count`
// [1] = 1) stores at least 60 s.
// `MaxLevel1`: `oven_level_count`[1] := Round(x + 0.1) + 1 (x + 0.1 formed in
// extended precision, ties to even), also when it falls; when it rises, the
// levels of the rows that open empty hold nothing.
FieldCommit commit_field(FieldId id, std::string_view text);

// Double-click handler of the four flow quantities of a column (Inlet, Flow,
// Linear, Dead of slots 1, 2, 5): makes that quantity the column's set point
// (`setpoint_kind` and `setpoint_kind_mirror`: 1 inlet pressure, 2 flow, 3
// average velocity, 4 holdup time). Slots 1 and 2 then run the display step
// alone (the values shown stay those of the last run); when the kind changed,
// the kept input string `mt_input_string` is built anew first, so that it
// names the set point shown. Slot 5 runs `get_fc`.
// The fields of slot 2 take mouse input only in the Custom mode
// (`solve_custom` set); otherwise, and for every other field, nothing happens
// and Recompute::none is returned.
Recompute double_click_setpoint(FieldId id);

// Whether a double click on the field chooses a set point now (the fields and
// the Custom condition of `double_click_setpoint`).
bool double_click_chooses_setpoint(FieldId id);

// Whether the display leaves the field enabled: the four flow quantities of
// slot 2 only in the Custom mode, the program rows 2..5 (ramp1(k−1), temp1k,
// hold1k) only up to `oven_level_count`[1]; every other field always.
bool field_enabled(FieldId id);

}  // namespace gc
