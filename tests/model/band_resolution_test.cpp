/*
 * Checks the resolution statistics and the elution-order sort of one column's solute list in the
 * engine records. The fixture rebuilds the records before each test and writes a list into the
 * 1-based per-column arrays, and each test then reads the results back from the same arrays.
 * `selection_order` is a separate reference ordering, checked position by position against the
 * fast sort on random lists that have many ties, odd inclusion flags, very large times and NaN
 * times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "engine/model/resolution.h"
#include "engine/state/records.h"

namespace gc {
namespace {

// Every test starts from freshly created records with column 1 active, so values left by an
// earlier test cannot leak in.
class ResolutionTest : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        records().main_state.active_column = 1;
    }

    // `included` defaults to 1; the reference order treats exactly 1 as included and exactly 0 as
    // excluded, so any other flag falls in neither group.
    struct Peak {
        double rt;
        double width;
        std::int32_t included = 1;
    };
    // Peak k-1 goes to slot k because the record arrays are 1-based; the solute count is
    // overwritten, but slots above the new count keep whatever they held.
    static void set_list(long c, const std::vector<Peak>& peaks) {
        MainState& ms = records().main_state;
        ms.solute_count[c] = static_cast<std::int32_t>(peaks.size());
        for (long k = 1; k <= static_cast<long>(peaks.size()); ++k) {
            ms.retention_time[c][k] = peaks[k - 1].rt;
            ms.peak_width[c][k] = peaks[k - 1].width;
            ms.solute_included[c][k] = peaks[k - 1].included;
        }
    }
};

// The elution order by repeated minimum search, one position at a time.
std::vector<std::int32_t> selection_order(long c) {
    const MainState& ms = records().main_state;
    const long n = ms.solute_count[c];
    // Position 0 is unused, and positions that are never assigned keep 1; the random test compares
    // every position up to kCompounds, so those defaults must match too.
    std::vector<std::int32_t> order(kCompounds + 1, 1);
    std::vector<bool> used(kCompounds + 1, false);
    long p = 0;
    for (long m = 1; m <= n; ++m) {
        if (ms.solute_included[c][m] != 1) continue;
        ++p;
        // The strict `<` against a start of 1e10 means that ties go to the lowest index, and that
        // a time of 2e10 or NaN never wins a position.
        double best = 1e10;
        long pick = 0;
        for (long i = 1; i <= n; ++i) {
            if (ms.solute_included[c][i] == 1 && !used[i] && ms.retention_time[c][i] < best) {
                best = ms.retention_time[c][i];
                pick = i;
            }
        }
        // When no candidate is found, the position falls back to solute 1, even if solute 1 was
        // already placed.
        if (pick == 0) pick = 1;
        order[p] = static_cast<std::int32_t>(pick);
        used[pick] = true;
    }
    // Excluded solutes fill the order from position n downwards in index order, so the first
    // excluded solute takes position n.
    long back = n;
    for (long m = 1; m <= n; ++m)
        if (ms.solute_included[c][m] == 0) order[back--] = static_cast<std::int32_t>(m);
    return order;
}

TEST_F(ResolutionTest, WorkedValuesAndTies) {
    set_list(1, {{100, 4}, {110, 6}});
    compute_resolution_statistics(1);
    const MainState& ms = records().main_state;
    EXPECT_DOUBLE_EQ(ms.resolution[1][1], 2.25);  // ((110 - 3) - (100 - 2)) / 4
    EXPECT_DOUBLE_EQ(ms.resolution[1][2], 2.25);
    EXPECT_EQ(ms.last_peak_time[1], 110.0);

    // Equal times keep index order; reversed front edges give 0; a middle
    // solute keeps the smaller figure of its two pairs.
    set_list(1, {{50, 2}, {30, 4}, {50, 2}, {31, 10}, {80, 0}});
    compute_resolution_statistics(1);
    const std::int32_t expected[] = {2, 4, 1, 3, 5};
    for (long p = 1; p <= 5; ++p) EXPECT_EQ(ms.elution_order[1][p], expected[p - 1]) << p;
    EXPECT_DOUBLE_EQ(ms.resolution[1][2], 0.0);  // 31 - 5 = 26 before 30 - 2 = 28
    EXPECT_DOUBLE_EQ(ms.resolution[1][4], 0.0);  // carried 0 from the pair before
    EXPECT_DOUBLE_EQ(ms.resolution[1][1], 0.0);  // equal fronts
    EXPECT_DOUBLE_EQ(ms.resolution[1][3], 0.0);  // min(0, (80 - 49)/2)
    EXPECT_DOUBLE_EQ(ms.resolution[1][5], 0.0);  // width 0: stays 0
    EXPECT_EQ(ms.last_peak_time[1], 80.0);
}

TEST_F(ResolutionTest, SmallListsAndExcludedSolutes) {
    const MainState& ms = records().main_state;
    set_list(1, {{42, 3}});
    compute_resolution_statistics(1);
    EXPECT_EQ(ms.resolution[1][1], 0.0);
    EXPECT_EQ(ms.last_peak_time[1], 42.0);

    // An excluded solute takes position n: the last-peak time is its stored 0.
    set_list(1, {{0, 0, 0}, {100, 4}, {200, 4}});
    compute_resolution_statistics(1);
    EXPECT_EQ(ms.elution_order[1][1], 2);
    EXPECT_EQ(ms.elution_order[1][2], 3);
    EXPECT_EQ(ms.elution_order[1][3], 1);
    EXPECT_EQ(ms.last_peak_time[1], 0.0);
    EXPECT_DOUBLE_EQ(ms.resolution[1][2], 25.0);  // (198 - 98) / 4

    set_list(1, {});
    compute_resolution_statistics(1);
    EXPECT_EQ(ms.last_peak_time[1], 0.0);

    // The translated column during a translation run: the last-peak time only grows.
    records().main_state.active_column = 2;
    records().main_state.sample_run = 0;
    records().main_state.translation_run = 1;
    records().main_state.last_peak_time[2] = 500;
    set_list(2, {{100, 4}, {300, 4}});
    compute_resolution_statistics(2);
    EXPECT_EQ(ms.last_peak_time[2], 500.0);
    set_list(2, {{100, 4}, {700, 4}});
    compute_resolution_statistics(2);
    EXPECT_EQ(ms.last_peak_time[2], 700.0);
}

// The first solute without a width has nothing to carry: the next keeps its
// own figure and the last gets 0 unless a figure was carried.
TEST_F(ResolutionTest, NothingCarriedBeforeTheFirstWidth) {
    const MainState& ms = records().main_state;
    set_list(1, {{100, 0}, {110, 4}, {120, 4}});
    compute_resolution_statistics(1);
    EXPECT_EQ(ms.resolution[1][1], 0.0);
    // The fronts sit at 110 - 2 = 108 and 120 - 2 = 118; their gap of 10 over the width of 4 gives
    // 2.5.
    EXPECT_DOUBLE_EQ(ms.resolution[1][2], 2.5);
    EXPECT_DOUBLE_EQ(ms.resolution[1][3], 2.5);
    set_list(1, {{100, 0}, {110, 0}});
    compute_resolution_statistics(1);
    EXPECT_EQ(ms.resolution[1][2], 0.0);
}

TEST_F(ResolutionTest, FastSortEqualsTheSelectionSort) {
    // The fixed seed makes every round repeatable; the last ten rounds allow lists of up to
    // kCompounds solutes.
    std::mt19937 gen(20240611);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int round = 0; round < 60; ++round) {
        std::uniform_int_distribution<long> size(0, round < 50 ? 40 : kCompounds);
        const long n = size(gen);
        std::vector<Peak> peaks(static_cast<std::size_t>(n));
        std::uniform_int_distribution<int> pick(0, 19);
        for (Peak& p : peaks) {
            // Few distinct times, so that ties are common.
            p.rt = 10.0 * pick(gen);
            p.width = 1;
            const int kind = pick(gen);
            // Each of kinds 0 to 4 has a 1-in-20 chance: excluded, flag 2, flag -1, a time above
            // 1e10, and a NaN time.
            p.included = kind == 0 ? 0 : kind == 1 ? 2 : kind == 2 ? -1 : 1;
            if (kind == 3) p.rt = 2e10;
            if (kind == 4) p.rt = nan;
        }
        set_list(3, peaks);
        const std::vector<std::int32_t> expected = selection_order(3);
        // The sort must reproduce the reference order at every position, including the fallback to
        // 1 and the slots beyond n.
        sort_solutes_by_retention_time(3);
        for (long p = 1; p <= kCompounds; ++p)
            ASSERT_EQ(records().main_state.elution_order[3][p], expected[p])
                << "round " << round << " position " << p;
    }
}

}  // namespace
}  // namespace gc
