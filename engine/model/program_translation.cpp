#include "engine/model/program_translation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/model/band_migration.h"
#include "engine/model/chromatogram.h"
#include "engine/model/flow_model.h"
#include "engine/state/constants.h"
#include "engine/state/records.h"

namespace gc {

namespace {

// Slowest rate a translated ramp is given, °C/min.
constexpr ext kSlowestTranslatedRate = 0.00001L;

}  // namespace

ext round_to_display_step(ext x) {
    ext step;
    if (x > 100)
        step = 1.0L;
    else if (x > 50)
        step = 0.5L;
    else if (x > 10)
        step = 0.1L;
    else if (x > 2)
        step = 0.1L;
    else if (x > 1)
        step = 0.05L;
    else if (x > 0.2L)
        step = 0.02L;
    else if (x > 0.1L)
        step = 0.005L;
    else if (x > 0.01L)
        step = 0.0005L;
    else
        step = 0.000001L;
    x = round_even(x / step) * step;
    if (x < kSlowestTranslatedRate) x = kSlowestTranslatedRate;
    return x;
}

ext round_hold_to_3s(ext h) {
    if (h < 0) h = 0;
    return 3 * round_even(h / 3);
}

double program_run_time(int c) {
    const MainState& ms = records().main_state;
    const OvenPrograms& op = records().oven_programs;
    const long levels = std::clamp<long>(ms.oven_level_count[c], 0, kLevels);
    constexpr ext kLongestRunTime = std::numeric_limits<double>::max();
    ext total = 0;
    for (long l = 1; l <= levels; ++l) total += op.oven_hold_time[c][l];
    for (long l = 1; l <= levels - 1; ++l) {
        const ext span = static_cast<ext>(op.oven_temperature[c][l + 1]) - op.oven_temperature[c][l];
        ext ramp_time = span / op.oven_ramp_rate[c][l] * 60;
        // A slower ramp never gives a shorter run: a time beyond what a double
        // holds counts as the largest one of its sign, and a ramp of no span
        // at a rate of 0 (0/0) has nothing to cover.
        if (std::isnan(ramp_time))
            ramp_time = 0;
        else if (std::fabs(ramp_time) > kLongestRunTime)
            ramp_time = std::copysign(kLongestRunTime, ramp_time);
        total += ramp_time;
    }
    return static_cast<double>(std::clamp(total, -kLongestRunTime, kLongestRunTime));
}

namespace {

using IndexArray = Indexed<long, 1, kLevels>;

// The state of one translation: saved velocities, film ratios, the working
// program every key-marker simulation runs on, and the key markers per ramp.
class ProgramTranslation {
   public:
    void run();

   private:
    ext compute_holdup_time_ratio(double t);
    // Key marker, first marker in the ramp and last marker before its end,
    // for the ramps that the fit of ramp r reads.
    void select_key_solutes(long r);
    void select_key_solutes_of_ramp(long r);
    void optimise_ramp_rate(long r);
    void match_hold_time_to_elution_temperature(long r);
    BandResult simulate_on_column_2(long index, long model);
    void load_working_program();
    void restore_saved_velocities();

    // Both columns with the same ratio of film thickness to diameter.
    bool same_film_ratio() const { return film_ratio_[1] == film_ratio_[2]; }

    double saved_velocities_[3] = {0, 0, 0};  // cm/s, slots 1 and 2
    double film_ratio_[3] = {0, 0, 0};        // φ = film µm / diameter mm, columns 1 and 2
    ext tm1_ = 0;                             // min
    ext tm2_ = 0;                             // min
    // Factor on the original ramp rate; a double, rounded at every step.
    double rate_factor_ = 0;
    LevelArray work_temperature_k_;  // K
    LevelArray work_hold_time_;      // s
    LevelArray work_ramp_rate_;      // °C/min
    IndexArray key_solute_;
    IndexArray first_solute_in_ramp_;
    IndexArray last_solute_before_end_;
    // Holdup-time segments of the working program's levels and the steps of
    // its heating ramps; renewed whenever the flow tables may have changed
    // since the last key-marker simulation.
    LevelSegmentMemo segments_;
    RampStepMemo ramp_steps_;
    long current_key_ = 1;
    double tr_ = 0;  // s, last key-marker simulation
    double te_ = 0;  // K
};

void ProgramTranslation::restore_saved_velocities() {
    MainState& ms = records().main_state;
    ms.average_velocity[1] = saved_velocities_[1];
    ms.average_velocity[2] = saved_velocities_[2];
}

ext ProgramTranslation::compute_holdup_time_ratio(double t) {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    const OvenPrograms& op = rec.oven_programs;
    const double t_initial = op.oven_temperature[1][1];
    saved_velocities_[1] = ms.average_velocity[1];
    saved_velocities_[2] = ms.average_velocity[2];
    ext tm[3] = {0, 0, 0};
    for (int c = 1; c <= 2; ++c) {
        rec.colvar.current_column = c;
        ms.active_column = c;
        const int regulation = op.regulation_mode[c];
        ms.flow_temperature[c] = t_initial;
        compute_column_flow(regulation, 3, ms.column_length[c], ms.inner_diameter[c], ms.film_thickness[c]);
        if (regulation != 3) {
            ms.flow_temperature[c] = t_initial;
            compute_column_flow(regulation, ms.setpoint_kind[c], ms.column_length[c], ms.inner_diameter[c],
                                ms.film_thickness[c]);
            // At T the regulation keeps its own quantity: 1 the inlet pressure, 2 the flow.
            ms.flow_temperature[c] = t;
            compute_column_flow(regulation, regulation, ms.column_length[c], ms.inner_diameter[c],
                                ms.film_thickness[c]);
        }
        tm[c] = ms.holdup_time[c];
    }
    tm1_ = tm[1];
    tm2_ = tm[2];
    ms.flow_temperature[1] = t_initial;
    ms.flow_temperature[2] = t_initial;
    restore_saved_velocities();
    compute_column_flow(op.regulation_mode[2], 3, ms.column_length[2], ms.inner_diameter[2],
                        ms.film_thickness[2]);
    return tm1_ / tm2_;
}

void ProgramTranslation::select_key_solutes(long r) {
    MainState& ms = records().main_state;
    const long ramps = std::clamp<long>(ms.oven_level_count[2], 1, kLevels) - 1;
    const long count = std::clamp<long>(ms.solute_count[1], 0, kCompounds);
    // Ramp r and the one before it are read by its rate and hold fits, ramp 1
    // by their stop rule; the others are selected again before they are read.
    for (long q : {1L, r - 1, r})
        if (q >= 1 && q <= ramps) select_key_solutes_of_ramp(q);
    for (long k = 1; k <= count; ++k) {
        ms.solute_k_prefactor[2][k] = ms.solute_k_prefactor[1][k];
        ms.solute_k_exponent[2][k] = ms.solute_k_exponent[1][k];
    }
}

void ProgramTranslation::select_key_solutes_of_ramp(long r) {
    MainState& ms = records().main_state;
    const OvenPrograms& op = records().oven_programs;
    const long count = std::clamp<long>(ms.solute_count[1], 0, kCompounds);
    const bool same_column =
        op.regulation_mode[1] == op.regulation_mode[2] && same_film_ratio() &&
        ms.column_length[1] == ms.column_length[2] &&
        (op.regulation_mode[1] == 1 || (ms.outlet_pressure[1] == 0 && ms.outlet_pressure[2] == 0));
    key_solute_[r] = 1;
    first_solute_in_ramp_[r] = 1;
    last_solute_before_end_[r] = 1;
    const ext start_k = static_cast<ext>(op.oven_temperature[2][r]) + 273;
    const ext end_k = static_cast<ext>(op.oven_temperature[2][r + 1]) + 273;
    const ext key_limit =
        start_k + (static_cast<ext>(op.oven_temperature[2][r + 1]) - op.oven_temperature[2][r]) / 1.8L;
    for (long k = 1; k <= count; ++k) {
        const ext te = ms.elution_temperature[1][k];
        if (start_k + 0.2L < te && te < end_k && first_solute_in_ramp_[r] == 1) first_solute_in_ramp_[r] = k;
        if (same_column && te < end_k - 0.2L) {
            key_solute_[r] = k;
            continue;
        }
        if (te < end_k - 0.2L) last_solute_before_end_[r] = k;
        if (te <= key_limit) key_solute_[r] = k;
    }
    if (key_solute_[r] == 1) key_solute_[r] = last_solute_before_end_[r];
}

void ProgramTranslation::load_working_program() {
    const OvenPrograms& op = records().oven_programs;
    for (long i = 1; i <= kLevels; ++i) {
        work_temperature_k_[i] = op.oven_temperature[2][i] + 273.0;
        work_hold_time_[i] = op.oven_hold_time[2][i];
        work_ramp_rate_[i] = op.oven_ramp_rate[2][i];
    }
}

// Band of the solute whose list-2 model sits at `model`, simulated under
// solute index `index` on column 2 with the working program.
BandResult ProgramTranslation::simulate_on_column_2(long index, long model) {
    MainState& ms = records().main_state;
    double a = ms.solute_k_prefactor[2][model];
    const double b = ms.solute_k_exponent[2][model];
    apply_phase_ratio(a);
    BandResult result;
    compute_retention_and_width(index, b, a, work_ramp_rate_, work_hold_time_, work_temperature_k_, result,
                                &segments_, &ramp_steps_);
    return result;
}

void ProgramTranslation::match_hold_time_to_elution_temperature(long r) {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    OvenPrograms& op = rec.oven_programs;
    double& h2 = op.oven_hold_time[2][r];
    const long kf = first_solute_in_ramp_[r];
    const long kp = r > 1 ? last_solute_before_end_[r - 1] : 0;
    const double kept_rate = work_ramp_rate_[r];
    work_ramp_rate_[r] = static_cast<double>(round_to_display_step(work_ramp_rate_[r]));
    int pass = 1;
    for (;;) {
        rec.colvar.current_column = 2;
        ms.active_column = 2;
        // A long hold at level r lets both markers reach the end of the ramp
        // before the next one starts: their time difference is then the hold.
        if (r > 1) work_hold_time_[r] = 56400.0;
        const BandResult first = simulate_on_column_2(kf, kf);
        ms.elution_temperature[2][kf] = first.elution_temperature;
        ms.retention_factor[2][kf] = ms.last_retention_factor;
        ms.retention_time[2][kf] = first.retention_time;
        double te_last = first.elution_temperature;
        if (r > 1) {
            const BandResult previous = simulate_on_column_2(kf, kp);
            ms.elution_temperature[2][kp] = previous.elution_temperature;
            ms.retention_factor[2][kp] = ms.last_retention_factor;
            ms.retention_time[2][kp] = previous.retention_time;
            te_last = previous.elution_temperature;
        }
        if (op.oven_ramp_rate[2][r] == 0) return;
        if (r == 1) {
            const ext step = op.oven_ramp_rate[2][1] > 100 ? 0.6L : 3.0L;
            if (ms.elution_temperature[2][kf] > ms.elution_temperature[1][kf])
                h2 = static_cast<double>(h2 + step);
            else
                h2 = static_cast<double>(h2 - step);
        } else {
            const ext t_level = op.oven_temperature[1][r];
            ext h = static_cast<ext>(ms.retention_time[2][kf]) - ms.retention_time[2][kp];
            h -= std::fabs(static_cast<ext>(ms.elution_temperature[1][kf]) - 273 - t_level) /
                 op.oven_ramp_rate[2][r] * 60;
            h -= std::fabs(static_cast<ext>(ms.elution_temperature[2][kp]) - 273 - t_level) /
                 op.oven_ramp_rate[2][r - 1] * 60;
            h2 = static_cast<double>(h);
        }
        if (h2 < 0) h2 = 0;
        work_hold_time_[r] = h2;
        work_temperature_k_[r] = op.oven_temperature[2][r] + 273.0;
        ++pass;
        const bool close = std::fabs(static_cast<ext>(te_last) - ms.elution_temperature[1][kf]) < 0.1L;
        if ((pass > 2 && same_film_ratio()) || pass > 20 || (close && pass > 2) || (r > 1 && pass == 2))
            break;
    }
    if (r == 1 && same_film_ratio() && op.oven_hold_time[1][1] == 0) {
        const ext length_ratio = static_cast<ext>(ms.column_length[1]) / ms.column_length[2];
        if (0.2L < length_ratio && length_ratio < 5) h2 = 0;
    }
    h2 = static_cast<double>(round_hold_to_3s(h2));
    work_ramp_rate_[r] = kept_rate;
}

void ProgramTranslation::optimise_ramp_rate(long r) {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    OvenPrograms& op = rec.oven_programs;
    const double phi1 = film_ratio_[1];
    const double phi2 = film_ratio_[2];
    double& rate2 = op.oven_ramp_rate[2][r];
    double& hold2 = op.oven_hold_time[2][r];

    rec.colvar.current_column = 2;
    ms.active_column = 2;
    current_key_ = key_solute_[r];
    load_working_program();

    rate_factor_ = static_cast<double>(compute_holdup_time_ratio(op.oven_temperature[2][r]));
    rec.colvar.current_column = 2;
    ms.active_column = 2;

    ext h = hold2;
    const ext scaled = tm2_ * phi2 / (tm1_ * phi1);
    if (r == 1 || phi1 == phi2) {
        h = h * (tm2_ * phi2) / (tm1_ * phi1);
    } else {
        // Film-dominated and gas-dominated retention scale differently: the
        // hold takes the mean of both scalings.
        const ext s = std::sqrt(static_cast<ext>(phi1) / phi2 / 2.5L);
        h = h * ((tm2_ * phi2 + s) / (tm1_ * phi1 + s) + scaled) / 2;
    }
    hold2 = static_cast<double>(round_hold_to_3s(h));
    work_hold_time_[r] = hold2;

    ms.holdup_time_factor[2] = 1.0;

    rate_factor_ = static_cast<double>(static_cast<ext>(rate_factor_) * phi1 / phi2);
    if (phi1 != phi2) rate_factor_ = static_cast<double>(rate_factor_ * (phi2 < phi1 ? 0.85L : 1.25L));
    rate2 = static_cast<double>(static_cast<ext>(op.oven_ramp_rate[1][r]) * rate_factor_);

    ms.flow_temperature[2] = op.oven_temperature[1][1];
    ms.average_velocity[2] = saved_velocities_[2];
    compute_column_flow(op.regulation_mode[2], 3, ms.column_length[2], ms.inner_diameter[2],
                        ms.film_thickness[2]);

    bool short_first_hold = tm2_ * 60 > work_hold_time_[1];
    if (phi1 == phi2 && work_hold_time_[1] == 0) short_first_hold = false;

    ext tolerance = rate2 / 200.0L;
    if (tolerance < 0.1L) tolerance = 0.1L;
    if (tolerance > 1.5L) tolerance = 1.5L;
    ext previous_rate = 2.0L * rate2;
    int same_rate_count = 0;
    int iterations = 0;
    const ext end_k = static_cast<ext>(op.oven_temperature[2][r + 1]) + 273;
    const bool later_ramp_of_same_column = phi1 == phi2 && r > 1 &&
                                           op.regulation_mode[1] == op.regulation_mode[2] &&
                                           ms.outlet_pressure[1] == ms.outlet_pressure[2];
    // No flow computation runs inside the fit: its simulations share one
    // set of segments and ramp steps.
    segments_ = LevelSegmentMemo{};
    ramp_steps_.clear();
    for (;;) {
        const ext te_target = ms.elution_temperature[1][current_key_];
        if (iterations > 1 && std::fabs(te_target - te_) > tolerance) {
            const ext span = static_cast<ext>(op.oven_temperature[2][r + 1]) - op.oven_temperature[2][r];
            const ext error = static_cast<ext>(te_) - te_target;
            // Too hot an elution slows the ramp by the relative error; too cold
            // speeds it up by four times that.
            if (te_ > te_target)
                rate2 = static_cast<double>(rate2 - error / span * rate2);
            else
                rate2 = static_cast<double>(rate2 - error / span * rate2 * 4);
        }
        const double hold_before = hold2;
        work_ramp_rate_[r] = static_cast<double>(round_to_display_step(rate2));

        if ((r == 1 && (short_first_hold || op.oven_hold_time[2][1] > 0)) ||
            (r > 1 && hold2 > 0 && phi1 != phi2))
            match_hold_time_to_elution_temperature(r);

        const BandResult key = simulate_on_column_2(current_key_, current_key_);
        tr_ = key.retention_time;
        te_ = key.elution_temperature;
        ++iterations;

        if (work_ramp_rate_[r] == previous_rate)
            ++same_rate_count;
        else
            same_rate_count = 0;
        previous_rate = work_ramp_rate_[r];
        tolerance *= 1.05L;

        const ext te = te_;
        if (te_target - tolerance < te && te < te_target + tolerance && te < end_k &&
            std::fabs(static_cast<ext>(hold2) - hold_before) <= 9)
            break;
        if (iterations > 101 || rate2 > 10000 || key_solute_[1] == 1 || same_rate_count > 3 ||
            later_ramp_of_same_column)
            break;
    }
}

void ProgramTranslation::run() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    OvenPrograms& op = rec.oven_programs;
    rec.colvar.translation_pass_active = 1;
    saved_velocities_[1] = ms.average_velocity[1];
    saved_velocities_[2] = ms.average_velocity[2];

    for (long i = 1; i <= kLevels; ++i) {
        op.oven_temperature[2][i] = op.oven_temperature[1][i];
        op.oven_hold_time[2][i] = op.oven_hold_time[1][i];
        op.oven_ramp_rate[2][i] = op.oven_ramp_rate[1][i];
    }
    const long n = std::clamp<long>(ms.oven_level_count[1], 1, kLevels);
    ms.oven_level_count[2] = ms.oven_level_count[1];

    film_ratio_[1] = static_cast<double>(static_cast<ext>(ms.film_thickness[1]) / ms.inner_diameter[1]);
    film_ratio_[2] = static_cast<double>(static_cast<ext>(ms.film_thickness[2]) / ms.inner_diameter[2]);

    for (long l = 1; l <= n; ++l) op.oven_hold_time[2][l] = 0;
    for (long l = 1; l <= n - 1; ++l) op.oven_hold_time[2][l] = op.oven_hold_time[1][l];

    for (long r = 1; r <= n - 1; ++r) {
        // A ramp that does not heat keeps its copied hold and rate.
        if (!(op.oven_temperature[1][r + 1] > op.oven_temperature[1][r])) continue;
        op.oven_hold_time[2][r] = op.oven_hold_time[1][r];
        select_key_solutes(r);
        optimise_ramp_rate(r);
        op.oven_ramp_rate[2][r] = static_cast<double>(round_to_display_step(op.oven_ramp_rate[2][r]));

        const long count = std::clamp<long>(ms.solute_count[1], 0, kCompounds);
        for (long k = 1; k <= count; ++k) {
            ms.solute_k_prefactor[2][k] = ms.solute_k_prefactor[1][k];
            ms.solute_k_exponent[2][k] = ms.solute_k_exponent[1][k];
        }
        ms.solute_count[2] = ms.solute_count[1];
        simulate_chromatograms();
        rec.colvar.translation_pass_active = 1;
    }

    restore_saved_velocities();

    op.oven_hold_time[1][n] = rec.work.saved_final_hold;
    if (op.oven_hold_time[1][n] > 0 && n >= 2) {
        const ext h = static_cast<ext>(op.oven_hold_time[1][n]) * op.oven_ramp_rate[1][n - 1] /
                      op.oven_ramp_rate[2][n - 1];
        op.oven_hold_time[2][n] = static_cast<double>(round_hold_to_3s(h));
    }

    rec.colvar.translation_pass_active = 0;

    ms.run_time[1] = program_run_time(1);
    ms.run_time[2] = program_run_time(2);
}

}  // namespace

void translate_temperature_program() {
    ProgramTranslation translation;
    translation.run();
}

void fit_velocity_to_target_ramp_rate() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    OvenPrograms& op = rec.oven_programs;
    const long q = rec.colvar.ramp_set_index;
    // A translated ramp is never slower than kSlowestTranslatedRate, so a
    // slower request could never be met: it is fitted as that rate, taken as
    // a method string gives it so that it compares equal with the rate reached.
    const ext requested =
        std::max(rec.colvar.ramp_set_value, static_cast<double>(kSlowestTranslatedRate));
    const ext phi1 = static_cast<ext>(ms.film_thickness[1]) / ms.inner_diameter[1];
    const ext phi2 = static_cast<ext>(ms.film_thickness[2]) / ms.inner_diameter[2];

    // A rate far from the original one on a very different column can ask for
    // any velocity: each one tried stays a velocity the column can be set to,
    // so the program fitted at it and the set point shown belong together.
    auto settable = [](ext u) {
        return static_cast<double>(std::clamp<ext>(u, kLowestVelocitySetpoint, kHighestVelocitySetpoint));
    };
    // The rate scales with the velocity: u2 = L2 / (tM1 · R1/Rq · φ1/φ2).
    ms.average_velocity[2] =
        settable(static_cast<ext>(ms.column_length[2]) * 100 /
                 (op.oven_ramp_rate[1][q] / requested * (phi1 / phi2) * ms.holdup_time[1] * 60));
    rec.colvar.current_column = 2;
    ms.setpoint_kind[2] = 3;
    compute_column_flow(op.regulation_mode[2], ms.setpoint_kind[2], ms.column_length[2], ms.inner_diameter[2],
                        ms.film_thickness[2]);

    // After the last attempt the velocity stays the one the shown program was
    // translated at, met or not, so the program, its run time and the set
    // point shown belong together.
    constexpr int kAttempts = 7;
    for (int attempt = 1; attempt <= kAttempts; ++attempt) {
        translate_temperature_program();
        const double obtained = op.oven_ramp_rate[2][q];
        if (obtained == static_cast<double>(requested) || attempt == kAttempts) break;
        ms.average_velocity[2] = settable(ms.average_velocity[2] * requested / obtained);
    }

    rec.colvar.current_column = 2;
    compute_column_flow(op.regulation_mode[2], ms.setpoint_kind[2], ms.column_length[2], ms.inner_diameter[2],
                        ms.film_thickness[2]);
    // A method with values outside their ranges can give no number; the
    // column then keeps the set point it had.
    if (std::isnan(ms.average_velocity[2])) return;
    rec.colvar.setpoint_kind_mirror[2] = 3;
    rec.colvar.velocity_mirror[2] = ms.average_velocity[2];
}

}  // namespace gc
