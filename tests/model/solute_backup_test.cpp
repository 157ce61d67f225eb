// Backups of the solute lists and the set-point restore.
#include "engine/model/solute_backup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/state/records.h"

namespace gc {
namespace {

class SoluteBackup : public ::testing::Test {
   protected:
    // Each test starts from freshly recreated engine records, so every count and entry it does not
    // set starts empty; the last test relies on list 2 having count 0.
    void SetUp() override { recreate_engine_records(); }
    static MainState& ms() { return records().main_state; }

    // List l with n entries whose values carry the list number, so copies are traceable.
    static void fill_list(long l, long n, double tag) {
        ms().solute_count[l] = static_cast<std::int32_t>(n);
        for (long k = 1; k <= n; ++k) {
            std::string name = "S";
            name.append(std::to_string(k)).append("/").append(std::to_string(l));
            ms().solute_name[l][k] = name;
            ms().solute_k_prefactor[l][k] = tag + k;
            ms().solute_k_exponent[l][k] = 1000 * tag + k;
            ms().solute_carbon_number[l][k] = tag + k / 10.0;
            ms().retention_time[l][k] = 60 * tag + k;
            ms().solute_diffusion_coefficient[l][k] = tag / 100 + k;
        }
    }
    // Compares all six per-entry fields of lists a and b at index k, streaming k so a failure
    // names the entry.
    static void expect_entry_equal(long a, long b, long k) {
        EXPECT_EQ(ms().solute_name[a][k], ms().solute_name[b][k]) << k;
        EXPECT_EQ(ms().solute_k_prefactor[a][k], ms().solute_k_prefactor[b][k]) << k;
        EXPECT_EQ(ms().solute_k_exponent[a][k], ms().solute_k_exponent[b][k]) << k;
        EXPECT_EQ(ms().solute_carbon_number[a][k], ms().solute_carbon_number[b][k]) << k;
        EXPECT_EQ(ms().retention_time[a][k], ms().retention_time[b][k]) << k;
        EXPECT_EQ(ms().solute_diffusion_coefficient[a][k], ms().solute_diffusion_coefficient[b][k]) << k;
    }
};

// Lists 1 and 2 are expected in backup slots 5 and 6, each with its own count.
TEST_F(SoluteBackup, ListsAreBackedUpWithTheirOwnLengths) {
    fill_list(1, 7, 1);
    fill_list(2, 3, 2);
    // A 150-character name checks that names are copied whole.
    ms().solute_name[1][4] = std::string(150, 'x');
    backup_solute_results();
    EXPECT_EQ(ms().solute_count[5], 7);
    EXPECT_EQ(ms().solute_count[6], 3);
    for (long k = 1; k <= 7; ++k) expect_entry_equal(1, 5, k);
    for (long k = 1; k <= 3; ++k) expect_entry_equal(2, 6, k);
    EXPECT_EQ(ms().solute_name[5][4].size(), 150u);
    // Only the three source entries are copied, so entry 4 of list 6 stays empty.
    EXPECT_EQ(ms().solute_name[6][4], "");
}

TEST_F(SoluteBackup, EmptyListKeepsTheEarlierBackupForALaterRestore) {
    fill_list(1, 4, 1);
    backup_solute_results();
    fill_list(1, 4, 9);
    // The entries now hold tag-9 values, but the count of 0 makes the next backup skip list 1.
    ms().solute_count[1] = 0;
    backup_solute_results();
    EXPECT_EQ(ms().solute_count[5], 4);
    // Slot 5 still holds the first backup: prefactor 1 + 2.
    EXPECT_EQ(ms().solute_k_prefactor[5][2], 1 + 2);

    restore_solute_results();
    EXPECT_EQ(ms().solute_count[1], 4);
    EXPECT_EQ(ms().solute_k_prefactor[1][2], 1 + 2);
    EXPECT_EQ(ms().solute_name[1][3], "S3/1");
}

// Restore rewrites the count and entries 1..10 only.
TEST_F(SoluteBackup, RestoreLeavesEntriesBeyondTheRestoredCount) {
    fill_list(1, 10, 1);
    backup_solute_results();
    fill_list(1, 32, 3);
    restore_solute_results();
    EXPECT_EQ(ms().solute_count[1], 10);
    for (long k = 1; k <= 10; ++k) expect_entry_equal(1, 5, k);
    // Entries 11..32 keep their tag-3 values, 3 + k.
    for (long k = 11; k <= 32; ++k) EXPECT_EQ(ms().solute_k_prefactor[1][k], 3 + k) << k;
    // List 2 had no backup: untouched.
    EXPECT_EQ(ms().solute_count[2], 0);
}

// Each mirror kind copies only its own set point from the mirrors: 1 the gauge (99), 2 the flow
// (1.5), 3 the velocity (33), 4 the holdup (1.2); kinds 0 and 7 copy none, and kind 0 ends as kind
// 1.
TEST_F(SoluteBackup, SetpointRestoreTakesOnlyTheMirroredKind) {
    struct Case {
        std::int32_t mirror;
        std::int32_t kind_after;
        double gauge, flow, velocity, holdup;
    };
    // Start values of the default method: gauge 0, flow 1.0, 30 cm/s, 1.929 min.
    for (const Case& k : std::vector<Case>{{0, 1, 0, 1.0, 30, 1.929},
                                           {1, 1, 99, 1.0, 30, 1.929},
                                           {2, 2, 0, 1.5, 30, 1.929},
                                           {3, 3, 0, 1.0, 33, 1.929},
                                           {4, 4, 0, 1.0, 30, 1.2},
                                           {7, 7, 0, 1.0, 30, 1.929}}) {
        SCOPED_TRACE(k.mirror);
        // Fresh records per case, so one case's restore cannot carry over into the next.
        recreate_engine_records();
        for (long c = 1; c <= 2; ++c) {
            records().colvar.flow_mirror[c] = 1.5;
            records().colvar.velocity_mirror[c] = 33;
            records().colvar.holdup_time_mirror[c] = 1.2;
            records().colvar.gauge_pressure_mirror[c] = 99;
        }
        records().colvar.setpoint_kind_mirror[1] = k.mirror;
        records().colvar.setpoint_kind_mirror[2] = k.mirror;
        restore_setpoints_from_mirror();
        for (long c = 1; c <= 2; ++c) {
            EXPECT_EQ(ms().setpoint_kind[c], k.kind_after);
            EXPECT_EQ(ms().inlet_pressure_gauge[c], k.gauge);
            EXPECT_EQ(ms().column_flow[c], k.flow);
            EXPECT_EQ(ms().average_velocity[c], k.velocity);
            EXPECT_EQ(ms().holdup_time[c], k.holdup);
        }
        // Slot 5 is not restored and keeps a flow of 0.
        EXPECT_EQ(ms().column_flow[5], 0.0);
    }
}

}  // namespace
}  // namespace gc
