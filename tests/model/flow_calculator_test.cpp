// Inlet figures of the flow calculator and their rounding steps.
#include "engine/model/flow_calculator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/model/flow_model.h"
#include "engine/state/records.h"

namespace gc {
namespace {

class FlowCalculator : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        ms().error_code = 0;
        // The flow-calculator slot as the window fills it: helium 30 m × 0.25 mm × 0.25 µm at 100 °C.
        records().colvar.current_column = 5;
        records().oven_programs.regulation_mode[5] = 1;
        ms().carrier_gas[5] = 1;
        ms().column_length[5] = 30;
        ms().inner_diameter[5] = 0.25;
        ms().film_thickness[5] = 0.25;
        ms().flow_temperature[5] = 100;
        ms().outlet_pressure[5] = 101.325;
        ms().setpoint_kind[5] = 2;
        ms().column_flow[5] = 1.0;
    }
    static MainState& ms() { return records().main_state; }
};

// 5.6·g·d to 8·g·d in tenths of mL/min, the low end truncated and the high
// end rounded. Nitrogen in 0.1 mm: 8 × 0.3125 × 0.1 × 10 lies just above 2.5
// in extended precision (the stored 0.1 is a little more than a tenth), so
// the high end is 0.3; double arithmetic would make it 2.5 exactly and give 0.2.
// Codes 5 and 6, which the window does not offer, still have their factors
// (0.275 and 0.33) behind them.
TEST_F(FlowCalculator, OptimumFlowRange) {
    struct Case {
        long gas;
        double diameter, low, high;
    };
    for (const Case& k : std::vector<Case>{{1, 0.25, 1.4, 2.0},
                                           {2, 0.25, 1.7, 2.5},
                                           {3, 0.25, 0.4, 0.6},
                                           {3, 0.1, 0.1, 0.3},
                                           {4, 1.0, 1.6, 2.3},
                                           {5, 1.0, 1.5, 2.2},
                                           {6, 1.0, 1.8, 2.6}}) {
        SCOPED_TRACE(testing::Message() << "gas " << k.gas << ", " << k.diameter << " mm");
        ms().carrier_gas[5] = static_cast<std::int32_t>(k.gas);
        ms().inner_diameter[5] = k.diameter;
        ms().film_thickness[5] = k.diameter;
        compute_flow_calculator_results();
        EXPECT_EQ(ms().error_code, 0);
        EXPECT_EQ(ms().optimum_flow_range[5][0], k.low);
        EXPECT_EQ(ms().optimum_flow_range[5][1], k.high);
    }
}

TEST_F(FlowCalculator, SplitlessValveTimeRange) {
    struct Case {
        double liner_flow, low, high;
    };
    // 10 mL/min: 20·V/F + 0.5 = 2.5 exactly, and the tie goes to 2.
    for (const Case& k : std::vector<Case>{{30, 0.1, 0.1}, {20, 0.1, 0.2}, {10, 0.2, 0.2}, {50, 0.0, 0.1}}) {
        SCOPED_TRACE(k.liner_flow);
        double low = -1, high = -1;
        splitless_valve_time_range(1.0, k.liner_flow, low, high);
        EXPECT_EQ(low, k.low);
        EXPECT_EQ(high, k.high);
    }
}

TEST_F(FlowCalculator, LinerFlowAtInjectorConditions) {
    // Injector at room temperature and an inlet at twice the ambient pressure: half the column flow.
    ms().injector_temperature[5] = ms().injector_temperature[0];
    ms().setpoint_kind[5] = 1;
    ms().inlet_pressure_gauge[5] = ms().ambient_pressure[5];
    compute_flow_calculator_results();
    ASSERT_GT(ms().column_flow[5], 0.5);
    EXPECT_NEAR(ms().liner_flow[5] / (ms().column_flow[5] / 2), 1.0, 1e-14);

    // Figures follow from the stored liner flow and the default liner volume of 1 mL.
    double low = 0, high = 0;
    splitless_valve_time_range(1.0, ms().liner_flow[5], low, high);
    EXPECT_EQ(ms().splitless_time_range[5][0], low);
    EXPECT_EQ(ms().splitless_time_range[5][1], high);

    // Default injector of 300 °C: the gas expands by (300 + 273)/(22 + 273).
    ms().injector_temperature[5] = 300;
    compute_flow_calculator_results();
    EXPECT_NEAR(ms().liner_flow[5] / (ms().column_flow[5] * 573 / 295 / 2), 1.0, 1e-14);
}

TEST_F(FlowCalculator, CoupledColumnsUseThePositiveSegmentInletPressure) {
    compute_flow_calculator_results();
    const double uncoupled = ms().liner_flow[5];
    ms().coupled_columns = 1;
    ms().segment_inlet_pressure[5] = 0;
    compute_flow_calculator_results();
    EXPECT_EQ(ms().liner_flow[5], uncoupled);

    ms().segment_inlet_pressure[5] = 400;
    compute_flow_calculator_results();
    EXPECT_NEAR(ms().liner_flow[5],
                (300.0 + 273) * ms().column_flow[5] / (22.0 + 273) * ms().ambient_pressure[5] / 400, 1e-14);
}

TEST_F(FlowCalculator, FlowIsFlooredBeforeTheLinerFigures) {
    ms().column_flow[5] = 0;  // the given flow, so the model keeps it
    compute_flow_calculator_results();
    EXPECT_EQ(ms().column_flow[5], kMinimumColumnFlow);
    const double inlet = ms().inlet_pressure_gauge[5] + ms().ambient_pressure[5];
    EXPECT_NEAR(ms().liner_flow[5] / (kMinimumColumnFlow * 573 / 295 * ms().ambient_pressure[5] / inlet), 1.0,
                1e-12);
    EXPECT_TRUE(std::isfinite(ms().splitless_time_range[5][0]));
}

TEST_F(FlowCalculator, UnknownGasCodeHasNoOptimumFlow) {
    for (const std::int32_t gas : {0, 7}) {
        ms().carrier_gas[5] = gas;
        compute_flow_calculator_results();
        EXPECT_EQ(ms().optimum_flow_range[5][0], 0.0);
        EXPECT_EQ(ms().optimum_flow_range[5][1], 0.0);
    }
}

// Every figure the calculator reports, for every slot.
std::vector<double> flow_calculator_figures() {
    const MainState& m = records().main_state;
    std::vector<double> v;
    for (long c = 1; c <= kSlots; ++c)
        for (const double x :
             {m.inlet_pressure[c], m.inlet_pressure_gauge[c], m.column_flow[c], m.average_velocity[c],
              m.holdup_time[c], m.liner_flow[c], m.splitless_time_range[c][0], m.splitless_time_range[c][1],
              m.optimum_flow_range[c][0], m.optimum_flow_range[c][1]})
            v.push_back(x);
    return v;
}

TEST_F(FlowCalculator, InvalidSlotSetsTheErrorAndWritesNothing) {
    compute_flow_calculator_results();
    ASSERT_EQ(ms().error_code, 0);
    const std::vector<double> before = flow_calculator_figures();
    for (const std::int32_t slot : {0, -1, static_cast<std::int32_t>(kSlots) + 1}) {
        SCOPED_TRACE(slot);
        records().colvar.current_column = slot;
        ms().error_code = 0;
        compute_flow_calculator_results();
        EXPECT_EQ(ms().error_code, kErrorColumnSlotOutOfRange);
        EXPECT_EQ(flow_calculator_figures(), before);
    }
}

}  // namespace
}  // namespace gc
