/*
 * Simulates the solute lists through their oven programs and turns the migrations into peak
 * widths, resolution statistics and a fitted final hold. simulate_chromatograms is the entry
 * point. It converts column 1's program to Kelvin arrays for the migration kernel, runs list 1
 * with the holdup-time factor pinned to 1, and restores the stored program. It then runs list 2 on
 * column 2, computing all migrations first and storing them in solute order. Each column is
 * prepared in a fixed order: setup_flow_conditions, then set_band_model_values, then the
 * migrations. All functions share the single records() instance.
 */
#include "engine/model/chromatogram.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/model/band_migration.h"
#include "engine/model/list_migration.h"
#include "engine/model/original_list_reuse.h"
#include "engine/model/resolution.h"
#include "engine/model/run_conditions.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

namespace {

constexpr double kKelvinOffset = 273.0;
constexpr double kSlowestRate = 0.0009;  // °C/min; slower ramps of the original program count as none

// Level count of slot c held to 0..kLevels, so loops over it stay inside the level arrays.
long clamped_level_count(long c) {
    return std::clamp<long>(records().main_state.oven_level_count[c], 0, kLevels);
}

}  // namespace

// Builds linear models of inlet pressure and outlet velocity against oven temperature for slot c.
// Each slope is the change from the first to the last level divided by the temperature span, e.g.
// 100 to 200 over 50 to 250 °C gives 0.5 per K. When the span is not positive the slope is 0,
// giving a flat model.
void set_band_model_values(long c) {
    EngineRecords& r = records();
    const MainState& ms = r.main_state;
    const OvenPrograms& op = r.oven_programs;
    EngineWork& w = r.work;
    // At least level 1 is used, so a count of 0 compares level 1 with itself and the span is 0.
    const long n = std::max<long>(clamped_level_count(c), 1);
    // Formed at extended precision and rounded once, when stored.
    const ext span = static_cast<ext>(op.oven_temperature[c][n]) - op.oven_temperature[c][1];

    w.band_pressure_start = ms.inlet_pressure[c];
    w.band_reference_temperature = op.oven_temperature[c][1] + kKelvinOffset;
    w.band_pressure_slope =
        span > 0
            ? static_cast<double>((static_cast<ext>(w.final_inlet_pressure[c]) - ms.inlet_pressure[c]) / span)
            : 0.0;
    w.band_velocity_start = w.outlet_velocity_pair[c][1];
    // The original program's level count decides for both columns.
    w.band_velocity_slope =
        ms.oven_level_count[1] > 1 && span > 0
            ? static_cast<double>(
                  (static_cast<ext>(w.outlet_velocity_pair[c][2]) - w.outlet_velocity_pair[c][1]) / span)
            : 0.0;
    // Inner diameter in mm over 20 is the radius in cm, and four times its square is the diameter
    // squared, e.g. 0.25 mm → 0.0125 cm → 6.25e-4 cm².
    const ext half_bore_cm = static_cast<ext>(ms.inner_diameter[c]) / 20;
    w.diameter_factor = static_cast<double>(half_bore_cm * half_bore_cm * 4);
}

// Hold in seconds from the level's entry to 90 s past the last peak, in whole minutes with ties to
// even. Example: peak at 1000 s, entry at 700 s gives 390/60 = 6.5 → 6 → 360 s. A peak more than
// 90 s before entry gives a negative hold.
double final_level_hold(double last_peak_time, double final_level_entry_time) {
    const ext minutes = round_even((static_cast<ext>(last_peak_time) + 90 - final_level_entry_time) / 60);
    // Whole minutes as a 64-bit count; a NaN time gives no hold.
    const std::int64_t whole = to_int_saturated(minutes, -1000000000L, 1000000000L, 0);
    return static_cast<double>(60 * whole);
}

// Clears last_retention_factor and pins slot c's holdup-time factor to 1 before the migration; the
// factor is not restored afterwards.
void simulate_list_solute(long c, long k, const LevelArray& rates, const LevelArray& holds,
                          const LevelArray& temps, LevelSegmentMemo* segments) {
    EngineRecords& r = records();
    r.main_state.last_retention_factor = 0;
    r.colvar.current_column = static_cast<std::int32_t>(c);
    r.main_state.holdup_time_factor[c] = 1.0;
    ListMigration m;
    migrate_list_solute(c, k, rates, holds, temps, m, segments);
    store_list_solute(c, k, m);
}

namespace {

// When the last peaks elute in the final level, its hold runs from the
// level's start to 90 s past the last peak, in whole minutes.
void apply_final_hold_rule(long last_level) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    OvenPrograms& op = r.oven_programs;
    const EngineWork& w = r.work;
    // The record was reset to 0 before list 1 ran, so it matches when a band entered the last
    // level, or when that level sits at 0 °C.
    if (w.final_level_temperature != op.oven_temperature[1][last_level]) return;
    const long n = std::clamp<long>(ms.solute_count[1], 1, kCompounds);
    // The last entry of the elution order is the last solute out; its retention time sets the
    // hold.
    const long last = ms.elution_order[1][n];
    if (last < 1 || last > kCompounds) return;  // no elution order yet
    op.oven_hold_time[1][last_level] = final_level_hold(ms.retention_time[1][last], w.final_level_entry_time);
}

// Walks the original program up to the last peak and lifts a negative hold
// of the level reached to 0.
void clear_negative_hold(long c, double holdup_factor_on_entry) {
    EngineRecords& r = records();
    OvenPrograms& op = r.oven_programs;
    const long n = clamped_level_count(c);
    const ext t_peak = r.main_state.last_peak_time[c];
    // t is the time into the program. carry marks that a heating ramp began before the peak, so
    // the next level counts as reached even if the ramp ends after the peak.
    ext t = 0;
    bool carry = false;
    long reached = 0;
    for (long i = 1; i <= n; ++i) {
        // Beyond the first level, a level is reached only when the ramp into it heats.
        if (!((t < t_peak || carry) && (i == 1 || op.oven_ramp_rate[1][i - 1] > 0))) continue;
        reached = i;
        t = t * holdup_factor_on_entry + op.oven_hold_time[1][i];
        carry = false;
        if (i < n && op.oven_ramp_rate[1][i] > 0 && t < t_peak) {
            carry = true;
            // Ramp time in s is |ΔT|/rate·60, e.g. 50 °C at 10 °C/min → 300 s.
            t += std::fabs(static_cast<ext>(op.oven_temperature[1][i + 1]) - op.oven_temperature[1][i]) /
                 op.oven_ramp_rate[1][i] * 60;
        }
    }
    // Only the last level reached is lifted; negative holds of other levels stay.
    if (reached >= 1 && op.oven_hold_time[1][reached] < 0) op.oven_hold_time[1][reached] = 0;
}

}  // namespace

// Width is 4·tM·(1+k)/√N at extended precision, e.g. tM 60 s, k 4, N 10000 → 12 s. A plate number
// below 1 or NaN sets error 333 and leaves the width as it was.
void compute_peak_width(long c, long k) {
    MainState& ms = records().main_state;
    const double n = ms.plate_number[c][k];
    if (!(n >= 1)) {  // NaN as well
        ms.error_code = 333;
        return;
    }
    ms.peak_width[c][k] = static_cast<double>(4 * static_cast<ext>(ms.elution_holdup_time[c][k]) *
                                              (1 + static_cast<ext>(ms.retention_factor[c][k])) /
                                              std::sqrt(static_cast<ext>(n)));
}

void simulate_chromatograms() {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    OvenPrograms& op = r.oven_programs;
    EngineWork& w = r.work;
    Colvar& cv = r.colvar;

    cv.current_column = 1;
    // Column 1's temperatures, rates and level count are saved so the rate clamp below can be
    // undone; the zeroed last-level hold is not saved.
    const LevelArray kept_temperatures = op.oven_temperature[1];
    const LevelArray kept_rates = op.oven_ramp_rate[1];
    const std::int32_t level_count_1 = ms.oven_level_count[1];
    const long l1 = std::max<long>(clamped_level_count(1), 1);
    const double holdup_factor_1_on_entry = ms.holdup_time_factor[1];
    ms.recompute_flows = 1;

    LevelArray temps, holds, rates;
    // Unused levels become 0 °C in K with no hold and no ramp. Rates under kSlowestRate are also
    // zeroed in the stored program.
    for (long i = 1; i <= kLevels; ++i) {
        temps[i] = kKelvinOffset;
        holds[i] = 0;
        rates[i] = 0;
        if (op.oven_ramp_rate[1][i] < kSlowestRate) op.oven_ramp_rate[1][i] = 0;
    }
    for (long i = 1; i <= l1; ++i) {
        temps[i] = op.oven_temperature[1][i] + kKelvinOffset;
        holds[i] = op.oven_hold_time[1][i];
        // The last level gets no ramp rate, so the kernel's program ends there.
        if (i < l1) rates[i] = op.oven_ramp_rate[1][i];
    }
    op.oven_ramp_rate[1][l1] = 0;
    op.oven_hold_time[1][l1] = 0;  // the kernel's arrays keep the hold

    ms.flow_temperature[1] = op.oven_temperature[1][1];
    ms.flow_temperature[2] = op.oven_temperature[2][1];
    ms.error_code = 0;

    // During a translation pass, false is passed to simulate_original_list and list 1's resolution
    // statistics are skipped.
    const bool tpa = cv.translation_pass_active != 0;
    // List 1 runs when it has solutes and this is a sample or translation run, or column 1 is
    // active.
    const bool original_run =
        ms.solute_count[1] > 0 && (ms.sample_run || ms.translation_run || ms.active_column == 1);
    if (original_run) {
        cv.current_column = 1;
        ms.active_column = 1;
        setup_flow_conditions();
        set_band_model_values(1);
        // Cleared so apply_final_hold_rule sees only what list 1's migrations record.
        w.final_level_entry_time = 0;
        w.final_level_temperature = 0;

        const double saved_factor = ms.holdup_time_factor[1];
        ms.holdup_time_factor[1] = 1.0;
        simulate_original_list(std::min<long>(ms.solute_count[1], kCompounds), rates, holds, temps, !tpa);
        if (!tpa) compute_resolution_statistics(1);
        ms.holdup_time_factor[1] = saved_factor;
    }

    // Undoes the rate clamp; the zeroed final hold is refilled by apply_final_hold_rule when that
    // rule applies.
    op.oven_temperature[1] = kept_temperatures;
    op.oven_ramp_rate[1] = kept_rates;
    ms.oven_level_count[1] = level_count_1;
    // The kernel's final-level record belongs to this call only when list 1 ran.
    if (original_run) apply_final_hold_rule(l1);

    if (ms.translation_run) {
        cv.current_column = 2;
        ms.active_column = 2;
        setup_flow_conditions();
        set_band_model_values(2);

        // List 2 runs only when the set-up and list 1 left no error.
        if (ms.solute_count[2] > 0 && ms.error_code == 0) {
            ms.recompute_flows = 1;
            const double saved_factor_1 = ms.holdup_time_factor[1];
            const double saved_factor_2 = ms.holdup_time_factor[2];
            ms.holdup_time_factor[2] = 1.0;

            const long l2 = clamped_level_count(2);
            // Unlike list 1, the arrays take column 2's program as stored, including its last
            // level's rate.
            for (long i = 1; i <= kLevels; ++i) {
                const bool used = i <= l2;
                temps[i] = used ? op.oven_temperature[2][i] + kKelvinOffset : kKelvinOffset;
                holds[i] = used ? op.oven_hold_time[2][i] : 0.0;
                rates[i] = used ? op.oven_ramp_rate[2][i] : 0.0;
            }
            const long n2 = std::min<long>(ms.solute_count[2], kCompounds);
            // The migrations only read the records: they run first, on
            // several threads when there are many, and their results go into
            // the records in the solutes' order.
            std::vector<bool> migrate(static_cast<std::size_t>(std::max<long>(n2, 0)));
            for (long k = 1; k <= n2; ++k) migrate[static_cast<std::size_t>(k - 1)] = ms.solute_included[2][k] > 0;
            // These writes are made once before the migrations when any solute is included, as
            // simulate_list_solute does for a single solute.
            if (std::find(migrate.begin(), migrate.end(), true) != migrate.end()) {
                ms.last_retention_factor = 0;
                cv.current_column = 2;
            }
            const std::vector<ListMigration> migrated = migrate_list_solutes(2, migrate, rates, holds, temps);
            // Stored in solute order so the records end as sequential runs would leave them;
            // excluded solutes keep their old values.
            for (long k = 1; k <= n2; ++k) {
                if (!migrate[static_cast<std::size_t>(k - 1)]) continue;
                store_list_solute(2, k, migrated[static_cast<std::size_t>(k - 1)]);
                compute_peak_width(2, k);
            }
            // A failed peak width skips the statistics and leaves the holdup-time factors as set
            // for the run.
            if (ms.error_code == 0) {
                compute_resolution_statistics(2);
                ms.holdup_time_factor[2] = saved_factor_2;
                ms.holdup_time_factor[1] = saved_factor_1;
            }
        }
    }

    const long c = cv.current_column;
    // A last peak time of 0 becomes 1 s before the hold check.
    if (ms.last_peak_time[c] == 0) ms.last_peak_time[c] = 1.0;
    clear_negative_hold(c, holdup_factor_1_on_entry);
    // Errors raised during this call are cleared before it returns.
    ms.error_code = 0;
}

}  // namespace gc
