/*
 * Checks the n-alkane retention data: the pseudo-compound continuum built by
 * build_alkane_continuum and the solute lists filled by load_alkane_compounds. Each test reaches
 * the engine state through records(), which SetUp rebuilds, so no values carry over between tests.
 */
#include <gtest/gtest.h>

#include "engine/model/alkanes.h"
#include "engine/state/records.h"

namespace gc {
namespace {

class AlkanesTest : public ::testing::Test {
   protected:
    void SetUp() override { recreate_engine_records(); }
};

TEST_F(AlkanesTest, ContinuumEntries) {
    build_alkane_continuum();
    const EngineWork& w = records().work;
    struct Entry {
        long index;
        double a, b, carbon;
        double tol_a, tol_b;  // to the digits written
    };
    // Zero tolerances demand exact tabulated points; 1591 lies 30 of the 60 steps between C28 at
    // 1561 and C30 at 1621, so its carbon number is 28.5.
    const Entry entries[] = {
        {1, 2.8856e-07, 2413.541, 1.0, 0, 0},                 // point 1 itself
        {61, 3.01699e-07, 2871.51, 2.0, 0, 0},                // point 2 itself
        {1561, 3.64557829e-09, 10424.7, 28.0, 0, 0},          // point 27 (C28)
        {1591, 4.06878701e-09, 10503.73, 28.5, 5e-18, 5e-9},  // half-way C28 .. C30
        {2100, 1.18306913e-10, 19976.6495, 44.0 + 59.0 / 60, 5e-19, 5e-5},
    };
    for (const Entry& e : entries) {
        EXPECT_NEAR(w.pseudo_compound_k_prefactor[e.index], e.a, e.tol_a) << e.index;
        EXPECT_NEAR(w.pseudo_compound_k_exponent[e.index], e.b, e.tol_b) << e.index;
        EXPECT_DOUBLE_EQ(w.pseudo_compound_carbon_number[e.index], e.carbon) << e.index;
    }
    // Two-carbon intervals advance the carbon number by 59/60 only.
    EXPECT_DOUBLE_EQ(w.pseudo_compound_carbon_number[1560], 26.0 + 59.0 / 60);
    EXPECT_DOUBLE_EQ(w.pseudo_compound_carbon_number[1620], 28.0 + 59.0 / 60);
    EXPECT_EQ(w.pseudo_compound_carbon_number[1621], 30.0);
    // Entries past 2100 up to kCompounds keep an exponent of 0.
    for (long i = 2101; i <= kCompounds; ++i) EXPECT_EQ(w.pseudo_compound_k_exponent[i], 0.0);
    // B rises through the whole continuum; the table is in its entries 900..935.
    for (long i = 2; i <= kContinuumSize; ++i)
        EXPECT_GT(w.pseudo_compound_k_exponent[i], w.pseudo_compound_k_exponent[i - 1]) << i;
    EXPECT_EQ(records().main_state.alkane_k_exponent[935], 20000.0);
}

TEST_F(AlkanesTest, LoadedCompoundsOnlyWithoutRetentionTimeList) {
    MainState& ms = records().main_state;
    // With the flag at 0, loading leaves the solute lists at their start-up values but still fills
    // the alkane table at 926.
    records().colvar.rt_list_absent = 0;
    load_alkane_compounds();
    EXPECT_EQ(ms.solute_k_exponent[1][27], 0.0);
    EXPECT_EQ(ms.solute_k_prefactor[2][27], 1.0);
    EXPECT_EQ(ms.alkane_k_prefactor[926], 3.64557829e-09);

    records().colvar.rt_list_absent = 1;
    // The count is set before loading and checked at the end, so loading must not change it.
    ms.solute_count[1] = 7;
    load_alkane_compounds();
    for (long l = 1; l <= 2; ++l) {
        EXPECT_EQ(ms.solute_k_prefactor[l][27], 3.64557829e-09) << l;  // C28
        EXPECT_EQ(ms.solute_k_exponent[l][27], 10424.7) << l;
        EXPECT_EQ(ms.solute_k_exponent[l][32], 12598.97) << l;  // C38
        EXPECT_EQ(ms.solute_k_exponent[l][1], 2413.541) << l;
        EXPECT_EQ(ms.solute_k_exponent[l][33], 0.0) << l;
    }
    EXPECT_EQ(ms.solute_count[1], 7);
    // Points past 26 step by two carbons: 27 gives 28, and 36 gives 26 + 2·10 = 46.
    EXPECT_EQ(alkane_carbon_number(26), 26);
    EXPECT_EQ(alkane_carbon_number(27), 28);
    EXPECT_EQ(alkane_carbon_number(36), 46);
}

}  // namespace
}  // namespace gc
