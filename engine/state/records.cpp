/*
 * Owns the single heap set of engine records and its start-up. Allocation zero-fills every field.
 * init_engine_defaults_and_tables then writes the run switches, the solute-list and column
 * defaults of slots 1 and 2, the default oven program and, last, the constant tables. records()
 * dereferences without a check, so allocate_engine_records must run before any other call.
 * recreate_engine_records and copy_of_engine_records give drivers a new or saved state. A failed
 * allocation ends the process with a message.
 */
#include "engine/state/records.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/state/curve_table.h"
#include "engine/state/viscosity.h"
#include "engine/tables/lookup_tables.h"

namespace gc {

namespace {
std::unique_ptr<EngineRecords> g_records;

[[noreturn]] void out_of_memory() {
    // Running the engine on missing records is never an option.
    std::fputs("Out of memory: the calculation records could not be created.\n", stderr);
    std::exit(EXIT_FAILURE);
}

void create_zero_filled_records() {
    try {
        g_records = std::make_unique<EngineRecords>();
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}
}  // namespace

EngineRecords& records() { return *g_records; }

void allocate_engine_records() {
    // recreate_engine_records empties the pointer first, which is how a second start-up gets past
    // this guard.
    if (g_records) return;  // the start-up runs once per process
    create_zero_filled_records();
    g_records->main_state.print_logo_hidden = 1;
    init_engine_defaults_and_tables();
}

void recreate_engine_records() {
    // The old records are destroyed before the new ones are allocated, so two full sets never sit
    // in memory at once.
    g_records.reset();
    allocate_engine_records();
}

std::unique_ptr<EngineRecords> copy_of_engine_records() {
    try {
        // The copy constructor copies every plain-value member, strings and all tables included,
        // so the copy can later replace the records whole.
        return std::make_unique<EngineRecords>(*g_records);
    } catch (const std::bad_alloc&) {
        out_of_memory();
    }
}

void reset_run_state() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    ms.variant_mode = 0;
    ms.series_switch_a = 0;
    ms.coupled_columns = 0;
    r.colvar.band_moment_recording = 0;
    ms.coupled_value_i = 1.0;
    r.work.coupled_result_1 = 1.0;
    r.work.coupled_result_2 = 0.5;
}

void init_engine_defaults_and_tables() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    Colvar& cv = r.colvar;

    cv.translation_pass_active = 0;
    cv.widen_program_range_flag = 0;
    // Names are emptied in all 12 lists, not only in lists 1 and 2, which get further defaults
    // below.
    for (long l = 1; l <= kSlots; ++l)
        for (long k = 1; k <= kCompounds; ++k) ms.solute_name[l][k].clear();

    reset_run_state();
    init_gas_property_tables();

    ms.carrier_gas[1] = 1;
    ms.carrier_gas[2] = 1;

    for (long c = 1; c <= kSlots; ++c) {
        ms.injector_temperature[c] = 300.0;
        ms.liner_volume[c] = 1.0;
    }
    ms.solute_count[1] = 0;
    ms.solute_count[2] = 0;

    // Lists 1 and 2: every position takes part and counts, with A = 1.
    for (long l = 1; l <= 2; ++l) {
        for (long k = 1; k <= kCompounds; ++k) {
            ms.solute_k_prefactor[l][k] = 1.0;
            ms.solute_carbon_number[l][k] = 0.0;
            ms.solute_counted[l][k] = 1;
            ms.solute_included[l][k] = 1;
        }
    }

    ms.active_column = 1;
    ms.print_logo_hidden = 1;
    ms.sample_run = 1;
    ms.translation_run = 0;
    ms.sample_run_both_columns = 1;
    ms.holdup_ratio = 1.0;

    // The engine's default method of slots 1 and 2.
    for (long c = 1; c <= 2; ++c) {
        ms.setpoint_kind[c] = 1;
        ms.holdup_time_factor[c] = 1.0;
    }
    for (long c = 1; c <= 2; ++c) {
        ms.column_length[c] = 30.0;
        ms.film_thickness[c] = 0.25;
        ms.inner_diameter[c] = 0.25;
        ms.inlet_pressure[c] = 186.055;
        ms.column_flow[c] = 1.0;
        ms.average_velocity[c] = 30.0;
        ms.holdup_time[c] = 1.929;
        ms.flow_temperature[c] = 100.0;
    }
    ms.outlet_pressure[1] = 101.325;
    // Both outlets equal the ambient 101.325 kPa written next, so the default columns end at
    // atmospheric pressure, not vacuum.
    ms.outlet_pressure[2] = ms.outlet_pressure[1];
    for (long c = 1; c <= kSlots; ++c) ms.ambient_pressure[c] = 101.325;

    // Starts at 1, not the 0 that means no error; get_mt and get_fc clear it before they build
    // their input strings.
    ms.error_code = 1;

    for (long l = 1; l <= kSlots; ++l) r.main_state.elution_order[l].fill(0);

    r.compound_properties.peak_size_pct_original.fill(100);
    r.compound_properties.peak_size_pct_translated.fill(100);
    r.mode_settings.application_mode = 1;
    r.rt_list.rt_list_value.fill(0.0);

    // The engine's default oven program: 50 °C to 330 °C at 4 °C/min.
    OvenPrograms& op = r.oven_programs;
    op.regulation_mode[1] = 1;
    op.regulation_mode[2] = 1;
    op.oven_temperature[1][1] = 50.0;
    op.oven_temperature[1][2] = 330.0;
    op.oven_ramp_rate[1][1] = 4.0;

    r.carrier_control_template.last_setpoint_kind = 3;
    r.translation_flags.translation_started = 0;
    r.analysis_limits.resolution_threshold = 1.5;
    r.analysis_limits.initial_temperature_offset = 0.0;

    // The curve, exponential and power tables are written only here, at the end, so nothing that
    // reads them may run earlier in this sequence.
    fill_curve_table();
    store_exp_table_head();
    fill_exp_and_power_tables();
}

}  // namespace gc
