#include "engine/session/mode_controls.h"

#include "engine/state/numerics.h"
#include "engine/state/constants.h"
#include "engine/state/records.h"

namespace gc {
namespace {

// One press of a length arrow, m; the step is formed in extended precision
// and the sum rounded once to the stored double.
constexpr ext kFcArrowStep = 0.1L;

bool is_panel_slot(int c) {
    return c == 1 || c == 2 || c == 5;
}

// The recompute of a column's panel; the flow calculator's handlers mark the
// run as theirs first.
Recompute recompute_slot(int c) {
    if (c == 5) {
        records().main_state.fc_run = 1;
        run_recompute(Recompute::get_fc);
        return Recompute::get_fc;
    }
    run_recompute(Recompute::get_mt);
    return Recompute::get_mt;
}

}  // namespace

Recompute click_outlet_atm(int c) {
    if (!is_panel_slot(c)) return Recompute::none;
    MainState& ms = records().main_state;
    ms.outlet_pressure[c] = ms.ambient_pressure[1];
    return recompute_slot(c);
}

Recompute click_outlet_vacuum(int c) {
    if (!is_panel_slot(c)) return Recompute::none;
    records().main_state.outlet_pressure[c] = 0.0;
    return recompute_slot(c);
}

OutletSelection outlet_selection(int c) {
    if (!is_panel_slot(c)) return {};
    const MainState& ms = records().main_state;
    const double ambient = c == 2 ? ms.ambient_pressure[1] : ms.ambient_pressure[c];
    return {ms.outlet_pressure[c] == ambient, ms.outlet_pressure[c] == 0.0};
}

Recompute choose_carrier_gas(int c, int index) {
    if (!is_panel_slot(c) || index < 0 || index >= static_cast<int>(kGases)) return Recompute::none;
    records().main_state.carrier_gas[c] = index + 1;
    return recompute_slot(c);
}

Recompute choose_pressure_unit(Panel panel, int index) {
    if (index < 0 || index > 3) return Recompute::none;
    MainState& ms = records().main_state;
    if (panel == Panel::flow_calculator) {
        ms.pressure_unit_fc = index;
        run_recompute(Recompute::get_fc);
        return Recompute::get_fc;
    }
    ms.pressure_unit_mt = index;
    run_recompute(Recompute::get_mt);
    return Recompute::get_mt;
}

Recompute choose_regulation(int index) {
    if (index < 0 || index > 2) return Recompute::none;
    OvenPrograms& op = records().oven_programs;
    op.regulation_mode[1] = index + 1;
    op.regulation_mode[2] = index + 1;
    run_recompute(Recompute::get_mt);
    return Recompute::get_mt;
}

Recompute choose_solve_for(SolveFor choice, bool has_focus) {
    if (!has_focus) return Recompute::none;
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    ms.solve_best = choice == SolveFor::efficiency;
    ms.solve_fast = choice == SolveFor::speed;
    ms.solve_translate = choice == SolveFor::translate;
    ms.solve_custom = choice == SolveFor::custom;
    ms.solve_length = 0;
    // The computed choices set the translated column's flow; Custom lets the
    // user keep whichever quantity was the set point.
    if (choice != SolveFor::custom) {
        ms.setpoint_kind[2] = 2;
        r.colvar.setpoint_kind_mirror[2] = 2;
    }
    run_recompute(Recompute::get_mt);
    return Recompute::get_mt;
}

OvenModeResult choose_isothermal(bool has_focus) {
    OvenModeResult out;
    if (!has_focus) return out;
    EngineRecords& r = records();
    OvenPrograms& op = r.oven_programs;
    op.oven_hold_time[1][1] = 60.0;
    if (window_state().file_loading) return out;
    r.main_state.oven_level_count[1] = 1;
    for (long level = 2; level <= kLevels; ++level) op.oven_hold_time[1][level] = 0.0;
    out.isothermal_set = true;
    out.recompute = Recompute::get_mt;
    run_recompute(out.recompute);
    return out;
}

OvenModeResult choose_ramps(bool has_focus, bool isothermal_checked) {
    OvenModeResult out;
    if (!has_focus || window_state().file_loading) return out;
    if (!isothermal_checked) {
        records().main_state.oven_level_count[1] = 2;
        // The new level's row opens empty, and an empty hold means none.
        records().oven_programs.oven_hold_time[1][2] = 0.0;
        out.blank_first_ramp_row = true;
    }
    out.recompute = Recompute::get_mt;
    run_recompute(out.recompute);
    return out;
}

Recompute step_fc_length_up() {
    MainState& ms = records().main_state;
    ms.column_length[5] = static_cast<double>(static_cast<ext>(ms.column_length[5]) + kFcArrowStep);
    // No longer than a method file holds, so that a saved method opens again.
    if (ms.column_length[5] > kLongestColumn) ms.column_length[5] = kLongestColumn;
    run_recompute(Recompute::get_fc);
    return Recompute::get_fc;
}

Recompute step_fc_length_down() {
    MainState& ms = records().main_state;
    ms.column_length[5] = static_cast<double>(static_cast<ext>(ms.column_length[5]) - kFcArrowStep);
    if (ms.column_length[5] < kFcArrowMinLength) ms.column_length[5] = kFcArrowMinLength;
    run_recompute(Recompute::get_fc);
    return Recompute::get_fc;
}

}  // namespace gc
