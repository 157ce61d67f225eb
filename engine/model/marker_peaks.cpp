/*
 * Fills solute lists 1 and 2 with the marker-peak sample and then simulates both methods. build
 * picks one source in order: the retention-time list, the kept list 5, or default marker/companion
 * pairs from program 2. Default pairs are skipped once the empty-list latch is set. Each default
 * pair puts the marker at even member 2m and a companion with interpolated A and B at 2m − 1.
 * Members are named from their carbon number, unless the latch is set. The translation_run and
 * sample_run flags are set before simulate_chromatograms runs.
 */
#include "engine/model/marker_peaks.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/model/chromatogram.h"
#include "engine/state/numerics.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"

namespace gc {

namespace {

// Positions 2101..2105 of the continuum are empty: never a marker or a
// companion, and a companion's upper neighbour is at most the last real one.
constexpr long kLastPseudoCompound = 2100;
// The companion's upper neighbour p + 1 in write_companion is therefore at most 2100.
constexpr long kLastCompanion = kLastPseudoCompound - 1;
// Member names are cut to this many characters.
constexpr std::size_t kNameLength = 150;

class MarkerPeakSample {
   public:
    void build();

   private:
    void from_retention_time_list();
    void from_kept_list();
    void default_pairs();
    void write(long member, long p);
    void write_companion(long member, long b, long p);
    long hold_marker(long level, long& scan);
    long ramp_marker(ext target, long& scan);
    long companion_below(long b);
    long companion_above(long b, long from);
    void name_members();

    double tr(long p) const { return records().work.pseudo_compound_retention_time[p]; }
    double width(long p) const { return records().work.pseudo_compound_peak_width[p]; }
    double te(long p) const { return records().work.pseudo_compound_elution_temperature[p]; }
};

void MarkerPeakSample::write(long member, long p) {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    for (long l = 1; l <= 2; ++l) {
        ms.solute_k_prefactor[l][member] = rec.work.pseudo_compound_k_prefactor[p];
        ms.solute_k_exponent[l][member] = rec.work.pseudo_compound_k_exponent[p];
        ms.solute_carbon_number[l][member] = rec.work.pseudo_compound_carbon_number[p];
    }
}

// The companion of marker b elutes 1.5 widths of b earlier: A and B on the
// line through p and p + 1 at that time, the carbon number of p.
void MarkerPeakSample::write_companion(long member, long b, long p) {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    EngineWork& w = rec.work;
    // A zero width becomes 1 % of the retention time and is written back to the work records. For
    // example, tR 600 gives width 6, so the companion time is 600 − 9 = 591.
    if (w.pseudo_compound_peak_width[b] == 0)
        w.pseudo_compound_peak_width[b] = 0.01 * w.pseudo_compound_retention_time[b];
    const ext t = static_cast<ext>(tr(b)) - 1.5L * width(b);
    const ext a_p = w.pseudo_compound_k_prefactor[p];
    const ext a_q = w.pseudo_compound_k_prefactor[p + 1];
    const ext b_p = w.pseudo_compound_k_exponent[p];
    const ext b_q = w.pseudo_compound_k_exponent[p + 1];
    const ext span = static_cast<ext>(tr(p + 1)) - tr(p);
    ext a = a_p;
    ext bb = b_p;
    // Two neighbours at the same retention time define no line: p itself.
    if (span != 0 && std::isfinite(span)) {
        // f is 0 at tR(p + 1) and 1 at tR(p). A time outside that pair extrapolates along the same
        // line.
        const ext f = (static_cast<ext>(tr(p + 1)) - t) / span;
        a = a_q + (a_p - a_q) * f;
        bb = b_q + (b_p - b_q) * f;
    }
    for (long l = 1; l <= 2; ++l) {
        ms.solute_k_prefactor[l][member] = static_cast<double>(a);
        ms.solute_k_exponent[l][member] = static_cast<double>(bb);
        ms.solute_carbon_number[l][member] = w.pseudo_compound_carbon_number[p];
    }
}

void MarkerPeakSample::from_retention_time_list() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    const EngineWork& w = rec.work;
    // The list's count is clamped to the member capacity.
    const long count = std::clamp<long>(rec.rt_list.rt_list_count, 0, kCompounds);
    ms.solute_count[1] = static_cast<std::int32_t>(count);
    ms.solute_count[2] = static_cast<std::int32_t>(count);
    for (long i = 1; i <= count; ++i) {
        const double t = rec.rt_list.rt_list_value[i];
        long q = 0;
        // Finds the first pseudo-compound whose retention time reaches t.
        for (long p = 1; p <= kLastPseudoCompound; ++p) {
            if (tr(p) >= t) {
                q = p;
                break;
            }
        }
        // A time beyond every pseudo-compound takes the last one.
        write(i, q == 0 ? kLastPseudoCompound : q);
        // When q is 1 there is no lower neighbour, so position 1's values stand as written.
        // Example: tR 10 and 12 with t = 11.5 give f = 0.75.
        if (q > 1) {
            // tR[q − 1] < t <= tR[q]: the span is positive.
            const ext f = (static_cast<ext>(t) - tr(q - 1)) / (static_cast<ext>(tr(q)) - tr(q - 1));
            const ext a =
                w.pseudo_compound_k_prefactor[q - 1] +
                (static_cast<ext>(w.pseudo_compound_k_prefactor[q]) - w.pseudo_compound_k_prefactor[q - 1]) *
                    f;
            const ext b =
                w.pseudo_compound_k_exponent[q - 1] +
                (static_cast<ext>(w.pseudo_compound_k_exponent[q]) - w.pseudo_compound_k_exponent[q - 1]) * f;
            for (long l = 1; l <= 2; ++l) {
                ms.solute_k_prefactor[l][i] = static_cast<double>(a);
                ms.solute_k_exponent[l][i] = static_cast<double>(b);
                // The carbon number is that of the lower neighbour, not an interpolated one.
                ms.solute_carbon_number[l][i] = w.pseudo_compound_carbon_number[q - 1];
            }
        }
        ms.solute_included[1][i] = 1;
        ms.solute_included[2][i] = 1;
    }
}

void MarkerPeakSample::from_kept_list() {
    MainState& ms = records().main_state;
    // List 5 is copied member by member into both lists, marked included.
    const long count = std::clamp<long>(ms.solute_count[5], 0, kCompounds);
    ms.solute_count[1] = static_cast<std::int32_t>(count);
    ms.solute_count[2] = static_cast<std::int32_t>(count);
    for (long k = 1; k <= count; ++k) {
        for (long l = 1; l <= 2; ++l) {
            ms.solute_k_prefactor[l][k] = ms.solute_k_prefactor[5][k];
            ms.solute_k_exponent[l][k] = ms.solute_k_exponent[5][k];
            ms.solute_carbon_number[l][k] = ms.solute_carbon_number[5][k];
            ms.solute_included[l][k] = 1;
        }
    }
}

// Marker of a hold at level < N2: among the pseudo-compounds that elute during
// the hold (elution temperature exactly the level's), the last one eluting in
// the first half of the hold. `scan` becomes the last of them.
long MarkerPeakSample::hold_marker(long level, long& scan) {
    // The band kernel records a hold's elution at the level's temperature in
    // double precision: compare in the same precision.
    const double level_k = records().oven_programs.oven_temperature[2][level] + 273.0;
    long first = 0;
    long last = 0;
    // The scan stops at the first pseudo-compound eluting above the level.
    for (long p = 1; p <= kLastPseudoCompound && te(p) <= level_k; ++p) {
        if (te(p) == level_k) {
            if (first == 0) first = p;
            last = p;
        }
    }
    // When no pseudo-compound elutes at the level temperature, positions 100..200 serve as the
    // hold window.
    if (first == 0) {
        first = 100;
        last = 200;
    }
    scan = last;
    const ext middle = (static_cast<ext>(tr(first)) + tr(last)) / 2;
    // Example: first = 10 and last = 14 with tR 100, 102, …, 108 give middle 104. Only c = 11
    // (102) lies below it, so b = 11.
    long b = first;  // fewer than three eluting in the hold: the first one
    for (long c = first + 1; c < last; ++c)
        if (tr(c) < middle) b = c;
    return b;
}

// First pseudo-compound from `scan` on eluting above the target (°C); `scan`
// moves past it. Positions below 50 (and no find) give 50.
long MarkerPeakSample::ramp_marker(ext target, long& scan) {
    long b = 0;
    long p = std::max<long>(scan, 1);
    for (; p <= kLastPseudoCompound; ++p) {
        if (static_cast<ext>(te(p)) - 273 > target) {
            b = p;
            break;
        }
    }
    // Past the end, scan becomes 2101, which default_pairs uses to stop a level's fractions.
    scan = b == 0 ? kLastPseudoCompound + 1 : b + 1;
    if (b < 50) b = 50;
    return b;
}

long MarkerPeakSample::companion_above(long b, long from) {
    const ext need = 1.5L * width(b);
    long p = std::max<long>(from, 1);
    // Returns the first position from `from` on lying 1.5 widths of b later, else kLastCompanion.
    for (; p < kLastCompanion; ++p)
        if (static_cast<ext>(tr(p)) - tr(b) >= need) return p;
    return kLastCompanion;
}

long MarkerPeakSample::companion_below(long b) {
    const ext need = 1.5L * width(b);
    long p = b - 1;
    // Searches downward no lower than 11. If none qualifies, it searches upward from 11.
    for (; p > 10; --p)
        if (static_cast<ext>(tr(b)) - tr(p) >= need) break;
    if (p > 10) return std::min(p, kLastCompanion);
    return companion_above(b, 11);
}

void MarkerPeakSample::default_pairs() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    const OvenPrograms& op = rec.oven_programs;
    const long n2 = std::clamp<long>(ms.oven_level_count[2], 0, kLevels);
    // Holdup time of program 1, scaled by 60 to compare with the retention times.
    const ext tm1_s = static_cast<ext>(ms.holdup_time[1]) * 60;
    long m = 1;
    // Each pair uses member 2m, so a pair fits only while 2m ≤ kCompounds.
    const auto room_for_pair = [&m] { return 2 * m <= kCompounds; };

    for (long level = 1; level <= n2; ++level) {
        // The final level gets a pair only when no earlier level wrote one.
        if (level == n2 && m > 1) break;
        if (!room_for_pair()) break;
        // Level 1 counts as a hold when program 1's first hold exceeds 1.5 holdup times. Inner
        // levels count when program 2 holds there, and the final level always counts.
        const bool hold = (level == 1 && op.oven_hold_time[1][1] > 1.5L * tm1_s) ||
                          (level > 1 && level < n2 && op.oven_hold_time[2][level] > 0) || level == n2;
        // Reset per level. After a hold it sits on the hold's last eluting pseudo-compound, so
        // ramp markers are searched from there.
        long scan = 1;
        if (hold) {
            long b;
            if (level < n2) {
                b = hold_marker(level, scan);
            } else {
                b = 0;
                for (long p = 1; p <= kLastPseudoCompound; ++p) {
                    // On the final level, the first pseudo-compound with a retention time above
                    // six holdup times becomes the marker, or 500 when none does.
                    if (tr(p) > 6 * tm1_s) {
                        b = p;
                        break;
                    }
                }
                if (b == 0) b = 500;
            }
            write(2 * m, b);
            // Hold companions take their neighbour pair from b + 1 upward, ramp companions from
            // companion_below.
            const long p = companion_above(b, b + 1);
            write_companion(2 * m - 1, b, p);
            ++m;
        }
        if (level < n2) {
            static constexpr ext kTwoLevelFractions[] = {0.1L, 0.3L, 0.5L, 0.7L, 0.9L};
            static constexpr ext kFractions[] = {0.2L, 0.5L, 0.8L};
            // Two-level programs get five fractions, others three. Example: levels 50 and 250 with
            // three fractions give targets 90, 150 and 210.
            const ext* fractions = n2 == 2 ? kTwoLevelFractions : kFractions;
            const int fraction_count = n2 == 2 ? 5 : 3;
            const ext start = op.oven_temperature[2][level];
            const ext span = static_cast<ext>(op.oven_temperature[2][level + 1]) - start;
            for (int f = 0; f < fraction_count && room_for_pair(); ++f) {
                const long b = ramp_marker(start + fractions[f] * span, scan);
                write(2 * m, b);
                const long p = companion_below(b);
                write_companion(2 * m - 1, b, p);
                ++m;
                // Once the scan has passed the continuum, later fractions of this level are
                // skipped.
                if (scan > kLastPseudoCompound) break;
            }
        }
    }
    // m starts at 1 and grows by one per pair, so three pairs give 6 members.
    ms.solute_count[1] = static_cast<std::int32_t>(2 * (m - 1));
    ms.solute_count[2] = ms.solute_count[1];
}

void MarkerPeakSample::name_members() {
    MainState& ms = records().main_state;
    const long count = std::clamp<long>(ms.solute_count[1], 0, kCompounds);
    for (long k = 1; k <= count; ++k) {
        // Example: carbon number 12.5 gives 1250 for the text.
        const double hundredfold = static_cast<double>(static_cast<ext>(ms.solute_carbon_number[1][k]) * 100);
        std::string name = "C " + fixed_point_text(hundredfold, 7, 2);
        if (name.size() > kNameLength) name.resize(kNameLength);
        ms.solute_name[1][k] = name;
        ms.solute_name[2][k] = name;
    }
}

void MarkerPeakSample::build() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    // The latch only blocks default pairs and naming. A retention-time list or kept list is still
    // copied, but it keeps its existing names.
    const bool latched = rec.work.empty_rt_list_flag != 0;
    if (rec.rt_list.rt_list_count > 0)
        from_retention_time_list();
    else if (ms.solute_count[5] > 2 && rec.colvar.rt_list_absent == 0)
        from_kept_list();
    else if (!latched)
        default_pairs();
    if (!latched) name_members();
    // Marks the run as a translation run rather than a sample run before both methods are
    // simulated.
    ms.translation_run = 1;
    ms.sample_run = 0;
    simulate_chromatograms();
}

}  // namespace

void build_marker_peak_sample() {
    MarkerPeakSample sample;
    sample.build();
}

}  // namespace gc
