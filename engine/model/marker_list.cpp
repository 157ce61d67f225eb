#include "engine/model/marker_list.h"

#include <algorithm>

#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

namespace {

// Positions 2101..2105 of the continuum are empty (all zero): never a marker.
constexpr long kLastPseudoCompound = 2100;
// Fallback marker of a fraction below the first pseudo-compound's elution.
constexpr long kFallbackMarker = 25;

class MarkerListBuilder {
   public:
    void build();

   private:
    void pick_ramp_start_markers(long i);
    long fraction_scan(ext target);
    bool append();
    void write(long p);
    ext elution_celsius(long p) const {
        return static_cast<ext>(records().work.pseudo_compound_elution_temperature[p]) - 273;
    }
    ext level_temperature(long level) const { return records().oven_programs.oven_temperature[1][level]; }

    long members_ = 0;        // M
    long scan_ = 0;           // scan position of the ramp-start search
    long last_start_ = 0;     // S: an undefined start marker accepts every early fraction
    long last_written_ = 0;   // W
    long last_examined_ = 0;  // last position examined by a fraction scan
};

// One more member, unless the list is full.
bool MarkerListBuilder::append() {
    if (members_ >= kCompounds) return false;
    ++members_;
    return true;
}

void MarkerListBuilder::write(long p) {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    const long m = members_;
    for (long l = 1; l <= 2; ++l) {
        ms.solute_k_prefactor[l][m] = rec.work.pseudo_compound_k_prefactor[p];
        ms.solute_k_exponent[l][m] = rec.work.pseudo_compound_k_exponent[p];
        ms.solute_carbon_number[l][m] = rec.work.pseudo_compound_carbon_number[p];
    }
    ms.elution_temperature[1][m] = rec.work.pseudo_compound_elution_temperature[p];
}

void MarkerListBuilder::pick_ramp_start_markers(long i) {
    long found = 0;
    bool counted = true;
    // The first ramp's member position is taken whether or not a marker is found.
    if (i == 1) counted = append();
    if (i + 1 <= kLevels) {
        const ext low = level_temperature(i);
        const ext high = level_temperature(i + 1) - 0.1L;
        for (long p = std::max<long>(scan_, 1); p <= kLastPseudoCompound; ++p) {
            const ext te = elution_celsius(p);
            if (low < te && te < high) {
                if (i > 1) counted = append();
                if (counted) {
                    write(p);
                    last_start_ = p;
                    found = p;
                }
                break;
            }
        }
    }
    last_written_ = found;
}

// Last position eluting below the target; 0 when the first one does not.
long MarkerListBuilder::fraction_scan(ext target) {
    long e = kLastPseudoCompound + 1;
    for (long p = 1; p <= kLastPseudoCompound; ++p) {
        if (elution_celsius(p) >= target) {
            e = p;
            break;
        }
    }
    last_examined_ = std::min(e, kLastPseudoCompound);
    return e;
}

void MarkerListBuilder::build() {
    EngineRecords& rec = records();
    MainState& ms = rec.main_state;
    const long n = std::clamp<long>(ms.oven_level_count[1], 0, kLevels);
    const long count_before = ms.solute_count[1];
    members_ = 0;

    for (long i = 1; i <= n - 1; ++i) {
        const ext start = level_temperature(i);
        const ext span = level_temperature(i + 1) - start;
        scan_ = 2;
        pick_ramp_start_markers(i);
        for (int j = 1; j <= 20; ++j) {
            const ext target = start + 0.025L * j * span - 0.2L;
            const long e = fraction_scan(target);
            long found = e - 1;
            if (e >= last_start_ && found != last_written_) {
                if (!append()) continue;
                if (found == 0) found = kFallbackMarker;
                write(found);
                last_written_ = found;
            }
        }
        for (int j = 1; j <= 10; ++j) {
            const ext target = start + (0.5L + 0.05L * j) * span - 0.2L;
            long found = fraction_scan(target) - 1;
            if (found == 0) found = kFallbackMarker;
            if (found != last_written_) {
                if (!append()) continue;
                write(found);
                last_written_ = found;
            }
        }
    }

    // Lists of fewer than two solutes get a marker eluting after the final
    // level as well, searched on from the last fraction scan.
    if (count_before < 2 && n >= 1) {
        scan_ = last_examined_ + 1;
        pick_ramp_start_markers(n);
    }

    ms.solute_count[1] = static_cast<std::int32_t>(members_);
    ms.solute_count[2] = static_cast<std::int32_t>(members_);
}

}  // namespace

void build_marker_list() {
    MarkerListBuilder builder;
    builder.build();
}

}  // namespace gc
