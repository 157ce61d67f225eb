#include "engine/session/window_protocol.h"

#include <cstdint>
#include <string>

#include "engine/model/original_list_reuse.h"
#include "engine/model/run_engine.h"
#include "engine/state/constants.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"
#include "engine/strings/method_string_builder.h"
#include "engine/strings/method_string_parser.h"

namespace gc {

void write_window_default_method() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    OvenPrograms& op = r.oven_programs;
    Colvar& cv = r.colvar;

    cv.rt_list_absent = 0;
    ms.ambient_pressure[5] = ms.ambient_pressure[1];
    for (long c : {1L, 2L, 5L}) ms.carrier_gas[c] = 1;
    ms.pressure_unit_mt = 0;
    ms.pressure_unit_fc = 0;

    ms.error_code = 0;
    ms.mt_mode = 1;
    ms.translation_run = 1;
    ms.sample_run = 0;
    ms.solve_translate = 1;
    ms.solve_best = 0;
    ms.solve_fast = 0;
    ms.solve_custom = 0;
    ms.solve_vandeemter = 0;
    ms.mt_column_flag = 1;
    ms.mt_page_shown = 1;
    ms.series_switch_a = 0;
    r.mode_settings.application_mode = 4;

    for (long c : {1L, 2L, 5L}) {
        ms.setpoint_kind[c] = 2;
        cv.setpoint_kind_mirror[c] = 2;
        ms.column_flow[c] = 1.4;
        ms.outlet_pressure[c] = 0.0;
        ms.inner_diameter[c] = 0.25;
        ms.film_thickness[c] = 0.25;
    }
    op.regulation_mode[1] = 2;
    op.regulation_mode[2] = 2;
    op.regulation_mode[5] = 1;
    ms.flow_temperature[5] = 40.0;
    ms.oven_level_count[1] = 2;
    op.oven_temperature[1][1] = 40.0;
    op.oven_temperature[1][2] = 330.0;
    op.oven_hold_time[1][1] = 60.0;
    op.oven_hold_time[1][2] = 60.0;
    op.oven_ramp_rate[1][1] = 8.5;
    for (long i = 2; i <= 4; ++i) op.oven_ramp_rate[1][i] = 5.0;
    ms.column_length[1] = 30.0;
    ms.column_length[2] = 15.0;
    ms.column_length[5] = 30.0;
    ms.injector_temperature[5] = 250.0;
    ms.liner_volume[5] = 1.0;
}

void create_form_state(int year) {
    allocate_engine_records();
    Colvar& cv = records().colvar;
    cv.year_text = std::to_string(year);
    cv.length_search_request = 0;
    write_window_default_method();
    get_mt();
    get_fc();
}

void start_fresh_program(int year) {
    clear_original_list_reuse();
    recreate_engine_records();
    create_form_state(year);
}

FreshProgram::FreshProgram(int year) {
    start_fresh_program(year);
    started_ = copy_of_engine_records();
}

FreshProgram::~FreshProgram() = default;

void FreshProgram::start() const { records() = *started_; }

namespace {

// The step both recomputes share: builds the input form of the method string
// from the records, keeps it in `kept`, and runs the engine with no error held.
void keep_input_string_and_run(std::string& kept) {
    EngineRecords& r = records();
    r.parse_work.parse_valid = 1;
    r.colvar.input_string_mode = 1;
    build_method_string();
    kept = r.colvar.method_string_buffer;
    r.main_state.error_code = 0;
    run_engine();
}

}  // namespace

void get_mt() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;

    cv.mt_run_flag = 1;
    ms.mt_mode = 1;
    ms.fc_run = 0;

    // Every level of program 1, also beyond the level count, at least 5 °C
    // above the level before it (after that level was raised itself).
    auto& temps = r.oven_programs.oven_temperature[1];
    for (long level = 2; level <= kLevels; ++level) {
        if (temps[level - 1] + 5.0 > temps[level]) temps[level] = temps[level - 1] + 5.0;
    }

    // The run replaces a ramp rate of 0 or less by its default and keeps it;
    // done before the build, so that the kept input string names the program
    // that is translated and the next recompute keeps the same text.
    apply_ramp_floor();

    // Cleared before the build as well: the method translation's input string
    // never carries an error held from before.
    ms.error_code = 0;
    keep_input_string_and_run(cv.mt_input_string);

    // A column whose set point is its inlet pressure keeps the gauge the user gave.
    for (long c : {1L, 2L, 5L})
        if (ms.setpoint_kind[c] != 1) ms.inlet_pressure_gauge[c] = ms.inlet_pressure[c] - ms.ambient_pressure[c];

    reset_screen_records();
}

void get_fc() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;

    cv.current_column = 5;
    ms.fc_run = 1;
    // The flow calculator always computes at constant pressure (the run sets
    // it too); set before the input string is built, so that the kept string
    // names what was computed and the next recompute keeps the same text.
    r.oven_programs.regulation_mode[5] = 1;
    // An error held from an earlier run would become the kept input string
    // (and so line 3 of a saved method file) while this run succeeds.
    ms.error_code = 0;
    keep_input_string_and_run(cv.fc_input_string);

    reset_screen_records();
    ms.fc_run = 0;
}

void rebuild_mt_input_string() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;
    // Built as `get_mt` builds it, with no error held; the error the last run
    // left stays for the result string.
    const std::int32_t held_error = ms.error_code;
    ms.mt_mode = 1;
    ms.fc_run = 0;
    ms.error_code = 0;
    r.parse_work.parse_valid = 1;
    cv.input_string_mode = 1;
    build_method_string();
    cv.mt_input_string = cv.method_string_buffer;
    cv.input_string_mode = 0;
    ms.error_code = held_error;
}

void keep_setpoint_readable(long c) {
    if (!PerSlot<double>::contains(c)) return;
    MainState& ms = records().main_state;
    // Comparisons leave a value that is no number as it is.
    const auto clamp = [](double& v, double lowest, double highest) {
        if (v < lowest) v = lowest;
        if (v > highest) v = highest;
    };
    switch (ms.setpoint_kind[c]) {
        case 1:
            if (ms.inlet_pressure_gauge[c] > kHighestGaugeSetpoint) ms.inlet_pressure_gauge[c] = kHighestGaugeSetpoint;
            // A gauge carried to a column of another ambient pressure may
            // stand for an inlet below vacuum: it becomes the lowest a user
            // types there, just above the outlet.
            if (ms.inlet_pressure_gauge[c] <= -ms.ambient_pressure[c])
                ms.inlet_pressure_gauge[c] = static_cast<double>(static_cast<ext>(ms.outlet_pressure[c]) -
                                                                 ms.ambient_pressure[c] + 0.01L);
            break;
        case 2:
            clamp(ms.column_flow[c], kLowestFlowSetpoint, kHighestFlowSetpoint);
            break;
        case 3:
            clamp(ms.average_velocity[c], kLowestVelocitySetpoint, kHighestVelocitySetpoint);
            break;
        case 4:
            clamp(ms.holdup_time[c], kLowestHoldupSetpoint, kHighestHoldupSetpoint);
            break;
        default:
            break;
    }
}

void reset_screen_records() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;

    ms.oven_level_count[2] = ms.oven_level_count[1];

    const bool has_run_time =
        ms.oven_level_count[1] > 1 || (ms.oven_level_count[1] == 1 && r.oven_programs.oven_hold_time[1][1] > 0.001);
    if (!has_run_time) {
        ms.run_time[1] = 0.0;
        ms.run_time[2] = 0.0;
    }

    r.parse_work.parse_valid = 1;
    cv.input_string_mode = 0;
    build_method_string();
    if (ms.fc_run != 0)
        cv.fc_output_string = cv.method_string_buffer;
    else
        cv.mt_output_string = cv.method_string_buffer;
    ms.fc_run = 0;
    ms.translation_run = 1;
    ms.sample_run = 0;
}

}  // namespace gc

namespace gc {

MethodLineResult load_method_line(const std::string& line) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;

    MethodLineResult result;
    ms.fc_run = 0;
    cv.method_string_buffer = line;
    r.parse_work.parse_valid = 1;
    result.parse = parse_method_string();
    const bool flow_calculator = ms.fc_run == 1;
    result.kind = flow_calculator ? MethodLineKind::flow_calculator
                  : ms.mt_mode == 1 ? MethodLineKind::method_translation
                                    : MethodLineKind::other;
    if (!result.parse.valid) return result;

    r.parse_work.parse_valid = 1;
    cv.rt_list_absent = 1;
    ms.sample_run = 1;
    ms.error_code = 0;
    ms.mt_mode = 1;
    if (flow_calculator)
        get_fc();
    else
        get_mt();
    ms.fc_run = 0;
    cv.rt_list_absent = 1;
    return result;
}

std::string validation_error_text() {
    EngineRecords& r = records();
    const std::uint8_t saved_valid = r.parse_work.parse_valid;
    const std::uint8_t saved_mode = r.colvar.input_string_mode;
    const std::int32_t saved_error = r.main_state.error_code;
    const std::int32_t saved_column = r.colvar.current_column;
    const std::string saved_buffer = r.colvar.method_string_buffer;
    r.parse_work.parse_valid = 0;
    r.colvar.input_string_mode = 0;
    r.main_state.error_code = 0;
    build_method_string();
    std::string text = r.colvar.method_string_buffer;
    r.parse_work.parse_valid = saved_valid;
    r.colvar.input_string_mode = saved_mode;
    r.main_state.error_code = saved_error;
    r.colvar.current_column = saved_column;
    r.colvar.method_string_buffer = saved_buffer;
    return text;
}

}  // namespace gc
