// Column transfers between the method-translation and flow-calculator panels.
#include "engine/session/column_transfers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/session/window_protocol.h"
#include "engine/state/records.h"

namespace gc {
namespace {

class ColumnTransfers : public ::testing::Test {
   protected:
    void SetUp() override { start_fresh_program(2026); }
    EngineRecords& r() { return records(); }
    MainState& ms() { return records().main_state; }
    OvenPrograms& op() { return records().oven_programs; }
    Colvar& cv() { return records().colvar; }
};

TEST_F(ColumnTransfers, MtColumnGoesToTheFlowCalculatorAtTheOriginalInitialTemperature) {
    for (int c : {1, 2}) {
        SCOPED_TRACE(c);
        start_fresh_program(2026);
        ms().column_length[2] = 12.0;
        ms().inner_diameter[2] = 0.18;
        ms().film_thickness[2] = 0.18;
        ms().carrier_gas[1] = 2;
        ms().carrier_gas[2] = 2;
        ms().outlet_pressure[1] = ms().outlet_pressure[2] = 101.325;
        get_mt();
        // Distinct values in what the copy must not use.
        op().oven_temperature[2][1] = 70.0;
        ms().flow_temperature[c] = 90.0;
        ms().flow_temperature[5] = 120.0;
        ms().injector_temperature[5] = 280.0;
        ms().liner_volume[5] = 0.9;
        ms().pressure_unit_mt = 1;
        ms().pressure_unit_fc = 3;

        copy_mt_column_to_fc(c);
        EXPECT_EQ(ms().flow_temperature[5], 40.0);
        EXPECT_EQ(ms().pressure_unit_fc, 1);
        EXPECT_EQ(ms().injector_temperature[5], 280.0);
        EXPECT_EQ(ms().liner_volume[5], 0.9);
        EXPECT_EQ(ms().ambient_pressure[5], 101.325);
        EXPECT_EQ(op().regulation_mode[5], 1);
        EXPECT_EQ(ms().column_length[5], ms().column_length[c]);
        EXPECT_EQ(ms().inner_diameter[5], ms().inner_diameter[c]);
        EXPECT_EQ(ms().film_thickness[5], ms().film_thickness[c]);
        EXPECT_EQ(ms().column_flow[5], ms().column_flow[c]);
        EXPECT_EQ(ms().average_velocity[5], ms().average_velocity[c]);
        EXPECT_EQ(ms().holdup_time[5], ms().holdup_time[c]);
        EXPECT_EQ(ms().inlet_pressure_gauge[5], ms().inlet_pressure_gauge[c]);
        EXPECT_EQ(ms().outlet_pressure[5], 101.325);
        EXPECT_EQ(ms().carrier_gas[5], 2);
        EXPECT_EQ(ms().setpoint_kind[5], ms().setpoint_kind[c]);
        EXPECT_EQ(cv().setpoint_kind_mirror[5], cv().setpoint_kind_mirror[c]);

        // The flow calculator at the initial oven temperature reproduces the
        // inlet pressure the method translation found for the column's flow.
        const double gauge = ms().inlet_pressure_gauge[c];
        const std::string mt_out = cv().mt_output_string;
        use_mt_column_in_fc(c);
        EXPECT_NEAR(ms().inlet_pressure_gauge[5], gauge, 1e-6 * gauge);
        EXPECT_NE(cv().fc_input_string.find("UNITS/PRES/1/"), std::string::npos) << cv().fc_input_string;
        EXPECT_NE(cv().fc_input_string.find("TEMP_SET/40/"), std::string::npos) << cv().fc_input_string;
        EXPECT_EQ(cv().mt_output_string, mt_out);
        EXPECT_EQ(ms().injector_temperature[5], 280.0);
        EXPECT_EQ(ms().liner_volume[5], 0.9);
        EXPECT_EQ(ms().fc_run, 0);
    }
}

TEST_F(ColumnTransfers, SetPointOfTheTargetFollowsItsRegulation) {
    struct Case {
        int regulation;
        int expected_kind;
    };
    // Pressure, flow and velocity regulation fix that quantity; a pressure
    // program keeps the kind the column had (4, holdup time, here).
    const Case cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
    for (const Case& k : cases) {
        for (int c : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "regulation " << k.regulation << " column " << c);
            start_fresh_program(2026);
            op().regulation_mode[c] = k.regulation;
            cv().setpoint_kind_mirror[c] = 4;
            ms().setpoint_kind[5] = 2;
            copy_fc_column_to_mt(c);
            EXPECT_EQ(ms().setpoint_kind[c], k.expected_kind);
            EXPECT_EQ(cv().setpoint_kind_mirror[c], k.expected_kind);
            EXPECT_EQ(op().regulation_mode[c], k.regulation);
        }
    }
}

TEST_F(ColumnTransfers, FcValuesForOriginalWithConstantVelocityKeepTheVelocity) {
    // The flow calculator shows the column at 120 °C; the original method
    // starts at 40 °C, where the same velocity needs another flow.
    ms().flow_temperature[5] = 120.0;
    ms().column_length[5] = 20.0;
    ms().column_flow[5] = 2.0;
    ms().carrier_gas[5] = 2;
    ms().pressure_unit_fc = 2;
    get_fc();
    const double velocity = ms().average_velocity[5];
    const double flow = ms().column_flow[5];
    op().regulation_mode[1] = 3;

    use_fc_column_in_mt(1);
    EXPECT_EQ(ms().setpoint_kind[1], 3);
    EXPECT_EQ(op().regulation_mode[1], 3);
    EXPECT_EQ(ms().pressure_unit_mt, 2);
    EXPECT_EQ(ms().carrier_gas[1], 2);
    EXPECT_EQ(ms().column_length[1], 20.0);
    EXPECT_NEAR(ms().average_velocity[1], velocity, 1e-9 * velocity);
    EXPECT_GT(std::abs(ms().column_flow[1] - flow), 0.01 * flow);
    EXPECT_NE(cv().mt_input_string.find("UNITS/PRES/2/"), std::string::npos) << cv().mt_input_string;
    EXPECT_NE(cv().mt_input_string.find("SETPOINTS/LV/"), std::string::npos) << cv().mt_input_string;
    EXPECT_EQ(ms().solve_translate, 1) << "only the translated column switches to Custom";
    EXPECT_EQ(ms().fc_run, 0);
}

TEST_F(ColumnTransfers, FcValuesForTranslationSwitchToCustomAndKeepItsRegulation) {
    ms().column_length[5] = 10.0;
    ms().inner_diameter[5] = 0.1;
    ms().film_thickness[5] = 0.1;
    ms().column_flow[5] = 0.5;
    get_fc();
    const std::string fc_in = cv().fc_input_string, fc_out = cv().fc_output_string;
    const double flow = ms().column_flow[5];
    ms().solve_length = 1;
    get_mt();
    // A method translation leaves its last column in the engine's slot: an
    // engine run here would take slot 2 for the flow calculator's.
    ASSERT_EQ(cv().current_column, 2);
    ASSERT_EQ(op().regulation_mode[2], 2);

    use_fc_column_in_mt(2);
    EXPECT_EQ(op().regulation_mode[2], 2);
    EXPECT_EQ(op().regulation_mode[1], 2);
    EXPECT_EQ(ms().solve_custom, 1);
    EXPECT_EQ(ms().solve_translate + ms().solve_best + ms().solve_fast + ms().solve_length, 0);
    EXPECT_NE(cv().mt_input_string.find("SOL/CUSTOM/SOL_END/"), std::string::npos) << cv().mt_input_string;
    EXPECT_EQ(ms().setpoint_kind[2], 2);
    EXPECT_EQ(ms().column_flow[2], flow) << "Custom keeps the copied set point";
    EXPECT_EQ(ms().column_length[2], 10.0);
    EXPECT_EQ(ms().flow_temperature[2], 40.0);
    EXPECT_EQ(cv().fc_input_string, fc_in);
    EXPECT_EQ(cv().fc_output_string, fc_out);
    EXPECT_EQ(ms().error_code, 0);
}

TEST_F(ColumnTransfers, OriginalThroughTheFlowCalculatorAndBackChangesNothing) {
    ms().column_length[1] = 25.0;
    ms().column_flow[1] = 1.1;
    get_mt();
    get_mt();  // the translated flow of the first run is the set point of the second
    const std::string mt_in = cv().mt_input_string, mt_out = cv().mt_output_string;
    use_mt_column_in_fc(1);
    use_fc_column_in_mt(1);
    EXPECT_EQ(cv().mt_input_string, mt_in);
    EXPECT_EQ(cv().mt_output_string, mt_out);
}

TEST_F(ColumnTransfers, ColumnsOutsideTheMethodTranslationAreRejected) {
    ms().column_length[5] = 7.0;
    ms().pressure_unit_fc = 1;
    const std::string mt_out = cv().mt_output_string, fc_out = cv().fc_output_string;
    for (int c : {-1, 0, 3, 5, 12, 13}) {
        SCOPED_TRACE(c);
        copy_mt_column_to_fc(c);
        copy_fc_column_to_mt(c);
        use_mt_column_in_fc(c);
        use_fc_column_in_mt(c);
        EXPECT_EQ(ms().column_length[5], 7.0);
        EXPECT_EQ(ms().column_length[1], 30.0);
        EXPECT_EQ(ms().column_length[2], 15.0);
        EXPECT_EQ(ms().pressure_unit_mt, 0);
        EXPECT_EQ(ms().solve_custom, 0);
        EXPECT_EQ(cv().mt_output_string, mt_out);
        EXPECT_EQ(cv().fc_output_string, fc_out);
    }
}

// A set point carried to the other panel stays one a method string reads: a
// gauge that stands for an inlet below vacuum under the other column's
// ambient pressure (only a method string gives the panels different ones)
// becomes the lowest a user types there, and a figure beyond the readable
// range is taken at its end.
TEST_F(ColumnTransfers, CarriedSetPointsStayReadable) {
    ms().setpoint_kind[5] = 1;
    cv().setpoint_kind_mirror[5] = 1;
    ms().inlet_pressure_gauge[5] = -101.3;  // vacuum outlet, ambient 101.325 kPa
    ms().ambient_pressure[1] = 0.5;
    op().regulation_mode[1] = 1;
    use_fc_column_in_mt(1);
    EXPECT_EQ(ms().setpoint_kind[1], 1);
    EXPECT_EQ(ms().inlet_pressure_gauge[1], static_cast<double>(0.0L - 0.5L + 0.01L));
    std::string kept = cv().mt_input_string;
    EXPECT_TRUE(load_method_line(kept).parse.valid) << kept;

    start_fresh_program(2026);
    ms().setpoint_kind[1] = 3;
    cv().setpoint_kind_mirror[1] = 3;
    ms().average_velocity[1] = 1e200;
    use_mt_column_in_fc(1);
    EXPECT_EQ(ms().average_velocity[5], 1e140);
    kept = cv().fc_input_string;
    EXPECT_TRUE(load_method_line(kept).parse.valid) << kept;
}

}  // namespace
}  // namespace gc
