// Opening method files whose values lie outside the ranges the window
// accepts (they stay in the records and are recomputed) or at the edge of
// them: the user's own values must come through the recompute as numbers, so
// that the next save writes a file that can be opened again.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/session/method_files.h"
#include "engine/session/window_protocol.h"
#include "engine/state/constants.h"
#include "engine/state/records.h"
#include "tests/strings/method_string_fixture.h"

namespace gc {
namespace {

class DamagedMethodFile : public ::testing::Test {
   protected:
    void SetUp() override { start_fresh_program(2026); }

    static MainState& ms() { return records().main_state; }
    static Colvar& cv() { return records().colvar; }

    // Opens the lines, then recomputes both panels as the window's next edit
    // does; the input strings kept then are what a save writes.
    static MethodFileOpenReport open_and_recompute(const std::vector<std::string>& lines) {
        const MethodFileOpenReport report = open_method_file_lines(lines, {});
        get_fc();
        get_mt();
        return report;
    }

    static void expect_numbers_only(const std::string& kept) {
        EXPECT_EQ(kept.find("INF"), std::string::npos) << kept;
        EXPECT_EQ(kept.find("NAN"), std::string::npos) << kept;
    }
};

// The new column's flow is solved from the original column (Translate) or
// from its own bore (Efficiency); a value outside its range gives no number,
// and the new column then keeps its own set point of 1.4 mL/min.
TEST_F(DamagedMethodFile, SolvedFlowThatIsNoNumberLeavesTheNewColumnsSetPoint) {
    const std::string line = cv().mt_input_string;
    struct Case {
        const char* what;
        std::string line;
    };
    const Case cases[] = {
        {"original bore 0, Translate", testing::replaced(line, "/DI/0.25/", "/DI/0/")},
        {"original inlet pressure 1E308, Translate",
         testing::replaced(line, "/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/", "/REG/PRESSURE/GAS/HE/SETPOINTS/PR/1E308/")},
        {"new bore 1E308, Efficiency",
         testing::replaced(testing::replaced(line, "/SOL/TRANSLATE/", "/SOL/BEST/"), "/LE/15/DI/0.25/", "/LE/15/DI/1E308/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_fresh_program(2026);
        const MethodFileOpenReport report = open_and_recompute({c.line});
        EXPECT_TRUE(report.damaged());
        EXPECT_EQ(ms().setpoint_kind[2], 2);
        EXPECT_EQ(ms().column_flow[2], 1.4);
        EXPECT_NE(cv().mt_input_string.find("/SETPOINTS/FL/1.4/SETPOINTS_END/COL_END/FINISHED//"),
                  std::string::npos)
            << cv().mt_input_string;
        expect_numbers_only(cv().mt_input_string);
    }
}

// Ramp rates are read down to the smallest double (a refused one dropped the
// rest of the line): such a ramp runs at the band migration's slowest heating
// rate, and the file opens whole with numbers in every figure.
TEST_F(DamagedMethodFile, RampRateOfTheSmallestDoubleOpensWhole) {
    std::string line = testing::replaced(cv().mt_input_string, "/RAMP/8.5/", "/RAMP/4.9E-324/");
    line = testing::replaced(line, "/SETPOINTS/FL/1.4/SETPOINTS_END/COL_END/FINISHED//",
                             "/SETPOINTS/RAMP_SET/1/20/FL/1.4/SETPOINTS_END/COL_END/FINISHED//");
    const MethodFileOpenReport report = open_and_recompute({line});
    EXPECT_FALSE(report.damaged());
    EXPECT_EQ(records().oven_programs.oven_ramp_rate[1][1], 4.9e-324);
    EXPECT_EQ(cv().ramp_set_given, 1);
    expect_numbers_only(cv().mt_input_string);
    expect_numbers_only(cv().mt_output_string);
}

// A requested rate that the new column cannot meet on a ramp of 4.9E-324
// °C/min asks for a velocity without bound: the fit stops at the highest one
// a method string holds, which becomes the new column's set point.
TEST_F(DamagedMethodFile, RequestedRateBeyondAnyVelocityStopsAtTheHighest) {
    records().oven_programs.oven_ramp_rate[1][1] = 4.9e-324;
    cv().ramp_set_given = 1;
    cv().ramp_set_index = 1;
    cv().ramp_set_value = 20;
    get_mt();
    EXPECT_EQ(ms().setpoint_kind[2], 3);
    EXPECT_EQ(ms().average_velocity[2], kHighestVelocitySetpoint);
    expect_numbers_only(cv().mt_output_string);
}

// Records no method string gives (a new column whose length is no number):
// the fitted velocity is no number, and the new column keeps its flow set point.
TEST_F(DamagedMethodFile, FittedVelocityThatIsNoNumberLeavesTheNewColumnsSetPoint) {
    ms().column_length[2] = std::numeric_limits<double>::quiet_NaN();
    cv().ramp_set_given = 1;
    cv().ramp_set_index = 1;
    cv().ramp_set_value = 20;
    get_mt();
    EXPECT_EQ(ms().setpoint_kind[2], 2);
    EXPECT_EQ(ms().column_flow[2], 1.4);
}

// An ambient pressure above about 1.8E305 kPa has no double in Pa: it stays as
// the file gave it instead of coming back infinite from the flow model.
TEST_F(DamagedMethodFile, HugeAmbientPressureStaysAsGiven) {
    for (const char* ambient : {"1E308", "-1E308"}) {
        SCOPED_TRACE(ambient);
        start_fresh_program(2026);
        const std::string at = std::string("/ATM_PR/") + ambient + "/";
        const std::vector<std::string> lines = {cv().mt_input_string, cv().mt_output_string,
                                                testing::replaced(cv().fc_input_string, "/ATM_PR/101.325/", at),
                                                cv().fc_output_string};
        const MethodFileOpenReport report = open_and_recompute(lines);
        ASSERT_TRUE(report.fc_line);
        EXPECT_FALSE(report.fc_line->valid);
        EXPECT_EQ(ms().ambient_pressure[5], std::stod(ambient));
        EXPECT_NE(cv().fc_input_string.find(at), std::string::npos) << cv().fc_input_string;
        expect_numbers_only(cv().fc_input_string);
    }
}

}  // namespace
}  // namespace gc
