#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "band_fixture.h"
#include "engine/model/alkanes.h"
#include "engine/model/resolution.h"

namespace gc::band_test {
namespace {

class ChromatogramTest : public BandFixture {
   protected:
    // Lists 1 and 2 hold the n-alkanes C1..C32 (points 1..n), on both columns.
    static void load_alkanes(long n) {
        records().colvar.rt_list_absent = 1;
        load_alkane_compounds();
        for (long l = 1; l <= 2; ++l) records().main_state.solute_count[l] = static_cast<std::int32_t>(n);
    }
    // Both methods on the default column with the same program.
    static void two_methods(std::initializer_list<Level> levels) {
        for (long c = 1; c <= 2; ++c) {
            set_column(c, 30, 0.25, 0.25, 1, 2, 1.0);
            set_program(c, levels);
        }
    }
};

TEST_F(ChromatogramTest, FinalHoldWorkedValues) {
    struct Case {
        double last_peak, entry, hold;
    };
    const Case cases[] = {
        {200, 0, 300},  // 60 × Round(290/60)
        {1200, 1000, 300},
        {120, 0, 240},    // 60 × Round(3.5): ties to even
        {60, 0, 120},     // 60 × Round(2.5)
        {-500, 0, -420},  // a peak before the level: a negative hold, lifted later
        {std::numeric_limits<double>::quiet_NaN(), 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(final_level_hold(c.last_peak, c.entry), c.hold) << c.last_peak;
}

TEST_F(ChromatogramTest, TemperatureProgrammedRunOfBothMethods) {
    MainState& ms = records().main_state;
    const EngineWork& w = records().work;
    two_methods({{40, 60, 10}, {200, 0, 0}});
    load_alkanes(20);
    ms.solute_included[1][3] = 0;     // excluded: retention time 0
    ms.solute_k_exponent[1][4] = -1;  // no retention law: retention time 0
    ms.retention_time[1][4] = 77;
    ms.solute_included[2][5] = 0;  // excluded on the translated list: results kept
    ms.retention_time[2][5] = 555;
    ms.sample_run = 0;
    ms.translation_run = 1;
    simulate_chromatograms();

    EXPECT_EQ(ms.error_code, 0);
    EXPECT_EQ(records().colvar.current_column, 2);
    EXPECT_EQ(ms.retention_time[1][3], 0.0);
    EXPECT_EQ(ms.retention_time[1][4], 0.0);
    EXPECT_EQ(ms.retention_time[2][5], 555.0);
    for (long k : {1L, 2L, 6L, 10L, 15L, 20L}) {
        for (long c = 1; c <= 2; ++c) {
            const double expected = 4 * ms.elution_holdup_time[c][k] * (1 + ms.retention_factor[c][k]) /
                                    std::sqrt(ms.plate_number[c][k]);
            EXPECT_NEAR(ms.peak_width[c][k], expected, 1e-12 * expected) << c << "/" << k;
            EXPECT_GT(ms.plate_number[c][k], 1e4) << c << "/" << k;
        }
        // The same column and program: the same chromatogram.
        EXPECT_EQ(ms.retention_time[1][k], ms.retention_time[2][k]) << k;
    }
    // Elution order by retention time, with the excluded solute at the end.
    EXPECT_EQ(ms.elution_order[1][20], 3);
    for (long p = 2; p <= 18; ++p)
        EXPECT_LE(ms.retention_time[1][ms.elution_order[1][p - 1]],
                  ms.retention_time[1][ms.elution_order[1][p]]);
    // The excluded solute closes the order with its stored 0: last peak at 0,
    // and the final hold (from a negative value) at 0.
    EXPECT_EQ(ms.last_peak_time[1], 0.0);
    EXPECT_EQ(records().oven_programs.oven_hold_time[1][2], 0.0);
    EXPECT_EQ(w.band_reference_temperature, 313.0);
    EXPECT_DOUBLE_EQ(w.diameter_factor, 0.025 * 0.025);
}

// The band-model values of a column, each formed at extended precision and
// rounded once: 0.25 mm gives exactly the double nearest 0.000625 cm².
TEST_F(ChromatogramTest, BandModelValuesOfAColumn) {
    MainState& ms = records().main_state;
    EngineWork& w = records().work;
    set_program(1, {{50, 0, 10}, {250, 0, 0}});
    set_program(2, {{40, 0, 20}, {240, 0, 0}});
    for (long c = 1; c <= 2; ++c) {
        ms.inlet_pressure[c] = 150;
        w.final_inlet_pressure[c] = 250;
        w.outlet_velocity_pair[c][1] = 30;
        w.outlet_velocity_pair[c][2] = 40;
    }
    struct Case {
        double diameter;  // mm
        double factor;    // cm²
    };
    for (const Case& d : {Case{0.25, 0.000625}, Case{0.32, 0.001024}, Case{0.1, 0.0001}}) {
        ms.inner_diameter[2] = d.diameter;
        set_band_model_values(2);
        EXPECT_EQ(w.diameter_factor, d.factor) << d.diameter;
    }
    EXPECT_EQ(w.band_pressure_start, 150.0);
    EXPECT_EQ(w.band_reference_temperature, 313.0);
    EXPECT_EQ(w.band_pressure_slope, 0.5);  // (250 - 150) kPa over 200 K
    EXPECT_EQ(w.band_velocity_start, 30.0);
    EXPECT_EQ(w.band_velocity_slope, 0.05);
    // An isothermal original program takes the velocity slope of both columns.
    set_program(1, {{50, 0, 0}});
    set_band_model_values(2);
    EXPECT_EQ(w.band_velocity_slope, 0.0);
    EXPECT_EQ(w.band_pressure_slope, 0.5);
}

// The heaviest alkanes elute in the final level: its hold ends 90 s after
// the last peak, in whole minutes.
TEST_F(ChromatogramTest, FinalHoldFollowsTheLastPeak) {
    MainState& ms = records().main_state;
    const EngineWork& w = records().work;
    two_methods({{40, 60, 10}, {200, 0, 0}});
    load_alkanes(20);
    records().oven_programs.oven_hold_time[1][2] = 1234;
    simulate_chromatograms();
    const long last = ms.elution_order[1][20];
    EXPECT_EQ(last, 20);
    ASSERT_EQ(w.final_level_temperature, 200.0);
    ASSERT_GT(w.final_level_entry_time, 900.0);  // 60 s + 16 min of ramp
    EXPECT_EQ(ms.last_peak_time[1], ms.retention_time[1][20]);
    const double hold = final_level_hold(ms.retention_time[1][20], w.final_level_entry_time);
    EXPECT_GT(hold, 0.0);
    EXPECT_EQ(records().oven_programs.oven_hold_time[1][2], hold);

    // Nothing reaches the final level: its hold is left at 0.
    two_methods({{40, 60, 10}, {200, 0, 0}});
    load_alkanes(3);
    records().oven_programs.oven_hold_time[1][2] = 1234;
    simulate_chromatograms();
    EXPECT_EQ(records().oven_programs.oven_hold_time[1][2], 0.0);
}

TEST_F(ChromatogramTest, IsothermalAndSlowRamps) {
    MainState& ms = records().main_state;
    const EngineWork& w = records().work;
    two_methods({{150, 600, 0}});
    load_alkanes(10);
    simulate_chromatograms();
    EXPECT_EQ(records().colvar.current_column, 1);  // continuum-style run: list 1 only
    EXPECT_EQ(w.band_pressure_slope, 0.0);
    EXPECT_EQ(w.band_velocity_slope, 0.0);
    EXPECT_GT(ms.retention_time[1][10], 0.0);
    EXPECT_EQ(ms.retention_time[2][10], 0.0);

    // A ramp slower than 0.0009 °C/min counts as none and is back afterwards.
    two_methods({{100, 0, 0.0005}, {200, 0, 0}});
    load_alkanes(10);
    simulate_chromatograms();
    EXPECT_EQ(records().oven_programs.oven_ramp_rate[1][1], 0.0005);
    EXPECT_EQ(ms.elution_temperature[1][10], 373.0);  // eluted in the 60000 s hold at 100 °C
}

TEST_F(ChromatogramTest, TranslationPassSkipsWidthsOfTheOriginalOnly) {
    MainState& ms = records().main_state;
    two_methods({{50, 0, 10}, {250, 0, 0}});
    load_alkanes(8);
    ms.sample_run = 0;
    ms.translation_run = 1;
    records().colvar.translation_pass_active = 1;
    ms.peak_width[1][5] = -3;
    ms.resolution[1][5] = -4;
    simulate_chromatograms();
    EXPECT_EQ(ms.peak_width[1][5], -3);
    EXPECT_EQ(ms.resolution[1][5], -4);
    EXPECT_EQ(ms.plate_number[1][5], 1.0);
    // The translated list gets widths (from a plate number of 1) and statistics.
    EXPECT_GT(ms.peak_width[2][5], 0.0);
    EXPECT_NE(ms.elution_order[2][1], 0);
}

// A plate number below 1 on the original method flags 333: the translated
// list is not simulated and the routine still ends without an error.
TEST_F(ChromatogramTest, PlateNumberBelowOneStopsTheTranslatedList) {
    MainState& ms = records().main_state;
    // A first hold that moves the band restarts the plate sum from 0.
    two_methods({{50, 60, 10}, {250, 0, 0}});
    load_alkanes(5);
    ms.sample_run = 0;
    ms.translation_run = 1;
    ms.solute_diffusion_coefficient[1][2] = 1e7;  // cm²/s: a plate height of metres
    ms.retention_time[2][3] = 12345;
    ms.peak_width[1][2] = 9;
    simulate_chromatograms();
    EXPECT_LT(ms.plate_number[1][2], 1.0);
    EXPECT_EQ(ms.peak_width[1][2], 9.0);
    EXPECT_EQ(ms.retention_time[2][3], 12345.0);
    EXPECT_EQ(ms.error_code, 0);
}

TEST_F(ChromatogramTest, NegativeHoldBeforeTheLastPeakIsLifted) {
    MainState& ms = records().main_state;
    two_methods({{50, 0, 10}, {100, -20, 10}, {200, 0, 0}});
    load_alkanes(5);  // C5 is out within the first ramp
    simulate_chromatograms();
    ASSERT_LT(ms.last_peak_time[1], 280.0);
    EXPECT_EQ(records().oven_programs.oven_hold_time[1][2], 0.0);
}

// The continuum from a hot start: light compounds meet the curve beyond its
// last point and exponents below the table; every index must stay in range.
TEST_F(ChromatogramTest, HotStartContinuumRun) {
    MainState& ms = records().main_state;
    const EngineWork& w = records().work;
    two_methods({{250, 0, 10}, {330, 300, 0}});
    build_alkane_continuum();
    for (long i = 1; i <= kContinuumSize; ++i) {
        ms.solute_k_prefactor[1][i] = w.pseudo_compound_k_prefactor[i];
        ms.solute_k_exponent[1][i] = w.pseudo_compound_k_exponent[i];
        ms.solute_included[1][i] = 1;
    }
    ms.solute_count[1] = static_cast<std::int32_t>(kContinuumSize);
    ms.sample_run = 1;
    ms.translation_run = 0;
    simulate_chromatograms();

    const double tm = ms.holdup_time[1] * 60;
    for (long i = 1; i <= kContinuumSize; ++i) {
        ASSERT_TRUE(std::isfinite(ms.retention_time[1][i])) << i;
        ASSERT_GE(ms.retention_time[1][i], 0.99 * tm) << i;
        ASSERT_GE(ms.elution_temperature[1][i], 523.0) << i;
        ASSERT_LE(ms.elution_temperature[1][i], 603.0) << i;
        ASSERT_GT(ms.peak_width[1][i], 0.0) << i;
    }
    // The lightest compounds are barely retained at 250 °C.
    EXPECT_LT(ms.retention_time[1][1], 1.02 * tm);  // tM grows with the oven temperature
    EXPECT_EQ(ms.error_code, 0);
    EXPECT_GT(ms.last_peak_time[1], ms.retention_time[1][1]);
}

}  // namespace
}  // namespace gc::band_test
