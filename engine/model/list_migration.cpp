/*
 * Computes band migrations for the flagged solutes of one list, splitting each solute's work into
 * a read-only step and a later write-back step. migrate_list_solute seeds a band from the stored
 * results and runs migrate_band into a ListMigration. migrate_list_solutes fans that step out over
 * threads, and each worker keeps its own LevelSegmentMemo. store_list_solute then copies one
 * result back into the records, and the caller runs it per solute.
 */
#include "engine/model/list_migration.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <system_error>
#include <thread>

#include "engine/model/usable_cpus.h"
#include "engine/state/records.h"

namespace gc {

namespace {

// Upper bound on threads, the calling thread included.
constexpr unsigned kMaxWorkers = 8;
// Fewer migrations than this do not repay starting threads.
constexpr long kParallelFrom = 64;
// Solutes a worker takes at a time: neighbours cost about the same.
constexpr long kBlock = 16;

}  // namespace

void migrate_list_solute(long c, long k, const LevelArray& rates, const LevelArray& holds,
                         const LevelArray& temps, ListMigration& out, LevelSegmentMemo* segments) {
    const MainState& ms = records().main_state;
    double a = ms.solute_k_prefactor[c][k];
    const double b = ms.solute_k_exponent[c][k];
    apply_phase_ratio(a);
    out.band.retention_time = ms.retention_time[c][k];
    out.band.elution_holdup_time = ms.elution_holdup_time[c][k];
    out.band.elution_temperature = ms.elution_temperature[c][k];
    out.band.plate_number = ms.plate_number[c][k];
    // Clears effects left in `out` before migrate_band fills them.
    out.effects = MigrationEffects{};
    migrate_band(k, b, a, rates, holds, temps, out.band, out.effects, segments);
}

void store_list_solute(long c, long k, const ListMigration& m) {
    EngineRecords& r = records();
    MainState& ms = r.main_state;
    // Zeroed first, so retention_factor below stays 0 unless write_migration_effects sets
    // last_retention_factor.
    ms.last_retention_factor = 0;
    r.colvar.current_column = static_cast<std::int32_t>(c);
    ms.holdup_time_factor[c] = 1.0;
    write_migration_effects(c, k, m.effects);

    ms.plate_number[c][k] = m.band.plate_number;
    ms.retention_time[c][k] = m.band.retention_time;
    ms.active_column = static_cast<std::int32_t>(c);
    ms.retention_factor[c][k] = ms.last_retention_factor;
    ms.initial_retention_factor[c][k] = ms.last_initial_retention_factor;
    ms.elution_holdup_time[c][k] = m.band.elution_holdup_time;
    ms.elution_temperature[c][k] = m.band.elution_temperature;
}

std::vector<ListMigration> migrate_list_solutes(long c, const std::vector<bool>& migrate,
                                                const LevelArray& rates, const LevelArray& holds,
                                                const LevelArray& temps) {
    const long n = static_cast<long>(migrate.size());
    std::vector<ListMigration> out(migrate.size());
    std::atomic<long> next{0};
    // Each worker takes the next block of solutes until none is left.
    auto work = [&] {
        LevelSegmentMemo segments;
        for (;;) {
            // Each fetch gives a distinct block start: with n = 40 the starts are 0, 16 and 32,
            // and the next fetch (48) ends that worker. Overshooting n is harmless.
            const long from = next.fetch_add(kBlock);
            if (from >= n) return;
            // Index i holds solute i + 1; unflagged entries stay default-constructed.
            for (long i = from; i < std::min(from + kBlock, n); ++i)
                if (migrate[static_cast<std::size_t>(i)])
                    migrate_list_solute(c, i + 1, rates, holds, temps, out[static_cast<std::size_t>(i)],
                                        &segments);
        }
    };

    // Only set flags count: 200 entries with 50 set still run on the calling thread alone.
    const long count = std::count(migrate.begin(), migrate.end(), true);
    std::vector<std::thread> helpers;
    const unsigned workers = count >= kParallelFrom ? std::min(kMaxWorkers, usable_cpu_count()) : 1;
    if (workers >= 2) {
        helpers.reserve(workers - 1);
        try {
            // A thread that cannot start throws system_error, and the helpers already started keep
            // working.
            for (unsigned t = 1; t < workers; ++t) helpers.emplace_back(work);
        } catch (const std::system_error&) {
            // Fewer threads than asked for: the calling thread does the rest.
        }
    }
    // The calling thread is one of the workers, so at most workers − 1 helpers are started.
    work();
    // Every helper is joined before `out` is returned, so each entry is complete.
    for (std::thread& t : helpers) t.join();
    return out;
}

}  // namespace gc
