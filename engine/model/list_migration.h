// Band migrations of the solutes of one list, split into the part that only
// reads the records and the part that writes the results, so the first can
// run for many solutes on worker threads and the second in the solutes'
// order on the calling thread.
#pragma once

#include <vector>

#include "engine/model/band_migration.h"

namespace gc {

// One solute's migration, before anything of it is in the records.
struct ListMigration {
    BandResult band;
    MigrationEffects effects;
};

// Migrates solute k of list c on slot c through the kernel's arrays: the
// prefactor with the slot's phase ratio, the exponent, the stored results as
// the band's start values. Reads the records only; current_column must be c
// and holdup_time_factor[c] 1.
void migrate_list_solute(long c, long k, const LevelArray& rates, const LevelArray& holds,
                         const LevelArray& temps, ListMigration& out, LevelSegmentMemo* segments = nullptr);

// Writes what simulate_list_solute leaves for solute k of list c after the
// migration `m`: the migration's effects, then retention time, retention
// factor at elution, initial retention factor, elution temperature, holdup
// time at elution and plate number; current_column and active_column c,
// holdup_time_factor[c] 1.
void store_list_solute(long c, long k, const ListMigration& m);

// migrate_list_solute for every k = 1..migrate.size() whose flag is set,
// on up to eight worker threads when there are enough of them (the results do
// not depend on how the solutes are shared out). current_column must be c and
// holdup_time_factor[c] 1, and nothing may write the records meanwhile.
// Entry k − 1 of the result belongs to solute k.
std::vector<ListMigration> migrate_list_solutes(long c, const std::vector<bool>& migrate,
                                                const LevelArray& rates, const LevelArray& holds,
                                                const LevelArray& temps);

}  // namespace gc
