// The method-string builder: both forms, the error texts and the marker rows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/strings/method_string_fixture.h"

namespace gc::testing {
namespace {

using Builder = MethodStrings;

// The two fixture states build back to the worked example lines exactly. A method-translation
// build leaves slot 2 as the current column, while the flow-calculator build leaves the 5 that its
// state set.
TEST_F(Builder, InputFormsOfTheWorkedExamples) {
    set_mt_example_state();
    EXPECT_EQ(build(true), kMtExample);
    EXPECT_EQ(r().colvar.current_column, 2) << "a method-translation build leaves slot 2";

    // Fresh records between the two builds, so no column value of the translation carries into the
    // flow-calculator line.
    recreate_engine_records();
    set_fc_example_state();
    EXPECT_EQ(build(true), kFcExample);
    EXPECT_EQ(r().colvar.current_column, 5);
}

// The result form writes solved set points, the program of each column, run statistics and marker
// rows instead of the column geometry, and it has no SOL group.
TEST_F(Builder, ResultFormOfAMethodTranslation) {
    set_mt_example_state();
    MainState& m = ms();
    OvenPrograms& op = r().oven_programs;
    for (long c = 1; c <= 2; ++c) {
        m.column_flow[c] = 1.4;
        m.inlet_pressure_gauge[c] = 101.3;
        m.average_velocity[c] = 38.5;
        m.holdup_time[c] = 1.3;
    }
    // Column 2 gets its own program: holds of 30 s come out as HOLD/0.5 and its ramp as RAMP/17,
    // while column 1's holds of 60 s stay HOLD/1.
    m.oven_level_count[2] = 2;
    op.oven_temperature[2][1] = 40;
    op.oven_hold_time[2][1] = 30;
    op.oven_ramp_rate[2][1] = 17;
    op.oven_temperature[2][2] = 330;
    op.oven_hold_time[2][2] = 30;
    // The SPEED_GAIN texts fit column 1's run time divided by the column's own. Here 2400/2400
    // gives 1, and in the flow-calculator test 1800/900 gives 2.
    m.run_time[1] = 2400;  // 40 min
    m.run_time[2] = 0;     // no run time: the speed gain is written as 0
    m.capacity_factor[1] = 0;
    // The expected line has RW rows only in column 2, one per listed count. Times and widths are
    // stored in seconds and written in minutes, so 12.345*60 s gives 12.345 and 3 s gives 0.0500.
    r().rt_list.rt_list_count = 2;
    m.solute_count[1] = 2;
    m.retention_time[2][1] = 12.345 * 60;
    m.peak_width[2][1] = 0.05 * 60;
    m.resolution[2][1] = 1.5;
    m.retention_time[2][2] = 150.2 * 60;
    m.peak_width[2][2] = 0.08 * 60;
    m.resolution[2][2] = 25.04;

    // The row numbers take the texts of formatted_number_text in the last test: 150.20 and 0.0500
    // as in its kind 6 cases, 1.50 and 25.0 as in its kind 4 cases.
    EXPECT_EQ(build(false),
              "MT/SC/COL/1/SETPOINTS/FL/1.4/PR/101.3/LV/38.5/DT/1.3/SETPOINTS_END/TEMP_PROG/TEMP/40/HOLD/1/"
              "RAMP/8.5/TEMP/330/HOLD/1/TEMP_PROG_END/RUN_STATS/RUN_TIME/40/SPEED_GAIN/1/CAP_FACTOR/0/"
              "RUN_STATS_END/COL_END/SC/COL/2/SETPOINTS/FL/1.4/PR/101.3/LV/38.5/DT/1.3/SETPOINTS_END/"
              "TEMP_PROG/TEMP/40/HOLD/0.5/RAMP/17/TEMP/330/HOLD/0.5/TEMP_PROG_END/RUN_STATS/RUN_TIME/0/"
              "SPEED_GAIN/0/CAP_FACTOR/0/RUN_STATS_END/RW/12.345,0.0500,1.50/150.20,0.0800,25.0/RW_END//"
              "COL_END/FINISHED//");
}

// A flow-calculator build still writes the run-statistics group when mt_mode is also set. It takes
// RUN_TIME from the slot's 900 s (15 min) and SPEED_GAIN from slot 1's 1800 s against it.
TEST_F(Builder, FlowCalculatorResultCarriesRunStatisticsWhileMtModeIsSet) {
    set_fc_example_state();
    MainState& m = ms();
    m.mt_mode = 1;
    m.liner_flow[5] = 40.5;
    m.splitless_time_range[5][0] = 0.5;
    m.splitless_time_range[5][1] = 1.25;
    m.optimum_flow_range[5][0] = 1.4;
    m.optimum_flow_range[5][1] = 2;
    m.run_time[1] = 1800;
    m.run_time[5] = 900;
    const std::string line = build(false);
    // The 36-character prefix ends inside the split-time token, so only the order of slot,
    // INJ_FLOW and the start of the split range is pinned.
    EXPECT_EQ(line.substr(0, 36), "FC/SC/COL/5/INJ_FLOW/40.5/INJ_SPLIT_");
    EXPECT_NE(line.find("/OPT_FLOW_RANGE/1.4,2/SETPOINTS/FL/"), std::string::npos) << line;
    EXPECT_TRUE(
        line.ends_with("/RUN_STATS/RUN_TIME/15/SPEED_GAIN/2/CAP_FACTOR/0/RUN_STATS_END/COL_END/FINISHED//"))
        << line;
    EXPECT_EQ(r().colvar.current_column, 5) << "a flow-calculator build keeps the caller's slot";
}

// In the result form a cleared valid flag turns the whole line into the validation text, built
// from the recorded error position and segment.
TEST_F(Builder, ErrorTextsReplaceTheLine) {
    set_mt_example_state();
    r().colvar.input_string_mode = 0;
    r().parse_work.parse_valid = 0;
    r().parse_work.parse_error_position = 17;
    r().parse_work.parse_error_segment = "LE";
    ms().error_code = 0;
    // Called directly because build() would set the valid flag and clear error_code, which would
    // hide both error paths.
    build_method_string();
    EXPECT_EQ(r().colvar.method_string_buffer,
              "ERROR:VALIDATION:DESCRIPTION=17 Last valid string segment/or Error string segment LE");

    // The input form ignores the valid flag but not an engine error.
    r().colvar.input_string_mode = 1;
    build_method_string();
    EXPECT_EQ(r().colvar.method_string_buffer.substr(0, 3), "MT/");
    // A nonzero engine error code replaces even the input form, and its number goes into the text.
    ms().error_code = 155;
    build_method_string();
    EXPECT_EQ(r().colvar.method_string_buffer, "ERROR:INTERNAL:DESCRIPTION=155");
}

// With no mode flag set the line is just the terminator. op_mode alone adds only its token, with
// no column sections.
TEST_F(Builder, ModeTokensAndEmptyLines) {
    ms().mt_mode = 0;
    ms().fc_run = 0;
    ms().op_mode = 1;
    EXPECT_EQ(build(true), "OP/FINISHED//");
    ms().op_mode = 0;
    EXPECT_EQ(build(true), "FINISHED//");
}

// The RT list is written for exactly rt_list_count entries. It ignores both the larger
// solute_count and the stale fourth value.
TEST_F(Builder, RetentionTimeListHasExactlyItsCount) {
    set_mt_example_state();
    RtList& rt = r().rt_list;
    rt.rt_list_count = 3;
    ms().solute_count[1] = 5;  // an engine count beyond the list
    // Values are in seconds and are written in minutes: 90, 138 and 600 s become 1.5, 2.3 and 10.
    rt.rt_list_value[1] = 90;
    rt.rt_list_value[2] = 138;
    rt.rt_list_value[3] = 600;
    rt.rt_list_value[4] = 999;  // left over from a longer list
    const std::string line = build(true);
    EXPECT_NE(line.find("/TEMP_PROG_END/RT/1.5,2.3,10/RT_END/COL_END/SC/COL/2/"), std::string::npos) << line;
}

// A requested ramp goes into column 2's set points ahead of the flow entry, as index then value.
TEST_F(Builder, RequestedRampIsWrittenIntoColumnTwoBeforeItsSetPoint) {
    set_mt_example_state();
    r().colvar.ramp_set_given = 1;
    r().colvar.ramp_set_index = 2;
    r().colvar.ramp_set_value = 12.5;
    const std::string line = build(true);
    EXPECT_NE(line.find("SC/COL/2/LE/15/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/"
                        "RAMP_SET/2/12.5/FL/1.4/SETPOINTS_END/COL_END/"),
              std::string::npos)
        << line;
    // find and rfind agree only if RAMP_SET occurs once, which shows column 1 does not repeat the
    // request.
    EXPECT_EQ(line.find("RAMP_SET"), line.rfind("RAMP_SET")) << "only column 2 carries it";
}

// Regulation code 5 and gas code 6 drop their REG and GAS entries, so ATM_PR runs straight into
// SETPOINTS. With no solve-for choice set, the SOL group is written empty.
TEST_F(Builder, UnknownCodesLeaveTheirEntryOut) {
    set_mt_example_state();
    r().oven_programs.regulation_mode[1] = 5;
    ms().carrier_gas[1] = 6;
    ms().solve_translate = 0;
    const std::string line = build(true);
    EXPECT_NE(line.find("SOL//SOL_END/"), std::string::npos) << line;
    EXPECT_NE(line.find("ATM_PR/101.325/SETPOINTS/FL/1.4"), std::string::npos) << line;
}

// Rounding can lengthen the integer part (99.9996 gives 100.000 and 99.96 gives 100.0). NaN gives
// the padded text "   Nan".
TEST(FormattedNumberText, MarkerRowColumns) {
    struct Case {
        int kind;
        double value;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Kind 4 rounds the exact binary tie 0.125 up to 0.13, so its ties are not rounded to even.
    const Case cases[] = {
        {6, 12.345, "12.345"},  {6, 0.05, "0.0500"},   {6, 150.2, "150.20"}, {6, 5, "5.000"},
        {6, 0.1, "0.100"},      {6, 0.0999, "0.0999"}, {6, -0.5, "-0.5000"}, {6, 99.9996, "100.000"},
        {6, 1234.5, "1234.50"}, {6, 0.1245, "0.125"},  {6, nan, "   Nan"},   {4, 1.5, "1.50"},
        {4, 25.04, "25.0"},     {4, 150, "150"},       {4, 7, "7.00"},       {4, 99.96, "100.0"},
        {4, 1500.4, "1500"},    {4, 0.125, "0.13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatted_number_text(c.kind, c.value), c.text) << c.kind << " " << c.value;
}

}  // namespace
}  // namespace gc::testing
