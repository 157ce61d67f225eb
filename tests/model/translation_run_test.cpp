// Whole method translations through run_engine, started the way the window
// starts them: its default method over the engine defaults, the oven levels
// raised, error_code cleared and slot 2 current (the input-string builder
// leaves it there).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/model/coupled_columns.h"
#include "engine/model/flow_model.h"
#include "engine/model/run_engine.h"
#include "engine/session/window_protocol.h"
#include "engine/state/records.h"

namespace gc {
namespace {

class TranslationRun : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        write_window_default_method();
    }

    void solve_for(int choice) {
        MainState& ms = records().main_state;
        ms.solve_translate = choice == 0;
        ms.solve_best = choice == 1;
        ms.solve_fast = choice == 2;
        ms.solve_custom = choice == 3;
    }

    // What the window does around a method-translation run.
    void run() {
        MainState& ms = records().main_state;
        OvenPrograms& op = records().oven_programs;
        records().colvar.mt_run_flag = 1;
        ms.mt_mode = 1;
        ms.fc_run = 0;
        for (long l = 2; l <= kLevels; ++l)
            if (op.oven_temperature[1][l - 1] + 5 > op.oven_temperature[1][l])
                op.oven_temperature[1][l] = op.oven_temperature[1][l - 1] + 5;
        ms.error_code = 0;
        records().colvar.current_column = 2;
        run_engine();
        for (long c : {1L, 2L, 5L})
            ms.inlet_pressure_gauge[c] = ms.inlet_pressure[c] - ms.ambient_pressure[c];
        // The display copies the level count and leaves the run-mode bytes so.
        ms.oven_level_count[2] = ms.oven_level_count[1];
        ms.translation_run = 1;
        ms.sample_run = 0;
    }

    MainState& ms() { return records().main_state; }
    OvenPrograms& op() { return records().oven_programs; }
};

TEST_F(TranslationRun, DefaultMethodTranslatesToTheShorterColumn) {
    run();
    EXPECT_EQ(ms().error_code, 0);
    EXPECT_EQ(records().colvar.translation_pass_active, 0);
    EXPECT_DOUBLE_EQ(ms().column_flow[2], 1.4);
    EXPECT_EQ(ms().setpoint_kind[2], 2);
    EXPECT_EQ(ms().oven_level_count[2], 2);
    EXPECT_DOUBLE_EQ(op().oven_temperature[2][1], 40.0);
    EXPECT_DOUBLE_EQ(op().oven_temperature[2][2], 330.0);
    // Half the length at the same flow: about half the holdup time, so about
    // twice the rate and half the holds.
    const double ratio = ms().holdup_time[1] / ms().holdup_time[2];
    EXPECT_GT(op().oven_ramp_rate[2][1], 8.5 * ratio * 0.8);
    EXPECT_LT(op().oven_ramp_rate[2][1], 8.5 * ratio * 1.2);
    for (long l = 1; l <= 2; ++l) {
        const double h = op().oven_hold_time[2][l];
        EXPECT_GE(h, 0.0) << l;
        EXPECT_EQ(std::fmod(h, 3.0), 0.0) << l;
    }
    EXPECT_DOUBLE_EQ(op().oven_hold_time[1][2], 60.0);  // the final hold of program 1 survives
    // The final hold scales with the ratio of the last ramp rates, on the 3 s step.
    const long double final_hold = 60.0L * 8.5 / op().oven_ramp_rate[2][1] / 3;
    EXPECT_EQ(op().oven_hold_time[2][2], static_cast<double>(3 * std::nearbyint(final_hold)));
    EXPECT_NEAR(ms().run_time[1], 60.0 + 60.0 + 290.0 / 8.5 * 60.0, 1e-9);
    EXPECT_GT(ms().run_time[1] / ms().run_time[2], 1.5);
    // The window's first run has an empty retention-time list: the marker
    // list stays as the peaks of both methods.
    EXPECT_EQ(records().work.empty_rt_list_flag, 1);
    ASSERT_GE(ms().solute_count[1], 2);
    EXPECT_EQ(ms().solute_count[2], ms().solute_count[1]);
    for (long k = 1; k <= ms().solute_count[1]; ++k) {
        EXPECT_GT(ms().retention_time[1][k], 0.0) << k;
        EXPECT_GT(ms().retention_time[2][k], 0.0) << k;
        EXPECT_GT(ms().peak_width[2][k], 0.0) << k;
    }
}

TEST_F(TranslationRun, MirrorsKeepTheSetPointsTheRunStartedWith) {
    struct Start {
        double flow, velocity, holdup, gauge;
    };
    Start start[3];
    for (long c = 1; c <= 2; ++c)
        start[c] = {ms().column_flow[c], ms().average_velocity[c], ms().holdup_time[c],
                    ms().inlet_pressure_gauge[c]};
    ms().column_flow[2] = 0.9;  // the user's flow, replaced by the Translate flow
    start[2].flow = 0.9;
    run();
    ASSERT_EQ(ms().error_code, 0);
    const Colvar& cv = records().colvar;
    for (long c = 1; c <= 2; ++c) {
        EXPECT_EQ(cv.velocity_mirror[c], start[c].velocity) << c;
        EXPECT_EQ(cv.holdup_time_mirror[c], start[c].holdup) << c;
        EXPECT_EQ(cv.gauge_pressure_mirror[c], start[c].gauge) << c;
    }
    EXPECT_EQ(cv.flow_mirror[1], start[1].flow);
    // The exception: the solved flow of the new column.
    EXPECT_DOUBLE_EQ(cv.flow_mirror[2], 1.4);
    EXPECT_DOUBLE_EQ(ms().column_flow[2], 1.4);
}

TEST_F(TranslationRun, WithoutRetentionTimesTheBuiltInAlkanesAreTheSolutes) {
    // At most one retention time after a list keyword that was not "RT": the
    // 32 n-alkanes go to list 1, and list 2 gets their entries with a count
    // of 0. An error of the original column's flow model stops the run right
    // after, so the lists stay as the driver made them.
    records().colvar.rt_list_absent = 1;
    records().rt_list.rt_list_count = 1;
    op().regulation_mode[1] = 7;
    run();
    EXPECT_EQ(ms().error_code, 155);
    EXPECT_EQ(records().colvar.translation_pass_active, 0);
    EXPECT_EQ(ms().solute_count[1], 32);
    EXPECT_EQ(ms().solute_count[2], 0);
    EXPECT_DOUBLE_EQ(ms().solute_k_exponent[1][32], 12598.97);  // C38
    for (long k = 1; k <= 32; ++k) {
        EXPECT_EQ(ms().solute_k_prefactor[2][k], ms().solute_k_prefactor[1][k]) << k;
        EXPECT_EQ(ms().solute_k_exponent[2][k], ms().solute_k_exponent[1][k]) << k;
    }
}

TEST_F(TranslationRun, DefaultSampleOfMarkerPairs) {
    records().colvar.rt_list_absent = 1;
    run();
    ASSERT_EQ(ms().error_code, 0);
    // First hold (60 s) below 1.5 holdup times: only the ramp's five pairs.
    ASSERT_GT(ms().holdup_time[1] * 60 * 1.5, 60.0);
    ASSERT_EQ(ms().solute_count[1], 10);
    EXPECT_EQ(ms().solute_count[2], 10);
    for (long k = 1; k <= 10; ++k) {
        const std::string& name = ms().solute_name[1][k];
        ASSERT_EQ(name.size(), 9u) << k;
        EXPECT_EQ(name.substr(0, 2), "C ") << k;
        EXPECT_EQ(name, ms().solute_name[2][k]);
        EXPECT_NEAR(std::stod(name.substr(2)), ms().solute_carbon_number[1][k] * 100, 0.005) << name;
    }
    for (long m = 1; m <= 5; ++m) {
        // The companion elutes about 1.5 widths of its marker earlier on the original method.
        const double gap = ms().retention_time[1][2 * m] - ms().retention_time[1][2 * m - 1];
        EXPECT_NEAR(gap / ms().peak_width[1][2 * m], 1.5, 0.3) << m;
        if (m > 1) {
            EXPECT_GT(ms().retention_time[1][2 * m], ms().retention_time[1][2 * m - 2]);
        }
    }
}

TEST_F(TranslationRun, RetentionTimeListBecomesThePeaks) {
    records().rt_list.rt_list_count = 3;
    records().rt_list.rt_list_value[1] = 300.0;
    records().rt_list.rt_list_value[2] = 900.0;
    records().rt_list.rt_list_value[3] = 1500.0;
    run();
    ASSERT_EQ(ms().error_code, 0);
    ASSERT_EQ(ms().solute_count[1], 3);
    for (long k = 1; k <= 3; ++k)
        EXPECT_NEAR(ms().retention_time[1][k], records().rt_list.rt_list_value[k], 3.0) << k;
    EXPECT_LT(ms().retention_time[2][3], ms().retention_time[1][3]);
}

TEST_F(TranslationRun, SolveForFlowsOfTheNewColumn) {
    struct Case {
        int choice;  // 1 Efficiency, 2 Speed
        int gas;
        double diameter;
        double flow;
    };
    const Case cases[] = {{1, 1, 0.25, 1.4}, {2, 1, 0.25, 2.0},  {1, 2, 0.25, 1.75},
                          {2, 2, 0.25, 2.5}, {1, 1, 0.1, 0.561}, {2, 1, 0.1, 0.801}};
    for (const Case& c : cases) {
        SetUp();
        solve_for(c.choice);
        ms().carrier_gas[2] = c.gas;
        ms().inner_diameter[2] = c.diameter;
        ms().film_thickness[2] = c.diameter;
        run();
        EXPECT_EQ(ms().error_code, 0);
        EXPECT_DOUBLE_EQ(ms().column_flow[2], c.flow) << c.choice << " gas " << c.gas << " d " << c.diameter;
        EXPECT_DOUBLE_EQ(records().colvar.flow_mirror[2], c.flow);
    }
}

TEST_F(TranslationRun, TranslateScalesTheOriginalFlow) {
    ms().column_flow[1] = 1.0;
    ms().inner_diameter[2] = 0.1;
    ms().film_thickness[2] = 0.1;
    run();
    EXPECT_DOUBLE_EQ(ms().column_flow[2], 0.401);

    SetUp();
    ms().column_flow[1] = 1.2;
    ms().carrier_gas[2] = 2;
    ms().inner_diameter[2] = 0.18;
    ms().film_thickness[2] = 0.18;
    run();
    EXPECT_DOUBLE_EQ(ms().column_flow[2], 1.08);
}

TEST_F(TranslationRun, CustomKeepsTheUsersSetPoint) {
    solve_for(3);
    ms().column_flow[2] = 1.0;
    run();
    EXPECT_EQ(ms().setpoint_kind[2], 2);
    EXPECT_DOUBLE_EQ(ms().column_flow[2], 1.0);
    // The program is still translated.
    EXPECT_NE(op().oven_ramp_rate[2][1], 8.5);
    EXPECT_GT(ms().run_time[2], 0.0);
}

TEST_F(TranslationRun, IsothermalHoldScalesWithTheHoldupTime) {
    solve_for(3);
    ms().oven_level_count[1] = 1;
    op().oven_hold_time[1][1] = 600.0;
    ms().inner_diameter[2] = 0.1;
    ms().film_thickness[2] = 0.1;
    for (long c = 1; c <= 2; ++c) {
        ms().setpoint_kind[c] = 4;
        records().colvar.setpoint_kind_mirror[c] = 4;
        op().regulation_mode[c] = 1;
    }
    ms().holdup_time[1] = 2.0;
    ms().holdup_time[2] = 1.0;
    run();
    EXPECT_EQ(ms().error_code, 0);
    EXPECT_NEAR(op().oven_hold_time[2][1], 300.0, 1e-6);
    EXPECT_DOUBLE_EQ(ms().run_time[1], 600.0);
    EXPECT_NEAR(ms().run_time[2], 300.0, 1e-6);
    EXPECT_NEAR(ms().holdup_time[1], 2.0, 1e-9);
    EXPECT_NEAR(ms().holdup_time[2], 1.0, 1e-9);
}

TEST_F(TranslationRun, IsothermalSampleIsOnePair) {
    records().colvar.rt_list_absent = 1;
    ms().oven_level_count[1] = 1;
    op().oven_temperature[1][1] = 120.0;
    op().oven_hold_time[1][1] = 600.0;
    run();
    ASSERT_EQ(ms().error_code, 0);
    ASSERT_EQ(ms().solute_count[1], 2);
    // The marker is the first pseudo-compound retained longer than six holdup
    // times; its companion elutes about 1.5 of its widths earlier.
    const double six_holdups = 6 * ms().holdup_time[1] * 60;
    EXPECT_GT(ms().retention_time[1][2], six_holdups);
    EXPECT_LT(ms().retention_time[1][2], six_holdups * 1.1);
    const double gap = ms().retention_time[1][2] - ms().retention_time[1][1];
    EXPECT_NEAR(gap / ms().peak_width[1][2], 1.5, 0.3);
    EXPECT_LT(ms().retention_time[2][2], ms().retention_time[1][2]);
}

TEST_F(TranslationRun, IsothermalWithoutHoldOnlyComputesTheFlows) {
    ms().oven_level_count[1] = 1;
    op().oven_hold_time[1][1] = 0.0;
    ms().inner_diameter[2] = 0.1;
    run();
    EXPECT_DOUBLE_EQ(ms().run_time[1], 0.0);
    EXPECT_DOUBLE_EQ(ms().run_time[2], 0.0);
    EXPECT_DOUBLE_EQ(ms().column_flow[2], 1.4);  // no Solve-for rule applied
    EXPECT_DOUBLE_EQ(ms().flow_temperature[2], 40.0);
    EXPECT_EQ(records().colvar.translation_pass_active, 0);
}

TEST_F(TranslationRun, SameColumnGivesTheSameProgram) {
    ms().column_length[2] = 30.0;
    ms().oven_level_count[1] = 3;
    op().oven_temperature[1][3] = 300.0;
    op().oven_temperature[1][2] = 150.0;
    op().oven_hold_time[1][1] = 120.0;
    op().oven_hold_time[1][2] = 30.0;
    op().oven_hold_time[1][3] = 300.0;
    op().oven_ramp_rate[1][1] = 10.0;
    op().oven_ramp_rate[1][2] = 6.0;
    run();
    EXPECT_EQ(ms().error_code, 0);
    for (long l = 1; l <= 3; ++l) {
        EXPECT_DOUBLE_EQ(op().oven_hold_time[2][l], op().oven_hold_time[1][l]) << l;
        EXPECT_DOUBLE_EQ(op().oven_temperature[2][l], op().oven_temperature[1][l]) << l;
    }
    for (long r = 1; r <= 2; ++r) EXPECT_DOUBLE_EQ(op().oven_ramp_rate[2][r], op().oven_ramp_rate[1][r]) << r;
    EXPECT_DOUBLE_EQ(ms().run_time[1], ms().run_time[2]);
}

TEST_F(TranslationRun, SameFilmRatioKeepsElutionTemperatures) {
    ms().column_length[2] = 10.0;
    ms().inner_diameter[2] = 0.1;
    ms().film_thickness[2] = 0.1;
    run();
    EXPECT_EQ(ms().error_code, 0);
    const double holdup_ratio = ms().holdup_time[1] / ms().holdup_time[2];
    EXPECT_NEAR(op().oven_ramp_rate[2][1] / 8.5, holdup_ratio, 0.1 * holdup_ratio);
    ASSERT_GE(ms().solute_count[1], 2);
    for (long k = 1; k <= ms().solute_count[1]; ++k)
        EXPECT_NEAR(ms().elution_temperature[2][k], ms().elution_temperature[1][k], 5.0) << k;
}

// Results that a later run must reproduce exactly.
std::vector<double> snapshot() {
    const MainState& ms = records().main_state;
    const OvenPrograms& op = records().oven_programs;
    std::vector<double> v;
    for (long c = 1; c <= 2; ++c) {
        v.insert(v.end(), {ms.column_flow[c], ms.average_velocity[c], ms.holdup_time[c], ms.inlet_pressure[c],
                           ms.run_time[c], double(ms.setpoint_kind[c]), double(ms.solute_count[c])});
        for (long l = 1; l <= 3; ++l)
            v.insert(v.end(), {op.oven_temperature[c][l], op.oven_hold_time[c][l], op.oven_ramp_rate[c][l]});
        for (long k = 1; k <= ms.solute_count[c]; ++k)
            v.insert(v.end(), {ms.retention_time[c][k], ms.peak_width[c][k], ms.resolution[c][k]});
    }
    return v;
}

TEST_F(TranslationRun, SameInputsSameResults) {
    run();
    const std::vector<double> first = snapshot();
    run();
    EXPECT_EQ(snapshot(), first);

    // A run that ends early (an isothermal program without hold) leaves
    // nothing that changes the next one.
    ms().oven_level_count[1] = 1;
    const double hold = op().oven_hold_time[1][1];
    op().oven_hold_time[1][1] = 0.0;
    run();
    ms().oven_level_count[1] = 2;
    op().oven_hold_time[1][1] = hold;
    run();
    EXPECT_EQ(snapshot(), first);

    // Nor does one that stops on an error of the flow model.
    op().regulation_mode[2] = 7;
    run();
    EXPECT_EQ(ms().error_code, 155);
    EXPECT_EQ(records().colvar.translation_pass_active, 0);
    op().regulation_mode[2] = 2;
    run();
    EXPECT_EQ(snapshot(), first);
}

TEST_F(TranslationRun, ConstantPressureNewColumnReachesTheFlowMidProgram) {
    solve_for(1);
    op().regulation_mode[2] = 1;
    run();
    ASSERT_EQ(ms().error_code, 0);
    // The set point afterwards is the flow of the mid-program pressure at
    // 40 °C: above the Efficiency flow, since the flow falls as the oven heats.
    EXPECT_EQ(ms().setpoint_kind[2], 2);
    const double first = ms().column_flow[2];
    EXPECT_GT(first, 1.4);

    // The middle temperature comes from program 1, whatever program 2 holds.
    op().oven_temperature[2][2] = 100.0;
    ms().oven_level_count[2] = 5;
    run();
    EXPECT_DOUBLE_EQ(ms().column_flow[2], first);

    // At that pressure the column carries the Efficiency flow at (40 + 330)/2 °C.
    records().colvar.current_column = 2;
    ms().setpoint_kind[2] = 1;
    ms().flow_temperature[2] = 185.0;
    compute_column_flow(1, 1, ms().column_length[2], ms().inner_diameter[2], ms().film_thickness[2]);
    EXPECT_NEAR(ms().column_flow[2], 1.4, 1e-6);
}

TEST_F(TranslationRun, RequestedRampRate) {
    records().colvar.ramp_set_given = 1;
    records().colvar.ramp_set_index = 1;
    records().colvar.ramp_set_value = 12.0;
    run();
    EXPECT_EQ(ms().error_code, 0);
    EXPECT_DOUBLE_EQ(op().oven_ramp_rate[2][1], 12.0);
    EXPECT_EQ(records().colvar.setpoint_kind_mirror[2], 3);
    EXPECT_EQ(ms().setpoint_kind[2], 3);

    // A rate of 0 or less, or a ramp the program does not have, is no request.
    // Ramp 2 of a two-level program would scale the velocity by the rate
    // stored after the final level, which no translation changes.
    for (const auto& [index, value] :
         {std::pair{1, 0.0}, std::pair{1, -4.0}, std::pair{0, 12.0}, std::pair{2, 12.0}, std::pair{3, 12.0}}) {
        SetUp();
        run();
        const double ordinary = op().oven_ramp_rate[2][1];
        SetUp();
        records().colvar.ramp_set_given = 1;
        records().colvar.ramp_set_index = index;
        records().colvar.ramp_set_value = value;
        run();
        EXPECT_DOUBLE_EQ(op().oven_ramp_rate[2][1], ordinary) << index << " " << value;
        EXPECT_EQ(records().colvar.setpoint_kind_mirror[2], 2);
    }
}

TEST_F(TranslationRun, UnreachableRequestedRateEndsOnTheNearestDisplayStep) {
    // 12.37 °C/min lies between the 0.1 steps: every translation misses it.
    records().colvar.ramp_set_given = 1;
    records().colvar.ramp_set_index = 1;
    records().colvar.ramp_set_value = 12.37;
    run();
    EXPECT_EQ(ms().error_code, 0);
    const double rate = op().oven_ramp_rate[2][1];
    EXPECT_NE(rate, 12.37);
    EXPECT_NEAR(rate, 12.37, 0.25);
    EXPECT_NEAR(rate * 10, std::nearbyint(rate * 10), 1e-9);
    EXPECT_EQ(records().colvar.setpoint_kind_mirror[2], 3);
    EXPECT_EQ(records().colvar.velocity_mirror[2], ms().average_velocity[2]);
    EXPECT_TRUE(std::isfinite(ms().run_time[2]));

    // The velocity left is the one the program shown was translated at: the
    // new column set to it by hand gives that program and run time again.
    const double velocity = ms().average_velocity[2];
    const double run_time = ms().run_time[2];
    std::vector<double> program;
    for (long l = 1; l <= 2; ++l)
        program.insert(program.end(), {op().oven_ramp_rate[2][l], op().oven_hold_time[2][l]});
    SetUp();
    solve_for(3);
    ms().setpoint_kind[2] = 3;
    records().colvar.setpoint_kind_mirror[2] = 3;
    ms().average_velocity[2] = velocity;
    run();
    for (long l = 1; l <= 2; ++l) {
        EXPECT_EQ(op().oven_ramp_rate[2][l], program[2 * (l - 1)]) << l;
        EXPECT_EQ(op().oven_hold_time[2][l], program[2 * (l - 1) + 1]) << l;
    }
    EXPECT_EQ(ms().run_time[2], run_time);
    EXPECT_EQ(ms().average_velocity[2], velocity);
}

TEST_F(TranslationRun, RampThatDoesNotHeatKeepsItsRateAndHold) {
    // As a method string can give it: no raise of the levels before the run.
    ms().oven_level_count[1] = 3;
    op().oven_temperature[1][2] = 200.0;
    op().oven_temperature[1][3] = 150.0;
    op().oven_hold_time[1][2] = 30.0;
    op().oven_hold_time[1][3] = 90.0;
    op().oven_ramp_rate[1][1] = 10.0;
    op().oven_ramp_rate[1][2] = 7.0;
    records().colvar.mt_run_flag = 1;
    ms().fc_run = 0;
    ms().error_code = 0;
    records().colvar.current_column = 2;
    run_engine();
    ASSERT_EQ(ms().error_code, 0);
    EXPECT_NE(op().oven_ramp_rate[2][1], 10.0);  // the heating ramp is translated
    EXPECT_EQ(op().oven_ramp_rate[2][2], 7.0);
    EXPECT_EQ(op().oven_hold_time[2][2], 30.0);
    // Final hold: scaled by the last rates, which are equal.
    EXPECT_EQ(op().oven_hold_time[2][3], 90.0);
    EXPECT_EQ(op().oven_temperature[2][3], 150.0);
}

TEST_F(TranslationRun, CoupledFlagWithoutSeriesSegmentComputesSingleColumns) {
    for (long c : {1L, 2L, 5L}) {
        ms().setpoint_kind[c] = 1;
        records().colvar.setpoint_kind_mirror[c] = 1;
        ms().inlet_pressure_gauge[c] = 100.0;
    }
    run();
    const std::vector<double> single = snapshot();
    ms().coupled_columns = 1;
    run();
    EXPECT_EQ(ms().error_code, 0);
    EXPECT_EQ(snapshot(), single);
    EXPECT_DOUBLE_EQ(ms().inlet_pressure_gauge[1], 100.0);
}

TEST_F(TranslationRun, CoupledColumnsBehindASeriesSegment) {
    ms().coupled_columns = 1;
    op().regulation_mode[1] = 1;
    op().regulation_mode[2] = 1;
    for (long c : {1L, 2L, 5L}) {
        ms().setpoint_kind[c] = 1;
        records().colvar.setpoint_kind_mirror[c] = 1;
        ms().inlet_pressure_gauge[c] = 100.0;
        ms().outlet_pressure[c] = 101.325;
        ms().segment_length[c] = 5.0;
        ms().segment_diameter[c] = 0.53;
    }
    // The first run finds the segment's inlet pressure; the next ones solve
    // the junction from it, which gives back the column's inlet pressure.
    run();
    ASSERT_EQ(ms().error_code, 0);
    const double segment_inlet = ms().segment_inlet_pressure[1];
    const double column_inlet = ms().inlet_pressure[1];
    EXPECT_GT(segment_inlet, column_inlet);
    run();
    ASSERT_EQ(ms().error_code, 0);
    EXPECT_GT(ms().junction_pressure, ms().outlet_pressure[1]);
    EXPECT_LT(ms().junction_pressure, segment_inlet);
    EXPECT_NEAR(ms().inlet_pressure[1], column_inlet, 0.01);
    EXPECT_NEAR(ms().inlet_pressure_gauge[1], 100.0, 0.01);
    EXPECT_TRUE(std::isfinite(ms().run_time[2]));
    EXPECT_GT(ms().run_time[2], 0.0);
}

TEST_F(TranslationRun, CoupledPreStepOnlyForPressureSetPoints) {
    ms().coupled_columns = 1;
    for (long c : {1L, 2L}) {
        op().regulation_mode[c] = 1;
        ms().outlet_pressure[c] = 101.325;
        ms().inlet_pressure_gauge[c] = 100.0;
        ms().segment_length[c] = 5.0;
        ms().segment_diameter[c] = 0.53;
        ms().segment_inlet_pressure[c] = 300.0;
    }
    // Slot 1 keeps a flow set point: the pre-step passes it by. Custom keeps
    // the new column's pressure set point through the translation.
    solve_for(3);
    ms().setpoint_kind[2] = 1;
    records().colvar.setpoint_kind_mirror[2] = 1;
    double p_in = 300.0, p_out = 101.325, total = 0.0, second = 0.0, junction = 0.0;
    solve_coupled_columns(p_in, p_out, junction, 5.0, 0.53, 0.0, ms().column_length[2], ms().inner_diameter[2],
                          ms().film_thickness[2], total, second, 1);
    ASSERT_GT(junction, 101.325);
    ASSERT_LT(junction, 300.0);
    run();
    ASSERT_EQ(ms().error_code, 0);
    // The mirrors are taken right after the pre-step.
    EXPECT_EQ(records().colvar.gauge_pressure_mirror[1], 100.0);
    EXPECT_NEAR(records().colvar.gauge_pressure_mirror[2], junction - ms().ambient_pressure[2], 1e-9);
    EXPECT_NEAR(ms().inlet_pressure_gauge[2], junction - ms().ambient_pressure[2], 1e-9);
}

}  // namespace
}  // namespace gc
