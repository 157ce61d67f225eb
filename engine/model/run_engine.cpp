/*
 * Carries out one engine run. run_engine zeroes the initial temperature offset and backs up the
 * solute lists, then either computes flow-calculator results for the current slot (fc_run 1) or
 * passes control to the method-translation branch. The helpers below serve that branch: they copy
 * the set points of slots 1 and 2 into their mirrors, floor films and ramp rates, and keep the
 * final hold of program 1 across the translation. save_final_hold has to run before
 * restore_final_hold, because restore writes back whatever saved_final_hold holds.
 */
#include "engine/model/run_engine.h"

#include <algorithm>

#include "engine/model/flow_calculator.h"
#include "engine/model/solute_backup.h"
#include "engine/state/records.h"

namespace gc {

void run_engine() {
    EngineRecords& r = records();
    r.analysis_limits.initial_temperature_offset = 0.0;
    backup_solute_results();

    if (r.main_state.fc_run == 1) {
        const long c = r.colvar.current_column;
        // The contains check keeps an out-of-range current_column from indexing regulation_mode;
        // the flow-calculator results are computed either way.
        if (PerSlot<std::int32_t>::contains(c)) r.oven_programs.regulation_mode[c] = 1;
        compute_flow_calculator_results();
        return;
    }
    run_method_translation_branch();
}

void keep_setpoints_in_mirrors() {
    EngineRecords& r = records();
    const MainState& ms = r.main_state;
    Colvar& cv = r.colvar;
    for (long c = 1; c <= 2; ++c) {
        cv.flow_mirror[c] = ms.column_flow[c];
        cv.velocity_mirror[c] = ms.average_velocity[c];
        cv.holdup_time_mirror[c] = ms.holdup_time[c];
        cv.gauge_pressure_mirror[c] = ms.inlet_pressure_gauge[c];
    }
}

void apply_film_floor() {
    MainState& ms = records().main_state;
    for (long c = 1; c <= kSlots; ++c)
        if (ms.film_thickness[c] < kMinimumFilmThickness) ms.film_thickness[c] = kMinimumFilmThickness;
}

void apply_ramp_floor() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    // A program with n levels has n − 1 ramps, so a count of 4 treats ramps 1 to 3. The min with
    // kLevels keeps the loop inside the table, and a count of 0 or 1 runs no iteration.
    const long last_ramp = std::min<long>(ms.oven_level_count[1] - 1L, kLevels);
    auto& rates = r.oven_programs.oven_ramp_rate[1];
    for (long i = 1; i <= last_ramp; ++i)
        if (rates[i] <= 0) rates[i] = kDefaultRampRate;
}

void save_final_hold() {
    EngineRecords& r = records();
    r.work.saved_final_hold = r.oven_programs.oven_hold_time[1].at_or_zero(r.main_state.oven_level_count[1]);
}

void restore_final_hold() {
    EngineRecords& r = records();
    const long n = r.main_state.oven_level_count[1];
    auto& holds = r.oven_programs.oven_hold_time[1];
    if (holds.contains(n)) holds[n] = r.work.saved_final_hold;
}

}  // namespace gc
