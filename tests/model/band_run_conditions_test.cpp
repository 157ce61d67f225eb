#include <gtest/gtest.h>

#include <cmath>

#include "band_fixture.h"

namespace gc::band_test {
namespace {

class RunConditionsTest : public BandFixture {
   protected:
    // Outlet velocity [cm/s] of a flow F [mL/min at 22 °C and ambient
    // pressure] leaving the bore (d - 0.002·df, mm) at t °C.
    static double outlet_velocity(double flow, double t, double d, double df) {
        const double radius_cm = (d - 0.002 * df) / 20;
        return flow * (t + 273) / (22 + 273) / 60 / (3.1416 * radius_cm * radius_cm);
    }
};

TEST_F(RunConditionsTest, ConstantPressureOutletVelocitiesAndRestoredFields) {
    MainState& ms = records().main_state;
    const EngineWork& w = records().work;
    set_column(1, 30, 0.25, 0.25, 1, 1, 80.0);
    set_program(1, {{50, 0, 10}, {250, 0, 0}});
    ms.sample_run = 0;
    records().colvar.current_column = 1;
    ms.flow_temperature[1] = 120;  // not the first level
    setup_flow_conditions();

    EXPECT_EQ(ms.flow_temperature[1], 120.0);
    EXPECT_EQ(ms.column_length[1], 30.0);
    EXPECT_EQ(ms.outlet_pressure[1], ms.ambient_pressure[1]);
    EXPECT_EQ(ms.setpoint_kind[1], 1);
    EXPECT_EQ(records().colvar.current_column, 1);
    EXPECT_EQ(ms.coupled_length, 30.0);
    EXPECT_EQ(w.coupled_result_1, 1.0);
    EXPECT_EQ(w.coupled_result_2, 1.0);

    // As the simulation calls it: the flow temperature at the first level.
    ms.flow_temperature[1] = 50;
    setup_flow_conditions();
    EXPECT_EQ(ms.flow_temperature[1], 50.0);
    // Constant pressure: the final inlet pressure is the set point, above ambient.
    EXPECT_NEAR(w.final_inlet_pressure[1], 80.0, 1e-6);

    // The flows at both levels, from the flow model alone.
    double flows[2];
    const double temps[2] = {50, 250};
    for (int i = 0; i < 2; ++i) {
        ms.flow_temperature[1] = temps[i];
        compute_column_flow(1, 1, 30, 0.25, 0.25);
        flows[i] = ms.column_flow[1];
    }
    EXPECT_NEAR(w.final_flow[1], flows[1], 1e-3 * flows[1]);  // through the constant-flow table
    for (int i = 0; i < 2; ++i) {
        const double expected = outlet_velocity(flows[i], temps[i], 0.25, 0.25);
        EXPECT_NEAR(w.outlet_velocity_pair[1][i + 1], expected, 5e-3 * expected) << temps[i];
    }
    for (long j = 1; j <= 200; ++j) ASSERT_EQ(w.axial_position_grid[j], j / 200.0);
}

TEST_F(RunConditionsTest, ConstantFlowFinalInletPressure) {
    MainState& ms = records().main_state;
    EngineWork& w = records().work;
    set_column(1, 30, 0.25, 0.25, 2, 2, 1.2);
    set_program(1, {{50, 0, 10}, {250, 0, 0}});
    prepare(1);
    const double inlet_first = ms.inlet_pressure[1];

    // Independent: the pressure that drives 1.2 mL/min at 250 °C.
    set_column(3, 30, 0.25, 0.25, 1, 2, 1.2);
    records().colvar.current_column = 3;
    ms.flow_temperature[3] = 250;
    compute_column_flow(1, 2, 30, 0.25, 0.25);
    EXPECT_GT(w.final_inlet_pressure[1], inlet_first);
    EXPECT_NEAR(w.final_inlet_pressure[1], ms.inlet_pressure[3], 2e-3 * ms.inlet_pressure[3]);

    // A one-level program has no final pressure.
    set_program(1, {{150, 0, 0}});
    prepare(1);
    EXPECT_EQ(w.final_inlet_pressure[1], 0.0);
    EXPECT_EQ(w.band_pressure_slope, 0.0);
    EXPECT_EQ(w.band_velocity_slope, 0.0);
}

TEST_F(RunConditionsTest, InletPressureInterpolatedOnTheFlowGrid) {
    MainState& ms = records().main_state;
    EngineWork& w = records().work;
    records().colvar.current_column = 4;
    ms.oven_level_count[4] = 2;
    ms.ambient_pressure[4] = 100;
    for (long i = 1; i <= kGrid; ++i) {
        ms.grid_temperature[i] = -10.0 + 20 * (i - 1);
        ms.grid_inlet_pressure[i] = 100.0 + i;
    }
    struct Case {
        std::int32_t regulation;
        double final_temperature;
        double expected;
    };
    const Case cases[] = {
        {2, 250, 214},    // on grid point 14
        {2, 260, 214.5},  // 10 °C above: the mean of the neighbours
        {3, -10, 201},    // below point 2: interpolated back from it
        {2, 1e6, 456},    // beyond the grid: its last point
        {1, 260, -7},     // constant pressure: left alone
    };
    for (const Case& c : cases) {
        records().oven_programs.regulation_mode[4] = c.regulation;
        records().oven_programs.oven_temperature[4][2] = c.final_temperature;
        w.final_inlet_pressure[4] = -7;
        inlet_pressure_at_final_temperature();
        EXPECT_DOUBLE_EQ(w.final_inlet_pressure[4], c.expected) << c.final_temperature;
    }
    // Interpolated at extended precision and rounded once: 100 + 0.4·1/20 + 100.
    records().oven_programs.regulation_mode[4] = 2;
    records().oven_programs.oven_temperature[4][2] = 231;
    ms.grid_inlet_pressure[13] = 100;  // 230 °C
    ms.grid_inlet_pressure[14] = 100.4;
    inlet_pressure_at_final_temperature();
    EXPECT_EQ(w.final_inlet_pressure[4], 200.02);
}

TEST_F(RunConditionsTest, SeriesSegmentOnlyWithAGeometry) {
    MainState& ms = records().main_state;
    set_column(1, 30, 0.25, 0.25, 1, 1, 80.0);
    set_program(1, {{50, 0, 10}, {250, 0, 0}});
    ms.sample_run = 0;
    ms.coupled_columns = 1;
    prepare(1);
    EXPECT_EQ(ms.segment_inlet_pressure[1], 0.0);
    const double inlet = ms.inlet_pressure[1];
    const double flow = ms.column_flow[1];

    ms.segment_length[1] = 5;
    ms.segment_diameter[1] = 0.25;
    ms.segment_film[1] = 0.25;
    prepare(1);
    EXPECT_EQ(records().colvar.current_column, 1);
    // A segment ahead of the column needs a higher pressure for the same flow.
    EXPECT_GT(ms.segment_inlet_pressure[1], inlet + 1);
    EXPECT_LT(ms.segment_inlet_pressure[1], 2 * inlet);
    EXPECT_DOUBLE_EQ(ms.inlet_pressure[1], inlet);
    EXPECT_DOUBLE_EQ(ms.column_flow[1], flow);
}

}  // namespace
}  // namespace gc::band_test
