#include "engine/model/band_migration.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/model/flow_model.h"
#include "engine/model/plate_number.h"
#include "engine/state/curve_table.h"
#include "engine/state/records.h"
#include "engine/tables/lookup_tables.h"

namespace gc {

namespace {

constexpr ext kExpOfTwo = 7.38905609893065;    // exp(2) stored as the table stores its elements
constexpr ext kExpTableStep = 2500.0L / 3.0L;  // 1/0.0012, formed at extended precision
constexpr ext kBandHold = 60000;               // s, hold of the last level and of a level without ramp
constexpr long kMaxRampSteps = 500;
constexpr long kAxialPoints = 200;

// exp(x), kept for the arguments met last: the migrations of a fit or of a
// list enter the same level temperatures with the same solutes again and
// again. Each thread keeps its own values.
ext kept_exp(ext x) {
    struct Entry {
        ext x;
        ext value;
        bool known;
    };
    static constexpr std::size_t kEntries = 64;
    thread_local std::array<Entry, kEntries> kept{};
    std::uint64_t significand;
    std::memcpy(&significand, &x, sizeof significand);
    Entry& e = kept[(significand ^ (significand >> 23) ^ (significand >> 47)) % kEntries];
    // Equal arguments have equal values; a NaN is never kept.
    if (e.known && e.x == x) return e.value;
    e = {x, std::exp(x), true};
    return e.value;
}

// One migration: the per-call state and the steps of the integration.
class BandMigration {
   public:
    BandMigration(long solute, double b, double a, const LevelArray& rates, const LevelArray& holds,
                  const LevelArray& temperatures, BandResult& result, MigrationEffects& effects,
                  LevelSegmentMemo* segments, RampStepMemo* ramp_steps)
        : r_(records()),
          ms_(r_.main_state),
          w_(r_.work),
          c_(r_.colvar.current_column),
          solute_(solute),
          b_(b),
          a_(a),
          rate_in_(rates),
          hold_(holds),
          temp_(temperatures),
          result_(result),
          effects_(effects),
          segments_(segments),
          ramp_steps_(ramp_steps) {}

    void run();

   private:
    ext line(ext t) const { return slope_ * t + intercept_; }
    ext axial_point(long n) const { return w_.axial_position_grid.at_or_zero(n); }
    bool solute_in_range() const { return solute_ >= 1 && solute_ <= kCompounds; }

    void set_up();
    void enter_level();
    void run_hold();
    void run_heating_ramp();
    void heating_step();
    RampStepMemo::Step kept_step() const;
    // How replay_kept_steps ended: every kept step taken (the next one is
    // computed), a step whose checks are due (run them), or the ramp's end.
    enum class KeptSteps { all_taken, checks_due, ramp_ended };
    KeptSteps replay_kept_steps(const RampStepMemo::Steps& kept, std::size_t& step);
    void take_step(const RampStepMemo::Step& step);
    void run_cooling_ramp();
    void finish_heating_ramp();
    void finish_cooling_ramp();
    void end_level();
    void set_segment(long s);
    // The local plate number is added once the band has come 0.01 further.
    void update_plate_number(bool after_hold) {
        if (plates_ && z_ - z_plate_ > 0.01L && z_ > z_plate_) add_plate_number(after_hold);
    }
    void add_plate_number(bool after_hold);
    void final_plate_update();

    EngineRecords& r_;
    MainState& ms_;
    EngineWork& w_;
    const long c_;
    const long solute_;
    ext b_, a_;
    const LevelArray& rate_in_;
    LevelArray hold_;  // private copy: merged holds and the final 60000 s are written into it
    const LevelArray& temp_;
    BandResult& result_;
    MigrationEffects& effects_;
    PlateNumberEvaluator plate_number_;
    LevelSegmentMemo* const segments_;
    RampStepMemo* const ramp_steps_;

    long last_level_ = 1;
    ext holdup_factor_ = 1;
    ext dm_ = 0;
    bool plates_ = true;

    ext z_ = 0, t_ = 0, t_last_ = 0, temp_now_ = 0;
    ext k_ = 0, tm_ = 0, dz_ = 0, dt_ = 0;
    long s_ = 1;
    ext slope_ = 0, intercept_ = 0, lower_ = 0, upper_ = 0;
    long j_ = 0;
    ext programmed_ = 0;  // P: holds and ramp times of the stored program, level by level
    ext temp_next_ = 0, rate_ = 0;
    bool heating_ = false;
    ext dtemp_ = 0, dtemp_max_ = 0, weight_ = 0.5L, temp_w_ = 0;
    // The duration of a heating step of size step_time_size_ at this ramp's rate.
    bool step_time_known_ = false;
    ext step_time_size_ = 0, step_time_ = 0;
    long m_ = 1;
    ext frac_ = 0;
    long steps_ = 0;
    bool reduced_ = false, near_end_ = false, finishing_ = false;
    ext z_plate_ = 0, p_prev_ = 0;
    long grid_n_ = 1;
    ext plate_ = 1;
};

void BandMigration::run() {
    if (c_ < 1 || c_ > kSlots) return;  // no column to migrate along
    set_up();
    if (b_ == 0) {
        result_.retention_time = 0;
        result_.plate_number = 1.0;
        return;
    }
    // NaN prefactors and exponents take the guard values as well.
    if (!(a_ >= 1e-40L)) a_ = 1e-40L;
    if (!(b_ >= 0.5L)) b_ = 0.5L;

    do {
        enter_level();
        run_hold();
        if (!(z_ >= 1 || rate_ == 0 || j_ == last_level_)) {
            if (heating_)
                run_heating_ramp();
            else
                run_cooling_ramp();
        }
        end_level();
    } while (z_ < 1 && j_ != last_level_);

    final_plate_update();
    result_.plate_number = static_cast<double>(plate_);
}

void BandMigration::set_up() {
    last_level_ = std::clamp<long>(ms_.oven_level_count[c_], 1, kLevels);
    holdup_factor_ = ms_.holdup_time_factor[c_];
    plates_ = r_.colvar.translation_pass_active == 0;

    const double dm_given = solute_in_range() ? ms_.solute_diffusion_coefficient[c_][solute_] : 0.0;
    dm_ = dm_given >= 0.01 ? dm_given : 0.2;
    effects_.set_up = true;
    effects_.band_diffusion_coefficient = static_cast<double>(dm_);
    effects_.diffusion_reference_temperature = 0.0;
    const ext ds = (0.02L * w_.film_phase_parameter * 0.99L + 0.01L) * 900;
    const ext df = ms_.film_thickness[c_];
    effects_.film_factor = static_cast<double>(df * df / ds);
    if (plates_) {
        // The plate numbers see the values this migration leaves in the records.
        PlateNumberInputs inputs = plate_number_inputs();
        inputs.diffusion_reference_temperature = effects_.diffusion_reference_temperature;
        inputs.film_factor = effects_.film_factor;
        plate_number_ = PlateNumberEvaluator(inputs, static_cast<double>(dm_), ms_.column_length[c_],
                                             ms_.inner_diameter[c_]);
    }

    // Segment 1 stands until the first lookup replaces it.
    set_segment(1);
}

void BandMigration::enter_level() {
    ++j_;
    while (j_ != last_level_ && temp_[j_] == temp_[j_ + 1]) {
        hold_[j_ + 1] += hold_[j_];
        ++j_;
    }
    temp_now_ = temp_[j_];

    if (j_ == last_level_) {
        effects_.final_level_entered = true;
        effects_.final_level_entry_time = t_;
        effects_.final_level_temperature = static_cast<double>(temp_now_ - 273);
    }

    if (j_ != last_level_) {
        temp_next_ = temp_[j_ + 1];
        rate_ = rate_in_[j_];
    } else {
        temp_next_ = temp_now_;
        rate_ = 0;
    }
    if (j_ == last_level_ || rate_ == 0) hold_[j_] = static_cast<double>(kBandHold);
    heating_ = temp_next_ > temp_now_;
    if (!heating_) rate_ = -rate_;
}

void BandMigration::set_segment(long s) {
    s_ = std::clamp<long>(s, 1, kGrid);
    slope_ = ms_.holdup_slope[s_];
    intercept_ = ms_.holdup_intercept[s_];
    lower_ = ms_.grid_temperature_k[std::max<long>(s_ - 1, 1)];
    upper_ = ms_.grid_temperature_k[s_];
}

void BandMigration::run_hold() {
    ext h = hold_[j_];
    if (!(h > 1e-7L)) h = 1e-7L;

    // The lookup leaves its outputs alone when it finds nothing.
    double found_slope = static_cast<double>(slope_);
    double found_intercept = static_cast<double>(intercept_);
    long found_segment = s_;
    if (segments_ != nullptr)
        segments_->find(j_, temp_now_, found_slope, found_intercept, found_segment);
    else
        find_holdup_time_segment(temp_now_, found_slope, found_intercept, found_segment);
    slope_ = found_slope;
    intercept_ = found_intercept;
    s_ = std::clamp<long>(found_segment, 1, kGrid);
    lower_ = ms_.grid_temperature_k[std::max<long>(s_ - 1, 1)];
    upper_ = ms_.grid_temperature_k[s_];
    tm_ = line(temp_now_);

    k_ = a_ * kept_exp(std::min(b_ / temp_now_, 70.0L));
    if (z_ == 0) {
        effects_.initial_written = true;
        effects_.last_initial_retention_factor = static_cast<double>(k_);
        effects_.start_holdup_time = static_cast<double>(holdup_factor_ * tm_);
    }
    tm_ *= holdup_factor_;
    dt_ = h;
    dz_ = h / ((1 + k_) * tm_);
    z_ += dz_;
    if (z_ > 1) {
        dt_ = h * (1 - (z_ - dz_)) / dz_;
        z_ = 1;
    }
    programmed_ += hold_[j_];
    t_ += dt_;
    t_last_ = t_;
    update_plate_number(true);
}

void BandMigration::run_heating_ramp() {
    const CurveLookup at = curve_locate(20000 * temp_now_ / b_ - 273);
    m_ = at.i;
    frac_ = at.f;
    dtemp_max_ = b_ / 4000;
    if (!(rate_ >= kSlowestHeatingRate)) rate_ = kSlowestHeatingRate;
    dtemp_ = dtemp_max_;
    if (temp_next_ - temp_now_ < dtemp_) dtemp_ = temp_next_ - temp_now_;
    weight_ = 0.5L;
    steps_ = 0;
    reduced_ = near_end_ = finishing_ = false;
    step_time_known_ = false;

    // Kept steps serve while this migration's steps have not depended on
    // the band's position; new ones are added while that holds.
    RampStepMemo::Steps* kept = nullptr;
    if (ramp_steps_ != nullptr)
        kept = ramp_steps_->steps_from(
            {a_, b_, rate_, temp_now_, temp_next_, holdup_factor_, slope_, intercept_, lower_, upper_, s_});
    std::size_t step = 0;

    do {
        if (kept != nullptr && step < kept->size() && !plates_) {
            const KeptSteps next = replay_kept_steps(*kept, step);
            if (next == KeptSteps::ramp_ended) return;
            if (next == KeptSteps::all_taken) continue;
        } else {
            if (kept != nullptr && step < kept->size()) {
                take_step((*kept)[step]);
            } else {
                heating_step();
                if (kept != nullptr) kept->push_back(kept_step());
            }
            ++step;
            z_ += dz_;
            t_ += dt_;
            t_last_ = t_;
            update_plate_number(false);
        }

        const ext size_before_checks = dtemp_;
        if ((finishing_ && z_ <= 1.1L) || steps_ >= kMaxRampSteps) {
            finish_heating_ramp();
            return;
        }

        if (z_ + 1.2L * dz_ > 1) {
            kept = nullptr;
            dz_ = std::max(dz_, 1e-9L);
            if (z_ > 1) {
                // This step passed the outlet: take it back and retry shorter.
                t_ -= dt_;
                temp_now_ -= dtemp_;
                if (temp_now_ < lower_ && s_ > 1) set_segment(s_ - 1);
                const ext f = 1 - (z_ - 1) / dz_;
                const ext undone = dtemp_;
                dtemp_ = (reduced_ ? 0.85L : 0.7L) * dtemp_ * f;
                if (dtemp_ < 0) dtemp_ = 0.85L * (1 / z_) * undone;
                z_ -= dz_;
            } else {
                dtemp_ = 0.7L * dtemp_ * (1 - z_) / dz_;
            }
            dtemp_ = std::max(dtemp_, 1e-5L);
            reduced_ = true;
        }
        if (z_ > 0.95L) near_end_ = true;
        if (temp_now_ + dtemp_ > temp_next_) {
            reduced_ = false;
            dtemp_ = temp_next_ - temp_now_;
        }
        if (reduced_ && near_end_) finishing_ = true;
        // A step whose size the band's position did not change, and after
        // which the size stayed and the ramp goes on, lets a replay skip
        // those checks.
        if (kept != nullptr && step == kept->size() && dtemp_ == size_before_checks &&
            std::signbit(dtemp_) == std::signbit(size_before_checks) && temp_now_ < temp_next_)
            kept->mark_last_plain();
    } while (temp_now_ < temp_next_);
}

// The part of a heating step that does not depend on the band's position.
void BandMigration::heating_step() {
    // Most steps of a ramp have the same size and so the same duration.
    // Equal sizes other than zero have the same sign.
    if (!(step_time_known_ && dtemp_ == step_time_size_ &&
          (dtemp_ != 0 || std::signbit(dtemp_) == std::signbit(step_time_size_)))) {
        step_time_size_ = dtemp_;
        step_time_ = dtemp_ / rate_ * 60;
        step_time_known_ = true;
    }
    dt_ = step_time_;
    if (dtemp_ < dtemp_max_) {
        weight_ = (dtemp_max_ - dtemp_) / dtemp_max_ * 0.499999L + dtemp_ / dtemp_max_ * weight_;
    } else {
        // A full step moves the scaled temperature by one curve interval;
        // past the end of the curve the lookup holds its last, flat pair.
        weight_ = curve_fraction(m_, frac_);
        ++m_;
    }
    ++steps_;
    temp_w_ = temp_now_ + weight_ * dtemp_;
    const ext temp_mid = temp_now_ + 0.5L * dtemp_;
    temp_now_ += dtemp_;
    k_ = lookup_exp_table(a_, std::min(b_ / temp_w_, 70.0L));

    if (temp_mid > upper_ && s_ < kGrid && ms_.holdup_intercept[s_ + 1] != 0) set_segment(s_ + 1);
    tm_ = line(temp_mid) * holdup_factor_;
    dz_ = dt_ / ((1 + k_) * tm_);
}

BandMigration::KeptSteps BandMigration::replay_kept_steps(const RampStepMemo::Steps& kept, std::size_t& step) {
    // The loop of run_heating_ramp for steps whose position-independent part
    // is kept, with the band's position and time in locals, while nothing but
    // adding up happens: no plate number, no step near the outlet, no step
    // limit. The last step taken is written into the migration's state.
    ext z = z_;
    ext t = t_;
    bool near_end = near_end_;
    KeptSteps outcome = KeptSteps::all_taken;
    const std::size_t n = kept.size();
    const RampStepMemo::Advance* const advances = kept.advances();
    std::size_t i = step;
    if (kept.forward()) {
        // The position never decreases: it was past 0.95 after one of the
        // steps taken exactly when it is after the last of them. Plain steps
        // are added up with the outlet check alone; the first other step goes
        // on in the loop below.
        const std::size_t first = i;
        for (; i < n && advances[i].plain; ++i) {
            const RampStepMemo::Advance& a = advances[i];
            if (z + a.dz + 1.2L * a.dz > 1) {
                outcome = KeptSteps::checks_due;
                break;
            }
            z += a.dz;
            t += a.dt;
        }
        if (i > first) near_end = near_end || z > 0.95L;
        if (outcome == KeptSteps::checks_due) {
            // The step due for its checks is taken as the loop below takes it.
            z += advances[i].dz;
            t += advances[i].dt;
        }
    }
    for (; i < n && outcome == KeptSteps::all_taken; ++i) {
        const RampStepMemo::Advance& a = advances[i];
        z += a.dz;
        t += a.dt;
        if (a.plain) {
            if (z + 1.2L * a.dz > 1) {
                outcome = KeptSteps::checks_due;
                break;
            }
            near_end = near_end || z > 0.95L;
            continue;
        }
        const RampStepMemo::Step& s = kept[i];
        if (s.steps >= kMaxRampSteps || z + 1.2L * a.dz > 1) {
            outcome = KeptSteps::checks_due;
            break;
        }
        near_end = near_end || z > 0.95L;
        // Not yet reduced: finishing stays false and `reduced_` needs no reset.
        if (s.temp_now + dtemp_ > temp_next_) dtemp_ = temp_next_ - s.temp_now;
        if (!(s.temp_now < temp_next_)) {
            outcome = KeptSteps::ramp_ended;
            break;
        }
    }
    const std::size_t last = i < n ? i : n - 1;
    take_step(kept[last]);
    step = last + 1;
    z_ = z;
    t_ = t;
    t_last_ = t;
    near_end_ = near_end;
    return outcome;
}

RampStepMemo::Step BandMigration::kept_step() const {
    RampStepMemo::Step step{};
    step.dt = dt_;
    step.weight = weight_;
    step.temp_w = temp_w_;
    step.temp_now = temp_now_;
    step.k = k_;
    step.tm = tm_;
    step.dz = dz_;
    step.slope = slope_;
    step.intercept = intercept_;
    step.lower = lower_;
    step.upper = upper_;
    step.m = m_;
    step.segment = s_;
    step.steps = steps_;
    step.plain = false;
    return step;
}

void BandMigration::take_step(const RampStepMemo::Step& step) {
    dt_ = step.dt;
    weight_ = step.weight;
    temp_w_ = step.temp_w;
    temp_now_ = step.temp_now;
    k_ = step.k;
    tm_ = step.tm;
    dz_ = step.dz;
    slope_ = step.slope;
    intercept_ = step.intercept;
    lower_ = step.lower;
    upper_ = step.upper;
    m_ = step.m;
    s_ = step.segment;
    steps_ = step.steps;
}

void BandMigration::finish_heating_ramp() {
    if (dz_ != 0) {
        // Linear placement of the crossing inside the last step (an
        // extrapolation when the band has not reached the outlet yet).
        const ext over = (z_ - 1) / dz_;
        t_ -= over * dt_;
        t_last_ = t_;
        temp_now_ -= (z_ - 1) * dtemp_ / dz_;
        tm_ = line(temp_now_) * holdup_factor_;
        k_ = lookup_exp_table(a_, b_ / temp_w_);
    }
    z_ = 1;
}

void BandMigration::run_cooling_ramp() {
    dtemp_ = -b_ / 4000;
    if (-dtemp_ > temp_now_ - temp_next_) dtemp_ = temp_next_ - temp_now_;
    weight_ = 0.5L;
    steps_ = 0;
    reduced_ = near_end_ = finishing_ = false;

    do {
        dt_ = dtemp_ / rate_ * 60;
        ++steps_;
        temp_w_ = temp_now_ + 0.5L * dtemp_;
        const ext temp_mid = temp_w_;
        temp_now_ += dtemp_;
        k_ = lookup_exp_table(a_, std::min(b_ / temp_w_, 70.0L));

        if (temp_mid < lower_ && s_ > 1) set_segment(s_ - 1);
        tm_ = line(temp_mid) * holdup_factor_;
        dz_ = dt_ / ((1 + k_) * tm_);
        z_ += dz_;
        t_ += dt_;
        t_last_ = t_;

        if (finishing_ || steps_ >= kMaxRampSteps) {
            finish_cooling_ramp();
            return;
        }

        if (z_ + 1.2L * dz_ > 1) {
            const ext remembered = dtemp_;
            if (dz_ < 1e-7L) dz_ = 1e-7L;
            if (z_ > 1) {
                t_ -= dt_;
                temp_now_ -= dtemp_;
                const ext f = 1 - (z_ - 1) / dz_;
                dtemp_ = (reduced_ ? 0.85L : 0.7L) * dtemp_ * f;
                z_ -= dz_;
            } else {
                const ext g = 1 - (z_ + 1.2L * dz_ - 1) / (1.2L * dz_);
                dtemp_ = (reduced_ || z_ > 0.85L) ? 0.85L * dtemp_ * g : (1 - (1 - z_) / 3) * dtemp_ * g;
            }
            if (dtemp_ > -0.01L) dtemp_ = -0.01L;
            if (temp_now_ + remembered < temp_next_) reduced_ = true;
        }
        if (z_ > 0.99L) near_end_ = true;
        if (temp_now_ + dtemp_ < temp_next_) {
            near_end_ = false;
            dtemp_ = temp_next_ - temp_now_;
        }
        if (reduced_ && near_end_) finishing_ = true;
    } while (temp_now_ > temp_next_);
}

void BandMigration::finish_cooling_ramp() {
    if (dz_ != 0) {
        // The crossing is placed inside the last step in time and in
        // temperature alike: the oven was warmer at the earlier crossing.
        const ext over = (z_ - 1) / dz_;
        t_ -= over * dt_;
        temp_now_ -= over * dtemp_;
        t_last_ = t_;
    }
    z_ = 1;
}

void BandMigration::end_level() {
    const auto& stored_temp = r_.oven_programs.oven_temperature[c_];
    const auto& stored_rate = r_.oven_programs.oven_ramp_rate[c_];
    result_.elution_holdup_time = static_cast<double>(tm_);

    if (z_ < 1) {
        // The programmed time follows the stored program; level 128 has no ramp after it.
        if (j_ < kLevels && stored_rate[j_] > 0)
            programmed_ +=
                std::fabs(static_cast<ext>(stored_temp[j_ + 1]) - stored_temp[j_]) / stored_rate[j_] * 60;
        if (t_ - 0.01L > programmed_) {
            z_ = z_ - dz_ + std::fabs(programmed_ - t_last_) * dz_ / ((1 + k_) * tm_);
            t_ = programmed_;
        }
    }
    if (z_ >= 1) {
        // A heating step may carry the band's temperature past the end of
        // its ramp; the oven stops there. Only a heating ramp (or the hold
        // before one) is bounded by the level after it.
        if (j_ != last_level_ && heating_ && temp_now_ - 273 > stored_temp[j_ + 1]) {
            temp_now_ = static_cast<ext>(stored_temp[j_ + 1]) + 273;
        }
    }

    result_.elution_temperature = static_cast<double>(temp_now_);
    effects_.retention_factor_written = true;
    effects_.last_retention_factor = static_cast<double>(k_);
    if (b_ == 0.5L) t_ = 45000;
    result_.retention_time = static_cast<double>(t_);
}

void BandMigration::add_plate_number(bool after_hold) {
    if (!after_hold && !(z_ < 1)) return;
    if (after_hold && z_plate_ < 0.01L) plate_ = 0;

    while (grid_n_ < kAxialPoints && axial_point(grid_n_) < z_) ++grid_n_;
    const ext g_n = axial_point(grid_n_);
    const ext g_prev = axial_point(grid_n_ - 1);
    // An unset grid (all 0) would divide by zero: count the whole interval.
    const ext p = g_n != g_prev ? grid_n_ - (g_n - z_) / (g_n - g_prev) : static_cast<ext>(grid_n_);
    const ext n_loc =
        plate_number_(static_cast<double>(k_), static_cast<double>(tm_), static_cast<double>(temp_now_));
    plate_ += (p - p_prev_) / kAxialPoints * n_loc;
    p_prev_ = p;
    z_plate_ = z_;
}

void BandMigration::final_plate_update() {
    if (!plates_ || !(z_ > z_plate_ || p_prev_ <= 199)) return;
    long n = grid_n_;
    while (axial_point(n) < z_ && n < kAxialPoints) ++n;
    const ext n_loc =
        plate_number_(static_cast<double>(k_), static_cast<double>(tm_), static_cast<double>(temp_now_));
    plate_ += (n - p_prev_) / kAxialPoints * n_loc;
}

}  // namespace

ext lookup_exp_table(ext a, ext x) {
    if (!(x > 2)) return 1e-14L;
    const long n = to_int_saturated(round_even((x - 2) * kExpTableStep), 0, 40000, 0);
    if (n <= 0) return a * kExpOfTwo;
    return a * static_cast<ext>(exp_table[n]);
}

void migrate_band(long i, double b, double a, const LevelArray& rates, const LevelArray& holds,
                  const LevelArray& temperatures, BandResult& result, MigrationEffects& effects,
                  LevelSegmentMemo* segments, RampStepMemo* ramp_steps) {
    BandMigration migration(i, b, a, rates, holds, temperatures, result, effects, segments, ramp_steps);
    migration.run();
}

void write_migration_effects(long c, long i, const MigrationEffects& e) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    EngineWork& w = r.work;
    if (e.set_up) {
        w.band_diffusion_coefficient = e.band_diffusion_coefficient;
        w.diffusion_reference_temperature = e.diffusion_reference_temperature;
        w.film_factor = e.film_factor;
    }
    // A band entering the final level no earlier than the one recorded takes its place.
    if (e.final_level_entered && w.final_level_entry_time <= e.final_level_entry_time) {
        w.final_level_entry_time = static_cast<double>(e.final_level_entry_time);
        w.final_level_temperature = e.final_level_temperature;
    }
    if (e.initial_written) {
        ms.last_initial_retention_factor = e.last_initial_retention_factor;
        if (i >= 1 && i <= kCompounds && PerSlot<double>::contains(c))
            ms.start_holdup_time[c][i] = e.start_holdup_time;
    }
    if (e.retention_factor_written) ms.last_retention_factor = e.last_retention_factor;
}

void compute_retention_and_width(long i, double b, double a, const LevelArray& rates, const LevelArray& holds,
                                 const LevelArray& temperatures, BandResult& result,
                                 LevelSegmentMemo* segments, RampStepMemo* ramp_steps) {
    MigrationEffects effects;
    migrate_band(i, b, a, rates, holds, temperatures, result, effects, segments, ramp_steps);
    write_migration_effects(records().colvar.current_column, i, effects);
}

void apply_phase_ratio(double& x) {
    const MainState& ms = records().main_state;
    const long c = records().colvar.current_column;
    if (c >= 1 && c <= kSlots && ms.inner_diameter[c] > 0)
        x = static_cast<double>(static_cast<ext>(x) * 4 * ms.film_thickness[c] / ms.inner_diameter[c]);
}

}  // namespace gc
