#include "engine/session/input_fields.h"

#include <array>

#include "engine/session/window_protocol.h"
#include "engine/state/constants.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"

namespace gc {
namespace {

// The record quantity behind a field.
enum class Quantity {
    length,
    diameter,
    film,
    flow,
    velocity,
    holdup,
    inlet,
    outlet,
    flow_temperature,
    injector_temperature,
    liner_volume,
    oven_temperature,
    hold,
    ramp,
    ramp_count,
};

// Which characters a field lets through.
enum class KeyFilter {
    general,        // backspace (8), '+', '.', '0'..'9'
    signed_number,  // general and '-'
    hold,           // signed_number and ' '
};

struct FieldInfo {
    std::string_view name;
    int slot;
    Quantity quantity;
    int level;  // program level (temp, hold) or ramp number (ramp); 0 otherwise
    KeyFilter filter;
};

constexpr KeyFilter G = KeyFilter::general;
constexpr KeyFilter S = KeyFilter::signed_number;
constexpr KeyFilter H = KeyFilter::hold;

// In the order of FieldId.
constexpr std::array<FieldInfo, kFieldCount> kFields{{
    {"Length1", 1, Quantity::length, 0, G},
    {"Length2", 2, Quantity::length, 0, G},
    {"length5", 5, Quantity::length, 0, G},
    {"Diameter1", 1, Quantity::diameter, 0, G},
    {"Diameter2", 2, Quantity::diameter, 0, G},
    {"Diameter5", 5, Quantity::diameter, 0, G},
    {"Film1", 1, Quantity::film, 0, G},
    {"Film2", 2, Quantity::film, 0, G},
    {"Film5", 5, Quantity::film, 0, G},
    {"Flow1", 1, Quantity::flow, 0, G},
    {"FLow2", 2, Quantity::flow, 0, G},
    {"Flow5", 5, Quantity::flow, 0, G},
    {"Linear1", 1, Quantity::velocity, 0, G},
    {"Linear2", 2, Quantity::velocity, 0, G},
    {"Linear5", 5, Quantity::velocity, 0, G},
    {"Dead1", 1, Quantity::holdup, 0, G},
    {"Dead2", 2, Quantity::holdup, 0, G},
    {"Dead5", 5, Quantity::holdup, 0, G},
    {"Inlet1", 1, Quantity::inlet, 0, S},
    {"Inlet2", 2, Quantity::inlet, 0, S},
    {"Inlet5", 5, Quantity::inlet, 0, S},
    {"Outlet1", 1, Quantity::outlet, 0, G},
    {"Outlet2", 2, Quantity::outlet, 0, G},
    {"Outlet5", 5, Quantity::outlet, 0, G},
    {"tempset5", 5, Quantity::flow_temperature, 0, S},
    {"injectortemp", 5, Quantity::injector_temperature, 0, S},
    {"linervolume", 5, Quantity::liner_volume, 0, G},
    {"temp11", 1, Quantity::oven_temperature, 1, S},
    {"temp12", 1, Quantity::oven_temperature, 2, S},
    {"temp13", 1, Quantity::oven_temperature, 3, S},
    {"temp14", 1, Quantity::oven_temperature, 4, G},
    {"temp15", 1, Quantity::oven_temperature, 5, G},
    {"hold11", 1, Quantity::hold, 1, H},
    {"hold12", 1, Quantity::hold, 2, H},
    {"hold13", 1, Quantity::hold, 3, H},
    {"hold14", 1, Quantity::hold, 4, H},
    {"hold15", 1, Quantity::hold, 5, H},
    {"ramp11", 1, Quantity::ramp, 1, G},
    {"ramp12", 1, Quantity::ramp, 2, G},
    {"ramp13", 1, Quantity::ramp, 3, G},
    {"ramp14", 1, Quantity::ramp, 4, G},
    {"MaxLevel1", 1, Quantity::ramp_count, 0, G},
}};

const FieldInfo& info(FieldId id) {
    return kFields[static_cast<std::size_t>(id)];
}

// Display factor of a panel's pressure unit per kPa. The parser and the unit
// lists keep the code within 0..3; any other code reads as kPa rather than
// outside the table.
double unit_factor(std::int32_t code) {
    if (code < 0 || code >= static_cast<std::int32_t>(pressure_unit_factors.size())) return 1.0;
    return pressure_unit_factors[static_cast<std::size_t>(code)];
}

double panel_factor(int slot) {
    const MainState& ms = records().main_state;
    return unit_factor(slot == 5 ? ms.pressure_unit_fc : ms.pressure_unit_mt);
}

// Set-point kind a field's quantity stands for; 0 for a field that is none.
int setpoint_kind_of(Quantity q) {
    switch (q) {
        case Quantity::inlet:
            return 1;
        case Quantity::flow:
            return 2;
        case Quantity::velocity:
            return 3;
        case Quantity::holdup:
            return 4;
        default:
            return 0;
    }
}

struct StoreOutcome {
    int blank_rows_from = 0;
    int blank_rows_to = -1;
};

// Writes the accepted value of field f into the records, in record units.
StoreOutcome store_value(const FieldInfo& f, double value) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    OvenPrograms& op = r.oven_programs;
    const long c = f.slot;
    StoreOutcome out;
    switch (f.quantity) {
        case Quantity::length:
            ms.column_length[c] = value;
            break;
        case Quantity::diameter:
            ms.inner_diameter[c] = value;
            break;
        case Quantity::film:
            ms.film_thickness[c] = value;
            break;
        case Quantity::flow:
            ms.column_flow[c] = value;
            break;
        case Quantity::velocity:
            ms.average_velocity[c] = value;
            break;
        case Quantity::holdup:
            ms.holdup_time[c] = value;
            break;
        case Quantity::inlet:
            ms.inlet_pressure_gauge[c] = value / panel_factor(f.slot);
            break;
        case Quantity::outlet:
            ms.outlet_pressure[c] = value / panel_factor(f.slot);
            break;
        case Quantity::flow_temperature:
            ms.flow_temperature[c] = value;
            break;
        case Quantity::injector_temperature:
            ms.injector_temperature[c] = value;
            break;
        case Quantity::liner_volume:
            ms.liner_volume[c] = value;
            break;
        case Quantity::oven_temperature:
            op.oven_temperature[1][f.level] = value;
            break;
        case Quantity::hold:
            op.oven_hold_time[1][f.level] = value * 60.0;
            // An isothermal program holds its only level for at least a minute.
            if (f.level == 1 && ms.oven_level_count[1] == 1 && op.oven_hold_time[1][1] < 60.0)
                op.oven_hold_time[1][1] = 60.0;
            break;
        case Quantity::ramp:
            op.oven_ramp_rate[1][f.level] = value;
            break;
        case Quantity::ramp_count: {
            // value lies within 1..4, so the level count is 2..5.
            const long n = to_int_saturated(round_even(static_cast<ext>(value) + 0.1L), 0, 4, 0) + 1;
            const long m = ms.oven_level_count[1];
            if (n > m) {
                out.blank_rows_from = static_cast<int>(m < 1 ? 1 : m);
                out.blank_rows_to = 4;
                // The rows open empty, and an empty hold means none: the new
                // levels hold nothing until the user types a hold.
                for (long level = out.blank_rows_from + 1; level <= out.blank_rows_to + 1; ++level)
                    op.oven_hold_time[1][level] = 0.0;
            }
            ms.oven_level_count[1] = static_cast<std::int32_t>(n);
            break;
        }
    }
    return out;
}

Recompute recompute_of(const FieldInfo& f) {
    return f.slot == 5 ? Recompute::get_fc : Recompute::get_mt;
}

// A diameter is refused when it would leave the slot's film thicker than the
// film check allows: that check holds from both sides.
bool holds_its_film(const FieldInfo& f, double diameter) {
    if (f.quantity != Quantity::diameter) return true;
    return records().main_state.film_thickness[f.slot] <= kMaxFilmPerDiameter * diameter;
}

// The text a field shows again after a refusal.
std::string restore_text(FieldId id) {
    const MainState& ms = records().main_state;
    if (id == FieldId::Flow1) return figure_text(ms.column_flow[1], 6, 2);
    if (id == FieldId::tempset5) return fixed_point_text(ms.flow_temperature[5], 6, 0);
    return records().colvar.saved_edit_text;
}

}  // namespace

std::string_view field_name(FieldId id) {
    return info(id).name;
}

KeyAction key_action(FieldId id, char32_t key) {
    if (key == 13 || key == 9) return KeyAction::commit;
    if (key == 8 || key == U'+' || key == U'.' || (key >= U'0' && key <= U'9')) return KeyAction::keep;
    const KeyFilter filter = info(id).filter;
    if (key == U'-' && filter != KeyFilter::general) return KeyAction::keep;
    if (key == U' ' && filter == KeyFilter::hold) return KeyAction::keep;
    return KeyAction::discard;
}

void enter_field(FieldId /*id*/, std::string_view text) {
    records().colvar.saved_edit_text = std::string(text);
}

FieldRange field_range(FieldId id) {
    const EngineRecords& r = records();
    const MainState& ms = r.main_state;
    const FieldInfo& f = info(id);
    const long c = f.slot;
    switch (f.quantity) {
        case Quantity::length:
            return {kShortestColumn, kLongestColumn};
        case Quantity::diameter:
            return {0.0001, 10000};
        case Quantity::film:
            return {0, kMaxFilmPerDiameter * ms.inner_diameter[c]};
        case Quantity::flow:
        case Quantity::velocity:
        case Quantity::holdup:
            return {0.001, 10000};
        case Quantity::inlet: {
            const ext factor = panel_factor(f.slot);
            // The flow calculator needs a little more pressure above the outlet.
            const ext margin = c == 5 ? 0.1L : 0.01L;
            // Formed in extended precision and rounded once to the double
            // that the check compares with.
            const ext lowest =
                factor * (static_cast<ext>(ms.outlet_pressure[c]) - ms.ambient_pressure[c] + margin);
            return {static_cast<double>(lowest), static_cast<double>(factor * 433001)};
        }
        case Quantity::outlet:
            return {0, panel_factor(f.slot) * 333001};
        case Quantity::flow_temperature:
            return {-250, 1000};
        case Quantity::injector_temperature:
            return {-200, 1000};
        case Quantity::liner_volume:
            return {0.001, 1000};
        case Quantity::oven_temperature:
            if (f.level == 1) return {-250, 1000};
            return {r.oven_programs.oven_temperature[1][f.level - 1] + 5, 1000};
        case Quantity::hold:
            return {0, 10000};
        case Quantity::ramp:
            return {0.0001, 4000};
        case Quantity::ramp_count:
            return {1, 4};
    }
    return {0, 0};
}

RangeCheck check_edit_range(std::string_view text, double min, double max) {
    RangeCheck check;
    const std::optional<double> value = parse_number_text(text, TrailingBlanks::refused);
    if (value && min <= *value && *value <= max) {
        check.code = 0;
        check.value = *value;
        return check;
    }
    check.code = 1;
    check.flash_error = !text.empty();
    return check;
}

FieldCommit commit_field(FieldId id, std::string_view field_text) {
    EngineRecords& r = records();
    const FieldInfo& f = info(id);
    const std::string& saved = r.colvar.saved_edit_text;
    FieldCommit out;
    std::string text(field_text);

    if (f.quantity == Quantity::hold) {
        if (text.empty() || text == " ") {
            // An empty field left as it was entered stores and runs nothing:
            // its level already holds nothing (the display shows every hold
            // a level in use counts), and a recompute would move the method.
            if (trimmed(saved).empty()) {
                out.field_text = std::string();
                return out;
            }
            // An emptied hold field means no hold at that level.
            r.oven_programs.oven_hold_time[1][f.level] = 0.0;
            out.accepted = true;
            out.field_text = std::string();
            out.changed = !saved.empty();
            out.recompute = Recompute::get_mt;
            run_recompute(out.recompute);
            return out;
        }
        text = trimmed(text);
        out.field_text = text;
    }

    // A text the user did not change stores nothing: the field may show a
    // rounded form of the stored value (30.13 for 30.125), and passing
    // through it must not replace the value by that form.
    if (text == saved) return out;

    const FieldRange range = field_range(id);
    RangeCheck check = check_edit_range(text, range.min, range.max);
    if (check.code == 0 && !holds_its_film(f, check.value)) {
        check.code = 1;
        check.flash_error = true;
    }
    if (check.code != 0) {
        out.flash_error = check.flash_error;
        out.field_text = restore_text(id);
        return out;
    }

    out.accepted = true;
    out.changed = true;
    const StoreOutcome stored = store_value(f, check.value);
    out.blank_rows_from = stored.blank_rows_from;
    out.blank_rows_to = stored.blank_rows_to;

    if (const int kind = setpoint_kind_of(f.quantity); kind != 0) {
        r.main_state.setpoint_kind[f.slot] = kind;
        r.colvar.setpoint_kind_mirror[f.slot] = kind;
    }
    out.recompute = recompute_of(f);
    run_recompute(out.recompute);
    return out;
}

Recompute double_click_setpoint(FieldId id) {
    EngineRecords& r = records();
    const FieldInfo& f = info(id);
    if (!double_click_chooses_setpoint(id)) return Recompute::none;
    const int kind = setpoint_kind_of(f.quantity);
    const bool kind_changed = r.main_state.setpoint_kind[f.slot] != kind;
    r.main_state.setpoint_kind[f.slot] = kind;
    r.colvar.setpoint_kind_mirror[f.slot] = kind;
    keep_setpoint_readable(f.slot);
    if (f.slot == 5) {
        run_recompute(Recompute::get_fc);
        return Recompute::get_fc;
    }
    // The method-translation panel shows the last run's values; only its
    // set-point markers move until the next change recomputes it. The kept
    // input string names the set point, so a saved method keeps the one shown.
    if (kind_changed) rebuild_mt_input_string();
    run_recompute(Recompute::display);
    return Recompute::display;
}

bool double_click_chooses_setpoint(FieldId id) {
    return setpoint_kind_of(info(id).quantity) != 0 && field_enabled(id);
}

bool field_enabled(FieldId id) {
    const MainState& ms = records().main_state;
    const FieldInfo& f = info(id);
    if (f.slot == 2 && setpoint_kind_of(f.quantity) != 0) return ms.solve_custom != 0;
    switch (f.quantity) {
        case Quantity::oven_temperature:
        case Quantity::hold:
            return f.level == 1 || ms.oven_level_count[1] >= f.level;
        case Quantity::ramp:
            return ms.oven_level_count[1] >= f.level + 1;
        default:
            return true;
    }
}

}  // namespace gc
