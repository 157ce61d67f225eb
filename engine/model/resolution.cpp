#include "engine/model/resolution.h"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/state/numerics.h"
#include "engine/state/records.h"

namespace gc {

namespace {

constexpr double kNoRetention = 1e10;  // s; a retention time at or above it has no place in the order

long list_size(const MainState& ms, long c) {
    return std::clamp<long>(ms.solute_count[c], 0, kCompounds);
}

}  // namespace

void sort_solutes_by_retention_time(long c) {
    MainState& ms = records().main_state;
    const long n = list_size(ms, c);
    auto& order = ms.elution_order[c];
    const auto& included = ms.solute_included[c];
    const auto& rt = ms.retention_time[c];

    order.fill(1);

    // Index order first, then by time with the index deciding ties: the
    // order that a repeated "strictly smaller" minimum search gives.
    std::array<std::int32_t, kCompounds> ranked;
    long placed = 0;
    for (long i = 1; i <= n; ++i) {
        if (included[i] == 1 && rt[i] < kNoRetention)
            ranked[placed++] = static_cast<std::int32_t>(i);  // not NaN
    }
    std::sort(ranked.begin(), ranked.begin() + placed,
              [&rt](std::int32_t x, std::int32_t y) { return rt[x] < rt[y] || (rt[x] == rt[y] && x < y); });
    // The positions after them that belong to included solutes without a
    // usable time keep the fill value, solute 1.
    for (long p = 1; p <= placed; ++p) order[p] = ranked[p - 1];

    long back = n;
    for (long m = 1; m <= n; ++m) {
        if (included[m] == 0) order[back--] = static_cast<std::int32_t>(m);
    }
}

void compute_resolution_statistics(long c) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    const long n = list_size(ms, c);
    auto& res = ms.resolution[c];
    const auto& rt = ms.retention_time[c];
    const auto& width = ms.peak_width[c];
    const auto& order = ms.elution_order[c];

    res.fill(0.0);
    sort_solutes_by_retention_time(c);

    // An empty list has no last peak.
    const double t_end = n >= 1 ? rt[order[n]] : 0.0;
    if (ms.active_column == 1 || ms.sample_run || (!ms.translation_run && ms.active_column == 2))
        ms.last_peak_time[c] = t_end;
    else
        ms.last_peak_time[c] = std::max(ms.last_peak_time[c], t_end);

    if (n < 2) return;
    long cur = order[1];
    long next = order[2];
    // Nothing carried until a solute of positive width has had its figure:
    // a middle solute then keeps its own, the last one 0.
    ext carried = std::numeric_limits<ext>::infinity();
    bool have_carried = false;
    for (long i = 1; i <= n; ++i) {
        if (width[cur] > 0) {
            if (i < n) {
                const ext front_next = static_cast<ext>(rt[next]) - static_cast<ext>(width[next]) / 2;
                const ext front_cur = static_cast<ext>(rt[cur]) - static_cast<ext>(width[cur]) / 2;
                res[cur] = static_cast<double>((front_next - front_cur) / width[cur]);
            }
            if (res[cur] < 0) res[cur] = 0;
            if (i == n) {
                res[cur] = have_carried ? static_cast<double>(carried) : 0.0;
            } else if (i == 1) {
                carried = res[cur];
                have_carried = true;
            } else {
                const ext own = res[cur];
                if (carried < own) res[cur] = static_cast<double>(carried);
                carried = own;
                have_carried = true;
            }
        }
        cur = next;
        if (i < n - 1) next = order[i + 2];
    }
}

}  // namespace gc
