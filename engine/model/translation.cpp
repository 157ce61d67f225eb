#include "engine/model/translation.h"

#include <algorithm>
#include <cmath>

#include "engine/model/alkanes.h"
#include "engine/model/chromatogram.h"
#include "engine/model/flow_calculator.h"
#include "engine/model/flow_model.h"
#include "engine/model/marker_list.h"
#include "engine/model/marker_peaks.h"
#include "engine/model/program_translation.h"
#include "engine/model/run_conditions.h"
#include "engine/model/solute_backup.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

namespace {

constexpr long kPseudoCompounds = kContinuumSize;

// Adding half a thousandth before rounding takes the next 0.001 up; an exact
// thousandth goes to its even neighbour.
double round_up_to_thousandth(ext x) {
    return static_cast<double>(round_even(x * 1000 + 0.5L) / 1000);
}

void evaluate_column(int c) {
    MainState& ms = records().main_state;
    compute_column_flow(records().oven_programs.regulation_mode[c], ms.setpoint_kind[c], ms.column_length[c],
                        ms.inner_diameter[c], ms.film_thickness[c]);
}

// Clears `translation_pass_active` however the translation ends, so an early
// return never steers the next run.
struct PassFlagGuard {
    ~PassFlagGuard() { records().colvar.translation_pass_active = 0; }
};

bool error_pending() {
    return records().main_state.error_code != 0;
}

// The flow solved for the new column becomes its set point (restored after
// the translation, as a flow whatever kind the column had before, so that the
// set points shown belong to the program translated for it) only when it is a
// number: a method with values outside their ranges (a bore of 0, an inlet
// pressure of 1E308) can give none, and the column then keeps the set point it had.
void keep_solved_flow_as_setpoint() {
    EngineRecords& rec = records();
    if (rec.colvar.mt_run_flag == 1 && std::isfinite(rec.main_state.column_flow[2])) {
        rec.colvar.flow_mirror[2] = rec.main_state.column_flow[2];
        rec.colvar.setpoint_kind_mirror[2] = 2;
    }
}

// Both columns at the initial temperature of program 1, with their own set points.
void evaluate_both_columns() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    ms.flow_temperature[1] = rec.oven_programs.oven_temperature[1][1];
    ms.flow_temperature[2] = ms.flow_temperature[1];
    for (int c = 1; c <= 2; ++c) {
        rec.colvar.current_column = c;
        compute_flow_calculator_results();
        evaluate_column(c);
    }
}

// A program translates when it has a ramp or an isothermal hold.
bool program_to_translate() {
    const EngineRecords& rec = records();
    const long n = rec.main_state.oven_level_count[1];
    return n > 1 || (n == 1 && rec.oven_programs.oven_hold_time[1][1] > 0);
}

// Without a retention-time list the 32 built-in n-alkanes are the solutes
// (list 2 gets their entries but a count of 0); list 2 mirrors list 1.
void prepare_solute_lists() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    if (rec.colvar.rt_list_absent == 1 && rec.rt_list.rt_list_count <= 1) {
        load_alkane_compounds();
        ms.solute_count[1] = static_cast<std::int32_t>(kLoadedAlkanes);
        ms.solute_count[2] = 0;
    } else {
        ms.solute_count[2] = ms.solute_count[1];
    }
    const long listed = std::clamp<long>(ms.solute_count[1], 0, kCompounds);
    for (long k = 1; k <= listed; ++k) {
        ms.solute_name[2][k] = ms.solute_name[1][k];
        ms.solute_k_prefactor[2][k] = ms.solute_k_prefactor[1][k];
        ms.solute_k_exponent[2][k] = ms.solute_k_exponent[1][k];
        ms.solute_carbon_number[2][k] = ms.solute_carbon_number[1][k];
    }
}

// Efficiency, Speed and Translate set the new column's flow.
bool flow_rule_chosen() {
    const MainState& ms = records().main_state;
    return ms.solve_best == 1 || ms.solve_fast == 1 || ms.solve_translate == 1;
}

// Efficiency and Speed set the new column's flow before the program is
// copied; a pressure- or velocity-regulated column reaches it mid-program.
void apply_efficiency_or_speed() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    Colvar& cv = rec.colvar;
    for (int c = 1; c <= 2; ++c)
        if (ms.setpoint_kind[c] == 1)
            ms.inlet_pressure[c] =
                static_cast<double>(static_cast<ext>(ms.inlet_pressure_gauge[c]) + ms.ambient_pressure[c]);
    // Custom keeps the new column's set point; so does a method without a
    // flow rule (VanDeemter, or no choice at all).
    if (ms.solve_custom != 0 || !flow_rule_chosen()) return;

    const double g2 = gas_factor(ms.carrier_gas[2]);
    ms.setpoint_kind[2] = 2;
    if (ms.solve_best == 1) ms.column_flow[2] = efficiency_flow(g2, ms.inner_diameter[2]);
    if (ms.solve_fast == 1) ms.column_flow[2] = speed_flow(g2, ms.inner_diameter[2]);
    if (rec.oven_programs.regulation_mode[2] != 2) {
        cv.current_column = 2;
        convert_setpoint_at_mid_temperature(2);
        ms.setpoint_kind[2] = 2;
        compute_flow_calculator_results();
    }
    keep_solved_flow_as_setpoint();
}

void copy_program_1_to_2() {
    EngineRecords& rec = records();
    OvenPrograms& op = rec.oven_programs;
    op.oven_temperature[2] = op.oven_temperature[1];
    op.oven_hold_time[2] = op.oven_hold_time[1];
    op.oven_ramp_rate[2] = op.oven_ramp_rate[1];
    rec.main_state.oven_level_count[2] = rec.main_state.oven_level_count[1];
}

// Translate scales the original flow at the initial temperature. Returns
// false on an error of the flow model.
bool apply_translate_and_evaluate() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    Colvar& cv = rec.colvar;
    cv.current_column = 1;
    evaluate_column(1);
    if (error_pending()) return false;
    if (ms.solve_translate == 1) {
        ms.column_flow[2] =
            translated_flow(ms.column_flow[1], ms.inner_diameter[1], gas_factor(ms.carrier_gas[1]),
                            ms.inner_diameter[2], gas_factor(ms.carrier_gas[2]));
        keep_solved_flow_as_setpoint();
    }
    cv.current_column = 2;
    evaluate_column(2);
    return !error_pending();
}

// A requested rate counts for a ramp the program has and a positive rate only.
bool ramp_rate_requested() {
    const EngineRecords& rec = records();
    const Colvar& cv = rec.colvar;
    const long q = cv.ramp_set_index;
    return cv.ramp_set_given == 1 && q >= 1 && q <= rec.main_state.oven_level_count[2] - 1 &&
           cv.ramp_set_value > 0;
}

// Returns false on an error.
bool translate_ramps() {
    EngineRecords& rec = records();
    Colvar& cv = rec.colvar;
    if (error_pending()) return false;
    build_marker_list();
    if (error_pending()) return false;
    cv.current_column = 1;
    setup_flow_conditions();
    cv.current_column = 2;
    setup_flow_conditions();
    if (ramp_rate_requested())
        fit_velocity_to_target_ramp_rate();
    else
        translate_temperature_program();
    if (error_pending()) return false;
    if (cv.rt_list_absent == 1) build_marker_peak_sample();
    return true;
}

// Isothermal: the hold scales with the phase ratio and the holdup time,
// h2 = h1·(df2/d2)·(d1/df1)·(tM2/tM1).
void scale_isothermal_hold() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    OvenPrograms& op = rec.oven_programs;
    op.oven_temperature[2][1] = op.oven_temperature[1][1];
    const ext hold = static_cast<ext>(op.oven_hold_time[1][1]) * ms.film_thickness[2] / ms.inner_diameter[2] *
                     ms.inner_diameter[1] / ms.film_thickness[1] * ms.holdup_time[2] / ms.holdup_time[1];
    op.oven_hold_time[2][1] = static_cast<double>(hold);
    ms.run_time[1] = op.oven_hold_time[1][1];
    ms.run_time[2] = op.oven_hold_time[2][1];
}

// Marker peaks, the user's set points back, and the figures the window shows.
void finish_translation() {
    EngineRecords& rec = records();
    Colvar& cv = rec.colvar;
    cv.translation_pass_active = 0;
    if (cv.rt_list_absent == 0 && rec.rt_list.rt_list_count == 0) {
        restore_solute_results();
        rec.work.empty_rt_list_flag = 1;
    }
    build_marker_peak_sample();
    if (cv.mt_run_flag == 1) restore_setpoints_from_mirror();
    cv.current_column = 1;
    compute_flow_calculator_results();
    cv.current_column = 2;
    compute_flow_calculator_results();
}

void translate_method() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;

    rec.colvar.translation_pass_active = 1;
    evaluate_both_columns();
    ms.run_time[1] = 0;
    ms.run_time[2] = 0;
    if (!program_to_translate()) return;

    ms.error_code = 0;
    ms.translation_run = 1;
    ms.sample_run = 0;
    ms.mt_mode = 1;
    prepare_solute_lists();
    if (error_pending()) return;

    apply_efficiency_or_speed();
    copy_program_1_to_2();
    if (!apply_translate_and_evaluate()) return;

    // From here on the velocities just computed are the set points of both columns.
    rec.colvar.current_column = 1;
    ms.setpoint_kind[1] = 3;
    ms.setpoint_kind[2] = 3;

    const std::int32_t kept_count = ms.solute_count[1];
    simulate_pseudo_compound_continuum();
    ms.solute_count[1] = kept_count;

    if (ms.oven_level_count[1] > 1) {
        if (!translate_ramps()) return;
    } else {
        scale_isothermal_hold();
    }
    finish_translation();
}

}  // namespace

double efficiency_flow(double gas_factor_2, double diameter) {
    return round_up_to_thousandth(5.6L * gas_factor_2 * diameter);
}

double speed_flow(double gas_factor_2, double diameter) {
    return round_up_to_thousandth(8.0L * gas_factor_2 * diameter);
}

double translated_flow(double flow1, double diameter1, double gas_factor1, double diameter2,
                       double gas_factor2) {
    return round_up_to_thousandth(static_cast<ext>(flow1) * diameter2 / diameter1 * gas_factor2 /
                                  gas_factor1);
}

void run_method_translation() {
    PassFlagGuard guard;
    translate_method();
}

void simulate_pseudo_compound_continuum() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    OvenPrograms& op = rec.oven_programs;
    Colvar& cv = rec.colvar;
    EngineWork& w = rec.work;

    const std::int32_t kept_column = cv.current_column;
    const Indexed<double, 1, kLevels> kept_holds = op.oven_hold_time[1];

    cv.current_column = 1;
    build_alkane_continuum();
    for (long p = 1; p <= kPseudoCompounds; ++p) {
        ms.solute_k_prefactor[1][p] = w.pseudo_compound_k_prefactor[p];
        ms.solute_k_exponent[1][p] = w.pseudo_compound_k_exponent[p];
        ms.solute_carbon_number[1][p] = w.pseudo_compound_carbon_number[p];
    }
    ms.solute_count[1] = kPseudoCompounds;

    ms.translation_run = 0;
    ms.sample_run = 1;
    cv.current_column = 1;

    const byte_flag kept_pass = cv.translation_pass_active;
    cv.translation_pass_active = 0;
    simulate_chromatograms();
    cv.translation_pass_active = kept_pass;

    // The simulation rewrites the final hold of program 1.
    op.oven_hold_time[1] = kept_holds;

    for (long p = 1; p <= kPseudoCompounds; ++p) {
        w.pseudo_compound_retention_time[p] = ms.retention_time[1][p];
        w.pseudo_compound_peak_width[p] = ms.peak_width[1][p];
        w.pseudo_compound_elution_temperature[p] = ms.elution_temperature[1][p];
    }

    if (w.empty_rt_list_flag == 0 && ms.mt_mode == 1) {
        ms.translation_run = 1;
        ms.sample_run = 0;
    }
    cv.current_column = kept_column;
}

void convert_setpoint_at_mid_temperature(int s) {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    const OvenPrograms& op = rec.oven_programs;

    // The middle of the program being translated (program 1): program 2 still
    // holds the previous run's translation at this point.
    const long n = std::clamp<long>(ms.oven_level_count[1], 1, kLevels);
    const ext t1 = op.oven_temperature[1][1];
    const ext tn = op.oven_temperature[1][n];

    const double kept_temperature = ms.flow_temperature[s];
    ms.flow_temperature[s] = static_cast<double>(t1 + (tn - t1) / 2);
    const int regulation = op.regulation_mode[s];
    const double length = ms.column_length[s];
    const double diameter = ms.inner_diameter[s];
    const double film = ms.film_thickness[s];
    if (regulation == 1) {
        compute_column_flow(1, ms.setpoint_kind[s], length, diameter, film);
        ms.inlet_pressure_gauge[s] =
            static_cast<double>(static_cast<ext>(ms.inlet_pressure[s]) - ms.ambient_pressure[s]);
        ms.setpoint_kind[s] = 1;
        compute_column_flow(1, 1, length, diameter, film);
    } else if (regulation == 3) {
        compute_column_flow(3, ms.setpoint_kind[s], length, diameter, film);
        ms.setpoint_kind[s] = 3;
        compute_column_flow(3, 3, length, diameter, film);
    }
    ms.flow_temperature[s] = kept_temperature;
    compute_column_flow(regulation, ms.setpoint_kind[s], length, diameter, film);
}

}  // namespace gc
