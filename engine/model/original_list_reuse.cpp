/*
 * Keeps whole simulations of solute list 1 on slot 1 and replays them. simulate_original_list
 * first copies every value the run reads into an InputCopy and compares it with each kept run. On
 * a match, replay writes the stored results back and that run moves to the front. Otherwise
 * run_and_keep migrates the list and captures what it wrote, and the new run goes to the front,
 * dropping the last one once kKeptRuns are held. The runs live in one function-local static vector
 * that is shared by every call until clear_original_list_reuse empties it.
 */
#include "engine/model/original_list_reuse.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/model/chromatogram.h"
#include "engine/model/list_migration.h"
#include "engine/state/records.h"

namespace gc {

namespace {

// The continuum, the marker list and the marker-peak sample: the lists one
// translation simulates on the original column.
constexpr std::size_t kKeptRuns = 4;

// The bytes of every value one simulation of list 1 reads. Only scalars and
// arrays of scalars go in, so no padding byte is ever compared.
class InputCopy {
   public:
    template <class T>
    void add(const T& value) {
        // Appends the raw bytes, so values match only bit for bit: 0.0 and -0.0 differ, and two
        // NaNs match only with identical bits.
        append(&value, sizeof value);
    }
    template <class T, long Lo, long Hi>
    void add(const Indexed<T, Lo, Hi>& values) {
        // Copies every element Lo..Hi in one block starting at begin(), not only the levels in
        // use.
        append(values.begin(), sizeof(T) * Indexed<T, Lo, Hi>::size);
    }
    void reserve(std::size_t bytes) { bytes_.reserve(bytes); }
    // Compares the byte vectors, so two copies match only when they have the same length and the
    // same byte at every place.
    bool operator==(const InputCopy& other) const = default;

   private:
    void append(const void* p, std::size_t n) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + n);
        std::memcpy(bytes_.data() + at, p, n);
    }
    std::vector<unsigned char> bytes_;
};

struct SoluteResult {
    bool simulated = false;  // false: excluded or without exponent, retention time 0 only
    double retention_time = 0;
    double plate_number = 0;
    double retention_factor = 0;
    double initial_retention_factor = 0;
    double elution_holdup_time = 0;
    double elution_temperature = 0;
    double start_holdup_time = 0;
};

// What one simulation of list 1 leaves in the records, peak widths aside
// (they are recomputed from these on every call).
struct KeptRun {
    InputCopy inputs;
    std::vector<SoluteResult> solutes;
    bool any_simulated = false;
    double last_retention_factor = 0;
    double last_initial_retention_factor = 0;
    double band_diffusion_coefficient = 0;
    double diffusion_reference_temperature = 0;
    double film_factor = 0;
    double final_level_entry_time = 0;
    double final_level_temperature = 0;
};

// Most recently used first.
std::vector<KeptRun>& kept_runs() {
    static std::vector<KeptRun> runs;
    return runs;
}

InputCopy copy_inputs(long n, const LevelArray& rates, const LevelArray& holds, const LevelArray& temps,
                      bool peak_widths) {
    const EngineRecords& r = records();
    const MainState& ms = r.main_state;
    const OvenPrograms& op = r.oven_programs;
    const EngineWork& w = r.work;
    InputCopy in;
    // The reservation is only an estimate of the copy's size; a longer copy simply grows.
    in.reserve(static_cast<std::size_t>(n > 0 ? n : 0) * 28 + 16384);
    // n and the flag go first, so a different list length or a change of peak_widths can never
    // match a kept run.
    in.add(n);
    in.add(peak_widths);
    for (long k = 1; k <= n; ++k) {
        in.add(ms.solute_included[1][k]);
        in.add(ms.solute_k_exponent[1][k]);
        in.add(ms.solute_k_prefactor[1][k]);
        in.add(ms.solute_diffusion_coefficient[1][k]);
    }
    in.add(rates);
    in.add(holds);
    in.add(temps);
    in.add(op.oven_temperature[1]);
    in.add(op.oven_ramp_rate[1]);
    in.add(op.regulation_mode[1]);
    in.add(ms.oven_level_count[1]);
    in.add(ms.film_thickness[1]);
    in.add(ms.inner_diameter[1]);
    in.add(ms.column_length[1]);
    in.add(ms.inlet_pressure[1]);
    in.add(ms.ambient_pressure[1]);
    // The current column is taken before run_and_keep sets it to 1, so a call made while another
    // column is selected is a different key.
    in.add(r.colvar.current_column);
    in.add(r.colvar.translation_pass_active);
    in.add(ms.grid_temperature_k);
    in.add(ms.holdup_slope);
    in.add(ms.holdup_intercept);
    in.add(w.film_phase_parameter);
    in.add(w.band_reference_temperature);
    in.add(w.band_pressure_slope);
    in.add(w.band_pressure_start);
    in.add(w.band_velocity_slope);
    in.add(w.band_velocity_start);
    in.add(w.diameter_factor);
    in.add(w.outlet_velocity_pair[1]);
    in.add(w.axial_position_grid);
    // These two are both read here and restored by replay, so a replay leaves the same bytes for
    // the next copy as the run would have.
    in.add(w.final_level_entry_time);
    in.add(w.final_level_temperature);
    return in;
}

void run_and_keep(long n, const LevelArray& rates, const LevelArray& holds, const LevelArray& temps,
                  bool peak_widths, KeptRun& kept) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    const EngineWork& w = r.work;
    // Results are reset on every run; n of 0 or less gives an empty list and migrates nothing.
    kept.solutes.assign(static_cast<std::size_t>(n > 0 ? n : 0), SoluteResult{});
    std::vector<bool> migrate(kept.solutes.size());
    // A solute is migrated only when its included value and its exponent are both positive; every
    // other one gets retention time 0 below.
    for (long k = 1; k <= n; ++k)
        migrate[static_cast<std::size_t>(k - 1)] =
            ms.solute_included[1][k] > 0 && ms.solute_k_exponent[1][k] > 0;
    // What every migration of the list sets before it runs.
    if (std::find(migrate.begin(), migrate.end(), true) != migrate.end()) {
        // These are reset only when at least one solute migrates, just as replay restores them
        // only when any_simulated is set.
        ms.last_retention_factor = 0;
        r.colvar.current_column = 1;
        ms.holdup_time_factor[1] = 1.0;
    }
    // The result is indexed like migrate; the entries of solutes that were not migrated are never
    // read.
    const std::vector<ListMigration> migrated = migrate_list_solutes(1, migrate, rates, holds, temps);
    for (long k = 1; k <= n; ++k) {
        const std::size_t i = static_cast<std::size_t>(k - 1);
        SoluteResult& out = kept.solutes[i];
        if (!migrate[i]) {
            ms.retention_time[1][k] = 0;
            continue;
        }
        store_list_solute(1, k, migrated[i]);
        // Peak widths are not kept; replay recomputes them from the restored values, so they
        // follow the records as they are at replay time.
        if (peak_widths) compute_peak_width(1, k);
        out.simulated = true;
        out.retention_time = ms.retention_time[1][k];
        out.plate_number = ms.plate_number[1][k];
        out.retention_factor = ms.retention_factor[1][k];
        out.initial_retention_factor = ms.initial_retention_factor[1][k];
        out.elution_holdup_time = ms.elution_holdup_time[1][k];
        out.elution_temperature = ms.elution_temperature[1][k];
        out.start_holdup_time = ms.start_holdup_time[1][k];
        kept.any_simulated = true;
    }
    // Taken after the whole list, so each holds the value left by the last migrated solute.
    kept.last_retention_factor = ms.last_retention_factor;
    kept.last_initial_retention_factor = ms.last_initial_retention_factor;
    kept.band_diffusion_coefficient = w.band_diffusion_coefficient;
    kept.diffusion_reference_temperature = w.diffusion_reference_temperature;
    kept.film_factor = w.film_factor;
    kept.final_level_entry_time = w.final_level_entry_time;
    kept.final_level_temperature = w.final_level_temperature;
}

// Writes the kept results as the simulation would have written them.
void replay(const KeptRun& kept, bool peak_widths) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    EngineWork& w = r.work;
    const long n = static_cast<long>(kept.solutes.size());
    for (long k = 1; k <= n; ++k) {
        const SoluteResult& in = kept.solutes[static_cast<std::size_t>(k - 1)];
        // The retention time is written for every solute, 0 for one that was not simulated, as
        // run_and_keep writes it.
        ms.retention_time[1][k] = in.retention_time;
        if (!in.simulated) continue;
        ms.plate_number[1][k] = in.plate_number;
        ms.retention_factor[1][k] = in.retention_factor;
        ms.initial_retention_factor[1][k] = in.initial_retention_factor;
        ms.elution_holdup_time[1][k] = in.elution_holdup_time;
        ms.elution_temperature[1][k] = in.elution_temperature;
        ms.start_holdup_time[1][k] = in.start_holdup_time;
        // Computed in the same solute order as in the run, after that solute's values have been
        // restored.
        if (peak_widths) compute_peak_width(1, k);
    }
    // Left as they were when no solute was migrated.
    if (kept.any_simulated) {
        ms.last_retention_factor = kept.last_retention_factor;
        ms.last_initial_retention_factor = kept.last_initial_retention_factor;
        ms.holdup_time_factor[1] = 1.0;
        ms.active_column = 1;
        r.colvar.current_column = 1;
        w.band_diffusion_coefficient = kept.band_diffusion_coefficient;
        w.diffusion_reference_temperature = kept.diffusion_reference_temperature;
        w.film_factor = kept.film_factor;
        w.final_level_entry_time = kept.final_level_entry_time;
        w.final_level_temperature = kept.final_level_temperature;
    }
}

}  // namespace

void simulate_original_list(long n, const LevelArray& rates, const LevelArray& holds, const LevelArray& temps,
                            bool peak_widths) {
    // The copy is taken before anything runs, because the run itself changes records that go into
    // it.
    InputCopy inputs = copy_inputs(n, rates, holds, temps, peak_widths);
    std::vector<KeptRun>& runs = kept_runs();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!(runs[i].inputs == inputs)) continue;
        replay(runs[i], peak_widths);
        // Swapping puts the matched run first, and the run that was first moves to slot i rather
        // than to second place.
        if (i > 0) std::swap(runs[0], runs[i]);
        return;
    }
    KeptRun kept;
    run_and_keep(n, rates, holds, temps, peak_widths, kept);
    kept.inputs = std::move(inputs);
    // The list grows until kKeptRuns runs are held; after that, the shift below overwrites the
    // last one.
    if (runs.size() < kKeptRuns) runs.emplace_back();
    // Moves each run one place back: with four runs, the one in slot 3 is dropped and the one in
    // slot 0 moves to slot 1.
    for (std::size_t i = runs.size() - 1; i > 0; --i) runs[i] = std::move(runs[i - 1]);
    runs[0] = std::move(kept);
}

void clear_original_list_reuse() {
    // The next call of simulate_original_list for any inputs then runs the simulation again.
    kept_runs().clear();
}

}  // namespace gc
