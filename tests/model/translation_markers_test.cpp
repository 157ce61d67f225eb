// Choice of the marker compounds from the pseudo-compound continuum.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/model/marker_list.h"
#include "engine/model/marker_peaks.h"
#include "engine/state/records.h"

namespace gc {
namespace {

// A continuum whose elution temperature rises by 0.2 °C per position,
// 20.27 °C at position 1 (never on a fraction point of the programs below);
// the carbon number names the position.
class MarkerList : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        EngineWork& w = records().work;
        for (long p = 1; p <= 2100; ++p) {
            w.pseudo_compound_elution_temperature[p] = 273.0 + 20.07 + 0.2 * p;
            w.pseudo_compound_carbon_number[p] = static_cast<double>(p);
            w.pseudo_compound_k_prefactor[p] = 1e-7 * p;
            w.pseudo_compound_k_exponent[p] = 3000.0 + p;
        }
    }
    void program(std::initializer_list<double> temperatures) {
        long level = 1;
        for (double t : temperatures) records().oven_programs.oven_temperature[1][level++] = t;
        records().main_state.oven_level_count[1] = static_cast<std::int32_t>(temperatures.size());
    }
    MainState& ms() { return records().main_state; }
    long member(long m) { return static_cast<long>(ms().solute_carbon_number[1][m]); }
};

TEST_F(MarkerList, OneRampGivesStartMarkerAndThirtyFractions) {
    program({40.0, 330.0});
    ms().solute_count[1] = 32;
    build_marker_list();
    ASSERT_EQ(ms().solute_count[1], 31);
    EXPECT_EQ(ms().solute_count[2], 31);
    // First pseudo-compound eluting inside the ramp: 20.07 + 0.2·100 = 40.07 °C.
    EXPECT_EQ(member(1), 100);
    // Early fraction j: last position below 39.8 + 7.25·j °C, floor(98.65 + 36.25·j).
    EXPECT_EQ(member(2), 134);
    EXPECT_EQ(member(21), 823);
    // Late fraction j: floor(823.65 + 72.5·j).
    EXPECT_EQ(member(22), 896);
    EXPECT_EQ(member(31), 1548);
    for (long m = 1; m <= 31; ++m) {
        const long p = member(m);
        EXPECT_EQ(ms().elution_temperature[1][m], records().work.pseudo_compound_elution_temperature[p]) << m;
        EXPECT_EQ(ms().solute_k_exponent[2][m], 3000.0 + p) << m;
        if (m > 1) {
            EXPECT_GT(p, member(m - 1)) << m;
        }
    }
}

TEST_F(MarkerList, ShortListGetsAMarkerAfterTheFinalLevel) {
    program({40.0, 330.0, 335.0});
    ms().oven_level_count[1] = 2;  // level 3 holds the raised value of an unused level
    ms().solute_count[1] = 0;
    build_marker_list();
    ASSERT_EQ(ms().solute_count[1], 32);
    EXPECT_EQ(member(32), 1550);  // first above 330 °C, searched on from 1549

    SetUp();
    program({40.0, 330.0});  // level 3 at 0 °C: nothing elutes before it
    ms().solute_count[1] = 1;
    build_marker_list();
    EXPECT_EQ(ms().solute_count[1], 31);
}

TEST_F(MarkerList, RampBelowTheContinuum) {
    program({0.0, 10.0});
    ms().solute_count[1] = 32;
    ms().solute_carbon_number[1][1] = 77.0;
    build_marker_list();
    // Member 1 is counted but not written; early fractions find nothing new,
    // the late ones fall back to position 25 once.
    ASSERT_EQ(ms().solute_count[1], 2);
    EXPECT_EQ(ms().solute_carbon_number[1][1], 77.0);
    EXPECT_EQ(member(2), 25);
}

TEST_F(MarkerList, RampAboveTheContinuumStopsAtTheLastPseudoCompound) {
    program({400.0, 900.0});
    ms().solute_count[1] = 32;
    build_marker_list();
    const long count = ms().solute_count[1];
    ASSERT_GE(count, 2);
    EXPECT_EQ(member(1), 1900);
    EXPECT_EQ(member(count), 2100);  // never an empty position beyond 2100
    for (long m = 1; m <= count; ++m) {
        EXPECT_LE(member(m), 2100) << m;
        EXPECT_GT(ms().solute_k_exponent[1][m], 0.0) << m;
    }
}

TEST_F(MarkerList, RampStartMarkerEndsMoreThanATenthBelowTheRamp) {
    // Position 100 elutes at 40.07 °C.
    program({40.0, 40.2});
    ms().solute_count[1] = 32;
    build_marker_list();
    EXPECT_EQ(member(1), 100);

    SetUp();
    program({40.0, 40.15});  // 40.07 is not below 40.15 − 0.1
    ms().solute_count[1] = 32;
    ms().solute_carbon_number[1][1] = 77.0;
    build_marker_list();
    EXPECT_EQ(ms().solute_carbon_number[1][1], 77.0);
}

TEST_F(MarkerList, ListIsCappedAt2105Members) {
    // 127 ramps alternating up and down add about 30 members each.
    auto& t = records().oven_programs.oven_temperature[1];
    for (long l = 1; l <= 128; ++l) t[l] = l % 2 == 1 ? 40.0 : 400.0;
    ms().oven_level_count[1] = 128;
    ms().solute_count[1] = 0;
    build_marker_list();
    EXPECT_EQ(ms().solute_count[1], 2105);
    EXPECT_EQ(ms().solute_count[2], 2105);
}

}  // namespace
}  // namespace gc

namespace gc {
namespace {

// The sample of marker pairs on a continuum whose retention times come in
// equal pairs (no line through two neighbours) and whose widths are 0.
class MarkerPeakSampleOnPlateaus : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        EngineWork& w = records().work;
        for (long p = 1; p <= 2100; ++p) {
            w.pseudo_compound_elution_temperature[p] = 273.0 + 20.07 + 0.2 * p;
            w.pseudo_compound_retention_time[p] = 10.0 * static_cast<double>(p / 2);
            w.pseudo_compound_peak_width[p] = 0.0;
            w.pseudo_compound_carbon_number[p] = 1.0 + p / 60.0;
            w.pseudo_compound_k_prefactor[p] = 1e-7;
            w.pseudo_compound_k_exponent[p] = 3000.0 + p;
        }
        MainState& ms = records().main_state;
        OvenPrograms& op = records().oven_programs;
        for (long c = 1; c <= 2; ++c) {
            ms.oven_level_count[c] = 2;
            op.oven_temperature[c][1] = 40.0;
            op.oven_temperature[c][2] = 330.0;
            op.oven_ramp_rate[c][1] = 10.0;
        }
        ms.holdup_time[1] = 1.0;
        records().colvar.rt_list_absent = 1;
    }
};

TEST_F(MarkerPeakSampleOnPlateaus, CompanionsStayFinite) {
    build_marker_peak_sample();
    const MainState& ms = records().main_state;
    ASSERT_EQ(ms.solute_count[1], 10);  // five ramp fractions, no hold pair
    for (long k = 1; k <= 10; ++k) {
        EXPECT_TRUE(std::isfinite(ms.solute_k_prefactor[1][k])) << k;
        EXPECT_TRUE(std::isfinite(ms.solute_k_exponent[1][k])) << k;
        EXPECT_GT(ms.solute_k_exponent[1][k], 3000.0) << k;
        EXPECT_EQ(ms.solute_k_exponent[2][k], ms.solute_k_exponent[1][k]) << k;
        EXPECT_EQ(ms.solute_name[1][k].substr(0, 2), "C ") << k;
    }
    // A zero width of a marker becomes 1 % of its retention time.
    const long marker = static_cast<long>(std::lround((ms.solute_k_exponent[1][2] - 3000.0)));
    EXPECT_DOUBLE_EQ(records().work.pseudo_compound_peak_width[marker],
                     0.01 * records().work.pseudo_compound_retention_time[marker]);
}

}  // namespace
}  // namespace gc

namespace gc {
namespace {

// The default sample and the retention-time list on a regular continuum:
// position p elutes at 20.07 + 0.2·p °C after 10·p s with a width of 20 s, so
// 1.5 widths are 3 positions; B = 3000 + p names the position, A is constant,
// and A and B lie on one line, so a companion's B tells the time it was
// placed at.
class MarkerPeakSample : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        EngineWork& w = records().work;
        for (long p = 1; p <= 2100; ++p) {
            w.pseudo_compound_elution_temperature[p] = 273.0 + 20.07 + 0.2 * p;
            w.pseudo_compound_retention_time[p] = 10.0 * p;
            w.pseudo_compound_peak_width[p] = 20.0;
            w.pseudo_compound_carbon_number[p] = 5.0 + p / 60.0;
            w.pseudo_compound_k_prefactor[p] = 1e-7;
            w.pseudo_compound_k_exponent[p] = 3000.0 + p;
        }
        ms().holdup_time[1] = 1.0;  // 1.5 holdup times: 90 s
        records().colvar.rt_list_absent = 1;
    }
    void program2(std::initializer_list<double> temperatures) {
        // Program 1 alike, for the closing simulation of both methods.
        for (long c = 1; c <= 2; ++c) {
            long level = 1;
            for (double t : temperatures) {
                records().oven_programs.oven_temperature[c][level] = t;
                records().oven_programs.oven_ramp_rate[c][level] = 10.0;
                ++level;
            }
            ms().oven_level_count[c] = static_cast<std::int32_t>(temperatures.size());
        }
    }
    MainState& ms() { return records().main_state; }
    // Position a member stands for, from its B.
    double position(long m) { return ms().solute_k_exponent[1][m] - 3000.0; }
};

TEST_F(MarkerPeakSample, ThreeLevelsGiveThreePairsPerRampAndHoldPairs) {
    program2({40.0, 150.0, 300.0});
    // Holds at most 1.5 holdup times at level 1 and none at level 2: ramp pairs only.
    records().oven_programs.oven_hold_time[1][1] = 90.0;
    build_marker_peak_sample();
    ASSERT_EQ(ms().solute_count[1], 12);
    // Ramp 1 at 62, 95 and 128 °C, ramp 2 at 180, 225 and 270 °C: the first
    // positions eluting above them; each companion 1.5 widths earlier.
    const double markers[] = {210, 375, 540, 800, 1025, 1250};
    for (long m = 1; m <= 6; ++m) {
        EXPECT_DOUBLE_EQ(position(2 * m), markers[m - 1]) << m;
        EXPECT_NEAR(position(2 * m - 1), markers[m - 1] - 3, 1e-9) << m;
        EXPECT_EQ(ms().solute_k_exponent[2][2 * m - 1], ms().solute_k_exponent[1][2 * m - 1]);
    }

    // A first hold above 1.5 holdup times and a positive middle hold add a
    // pair each ahead of their ramp. Nothing elutes during these holds: the
    // marker is the last of positions 101..199 in the first half of 100..200.
    SetUp();
    program2({40.0, 150.0, 300.0});
    records().oven_programs.oven_hold_time[1][1] = 91.0;
    records().oven_programs.oven_hold_time[2][2] = 30.0;
    build_marker_peak_sample();
    ASSERT_EQ(ms().solute_count[1], 16);
    const double with_holds[] = {149, 210, 375, 540, 149, 800, 1025, 1250};
    for (long m = 1; m <= 8; ++m) EXPECT_DOUBLE_EQ(position(2 * m), with_holds[m - 1]) << m;
    // The hold companion is searched above the marker and placed on that line
    // 1.5 widths before it.
    EXPECT_NEAR(position(1), 146.0, 1e-9);
}

TEST_F(MarkerPeakSample, HoldMarkerAmongThoseElutingDuringTheHold) {
    program2({40.0, 150.0, 300.0});
    records().oven_programs.oven_hold_time[2][2] = 30.0;
    EngineWork& w = records().work;
    for (long p = 600; p <= 610; ++p) w.pseudo_compound_elution_temperature[p] = 150.0 + 273.0;
    build_marker_peak_sample();
    ASSERT_EQ(ms().solute_count[1], 14);
    // 600..610 elute during the hold: the last one before the middle time 6050 s.
    EXPECT_DOUBLE_EQ(position(8), 604.0);
    // The ramp after it is searched from position 610 on.
    EXPECT_DOUBLE_EQ(position(10), 800.0);
}

TEST_F(MarkerPeakSample, RampMarkersBelowPosition50MoveTo50) {
    program2({0.0, 30.0});
    build_marker_peak_sample();
    ASSERT_EQ(ms().solute_count[1], 10);
    for (long m = 1; m <= 5; ++m) {
        EXPECT_DOUBLE_EQ(position(2 * m), 50.0) << m;
        EXPECT_NEAR(position(2 * m - 1), 47.0, 1e-9) << m;
    }
}

TEST_F(MarkerPeakSample, RetentionTimesBecomePseudoCompounds) {
    program2({40.0, 330.0});
    RtList& rt = records().rt_list;
    rt.rt_list_count = 3;
    rt.rt_list_value[1] = 5.0;     // before the first: position 1 unchanged
    rt.rt_list_value[2] = 1234.0;  // between 123 and 124
    rt.rt_list_value[3] = 1e9;     // beyond every one: the last real position
    build_marker_peak_sample();
    ASSERT_EQ(ms().solute_count[1], 3);
    EXPECT_EQ(ms().solute_count[2], 3);
    EXPECT_DOUBLE_EQ(position(1), 1.0);
    EXPECT_DOUBLE_EQ(ms().solute_carbon_number[1][1], records().work.pseudo_compound_carbon_number[1]);
    EXPECT_NEAR(position(2), 123.4, 1e-9);
    EXPECT_DOUBLE_EQ(ms().solute_carbon_number[1][2], records().work.pseudo_compound_carbon_number[123]);
    EXPECT_DOUBLE_EQ(position(3), 2100.0);
    for (long i = 1; i <= 3; ++i) {
        EXPECT_EQ(ms().solute_included[1][i], 1) << i;
        EXPECT_EQ(ms().solute_included[2][i], 1) << i;
        EXPECT_EQ(ms().solute_k_exponent[2][i], ms().solute_k_exponent[1][i]) << i;
    }
    // Named by 100 × carbon number: C[123] = 5 + 123/60.
    EXPECT_EQ(ms().solute_name[1][2], "C  705.00");
}

}  // namespace
}  // namespace gc
