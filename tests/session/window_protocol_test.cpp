// The window's run protocol without the window: start-up, get_mt, get_fc.
#include <gtest/gtest.h>

#include <string>

#include "engine/model/run_engine.h"
#include "engine/session/window_protocol.h"
#include "engine/state/records.h"

namespace gc {
namespace {

// Every test starts from start_fresh_program(2026), so whatever one test writes into the records
// never reaches the next. The accessors return references into the shared records, so assignments
// made through them change what get_mt and get_fc read on their next call.
class WindowProtocol : public ::testing::Test {
protected:
    void SetUp() override { start_fresh_program(2026); }
    EngineRecords& r() { return records(); }
    MainState& ms() { return records().main_state; }
    OvenPrograms& op() { return records().oven_programs; }
};

// Unlike the bare records after recreate_engine_records, the window's start-up leaves slot 5 as
// the current column, mode 4 and a parsed-valid flag set, with setpoint kind 2 mirrored for slots
// 1, 2 and 5 but not for slot 3.
TEST_F(WindowProtocol, StateAfterStartUp) {
    const Colvar& cv = r().colvar;
    EXPECT_EQ(cv.current_column, 5);
    EXPECT_EQ(cv.input_string_mode, 0);
    EXPECT_EQ(cv.mt_run_flag, 1);
    EXPECT_EQ(cv.rt_list_absent, 0);
    for (long c : {1L, 2L, 5L}) EXPECT_EQ(cv.setpoint_kind_mirror[c], 2) << c;
    EXPECT_EQ(cv.setpoint_kind_mirror[3], 0);
    // After start-up the shared method string buffer is expected to hold the same text as the FC
    // result string.
    EXPECT_EQ(cv.method_string_buffer, cv.fc_output_string);
    EXPECT_EQ(ms().error_code, 0);
    EXPECT_EQ(ms().fc_run, 0);
    EXPECT_EQ(ms().translation_run, 1);
    EXPECT_EQ(ms().sample_run, 0);
    EXPECT_EQ(ms().oven_level_count[2], 2);
    EXPECT_EQ(r().mode_settings.application_mode, 4);
    EXPECT_EQ(ms().ambient_pressure[5], 101.325);
    EXPECT_EQ(r().parse_work.parse_valid, 1);
    // The window's default method, with levels 3..128 raised 5 °C apart.
    EXPECT_EQ(op().oven_temperature[1][1], 40.0);
    EXPECT_EQ(op().oven_temperature[1][2], 330.0);
    EXPECT_EQ(op().oven_temperature[1][3], 335.0);
    // Level 128 lies 126 steps of 5 °C above level 2's 330: 330 + 630 = 960.
    EXPECT_EQ(op().oven_temperature[1][128], 960.0);
    // The kept MT input string has two columns, and only column 1 carries a temperature program; a
    // change to any default value changes this literal.
    EXPECT_EQ(cv.mt_input_string,
              "MT/SC/COL/1/UNITS/PRES/0/UNITS_END/SOL/TRANSLATE/SOL_END/LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/"
              "ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG/TEMP/40/HOLD/1/RAMP/8.5/"
              "TEMP/330/HOLD/1/TEMP_PROG_END/COL_END/SC/COL/2/LE/15/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/"
              "REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/COL_END/FINISHED//");
    // The FC input string describes slot 5 alone, under pressure regulation, with its own injector
    // figures and a TEMP_SET of 40.
    EXPECT_EQ(cv.fc_input_string,
              "FC/SC/COL/5/UNITS/PRES/0/UNITS_END/LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/INJ_TEMP/250/"
              "INJ_VOLUME/1/REG/PRESSURE/GAS/HE/SETPOINTS/TEMP_SET/40/FL/1.4/SETPOINTS_END/COL_END/FINISHED//");
}

// get_mt lifts level 2 to level 1 + 5 whenever it lies below that: 30 and 44.9 both become 45,
// while 45 and 100 stay as they are. The loop then checks that every level up to kLevels is at
// least 5 above the level before it.
TEST_F(WindowProtocol, GetMtRaisesEachLevelAboveTheOneBefore) {
    struct Case {
        double level1, level2, expected2;
    };
    const Case cases[] = {{40, 30, 45}, {40, 45, 45}, {40, 44.9, 45}, {40, 100, 100}};
    for (const Case& c : cases) {
        op().oven_temperature[1][1] = c.level1;
        op().oven_temperature[1][2] = c.level2;
        get_mt();
        EXPECT_EQ(op().oven_temperature[1][2], c.expected2) << c.level2;
        for (long i = 2; i <= kLevels; ++i)
            EXPECT_GE(op().oven_temperature[1][i], op().oven_temperature[1][i - 1] + 5.0) << i;
    }
}

// For each of slots 1, 2 and 5, the gauge inlet pressure is the absolute inlet pressure minus that
// slot's ambient pressure, compared exactly.
TEST_F(WindowProtocol, GaugePressuresFollowTheAbsoluteOnes) {
    get_mt();
    for (long c : {1L, 2L, 5L})
        EXPECT_EQ(ms().inlet_pressure_gauge[c], ms().inlet_pressure[c] - ms().ambient_pressure[c]) << c;
}

TEST_F(WindowProtocol, EachRecomputeKeepsOnlyItsOwnStrings) {
    const Colvar& cv = r().colvar;
    const std::string mt_in = cv.mt_input_string, mt_out = cv.mt_output_string;
    const std::string fc_in = cv.fc_input_string, fc_out = cv.fc_output_string;

    // Shortening slot 5 gives get_fc something new to report. Neither call may touch the other
    // translation's strings, and fc_run must still read 0 afterwards.
    ms().column_length[5] = 15.0;
    get_fc();
    EXPECT_EQ(cv.mt_input_string, mt_in);
    EXPECT_EQ(cv.mt_output_string, mt_out);
    EXPECT_NE(cv.fc_input_string, fc_in);
    EXPECT_NE(cv.fc_output_string, fc_out);
    EXPECT_EQ(ms().fc_run, 0);

    const std::string fc_in2 = cv.fc_input_string, fc_out2 = cv.fc_output_string;
    ms().column_length[2] = 10.0;
    get_mt();
    EXPECT_EQ(cv.fc_input_string, fc_in2);
    EXPECT_EQ(cv.fc_output_string, fc_out2);
    EXPECT_NE(cv.mt_output_string, mt_out);
    EXPECT_EQ(ms().fc_run, 0);
}

// A code of 333 left in error_code before get_fc keeps the previous FC input string and is cleared
// to 0; get_mt still keeps an input string for column 1.
TEST_F(WindowProtocol, AnErrorLeftFromBeforeNeverBecomesAnInputString) {
    const std::string fc_in = r().colvar.fc_input_string;
    ms().error_code = 333;
    get_fc();
    EXPECT_EQ(r().colvar.fc_input_string, fc_in);
    EXPECT_EQ(ms().error_code, 0);

    ms().error_code = 333;
    get_mt();
    EXPECT_EQ(r().colvar.mt_input_string.rfind("MT/SC/COL/1/", 0), 0u) << r().colvar.mt_input_string;

    // The rebuilt input string of a moved set point neither carries the held
    // error nor clears it: the result string still reports it.
    ms().error_code = 333;
    // Setting kind 3 on slot 1 makes the rebuilt MT input string carry an LV set point.
    ms().setpoint_kind[1] = 3;
    rebuild_mt_input_string();
    EXPECT_NE(r().colvar.mt_input_string.find("/SETPOINTS/LV/"), std::string::npos) << r().colvar.mt_input_string;
    EXPECT_EQ(ms().error_code, 333);
    // reset_screen_records turns the held code into the MT result string, in the same
    // ERROR:INTERNAL form the window shows.
    reset_screen_records();
    EXPECT_EQ(r().colvar.mt_output_string, "ERROR:INTERNAL:DESCRIPTION=333");
}

// A single level held for 0.001 is expected to give no run time in either column, while a hold of
// 600 gives exactly 600.
TEST_F(WindowProtocol, ZeroLengthIsothermalProgramHasNoRunTime) {
    ms().oven_level_count[1] = 1;
    op().oven_hold_time[1][1] = 0.001;
    get_mt();
    EXPECT_EQ(ms().run_time[1], 0.0);
    EXPECT_EQ(ms().run_time[2], 0.0);
    op().oven_hold_time[1][1] = 600.0;
    get_mt();
    EXPECT_EQ(ms().run_time[1], 600.0);
}

// Everything a method translation hands to the window and the strings.
struct Snapshot {
    std::string mt_output, fc_output;
    PerLevel<double> temps, holds, rates;
    PerSlot<double> flows, pressures, run_times;
    // Equality is exact on every double, so a difference in the last bit between two runs fails
    // the comparison.
    bool operator==(const Snapshot& o) const {
        auto same_levels = [](const PerLevel<double>& a, const PerLevel<double>& b) {
            for (long i = 1; i <= kLevels; ++i)
                if (a[2][i] != b[2][i]) return false;
            return true;
        };
        auto same_slots = [](const PerSlot<double>& a, const PerSlot<double>& b) {
            for (long c = 1; c <= kSlots; ++c)
                if (a[c] != b[c]) return false;
            return true;
        };
        return mt_output == o.mt_output && fc_output == o.fc_output && same_levels(temps, o.temps) &&
               same_levels(holds, o.holds) && same_levels(rates, o.rates) && same_slots(flows, o.flows) &&
               same_slots(pressures, o.pressures) && same_slots(run_times, o.run_times);
    }
};

// The fields are gathered in declaration order: the two result strings, the three oven arrays,
// then flows, pressures and run times.
Snapshot snapshot() {
    const EngineRecords& r = records();
    return {r.colvar.mt_output_string,          r.colvar.fc_output_string,
            r.oven_programs.oven_temperature,   r.oven_programs.oven_hold_time,
            r.oven_programs.oven_ramp_rate,     r.main_state.column_flow,
            r.main_state.inlet_pressure,        r.main_state.run_time};
}

// A second get_mt on unchanged defaults must reproduce the start-up results field for field, with
// no drift from state the first run left behind.
TEST_F(WindowProtocol, SameInputsGiveTheSameResults) {
    const Snapshot first = snapshot();
    get_mt();
    EXPECT_TRUE(snapshot() == first) << "second run of the default method";

    // A translation that returns early (isothermal with no hold) must not
    // change the next run of the default method.
    ms().oven_level_count[1] = 1;
    // The hold is saved and put back, together with the level count of 2, so the third run sees
    // exactly the default method again.
    const double hold = op().oven_hold_time[1][1];
    op().oven_hold_time[1][1] = 0.0;
    get_mt();
    ms().oven_level_count[1] = 2;
    op().oven_hold_time[1][1] = hold;
    get_mt();
    EXPECT_TRUE(snapshot() == first) << "default method after an early return";
}

// The translation computes a film of 0 as its floor, but the records keep the
// film the user gave: the next input strings still say 0.
TEST_F(WindowProtocol, AFilmOfZeroIsComputedAsTheFloorAndStaysZero) {
    // The run at the minimum film gives the reference output; a film of 0 in slots 1 and 5 must
    // give the same output while the records and the next FC input string still hold 0.
    ms().film_thickness[1] = kMinimumFilmThickness;
    get_mt();
    const std::string floored = r().colvar.mt_output_string;

    ms().film_thickness[1] = 0;
    ms().film_thickness[5] = 0;
    get_mt();
    EXPECT_EQ(r().colvar.mt_output_string, floored);
    EXPECT_EQ(ms().film_thickness[1], 0.0);
    EXPECT_EQ(ms().film_thickness[5], 0.0);
    get_fc();
    EXPECT_NE(r().colvar.fc_input_string.find("/FI/0/"), std::string::npos) << r().colvar.fc_input_string;
}

// Loading the kept MT string into a fresh program must reproduce its result and set rt_list_absent
// to 1. A line with a non-numeric length fails to parse, leaves the result string unchanged and
// leaves a message with the ERROR:VALIDATION prefix.
TEST_F(WindowProtocol, MethodLinesLoadAndRun) {
    const std::string mt_line = r().colvar.mt_input_string;
    const std::string expected = r().colvar.mt_output_string;
    start_fresh_program(2026);
    const MethodLineResult result = load_method_line(mt_line);
    EXPECT_TRUE(result.parse.valid);
    EXPECT_EQ(result.kind, MethodLineKind::method_translation);
    EXPECT_EQ(r().colvar.mt_output_string, expected);
    EXPECT_EQ(r().colvar.rt_list_absent, 1);

    start_fresh_program(2026);
    const std::string before = r().colvar.mt_output_string;
    const MethodLineResult bad = load_method_line("MT/SC/COL/1/LE/abc/");
    EXPECT_FALSE(bad.parse.valid);
    EXPECT_EQ(r().colvar.mt_output_string, before) << "a line that does not parse runs nothing";
    EXPECT_EQ(validation_error_text().rfind("ERROR:VALIDATION:DESCRIPTION=", 0), 0u);
}

}  // namespace
}  // namespace gc
