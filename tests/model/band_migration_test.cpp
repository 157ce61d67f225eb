#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "band_fixture.h"
#include "engine/model/alkanes.h"
#include "engine/tables/lookup_tables.h"

namespace gc::band_test {
namespace {

// Retention law of some n-alkanes on the reference phase.
struct Alkane {
    const char* name;
    double a;
    double b;  // K
};
constexpr Alkane kC5{"C5", 4.82891e-07, 3548.09};
constexpr Alkane kC8{"C8", 2.15009e-07, 4714.99};
constexpr Alkane kC10{"C10", 2.012812e-07, 5300.68};
constexpr Alkane kC16{"C16", 3.037388e-08, 7419.13};
constexpr Alkane kC20{"C20", 1.0028629e-08, 8678.5};
constexpr Alkane kC30{"C30", 4.49199573e-09, 10582.76};

// Phase ratio factor of a 0.25 mm column with a 0.25 µm film.
constexpr double kPhase = 4.0;

// Holdup-time line of the current column at T (K), s.
ext holdup_line(ext t) {
    double slope = 0, intercept = 0;
    long segment = 1;
    find_holdup_time_segment(t, slope, intercept, segment);
    return slope * t + static_cast<ext>(intercept);
}

// Independent reference: the time at which
//   ∫ dt / ((1 + k(T(t)))·tM) = 1,   k = kPhase·a·exp(b/T),
// by the midpoint rule in steps of h seconds, tM constant, T(t) a hold of
// `hold` s at t0 (°C) and then a linear ramp of `rate` °C/min.
struct Quadrature {
    double time;         // s
    double temperature;  // °C
};
Quadrature fine_quadrature(double a, double b, double tm, double t0, double hold, double rate, double t_end,
                           double h = 0.002) {
    auto temp = [&](double t) {
        if (t <= hold) return t0;
        const double ramped = t0 + rate * (t - hold) / 60;
        return rate > 0 ? std::min(ramped, t_end) : std::max(ramped, t_end);
    };
    double z = 0;
    for (double t = 0;; t += h) {
        const double tk = temp(t + h / 2) + 273;
        const double dz = h / ((1 + kPhase * a * std::exp(b / tk)) * tm);
        if (z + dz >= 1) {
            const double tr = t + h * (1 - z) / dz;
            return {tr, temp(tr)};
        }
        z += dz;
    }
}

class BandMigrationTest : public BandFixture {};

TEST_F(BandMigrationTest, IsothermalProgramGivesTheClosedForm) {
    for (double oven : {60.0, 100.0, 150.0, 220.0}) {
        set_column(1, 30, 0.25, 0.25, 1, 2, 1.0);
        set_program(1, {{oven, 0, 0}});
        prepare(1);
        const ext t = oven + 273;
        const ext tm = holdup_line(t);
        // The holdup line agrees with the flow model's holdup time at its own temperature.
        EXPECT_NEAR(static_cast<double>(tm), 60 * records().main_state.holdup_time[1], 1e-3 * tm) << oven;
        for (const Alkane& s : {kC5, kC10, kC16}) {
            const ext k = kPhase * static_cast<ext>(s.a) * std::exp(s.b / t);
            const BandResult r = migrate(1, s.a, s.b);
            const ext expected = (1 + k) * tm;
            if (expected > 60000) continue;  // still in the column after the final hold
            EXPECT_NEAR(r.retention_time, static_cast<double>(expected), 1e-11 * expected)
                << s.name << " at " << oven;
            EXPECT_EQ(r.elution_temperature, static_cast<double>(t)) << s.name << " at " << oven;
            EXPECT_NEAR(r.elution_holdup_time, static_cast<double>(tm), 1e-12 * tm);
            EXPECT_NEAR(records().main_state.last_retention_factor, static_cast<double>(k), 1e-12 * k);
        }
    }
}

// Constant linear velocity keeps the holdup time at 100·L/u whatever the
// temperature, so the band equation has a simple independent integral. The
// kernel's table lookups and weighted steps stay within 0.1 % of it (0.5 %
// is the demand; the deviations seen are below 0.02 %).
TEST_F(BandMigrationTest, LinearRampAgreesWithFineQuadrature) {
    struct Case {
        double rate;  // °C/min
        double hold;  // s
    };
    for (const Case& p : {Case{10, 60}, Case{5, 0}, Case{25, 120}}) {
        set_column(1, 30, 0.25, 0.25, 3, 3, 30.0);
        set_program(1, {{40, p.hold, p.rate}, {320, 0, 0}});
        prepare(1);
        const double tm = 100.0 * 30 / 30;
        ASSERT_NEAR(records().main_state.holdup_time[1] * 60, tm, 1e-6);
        for (const Alkane& s : {kC5, kC8, kC16, kC20, kC30}) {
            const BandResult r = migrate(1, s.a, s.b);
            const Quadrature q = fine_quadrature(s.a, s.b, tm, 40, p.hold, p.rate, 320);
            EXPECT_NEAR(r.retention_time, q.time, 0.001 * q.time) << s.name << " at " << p.rate << " °C/min";
            EXPECT_NEAR(r.elution_temperature - 273, q.temperature, 0.1) << s.name << " at " << p.rate;
            EXPECT_NEAR(r.elution_holdup_time, tm, 1e-9);
        }
    }
}

TEST_F(BandMigrationTest, FasterRampsEluteEarlierHeavierAlkanesLaterAndHotter) {
    set_column(1, 30, 0.25, 0.25, 1, 2, 1.0);
    double previous = std::numeric_limits<double>::infinity();
    for (double rate : {2.0, 5.0, 10.0, 20.0, 40.0}) {
        set_program(1, {{50, 0, rate}, {320, 0, 0}});
        prepare(1);
        const double rt = migrate(1, kC16.a, kC16.b).retention_time;
        EXPECT_LT(rt, previous) << rate;
        previous = rt;
    }

    set_program(1, {{40, 0, 10}, {320, 0, 0}});
    prepare(1);
    build_alkane_continuum();
    const EngineWork& w = records().work;
    BandResult before{};
    for (long q = 5; q <= 31; ++q) {  // C5 .. C36
        const long p = 60 * (q - 1) + 1;
        const BandResult r = migrate(1, w.pseudo_compound_k_prefactor[p], w.pseudo_compound_k_exponent[p]);
        if (q > 5) {
            EXPECT_GT(r.retention_time, before.retention_time) << "C" << alkane_carbon_number(q);
            EXPECT_GE(r.elution_temperature, before.elution_temperature) << "C" << alkane_carbon_number(q);
        }
        // A 30 m × 0.25 mm column: tens of thousands to a few hundred thousand plates.
        EXPECT_GT(r.plate_number, 1e4) << "C" << alkane_carbon_number(q);
        EXPECT_LT(r.plate_number, 5e5) << "C" << alkane_carbon_number(q);
        before = r;
    }
}

TEST_F(BandMigrationTest, GuardsOnTheRetentionLaw) {
    set_column(1, 30, 0.25, 0.25, 1, 2, 1.0);
    set_program(1, {{50, 60, 10}, {300, 0, 0}});
    prepare(1);
    const ProgramArrays p = arrays(1);

    // B = 0: retention time 0, plate number 1, nothing else written.
    BandResult r;
    r.elution_temperature = -1;
    r.elution_holdup_time = -2;
    compute_retention_and_width(1, 0.0, 1e-6, p.rates, p.holds, p.temps, r);
    EXPECT_EQ(r.retention_time, 0.0);
    EXPECT_EQ(r.plate_number, 1.0);
    EXPECT_EQ(r.elution_temperature, -1);
    EXPECT_EQ(r.elution_holdup_time, -2);

    // B below 0.5, or not a number, is a solute reported at 45000 s.
    for (double b : {0.3, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        compute_retention_and_width(1, b, 1e-6, p.rates, p.holds, p.temps, r);
        EXPECT_EQ(r.retention_time, 45000.0) << b;
    }
}

TEST_F(BandMigrationTest, HoldsMergeAndLevelsWithoutRampHoldForLong) {
    set_column(1, 30, 0.25, 0.25, 1, 2, 1.0);

    // Two levels at one temperature are one level with both holds.
    set_program(1, {{100, 60, 7}, {100, 60, 10}, {250, 0, 0}});
    prepare(1);
    const BandResult merged = migrate(1, kC16.a, kC16.b);
    set_program(1, {{100, 120, 10}, {250, 0, 0}});
    prepare(1);
    const BandResult single = migrate(1, kC16.a, kC16.b);
    EXPECT_EQ(merged.retention_time, single.retention_time);
    EXPECT_EQ(merged.elution_temperature, single.elution_temperature);

    // Rate 0 before the last level: a 60000 s hold, then the next temperature
    // without a ramp. C30 hardly moves at 100 °C and elutes isothermally at 200 °C.
    set_program(1, {{100, 0, 0}, {200, 0, 0}});
    prepare(1);
    const ext t1 = 373, t2 = 473;
    const ext tm1 = holdup_line(t1), tm2 = holdup_line(t2);
    const ext k1 = kPhase * static_cast<ext>(kC30.a) * std::exp(kC30.b / t1);
    const ext k2 = kPhase * static_cast<ext>(kC30.a) * std::exp(kC30.b / t2);
    const ext z1 = 60000 / ((1 + k1) * tm1);
    const BandResult r = migrate(1, kC30.a, kC30.b);
    const ext expected = 60000 + (1 - z1) * (1 + k2) * tm2;
    EXPECT_NEAR(r.retention_time, static_cast<double>(expected), 1e-9 * expected);
    EXPECT_EQ(r.elution_temperature, 473.0);
}

TEST_F(BandMigrationTest, LevelSegmentMemoAnswersAsTheLookup) {
    // Constant flow: a table whose segments end inside the oven range.
    set_column(1, 30, 0.25, 0.25, 2, 2, 1.0);
    set_program(1, {{40, 60, 10}, {330, 0, 0}});
    prepare(1);
    const ext nan = std::numeric_limits<ext>::quiet_NaN();
    LevelSegmentMemo memo;
    // Each temperature twice for its level (the second answer comes from the
    // memo), then a changed temperature for a level already looked up.
    const std::vector<ext> temperatures = {150, 253, 273, 313.15L, 603, 733, 734, 2000, nan, 1e300L};
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < temperatures.size(); ++i) {
            const long level =
                pass < 2 ? static_cast<long>(i) + 1 : static_cast<long>(temperatures.size() - i);
            const ext t = temperatures[i];
            SCOPED_TRACE(::testing::Message() << "pass " << pass << " T " << static_cast<double>(t));
            double slope = -1, intercept = -2, expected_slope = -1, expected_intercept = -2;
            long segment = -3, expected_segment = -3;
            find_holdup_time_segment(t, expected_slope, expected_intercept, expected_segment);
            memo.find(level, t, slope, intercept, segment);
            EXPECT_EQ(slope, expected_slope);
            EXPECT_EQ(intercept, expected_intercept);
            EXPECT_EQ(segment, expected_segment);
        }
    }
    // A migration with the memo is the migration without it.
    const ProgramArrays p = arrays(1);
    for (const Alkane& alkane : {kC5, kC16, kC30}) {
        double a = alkane.a;
        apply_phase_ratio(a);
        BandResult plain, memoized;
        compute_retention_and_width(1, alkane.b, a, p.rates, p.holds, p.temps, plain);
        LevelSegmentMemo shared;
        compute_retention_and_width(1, alkane.b, a, p.rates, p.holds, p.temps, memoized, &shared);
        compute_retention_and_width(1, alkane.b, a, p.rates, p.holds, p.temps, memoized, &shared);
        EXPECT_EQ(memoized.retention_time, plain.retention_time) << alkane.name;
        EXPECT_EQ(memoized.elution_temperature, plain.elution_temperature) << alkane.name;
        EXPECT_EQ(memoized.plate_number, plain.plate_number) << alkane.name;
    }
}

TEST_F(BandMigrationTest, KeptRampStepsGiveTheMigrationWithoutThem) {
    // A hold fit migrates one solute again and again with only the first
    // hold changed; a rate fit changes a ramp. Every result with kept steps
    // must be the result without them, with and without plate numbers, also
    // once the memo is full and old starts come back, and after the memo is
    // cleared for a new fit with the memory of its records. A dense family of
    // solutes between C5 and C30 has bands leaving in every part of a ramp,
    // its last, shortened step included.
    set_column(1, 30, 0.25, 0.25, 2, 2, 1.0);
    set_program(1, {{40, 60, 10}, {150, 30, 20}, {300, 120, 0}});
    prepare(1);
    ProgramArrays p = arrays(1);
    for (const byte_flag pass : {byte_flag{1}, byte_flag{0}}) {
        records().colvar.translation_pass_active = pass;
        RampStepMemo memo;
        for (int round = 0; round < 3; ++round) {
            if (round == 2) memo.clear();
            p.rates[2] = 20 + 7 * (round % 2);
            for (double f = 0; f <= 1; f += 1.0 / 128) {
                const double b = kC5.b + f * (kC30.b - kC5.b);
                double a = std::exp(std::log(kC5.a) + f * (std::log(kC30.a) - std::log(kC5.a)));
                apply_phase_ratio(a);
                // Holds from short to long move the band's position at every
                // step of the ramp after them.
                for (int trial = 0; trial < 24; ++trial) {
                    p.holds[1] = 60 + 25 * (trial % 12);
                    p.rates[1] = 10 + (trial / 12) * 0.5;
                    SCOPED_TRACE(::testing::Message() << "b " << b << " pass " << int(pass) << " round "
                                                      << round << " trial " << trial);
                    BandResult plain, kept;
                    compute_retention_and_width(1, b, a, p.rates, p.holds, p.temps, plain);
                    const double k_plain = records().main_state.last_retention_factor;
                    compute_retention_and_width(1, b, a, p.rates, p.holds, p.temps, kept, nullptr, &memo);
                    ASSERT_EQ(kept.retention_time, plain.retention_time);
                    ASSERT_EQ(kept.elution_temperature, plain.elution_temperature);
                    ASSERT_EQ(kept.elution_holdup_time, plain.elution_holdup_time);
                    ASSERT_EQ(kept.plate_number, plain.plate_number);
                    ASSERT_EQ(records().main_state.last_retention_factor, k_plain);
                }
            }
        }
    }
}

TEST_F(BandMigrationTest, BandLeavingDuringAHoldBeforeAWarmerLevel) {
    set_column(1, 30, 0.25, 0.25, 1, 2, 1.0);
    set_program(1, {{150, 600, 10}, {300, 0, 0}});
    prepare(1);
    const ext t = 423;
    const ext k = kPhase * static_cast<ext>(kC10.a) * std::exp(kC10.b / t);
    const ext expected = (1 + k) * holdup_line(t);
    ASSERT_LT(expected, 600);
    const BandResult r = migrate(1, kC10.a, kC10.b, 7);
    EXPECT_NEAR(r.retention_time, static_cast<double>(expected), 1e-11 * expected);
    EXPECT_EQ(r.elution_temperature, 423.0);
    // The first hold records k and the holdup time, also when it lasts 0 s.
    EXPECT_NEAR(records().main_state.last_initial_retention_factor, static_cast<double>(k), 1e-12 * k);
    EXPECT_NEAR(records().main_state.start_holdup_time[1][7], static_cast<double>(holdup_line(t)), 1e-9);

    set_program(1, {{150, 0, 10}, {300, 0, 0}});
    prepare(1);
    records().main_state.start_holdup_time[1][8] = 0;
    migrate(1, kC16.a, kC16.b, 8);
    EXPECT_NEAR(records().main_state.start_holdup_time[1][8], static_cast<double>(holdup_line(t)), 1e-9);
    EXPECT_NEAR(records().main_state.last_initial_retention_factor,
                static_cast<double>(kPhase * static_cast<ext>(kC16.a) * std::exp(kC16.b / t)), 1e-6);
}

TEST_F(BandMigrationTest, PlateNumberStaysOneDuringATranslationPass) {
    set_column(1, 30, 0.25, 0.25, 1, 2, 1.0);
    set_program(1, {{50, 60, 10}, {300, 0, 0}});
    prepare(1);
    const BandResult normal = migrate(1, kC16.a, kC16.b);
    records().colvar.translation_pass_active = 1;
    const BandResult pass = migrate(1, kC16.a, kC16.b);
    EXPECT_EQ(pass.plate_number, 1.0);
    EXPECT_GT(normal.plate_number, 1e4);
    EXPECT_EQ(pass.retention_time, normal.retention_time);
}

// The band leaves half-way down a cooling ramp: its elution temperature is
// the oven's at that moment, between the two levels.
TEST_F(BandMigrationTest, CoolingRampPlacesTheCrossingInTimeAndTemperature) {
    set_column(1, 30, 0.25, 0.25, 3, 3, 30.0);
    set_program(1, {{200, 0, 5}, {100, 0, 0}});
    prepare(1);
    const double tm = 100;
    const BandResult r = migrate(1, kC16.a, kC16.b);
    // Quadrature of the cooling ramp: a negative rate in the reference.
    const Quadrature q = fine_quadrature(kC16.a, kC16.b, tm, 200, 0, -5, 100);
    ASSERT_GT(q.temperature, 100);
    ASSERT_LT(q.temperature, 200);
    EXPECT_NEAR(r.retention_time, q.time, 0.005 * q.time);
    EXPECT_NEAR(r.elution_temperature - 273, 200 - 5 * r.retention_time / 60, 0.01);
}

// Inputs at the edges of every table the kernel reads: the checked build
// aborts on any index outside its array.
TEST_F(BandMigrationTest, ExtremeInputsStayInsideTheTables) {
    MainState& ms = records().main_state;
    OvenPrograms& op = records().oven_programs;
    set_column(1, 30, 0.25, 0.25, 1, 2, 1.0);

    // 128 levels, each with a ramp in the stored program, the last one too.
    for (long i = 1; i <= kLevels; ++i) {
        op.oven_temperature[1][i] = 30 + 2.0 * i;
        op.oven_hold_time[1][i] = 1;
        op.oven_ramp_rate[1][i] = 50;
    }
    ms.oven_level_count[1] = kLevels;
    prepare(1);
    const BandResult stuck = migrate(1, 1e-9, 1e5);
    EXPECT_GT(stuck.retention_time, 60000.0);
    EXPECT_EQ(stuck.elution_temperature, 30 + 2.0 * kLevels + 273);

    struct Case {
        double a, b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case laws[] = {{1e-7, 2.0}, {1e-30, 1e6}, {nan, 5000}, {1e3, 5000}, {1e-7, 1e9}, {0, 4000}};
    const std::initializer_list<Level> programs[] = {
        {{-60, 0, 100}, {400, 0, 0}},                             // from below the flow grid
        {{450, 0, 0.5}, {-60, 0, 0}},                             // cooling below the grid
        {{40, 0, 1e-9}, {4500, 0, 0}},                            // a crawling ramp, far above the gas data
        {{100, 0, -5}, {250, 5, 30}, {250, 5, 30}, {300, 0, 0}},  // a negative rate
    };
    for (const auto& program : programs) {
        set_program(1, program);
        prepare(1);
        for (const Case& c : laws) {
            const BandResult r = migrate(1, c.a, c.b);
            EXPECT_FALSE(std::isinf(r.retention_time)) << c.b;
        }
    }

    // No level count and no bore: one level, and plate numbers of 1000 each.
    ms.oven_level_count[1] = 0;
    ms.inner_diameter[1] = 0;
    const BandResult r = migrate(1, kC10.a, kC10.b);
    EXPECT_GT(r.retention_time, 0.0);
    EXPECT_NEAR(r.plate_number, 1000.0, 1e-9);
}

TEST_F(BandMigrationTest, PhaseRatio) {
    MainState& ms = records().main_state;
    records().colvar.current_column = 2;
    struct Case {
        double d, df, factor;
    };
    for (const Case& c : {Case{0.25, 0.25, 4}, Case{0.0, 0.25, 1}, Case{-0.1, 1.0, 1}, Case{0.1, 0.1, 4},
                          Case{0.53, 1.0, 4 / 0.53}}) {
        ms.inner_diameter[2] = c.d;
        ms.film_thickness[2] = c.df;
        double x = 2.5e-7;
        apply_phase_ratio(x);
        EXPECT_DOUBLE_EQ(x, 2.5e-7 * c.factor) << c.d;
    }
    // Formed in extended precision and rounded once: the double nearest to
    // 4·x·df/d, where forming it in double misses by one unit in the last place.
    struct Exact {
        double x, d, df, expected;
    };
    for (const Exact& c : {Exact{1.3e-6, 0.1, 0.1, 5.2e-6}, Exact{4.4e-6, 0.1, 0.18, 3.168e-5},
                           Exact{8.1e-8, 0.15, 0.14, 3.024e-7}}) {
        ms.inner_diameter[2] = c.d;
        ms.film_thickness[2] = c.df;
        double x = c.x;
        apply_phase_ratio(x);
        EXPECT_EQ(x, c.expected) << c.x << " " << c.d << " " << c.df;
    }
}

TEST_F(BandMigrationTest, ExponentialTableLookupAndItsEdges) {
    const ext a = 3;
    const ext e2 = 7.38905609893065;  // exp(2) as the table stores its elements
    struct Case {
        ext x;
        ext k;
    };
    const Case cases[] = {
        {2.0L, 1e-14L},                                   // x <= 2: no table, no prefactor
        {-40.0L, 1e-14L},                                 //
        {std::numeric_limits<ext>::quiet_NaN(), 1e-14L},  //
        {2.0005L, a * e2},                                // index 0: the value at x = 2
        {2.0012L, a * exp_table[1]},                      //
        {2.0024L, a * exp_table[2]},                      //
        {26.0L, a * exp_table[20000]},                    //
        {50.0L, a * exp_table[40000]},                    //
        {70.0L, a * exp_table[40000]},                    // held at exp(50)
        {std::numeric_limits<ext>::infinity(), a * exp_table[40000]},
    };
    for (const Case& c : cases) EXPECT_EQ(lookup_exp_table(a, c.x), c.k) << static_cast<double>(c.x);
    EXPECT_NEAR(static_cast<double>(e2), std::exp(2.0), 1e-14);
}

}  // namespace
}  // namespace gc::band_test
