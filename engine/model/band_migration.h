// Band migration of one solute along the current column through an oven
// program.
//
// The band position z (fraction of the column length) advances by
//     dz = dt / ((1 + k)·tM),    k = A·exp(B/T),
// tM the holdup time [s] of the column at the oven temperature T [K] (from the
// holdup-time line of the flow model) and k the solute's retention factor.
// Holds are taken in one step; heating ramps in steps of B/4000 K, with k read
// from the exponential table at a weighted point of each step (the weight
// from the evaluation-point curve); cooling ramps at the step midpoint. The
// local plate number (compute_plate_number) is summed over the column,
// weighted by the fraction of the column travelled.
//
// Kelvin here is °C + 273; rates are °C/min, times s. The kernel runs for
// every solute of every simulation and allocates nothing (a ramp-step memo
// given to it keeps the steps it records).
#pragma once

#include "engine/model/migration_memos.h"
#include "engine/state/indexed.h"
#include "engine/state/numerics.h"

namespace gc {

// Slowest heating rate a migration steps through a ramp at, °C/min; a slower
// ramp (or a rate of 0 or less) runs at this one.
inline constexpr ext kSlowestHeatingRate = 1e-6L;

// Results of one migration. A result that a call does not write keeps the
// value the caller put there (a solute with B = 0 only gets retention time 0
// and plate number 1).
struct BandResult {
    double retention_time = 0;       // s, when the band reaches the outlet
    double elution_holdup_time = 0;  // s, tM·holdup_time_factor at the end
    double elution_temperature = 0;  // K, oven temperature at elution
    double plate_number = 0;         // plate number accumulated along the column
};

// What a migration leaves in the records besides its BandResult (see
// compute_retention_and_width), kept apart by migrate_band.
struct MigrationEffects {
    bool set_up = false;  // the three values below
    double band_diffusion_coefficient = 0;
    double diffusion_reference_temperature = 0;
    double film_factor = 0;
    bool initial_written = false;  // last_initial_retention_factor and start_holdup_time
    double last_initial_retention_factor = 0;
    double start_holdup_time = 0;
    bool final_level_entered = false;
    ext final_level_entry_time = 0;      // s
    double final_level_temperature = 0;  // °C
    bool retention_factor_written = false;
    double last_retention_factor = 0;
};

// Follows solute i (1..2105) of the slot in current_column, with
// k = a·exp(b/T) (b in K, a already converted by apply_phase_ratio), through
// the program given by rates [°C/min, ramp from level j to j + 1], holds [s]
// and temperatures [K] of levels 1..oven_level_count. The caller's arrays are
// not changed. Before the call: the slot's flow tables (compute_column_flow),
// the run conditions (setup_flow_conditions) and the band-model values.
//
// Writes last_retention_factor, last_initial_retention_factor,
// start_holdup_time[c][i], band_diffusion_coefficient,
// diffusion_reference_temperature, film_factor, final_level_entry_time and
// final_level_temperature.
//
// `segments`, when given, serves the holdup-time segment lookups of the level
// entries (see LevelSegmentMemo), `ramp_steps` the steps of heating ramps (see
// RampStepMemo); the results are the same.
void compute_retention_and_width(long i, double b, double a, const LevelArray& rates, const LevelArray& holds,
                                 const LevelArray& temperatures, BandResult& result,
                                 LevelSegmentMemo* segments = nullptr, RampStepMemo* ramp_steps = nullptr);

// compute_retention_and_width without a write into the records: what it
// would write goes to `effects`. It only reads the records, so migrations of
// different solutes may run on several threads at once while nothing writes
// the records; write_migration_effects, called in the solutes' order, then
// leaves the records as the migrations one after the other would have.
void migrate_band(long i, double b, double a, const LevelArray& rates, const LevelArray& holds,
                  const LevelArray& temperatures, BandResult& result, MigrationEffects& effects,
                  LevelSegmentMemo* segments = nullptr, RampStepMemo* ramp_steps = nullptr);

// The records' share of the migration of solute i on slot c: the values of
// its set-up, the final-level record when the band entered the final level
// no earlier than the time recorded, the initial retention factor and
// start_holdup_time[c][i], the last retention factor.
void write_migration_effects(long c, long i, const MigrationEffects& effects);

// Prefactor of k on the current column: x·4·film_thickness[c]/inner_diameter[c]
// (µm, mm), the phase-ratio scaling; x unchanged when the diameter is <= 0.
void apply_phase_ratio(double& x);

// k = a·exp(x) from the exponential table for x > 2 (index n = round(
// (x - 2)·2500/3), ties to even; n <= 0 uses exp(2), n >= 40000 the last
// element, exp(50)); k = 1e-14 for x <= 2 or NaN, whatever a.
ext lookup_exp_table(ext a, ext x);

}  // namespace gc
