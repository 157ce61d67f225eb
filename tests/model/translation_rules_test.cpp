// Rounding rules of the translated method: Solve-for flows, display steps of
// the ramp rates, the 3-second holds and the run time of a program.
#include <gtest/gtest.h>

#include <limits>

#include "engine/model/program_translation.h"
#include "engine/model/translation.h"
#include "engine/state/records.h"

namespace gc {
namespace {

TEST(TranslationRules, SolveForFlowsRoundUpToTheNextThousandth) {
    // Helium 1.0, hydrogen 1.25; diameters in mm.
    EXPECT_DOUBLE_EQ(efficiency_flow(1.0, 0.25), 1.4);
    EXPECT_DOUBLE_EQ(speed_flow(1.0, 0.25), 2.0);
    EXPECT_DOUBLE_EQ(efficiency_flow(1.25, 0.25), 1.75);
    EXPECT_DOUBLE_EQ(speed_flow(1.25, 0.25), 2.5);
    // 0.1 stored a hair above one tenth: 560 and 800 thousandths come out just
    // above the step, and adding half a thousandth rounds up.
    EXPECT_DOUBLE_EQ(efficiency_flow(1.0, 0.1), 0.561);
    EXPECT_DOUBLE_EQ(speed_flow(1.0, 0.1), 0.801);
    EXPECT_DOUBLE_EQ(translated_flow(1.0, 0.25, 1.0, 0.1, 1.0), 0.401);
    // An exact 1080 thousandths: the tie after adding a half goes to the even 1080.
    EXPECT_DOUBLE_EQ(translated_flow(1.2, 0.25, 1.0, 0.18, 1.25), 1.08);
}

TEST(TranslationRules, RampRatesOnTheDisplayStep) {
    struct Case {
        long double in;
        double out;
    };
    const Case cases[] = {
        {12.34L, 12.3},  {0.137L, 0.135},       {155.6L, 156.0}, {100.4L, 100.0},  {75.3L, 75.5},
        {50.04L, 50.0},  {5.57L, 5.6},          {1.53L, 1.55},   {0.433L, 0.44},   {0.0123L, 0.0125},
        {0.005L, 0.005}, {0.0000042L, 0.00001}, {0.0L, 0.00001}, {-3.0L, 0.00001},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(static_cast<double>(round_to_display_step(c.in)), c.out)
            << static_cast<double>(c.in);
}

TEST(TranslationRules, HoldsOnThreeSecondsNeverNegative) {
    struct Case {
        long double in;
        double out;
    };
    // 4.5 and 7.5 s are ties of the 3 s step and go to the even multiple (6 s).
    const Case cases[] = {{0.0L, 0.0}, {100.0L, 99.0}, {101.5L, 102.0}, {4.5L, 6.0},
                          {7.5L, 6.0}, {1.4L, 0.0},    {-5.0L, 0.0},    {59.9L, 60.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(static_cast<double>(round_hold_to_3s(c.in)), c.out) << static_cast<double>(c.in);
}

TEST(TranslationRules, RunTimeOfAProgram) {
    recreate_engine_records();
    MainState& ms = records().main_state;
    OvenPrograms& op = records().oven_programs;
    ms.oven_level_count[1] = 2;
    op.oven_temperature[1][1] = 40.0;
    op.oven_temperature[1][2] = 330.0;
    op.oven_hold_time[1][1] = 60.0;
    op.oven_hold_time[1][2] = 60.0;
    op.oven_ramp_rate[1][1] = 8.5;
    op.oven_ramp_rate[1][2] = 5.0;  // after the final level: no part of the run
    EXPECT_NEAR(program_run_time(1), 60.0 + 60.0 + 290.0 / 8.5 * 60.0, 1e-9);

    // However slow a ramp, it takes as long as its own rate says, and a slower
    // one never gives a shorter run: a time that no double holds (from
    // 9.6E-305 °C/min down to 0) counts as the largest double.
    const double longest = std::numeric_limits<double>::max();
    struct Case {
        double rate;     // °C/min
        double seconds;  // the run
    };
    const Case slow[] = {
        {1e-7, 120.0 + 290.0 / 1e-7 * 60.0},      // below the migration's slowest rate
        {1e-300, 120.0 + 290.0 / 1e-300 * 60.0},  // 1.74E304 s
        {1e-304, 120.0 + 290.0 / 1e-304 * 60.0},  // 1.74E308 s, still a double
        {9.6e-305, longest},                      // 1.8125E308 s
        {1e-320, longest},
        {5e-324, longest},
        {0.0, longest},
    };
    double previous = 0;
    for (const Case& c : slow) {
        SCOPED_TRACE(c.rate);
        op.oven_ramp_rate[1][1] = c.rate;
        const double run = program_run_time(1);
        if (c.seconds == longest) {
            EXPECT_EQ(run, longest);
        } else {
            EXPECT_NEAR(run, c.seconds, c.seconds * 1e-15);
        }
        EXPECT_GE(run, previous);
        previous = run;
    }

    // A ramp of no span at a rate of 0 has nothing to cover; a cooling ramp
    // too slow for a double counts as minus the largest one.
    op.oven_temperature[1][2] = 40.0;
    op.oven_ramp_rate[1][1] = 0.0;
    EXPECT_EQ(program_run_time(1), 120.0);
    op.oven_temperature[1][2] = 30.0;
    op.oven_ramp_rate[1][1] = 5e-324;
    EXPECT_EQ(program_run_time(1), -longest);
    op.oven_temperature[1][2] = 330.0;

    ms.oven_level_count[1] = 1;
    EXPECT_DOUBLE_EQ(program_run_time(1), 60.0);

    ms.oven_level_count[2] = 3;
    op.oven_temperature[2][1] = 50.0;
    op.oven_temperature[2][2] = 150.0;
    op.oven_temperature[2][3] = 250.0;
    op.oven_hold_time[2][2] = 30.0;
    op.oven_ramp_rate[2][1] = 10.0;
    op.oven_ramp_rate[2][2] = 20.0;
    EXPECT_NEAR(program_run_time(2), 30.0 + 600.0 + 300.0, 1e-9);

    // Three ramps of 6E307 s each add up to more than a double holds: the run
    // time stops at the largest double, and at minus it when they cool.
    ms.oven_level_count[1] = 4;
    for (long l = 1; l <= 3; ++l) op.oven_ramp_rate[1][l] = (1000.0 / 3.0) / 1e306;
    for (long l = 1; l <= 4; ++l) op.oven_temperature[1][l] = 40.0 + 1000.0 * (l - 1) / 3.0;
    EXPECT_EQ(program_run_time(1), longest);
    for (long l = 1; l <= 4; ++l) op.oven_temperature[1][l] = 1040.0 - 1000.0 * (l - 1) / 3.0;
    EXPECT_EQ(program_run_time(1), -longest);
}

}  // namespace
}  // namespace gc
