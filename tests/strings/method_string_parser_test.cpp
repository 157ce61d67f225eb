// The method-string parser: the worked examples, builder -> parser -> builder
// round trips, malformed lines with their recorded position and segment, range
// errors, and the guards on indices, levels and list lengths.
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <locale>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/state/constants.h"
#include "tests/strings/method_string_fixture.h"

namespace gc::testing {
namespace {

using Parser = MethodStrings;

// 1-based position of the character just after the first `needle`.
std::int32_t position_after(const std::string& line, const std::string& needle) {
    // find gives the 0-based index of the needle, adding its size moves past it, and +1 makes it
    // 1-based. For "AB" in "AB/C" that is 0+2+1 = 3, the separator.
    return static_cast<std::int32_t>(line.find(needle) + needle.size() + 1);
}

// Packs every outcome field into one text, so a failed assertion shows why the parser refused the
// line.
std::string describe(const MethodStringParseOutcome& o) {
    return "valid=" + std::to_string(o.valid) + " position=" + std::to_string(o.error_position) +
           " segment='" + o.error_segment + "' reason='" + o.reason + "'";
}

// Parsing the translation example sets the mode flags and fills both columns. Holds are stored in
// seconds, and building the input form again gives back the same line.
TEST_F(Parser, MethodTranslationExampleReadsIntoTheRecords) {
    const MethodStringParseOutcome outcome = parse(kMtExample);
    ASSERT_TRUE(outcome.valid) << describe(outcome);
    EXPECT_EQ(outcome.error_position, 0);
    EXPECT_TRUE(outcome.reason.empty());
    EXPECT_EQ(r().parse_work.parse_valid, 1);

    const MainState& m = ms();
    const OvenPrograms& op = r().oven_programs;
    EXPECT_EQ(m.mt_mode, 1);
    EXPECT_EQ(m.fc_run, 0);
    // MT sets the translation run and clears the sample run. The flow-calculator test below shows
    // the opposite pair.
    EXPECT_EQ(m.translation_run, 1);
    EXPECT_EQ(m.sample_run, 0);
    EXPECT_EQ(m.solve_translate, 1);
    EXPECT_EQ(m.solve_best + m.solve_fast + m.solve_custom, 0);
    EXPECT_EQ(m.pressure_unit_mt, 0);
    EXPECT_EQ(r().mode_settings.application_mode, 4);
    for (long c = 1; c <= 2; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(m.column_length[c], c == 1 ? 30.0 : 15.0);
        EXPECT_EQ(m.inner_diameter[c], 0.25);
        EXPECT_EQ(m.film_thickness[c], 0.25);
        EXPECT_EQ(m.outlet_pressure[c], 0.0);
        EXPECT_EQ(m.ambient_pressure[c], 101.325);
        EXPECT_EQ(op.regulation_mode[c], 2);
        EXPECT_EQ(m.carrier_gas[c], 1);
        EXPECT_EQ(m.setpoint_kind[c], 2);
        // The kind is stored twice, in MainState and in colvar's mirror, and both must agree.
        EXPECT_EQ(r().colvar.setpoint_kind_mirror[c], 2);
        EXPECT_EQ(m.column_flow[c], 1.4);
    }
    // Program 1: 40 °C for 60 s, 8.5 °C/min to 330 °C for 60 s, ramp 0 on level 2.
    EXPECT_EQ(m.oven_level_count[1], 2);
    EXPECT_EQ(op.oven_temperature[1][1], 40.0);
    // HOLD/1 in the line is minutes and is stored as 60 s. The builder divides it back.
    EXPECT_EQ(op.oven_hold_time[1][1], 60.0);
    EXPECT_EQ(op.oven_ramp_rate[1][1], 8.5);
    EXPECT_EQ(op.oven_temperature[1][2], 330.0);
    EXPECT_EQ(op.oven_hold_time[1][2], 60.0);
    // The last level has no RAMP token, so its ramp stays 0.
    EXPECT_EQ(op.oven_ramp_rate[1][2], 0.0);
    // The current column is left at the last slot read, here 2.
    EXPECT_EQ(r().colvar.current_column, 2);
    EXPECT_EQ(r().rt_list.rt_list_count, 0);
    // A line without an RT group leaves count 0 and sets rt_list_absent.
    EXPECT_EQ(r().colvar.rt_list_absent, 1);
    EXPECT_EQ(r().colvar.ramp_set_given, 0);

    EXPECT_EQ(build(true), kMtExample);
}

// FC reads only one column, at the slot the line names. It sets the sample run and makes 5 the
// current column.
TEST_F(Parser, FlowCalculatorExampleReadsIntoTheRecords) {
    const MethodStringParseOutcome outcome = parse(kFcExample);
    ASSERT_TRUE(outcome.valid) << describe(outcome);
    const MainState& m = ms();
    EXPECT_EQ(m.fc_run, 1);
    EXPECT_EQ(m.mt_mode, 0);
    EXPECT_EQ(m.sample_run, 1);
    EXPECT_EQ(r().colvar.current_column, 5);
    EXPECT_EQ(m.pressure_unit_fc, 0);
    EXPECT_EQ(m.column_length[5], 30.0);
    EXPECT_EQ(m.inner_diameter[5], 0.25);
    EXPECT_EQ(m.film_thickness[5], 0.25);
    EXPECT_EQ(m.outlet_pressure[5], 0.0);
    EXPECT_EQ(m.ambient_pressure[5], 101.325);
    EXPECT_EQ(m.injector_temperature[5], 250.0);
    EXPECT_EQ(m.liner_volume[5], 1.0);
    EXPECT_EQ(r().oven_programs.regulation_mode[5], 1);
    EXPECT_EQ(m.carrier_gas[5], 1);
    EXPECT_EQ(m.flow_temperature[5], 40.0);
    EXPECT_EQ(m.setpoint_kind[5], 2);
    EXPECT_EQ(m.column_flow[5], 1.4);

    EXPECT_EQ(build(true), kFcExample);
}

// Every input string the builder writes for a state of the window or of the
// parser reads back into records that rebuild the same string.
TEST_F(Parser, RoundTripsOverStates) {
    // Each case names a change to one of the fixture's two states; flow_calculator picks which
    // state it starts from.
    struct Case {
        const char* name;
        bool flow_calculator;
        std::function<void()> change;
    };
    auto mt = [](const char* name, std::function<void()> change) {
        return Case{name, false, std::move(change)};
    };
    auto fc = [](const char* name, std::function<void()> change) {
        return Case{name, true, std::move(change)};
    };
    // The program lambda sets the level count from temps and writes ramps only to the first
    // ramps.size() levels. Holds are given in seconds, as the records keep them.
    auto program = [](std::vector<double> temps, std::vector<double> hold_s, std::vector<double> ramps) {
        return [=] {
            OvenPrograms& op = records().oven_programs;
            records().main_state.oven_level_count[1] = static_cast<std::int32_t>(temps.size());
            for (std::size_t i = 0; i < temps.size(); ++i) {
                op.oven_temperature[1][long(i) + 1] = temps[i];
                op.oven_hold_time[1][long(i) + 1] = hold_s[i];
                if (i < ramps.size()) op.oven_ramp_rate[1][long(i) + 1] = ramps[i];
            }
        };
    };
    // The set-point kinds map to records: 1 is gauge pressure, 2 flow, 3 velocity and 4 holdup
    // time. Only the field of the chosen kind is written.
    auto setpoint = [](long c, int kind, double value) {
        return [=] {
            MainState& m = records().main_state;
            m.setpoint_kind[c] = kind;
            if (kind == 1) m.inlet_pressure_gauge[c] = value;
            if (kind == 2) m.column_flow[c] = value;
            if (kind == 3) m.average_velocity[c] = value;
            if (kind == 4) m.holdup_time[c] = value;
        };
    };
    // Runs two changes in order, so a case can change the outlet and then the set point, or both
    // columns.
    auto both = [](std::function<void()> a, std::function<void()> b) {
        return [=] {
            a();
            b();
        };
    };
    // Factors for unit codes 0 (psi) and 2 (bar). Multiplying by a factor and dividing again gives
    // a double that can differ from the plain kPa value in its last bits.
    const double psi = pressure_unit_factors[0];
    const double bar = pressure_unit_factors[2];

    // The cases include limits the window allows and values only a run or the parser produces,
    // such as a negative hold, ramps of 5e-324, and a velocity of about 1.9E11.
    const std::vector<Case> cases = {
        mt("two-level program", [] {}),
        mt("isothermal", program({60}, {600}, {})),
        mt("isothermal at 0 °C", program({0}, {60}, {})),
        mt("five-level program", program({40, 100, 200, 250, 330}, {60, 120, 30, 0, 600}, {10, 5, 20, 3.5})),
        mt("ramp of a third", program({35, 300}, {90, 60}, {1.0 / 3})),
        mt("highest temperatures after the window's raise",
           program({1000, 1005, 1010}, {60, 60, 60}, {10, 10})),
        mt("negative hold read from a line", program({40, 300}, {-0.0000001 * 60, 60}, {10})),
        mt("pressure set point", setpoint(1, 1, 150.25)),
        mt("negative gauge pressure under vacuum", setpoint(1, 1, -101.3)),
        mt("gauge pressure at the psi minimum", setpoint(1, 1, psi * (0.0 - 101.325 + 0.01) / psi)),
        mt("gauge pressure at the psi minimum over an outlet of 1.131 psi",
           [psi] {
               MainState& m = records().main_state;
               // 1.131 psi is turned into kPa by dividing by the factor, since the records hold
               // kPa.
               m.outlet_pressure[1] = 1.131 / psi;
               m.setpoint_kind[1] = 1;
               // An inlet 0.01 kPa above the outlet, taken as a gauge pressure against 101.325 kPa
               // and sent through psi and back.
               m.inlet_pressure_gauge[1] = psi * (m.outlet_pressure[1] - 101.325 + 0.01) / psi;
           }),
        mt("velocity set points", both(setpoint(1, 3, 35.5), setpoint(2, 3, 0.001))),
        mt("holdup-time set points", both(setpoint(1, 4, 1.25), setpoint(2, 4, 10000))),
        mt("holdup time in exponent form", setpoint(1, 4, 0.000001)),
        mt("flows at the window's limits", both(setpoint(1, 2, 0.001), setpoint(2, 2, 10000))),
        mt("constant pressure", [] { records().oven_programs.regulation_mode[1] = 1; }),
        mt("constant velocity", [] { records().oven_programs.regulation_mode[2] = 3; }),
        mt("pressure program", [] { records().oven_programs.regulation_mode[1] = 4; }),
        mt("hydrogen", [] { records().main_state.carrier_gas[1] = 2; }),
        mt("nitrogen", [] { records().main_state.carrier_gas[2] = 3; }),
        mt("argon", [] { records().main_state.carrier_gas[1] = 4; }),
        mt("solve for efficiency",
           [] {
               // solve_translate is cleared so that only one solve-for flag is set.
               records().main_state.solve_translate = 0;
               records().main_state.solve_best = 1;
           }),
        mt("solve for speed",
           [] {
               records().main_state.solve_translate = 0;
               records().main_state.solve_fast = 1;
           }),
        mt("custom",
           [] {
               records().main_state.solve_translate = 0;
               records().main_state.solve_custom = 1;
           }),
        mt("no solve-for choice", [] { records().main_state.solve_translate = 0; }),
        mt("kPa", [] { records().main_state.pressure_unit_mt = 1; }),
        mt("bar", [] { records().main_state.pressure_unit_mt = 2; }),
        mt("Atm", [] { records().main_state.pressure_unit_mt = 3; }),
        mt("retention-time list",
           [] {
               // The list has three entries. The fourth value and the solute count of 5 must not
               // reach the line, or the rebuilt line would differ.
               RtList& rt = records().rt_list;
               rt.rt_list_count = 3;
               rt.rt_list_value[1] = 90;
               rt.rt_list_value[2] = 138;
               rt.rt_list_value[3] = 601.5;
               rt.rt_list_value[4] = 999;
               records().main_state.solute_count[1] = 5;
           }),
        mt("requested ramp rate",
           [] {
               // The request names level 2 with 12.5; the builder writes it into column 2's set
               // points.
               records().colvar.ramp_set_given = 1;
               records().colvar.ramp_set_index = 2;
               records().colvar.ramp_set_value = 12.5;
           }),
        mt("film raised to 0.00001 µm by a run", [] { records().main_state.film_thickness[2] = 0.00001; }),
        mt("film of 490 x the diameter", [] { records().main_state.film_thickness[1] = 122.5; }),
        mt("outlet at the window's limit", [] { records().main_state.outlet_pressure[2] = 333001; }),
        mt("atmospheric outlet",
           both([] { records().main_state.outlet_pressure[1] = 101.325; }, setpoint(1, 1, 0.01))),
        // Set points beyond what a user types: kept after an outlet switch,
        // made by a double click on solved figures, fitted to a requested rate.
        mt("negative gauge kept after a switch to an atmospheric outlet",
           both([] { records().main_state.outlet_pressure[1] = 101.325; }, setpoint(1, 1, -50))),
        mt("gauge of the lowest inlet solved under vacuum", setpoint(2, 1, -101.324999)),
        mt("highest gauge pressure", setpoint(1, 1, kHighestGaugeSetpoint)),
        mt("velocities at both ends",
           both(setpoint(1, 3, kLowestVelocitySetpoint), setpoint(2, 3, kHighestVelocitySetpoint))),
        // The holdup times of those velocities on a column of any length.
        mt("holdup times at both ends", both(setpoint(1, 4, kLowestHoldupSetpoint), setpoint(2, 4, kHighestHoldupSetpoint))),
        mt("velocity fitted to a requested rate",
           both(setpoint(2, 3, 189312635896.435),
                [] {
                    // The velocity is about 1.9E11 cm/s, far beyond typed values, together with a
                    // request of 40 on level 1.
                    records().colvar.ramp_set_given = 1;
                    records().colvar.ramp_set_index = 1;
                    records().colvar.ramp_set_value = 40;
                })),
        mt("ramp rates down to the smallest double", program({40, 100, 330}, {60, 0, 60}, {5e-324, 1e-300})),
        mt("requested rate of the smallest double",
           [] {
               // 5e-324 is the smallest positive subnormal double, so its text must read back to
               // exactly that value.
               records().colvar.ramp_set_given = 1;
               records().colvar.ramp_set_index = 1;
               records().colvar.ramp_set_value = 5e-324;
           }),
        fc("flow calculator example", [] {}),
        fc("pressure set point", setpoint(5, 1, 85.5)),
        fc("gauge pressure at the bar minimum", setpoint(5, 1, bar * (0.0 - 101.325 + 0.1) / bar)),
        fc("velocity set point", setpoint(5, 3, 40)),
        fc("holdup-time set point", setpoint(5, 4, 0.75)),
        fc("kPa", [] { records().main_state.pressure_unit_fc = 1; }),
        fc("bar", [] { records().main_state.pressure_unit_fc = 2; }),
        fc("Atm", [] { records().main_state.pressure_unit_fc = 3; }),
        fc("constant flow", [] { records().oven_programs.regulation_mode[5] = 2; }),
        fc("constant velocity", [] { records().oven_programs.regulation_mode[5] = 3; }),
        fc("nitrogen", [] { records().main_state.carrier_gas[5] = 3; }),
        fc("window's lowest temperatures and liner",
           [] {
               // The window's lowest oven and injector temperatures and its smallest liner volume,
               // all in one line.
               MainState& m = records().main_state;
               m.flow_temperature[5] = -250;
               m.injector_temperature[5] = -200;
               m.liner_volume[5] = 0.001;
           }),
        fc("lowest liner volume", [] { records().main_state.liner_volume[5] = -250; }),
        fc("no liner volume", [] { records().main_state.liner_volume[5] = 0; }),
        fc("negative gauge kept after a switch to an atmospheric outlet",
           both([] { records().main_state.outlet_pressure[5] = 101.325; }, setpoint(5, 1, -50))),
    };

    // Records are recreated before the build and again before the parse. The rebuild therefore
    // sees only what the parser stored, and equal lines prove the parser stored every written
    // field.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recreate_engine_records();
        if (c.flow_calculator) {
            set_fc_example_state();
        } else {
            set_mt_example_state();
        }
        c.change();
        const std::string first = build(true);

        recreate_engine_records();
        const MethodStringParseOutcome outcome = parse(first);
        ASSERT_TRUE(outcome.valid) << first << "\n" << describe(outcome);
        EXPECT_EQ(build(true), first);
    }
}

// Recorded errors: the flag, the position and the segment.
TEST_F(Parser, MalformedLinesRecordPositionAndSegment) {
    struct Case {
        const char* name;
        std::string line;
        std::int32_t position;
        std::string segment;
    };
    // 81 characters, one past the 80 the parser keeps: it reports 80 of them and a position after
    // the 80th.
    const std::string long_number(81, '1');
    // Dropping the two final slashes leaves FINISHED without a terminator; the position is one
    // past the end.
    const std::string no_final_slashes = kMtExample.substr(0, kMtExample.size() - 2);
    const std::string error_text =
        "ERROR:VALIDATION:DESCRIPTION=17 Last valid string segment/or Error string segment LE";
    const std::string no_hold =
        replaced(kMtExample, "TEMP_PROG/TEMP/40/HOLD/1/RAMP/8.5/TEMP/330/HOLD/1/TEMP_PROG_END",
                 "TEMP_PROG/TEMP/40/TEMP_PROG_END");
    const std::string temp_set_alone = replaced(kFcExample, "TEMP_SET/40/FL/1.4/", "TEMP_SET/40/");
    const std::string fc_program =
        "/SETPOINTS_END/TEMP_PROG/TEMP/40/HOLD/1/RAMP/10/TEMP/50/HOLD/1/RAMP/10/TEMP/60/";
    const std::string fc_hold_on_3 =
        replaced(kFcExample, "/SETPOINTS_END/COL_END/", fc_program + "HOLD/1/TEMP_PROG_END/COL_END/");
    const std::string fc_level_4 =
        replaced(kFcExample, "/SETPOINTS_END/COL_END/", fc_program + "RAMP/5/TEMP/70/TEMP_PROG_END/COL_END/");

    const std::string mt_result =
        "MT/SC/COL/1/SETPOINTS/FL/1.4/PR/101.3/LV/38.5/DT/1.3/SETPOINTS_END/TEMP_PROG/TEMP/40/HOLD/1/"
        "TEMP_PROG_END/RUN_STATS/RUN_TIME/1/SPEED_GAIN/1/CAP_FACTOR/0/RUN_STATS_END/COL_END/FINISHED//";
    const std::string fc_result =
        "FC/SC/COL/5/INJ_FLOW/40.5/INJ_SPLIT_TIME_RANGE/0.5,1.3/OPT_FLOW_RANGE/1.4,2/SETPOINTS/FL/1.4/"
        "PR/101.3/LV/38.5/DT/1.3/SETPOINTS_END/COL_END/FINISHED//";

    // Positions are 1-based and point just past the last character read. For "le" at 58–59 of
    // kMtExample that is the separator at 60. For "+3" and "-1" the parser stops at the sign, at
    // 62 and 12.
    const std::vector<Case> cases = {
        {"no mode keyword", "XX/SC/COL/1/", 3, "XX"},
        {"no mode keyword, no separator", "XX", 3, "XX"},
        {"empty line", "", 1, ""},
        {"quoted token", "\"A/B\"/SC/", 6, "A/B"},
        {"error text", error_text, 58, "ERROR:VALIDATION:DESCRIPTION=17 Last valid string segment"},
        {"lower-case keyword", replaced(kMtExample, "LE/30", "le/30"), 60, "le"},
        {"lone minus", replaced(kMtExample, "LE/30", "LE/-"), 62, "-"},
        {"minus inside", replaced(kMtExample, "LE/30", "LE/1-2"), 64, "1-2"},
        {"two points", replaced(kMtExample, "LE/30", "LE/1.2.3"), 66, "1.2.3"},
        {"double minus", replaced(kMtExample, "LE/30", "LE/--5"), 64, "--5"},
        {"bare exponent", replaced(kMtExample, "LE/30", "LE/1E"), 63, "1E"},
        {"letter in a number", replaced(kMtExample, "LE/30", "LE/3a"), 63, "3a"},
        {"plus sign", replaced(kMtExample, "LE/30", "LE/+3"), 62, "+"},
        {"empty number", replaced(kMtExample, "LE/30", "LE//30"), 62, "/"},
        {"letter in the slot", replaced(kMtExample, "COL/1/", "COL/1X/"), 13, "1X"},
        {"negative slot", replaced(kMtExample, "COL/1/", "COL/-1/"), 12, "-"},
        {"decimal unit", replaced(kMtExample, "PRES/0/", "PRES/0.5/"), 26, "0."},
        {"number longer than 80 characters", replaced(kMtExample, "LE/30", "LE/" + long_number), 142,
         std::string(80, '1')},
        {"truncated inside a number", kMtExample.substr(0, 62), 63, "30"},
        {"truncated after a keyword", kMtExample.substr(0, 59), 60, "LE"},
        {"no final separator", no_final_slashes, static_cast<std::int32_t>(no_final_slashes.size()) + 1,
         "FINISHED"},
        {"unknown gas", replaced(kMtExample, "GAS/HE", "GAS/XE"), position_after(kMtExample, "GAS/HE"), "XE"},
        {"lower-case choice", replaced(kMtExample, "TRANSLATE", "translate"), 49, "translate"},
        {"one level without a hold", no_hold, position_after(no_hold, "TEMP/40/TEMP_PROG_END"),
         "TEMP_PROG_END"},
        {"set point missing after TEMP_SET", temp_set_alone,
         position_after(temp_set_alone, "TEMP_SET/40/SETPOINTS_END"), "SETPOINTS_END"},
        {"HOLD on level 3 outside MT", fc_hold_on_3, position_after(fc_hold_on_3, "TEMP/60/HOLD"), "HOLD"},
        // Level 3 can only open a fourth level through a "RAMP" after its "HOLD".
        {"fourth level outside MT", fc_level_4, position_after(fc_level_4, "TEMP/60/RAMP"), "RAMP"},
        // Result forms: no solve-for group after the slot, no length after the free token.
        {"method-translation result form", mt_result, position_after(mt_result, "COL/1/SETPOINTS"), "SETPOINTS"},
        {"flow-calculator result form", fc_result, position_after(fc_result, "INJ_FLOW/40.5"), "40.5"},
    };
    // Each case starts from fresh records, and the stale segment shows that a syntax error
    // overwrites it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recreate_engine_records();
        r().parse_work.parse_error_segment = "stale";
        MethodStringParseOutcome outcome;
        ASSERT_NO_THROW(outcome = parse(c.line));
        EXPECT_FALSE(outcome.valid);
        EXPECT_EQ(r().parse_work.parse_valid, 0);
        EXPECT_EQ(r().parse_work.parse_error_position, c.position);
        EXPECT_EQ(r().parse_work.parse_error_segment, c.segment);
        EXPECT_EQ(outcome.error_position, c.position);
        EXPECT_EQ(outcome.error_segment, c.segment);
        EXPECT_FALSE(outcome.reason.empty());
        // error_field stays empty for syntax errors; RangeErrorsClearTheValidFlag covers its use.
        EXPECT_EQ(outcome.error_field, "");  // only a value outside its range has one
    }
}

// A failed parse leaves position 60 and segment "le" in the records. A result-form build then
// writes them into the validation text.
TEST_F(Parser, ErrorsAreShownByTheResultForm) {
    set_mt_example_state();
    parse(replaced(kMtExample, "LE/30", "le/30"));
    r().colvar.input_string_mode = 0;
    ms().error_code = 0;
    build_method_string();
    EXPECT_EQ(r().colvar.method_string_buffer,
              "ERROR:VALIDATION:DESCRIPTION=60 Last valid string segment/or Error string segment le");
}

// The reason names the expected tokens: all six mode keywords at the start, the one keyword LE in
// place of "le".
TEST_F(Parser, KeywordReasonNamesWhatWasExpected) {
    EXPECT_EQ(parse("XX/").reason, "expected one of MT, FC, WE, OP, LB, MA");
    EXPECT_EQ(parse(replaced(kMtExample, "LE/30", "le/30")).reason, "expected LE");
}

// A value outside its range clears the flag only; the records keep the
// position and segment they had, the outcome names the field.
TEST_F(Parser, RangeErrorsClearTheValidFlag) {
    // Range errors differ from syntax errors: the records' position stays 0 and their segment
    // keeps "earlier", and only the outcome describes the value.
    struct Case {
        const char* name;
        std::string from;
        std::string to;
        std::string segment;
        std::string reason;
        std::function<void()> check;  // what is stored, or kept
        const char* field = nullptr;  // when not the token just before the value
    };
    // The set-point text of column 1 is the first occurrence; replaced() changes only that one.
    const std::string setpoints = "SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG";
    // Out-of-range lengths, flows and gauge pressures are stored anyway. The slot, pressure unit
    // and ramp index are left at their preset values, and the rejected request leaves
    // ramp_set_given at 0.
    const std::vector<Case> cases = {
        {"length", "LE/30", "LE/0.0004", "0.0004", "value outside 0.0005 to 100000",
         [] { EXPECT_EQ(records().main_state.column_length[1], 0.0004); }},
        {"diameter", "DI/0.25", "DI/10001", "10001", "value outside 0.0001 to 10000", nullptr},
        {"film above 490 x the diameter", "FI/0.25", "FI/122.6", "122.6", "value outside 0 to 122.5",
         nullptr},
        {"negative film", "FI/0.25", "FI/-0.1", "-0.1", "value outside 0 to 122.5", nullptr},
        {"outlet", "OUTLET_PR/0", "OUTLET_PR/333002", "333002", "value outside 0 to 333001", nullptr},
        {"atmosphere", "ATM_PR/101.325", "ATM_PR/0", "0", "value outside 0.001 to 233000", nullptr},
        {"flow", "FL/1.4", "FL/0.00000009", "0.00000009", "value below 1E-7",
         [] { EXPECT_EQ(records().main_state.column_flow[1], 0.00000009); }},
        {"velocity", "FL/1.4", "LV/1.1E140", "1.1E140", "value outside 1E-270 to 1E140", nullptr},
        {"velocity of 0", "FL/1.4", "LV/0", "0", "value outside 1E-270 to 1E140", nullptr},
        // The velocities' range as holdup times on the longest and the shortest column.
        {"holdup time", "FL/1.4", "DT/1.6E-135", "1.6E-135", "value outside 1.66666666666667E-135 to 8.33333333333333E266",
         nullptr},
        {"gauge pressure at vacuum", "FL/1.4", "PR/-101.325", "-101.325",
         "value outside -101.325 (excluded) to 1E130",
         [] { EXPECT_EQ(records().main_state.inlet_pressure_gauge[1], -101.325); }},
        {"gauge pressure", "FL/1.4", "PR/1.1E130", "1.1E130", "value outside -101.325 (excluded) to 1E130",
         nullptr},
        {"temperature of level 1", "TEMP/40", "TEMP/1000.5", "1000.5", "value outside -250 to 1000", nullptr},
        {"temperature of level 2", "TEMP/330", "TEMP/1005.5", "1005.5", "value outside -250 to 1005",
         nullptr},
        {"hold", "HOLD/1", "HOLD/10001", "10001", "value outside -1E-7 to 10000", nullptr},
        {"ramp", "RAMP/8.5", "RAMP/-36", "-36", "value outside -35 to 10000", nullptr},
        {"retention time", "TEMP_PROG_END/COL_END", "TEMP_PROG_END/RT/200000001/RT_END/COL_END", "200000001",
         "value outside 0 to 200000000", nullptr},
        {"slot 13", "COL/1/", "COL/13,", "13", "value outside 1 to 12",
         [] { EXPECT_EQ(records().colvar.current_column, 7); }},
        {"slot 0", "COL/1/", "COL/0/", "0", "value outside 1 to 12",
         [] { EXPECT_EQ(records().colvar.current_column, 7); }},
        {"slot beyond any integer", "COL/1/", "COL/99999999999999999999999/", "99999999999999999999999",
         "value outside 1 to 12", [] { EXPECT_EQ(records().colvar.current_column, 7); }},
        {"pressure unit 4", "PRES/0/", "PRES/4/", "4", "value outside 0 to 3",
         [] { EXPECT_EQ(records().main_state.pressure_unit_mt, 2); }},
        {"ramp number", setpoints, "SETPOINTS/RAMP_SET/1001/5/SETPOINTS_END/TEMP_PROG", "1001",
         "value outside -250 to 1000", [] { EXPECT_EQ(records().colvar.ramp_set_index, 3); }},
        {"requested rate", setpoints, "SETPOINTS/RAMP_SET/1/-251/SETPOINTS_END/TEMP_PROG", "-251",
         "value outside -250 to 1000", [] { EXPECT_EQ(records().colvar.ramp_set_given, 0); }, "RAMP_SET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recreate_engine_records();
        // Values a refused field must not overwrite: slot 7, unit 2, ramp index 3, and an earlier
        // segment.
        r().colvar.current_column = 7;
        ms().pressure_unit_mt = 2;
        r().colvar.ramp_set_index = 3;
        r().parse_work.parse_error_segment = "earlier";
        const std::string line = replaced(kMtExample, c.from, c.to);
        const MethodStringParseOutcome outcome = parse(line);
        EXPECT_FALSE(outcome.valid);
        EXPECT_EQ(r().parse_work.parse_valid, 0);
        EXPECT_EQ(r().parse_work.parse_error_position, 0);
        EXPECT_EQ(r().parse_work.parse_error_segment, "earlier");
        EXPECT_EQ(outcome.reason, c.reason);
        // The outcome points at the terminator after the field and holds its text.
        const std::size_t field = line.find(c.segment, line.find(c.to));
        EXPECT_EQ(outcome.error_segment, c.segment);
        // The outcome position is the terminator after the value. For "LE/0.0004/" it is the slash
        // after 0.0004, 1-based.
        EXPECT_EQ(outcome.error_position, static_cast<std::int32_t>(field + c.segment.size() + 1));
        // ... and names it by the token before it.
        const std::size_t name_start = line.rfind('/', field - 2) + 1;
        // For the requested rate the token before "-251" is the index "1", so the case names
        // RAMP_SET explicitly.
        EXPECT_EQ(outcome.error_field, c.field ? c.field : line.substr(name_start, field - 1 - name_start));
        if (c.check) c.check();
    }
}

// A liner volume is read from -250 to 1000 mL: a refused one would drop the
// rest of the line (gas, set point, oven temperature).
TEST_F(Parser, LinerVolumeOverItsWholeRange) {
    // Both ends, -250 and 1000, are inclusive, and a value 0.1 outside either end is refused.
    const std::pair<const char*, bool> cases[] = {{"-250.1", false}, {"-250", true},   {"-1E-300", true},
                                                  {"0", true},       {"5E-324", true}, {"1000", true},
                                                  {"1000.1", false}};
    for (const auto& [volume, valid] : cases) {
        SCOPED_TRACE(volume);
        recreate_engine_records();
        const MethodStringParseOutcome outcome =
            parse(replaced(kFcExample, "INJ_VOLUME/1/", std::string("INJ_VOLUME/") + volume + "/"));
        EXPECT_EQ(outcome.valid, valid);
        if (valid) {
            // A flow of 1.4 after a valid parse shows the line was read past the liner volume down
            // to the set point.
            EXPECT_EQ(ms().column_flow[5], 1.4);
        } else {
            EXPECT_EQ(outcome.reason, "value outside -250 to 1000");
        }
    }
}

TEST_F(Parser, AcceptedEdgesOfTheRanges) {
    // The holdup limits follow from the velocity range in minutes: 100 km (1E7 cm) at 1E140 cm/s
    // is 1E-133 s, or 1.67E-135 min, and 0.5 mm at 1E-270 cm/s is 8.33E266 min.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"FL/1.4/SETPOINTS_END/TEMP", "PR/-101.3/SETPOINTS_END/TEMP"},    // vacuum outlet, 101.325 kPa
        {"FL/1.4/SETPOINTS_END/TEMP", "PR/-101.324/SETPOINTS_END/TEMP"},  // 1 Pa above the vacuum outlet
        {"FL/1.4/SETPOINTS_END/TEMP", "PR/-101.324999999999/SETPOINTS_END/TEMP"},
        {"FL/1.4/SETPOINTS_END/TEMP", "PR/1E130/SETPOINTS_END/TEMP"},
        // Flows the Solve-for rules reach, from the engine's floor to the largest double.
        {"FL/1.4/SETPOINTS_END/TEMP", "FL/1E-7/SETPOINTS_END/TEMP"},
        {"FL/1.4/SETPOINTS_END/TEMP", "FL/56000/SETPOINTS_END/TEMP"},
        {"FL/1.4/SETPOINTS_END/TEMP", "FL/1.79769313486231E308/SETPOINTS_END/TEMP"},
        {"FL/1.4/SETPOINTS_END/TEMP", "LV/1E-270/SETPOINTS_END/TEMP"},
        {"FL/1.4/SETPOINTS_END/TEMP", "LV/1E140/SETPOINTS_END/TEMP"},
        {"FL/1.4/SETPOINTS_END/TEMP", "DT/1.66666666666667E-135/SETPOINTS_END/TEMP"},  // 100 km at 1E140 cm/s
        {"FL/1.4/SETPOINTS_END/TEMP", "DT/8.33333333333333E266/SETPOINTS_END/TEMP"},   // 0.5 mm at 1E-270 cm/s
        // Ramps of 0 or less stand for the default rate.
        {"RAMP/8.5", "RAMP/0"},
        {"RAMP/8.5", "RAMP/-35"},
        {"RAMP/8.5", "RAMP/0.0001"},
        {"RAMP/8.5", "RAMP/5E-324"},
        {"RAMP/8.5", "RAMP/10000"},
        {"FI/0.25/OUTLET", "FI/122.5/OUTLET"},  // 490 x 0.25 mm
        {"FI/0.25/OUTLET", "FI/1E-5/OUTLET"},
        {"TEMP/330", "TEMP/1005"},  // level 2 after the window's raise from 1000 °C
        {"LE/30", "LE/ 30"},        // a blank may lead a number
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(to);
        recreate_engine_records();
        const MethodStringParseOutcome outcome = parse(replaced(kMtExample, from, to));
        EXPECT_TRUE(outcome.valid) << describe(outcome);
    }
    // Only the last case's records remain, so the leading blank in "LE/ 30" is shown to still give
    // 30.
    EXPECT_EQ(ms().column_length[1], 30.0);
}

// Saved lines whose set point lies beyond what a user types: a negative gauge
// kept when the outlet went from vacuum to atmospheric, figures a double click
// on solved results made the set point, a velocity fitted to a requested
// rate. Each reads whole (nothing after it falls back to defaults) and builds
// the same line.
TEST_F(Parser, SavedSetPointsBeyondTheTypedRangesReadWhole) {
    // Each case starts from a worked example with its outlet and set point replaced.
    const std::string atm = "OUTLET_PR/101.325/";
    const std::string fc_column = "LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/";
    const std::string fc_setpoint = "TEMP_SET/40/FL/1.4/";
    // Replaces the column geometry, then the set point that follows TEMP_SET/40.
    auto fc_line = [&](const std::string& column, const std::string& setpoint) {
        return replaced(replaced(kFcExample, fc_column, column), fc_setpoint, "TEMP_SET/40/" + setpoint);
    };
    struct Case {
        const char* name;
        std::string line;
        std::function<double()> stored;
        double value;
    };
    const std::vector<Case> cases = {
        {"gauge -50 kPa over an atmospheric outlet",
         replaced(replaced(kMtExample, "OUTLET_PR/0/", atm), "SETPOINTS/FL/1.4/", "SETPOINTS/PR/-50/"),
         [] { return records().main_state.inlet_pressure_gauge[1]; }, -50},
        {"flow calculator, gauge -50 kPa over an atmospheric outlet",
         fc_line("LE/30/DI/0.25/FI/0.25/" + atm, "PR/-50/"),
         [] { return records().main_state.inlet_pressure_gauge[5]; }, -50},
        {"inlet of 1 m x 0.53 mm at 0.001 mL/min",
         fc_line("LE/1/DI/0.53/FI/0.25/" + atm, "PR/0.000187805418832454/"),
         [] { return records().main_state.inlet_pressure_gauge[5]; }, 0.000187805418832454},
        {"velocity of 30 m x 5 mm at 0.001 mL/min",
         fc_line("LE/30/DI/5/FI/0.25/" + atm, "LV/0.000127069100506138/"),
         [] { return records().main_state.average_velocity[5]; }, 0.000127069100506138},
        {"holdup time of 30 m x 5 mm at 0.001 mL/min", fc_line("LE/30/DI/5/FI/0.25/" + atm, "DT/393486.69/"),
         [] { return records().main_state.holdup_time[5]; }, 393486.69},
        {"velocity fitted to a requested rate of 40 C/min",
         replaced(kMtExample, "SETPOINTS/FL/1.4/SETPOINTS_END/COL_END",
                  "SETPOINTS/RAMP_SET/1/40/LV/189312635896.435/SETPOINTS_END/COL_END"),
         [] { return records().main_state.average_velocity[2]; }, 189312635896.435},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recreate_engine_records();
        const MethodStringParseOutcome outcome = parse(c.line);
        ASSERT_TRUE(outcome.valid) << describe(outcome);
        EXPECT_EQ(c.stored(), c.value);
        // Besides the set point, a flow-calculator line is checked for its oven temperature. A
        // translation line is checked for values read after column 1's set points. The final
        // rebuild compares the whole line.
        if (ms().fc_run) {
            EXPECT_EQ(ms().flow_temperature[5], 40.0);
        } else {
            EXPECT_EQ(ms().column_length[2], 15.0);
            EXPECT_EQ(ms().oven_level_count[1], 2);
        }
        EXPECT_EQ(build(true), c.line);
    }
}

TEST_F(Parser, SetPointEntries) {
    // Column 1 and column 2 each end their set points with "/FL/1.4/SETPOINTS_END".
    const std::string fl = "SETPOINTS/FL/1.4/SETPOINTS_END";
    // rfind reaches column 2's copy of the set-point text, which is identical to column 1's.
    auto in_column_2 = [&](const std::string& to) {
        std::string line = kMtExample;
        return line.replace(line.rfind(fl), fl.size(), to);
    };

    ms().setpoint_kind[2] = 3;
    ms().column_flow[2] = 7;
    // Kind 3 and flow 7 are preset, so an unchanged kind and flow show the entry "FL/N" was
    // skipped.
    ASSERT_TRUE(parse(in_column_2("SETPOINTS/FL/N/SETPOINTS_END")).valid);
    EXPECT_EQ(ms().setpoint_kind[2], 3) << "an entry without value is skipped";
    EXPECT_EQ(ms().column_flow[2], 7.0);

    ASSERT_TRUE(parse(in_column_2("SETPOINTS/FL/1.4,2.0/SETPOINTS_END")).valid);
    EXPECT_EQ(ms().column_flow[2], 1.4) << "the first value of a list is the set point";
    // setpoint_value_count records the length of the list, even though only its first value is
    // stored.
    EXPECT_EQ(r().parse_work.setpoint_value_count, 2);

    // The last kind named wins; "OP" reads its value as that kind.
    ASSERT_TRUE(parse(in_column_2("SETPOINTS/LV/40/DT/1.5/OP/2.5/SETPOINTS_END")).valid);
    EXPECT_EQ(ms().setpoint_kind[2], 4);
    EXPECT_EQ(r().colvar.setpoint_kind_mirror[2], 4);
    EXPECT_EQ(ms().average_velocity[2], 40.0);
    EXPECT_EQ(ms().holdup_time[2], 2.5);
    EXPECT_EQ(r().carrier_control_template.last_setpoint_kind, 4);

    std::string values = "SETPOINTS/FL/1";
    for (int i = 2; i <= 129; ++i) values += ",1";
    // 129 comma-separated values; the count stops at the 128 accepted.
    const MethodStringParseOutcome outcome = parse(in_column_2(values + "/SETPOINTS_END"));
    EXPECT_FALSE(outcome.valid) << "a 129th value is refused";
    EXPECT_EQ(outcome.reason, "more than 128 values in a list");
    EXPECT_EQ(r().parse_work.setpoint_value_count, 128);
}

TEST_F(Parser, RequestedRampEndsTheLine) {
    // The preset level count of 7 shows whether column 1's oven program was read at all.
    ms().oven_level_count[1] = 7;
    const std::string line = replaced(kMtExample, "SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG",
                                      "SETPOINTS/RAMP_SET/2/12.5/SETPOINTS_END/TEMP_PROG");
    ASSERT_TRUE(parse(line).valid);
    EXPECT_EQ(r().colvar.ramp_set_given, 1);
    EXPECT_EQ(r().colvar.ramp_set_index, 2);
    EXPECT_EQ(r().colvar.ramp_set_value, 12.5);
    EXPECT_EQ(ms().oven_level_count[1], 7) << "nothing after its set points is read";

    // As the builder writes it: the column's own entry after the request.
    const std::string built = replaced(kMtExample,
                                       "SC/COL/2/LE/15/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/"
                                       "REG/FLOW/GAS/HE/SETPOINTS/FL/1.4",
                                       "SC/COL/2/LE/15/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/"
                                       "REG/FLOW/GAS/HE/SETPOINTS/RAMP_SET/3/7.5/FL/2.5");
    ASSERT_TRUE(parse(built).valid);
    EXPECT_EQ(r().colvar.ramp_set_index, 3);
    EXPECT_EQ(ms().column_flow[2], 2.5);

    // A parse without the entry clears the flag.
    ASSERT_TRUE(parse(kMtExample).valid);
    EXPECT_EQ(r().colvar.ramp_set_given, 0);
}

// A request read before an error is not taken: the flag is set only when its
// set points end.
TEST_F(Parser, RequestedRampOfAFailedLineIsNotGiven) {
    // The index and value are stored when read, but the flag waits for SETPOINTS_END. A syntax
    // error (XX) or a range error (FL/-1) before it leaves the request not given.
    const MethodStringParseOutcome outcome =
        parse(replaced(kMtExample, "SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG",
                       "SETPOINTS/RAMP_SET/2/12.5/XX/SETPOINTS_END/TEMP_PROG"));
    EXPECT_FALSE(outcome.valid);
    EXPECT_EQ(outcome.error_segment, "XX");
    EXPECT_EQ(r().colvar.ramp_set_index, 2);
    EXPECT_EQ(r().colvar.ramp_set_value, 12.5);
    EXPECT_EQ(r().colvar.ramp_set_given, 0);

    EXPECT_FALSE(parse(replaced(kMtExample, "SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG",
                                "SETPOINTS/RAMP_SET/2/12.5/FL/-1/SETPOINTS_END/TEMP_PROG"))
                     .valid);
    EXPECT_EQ(r().colvar.ramp_set_given, 0);
}

// The switches every parse resets, and the values that only the parser stores.
TEST_F(Parser, SwitchesAndWriteOnlyFields) {
    // Every switch is set to 1 first, so the checks show which ones a parse resets, and that the
    // logo flag is set.
    MainState& m = ms();
    m.print_logo_hidden = 0;
    m.spare_mode_byte_a = 1;
    m.variant_mode = 1;
    m.parse_switch_a = 1;
    m.parse_switch_b = 1;
    m.parse_switch_c = 1;
    m.column4_film = 1;
    m.coupled_columns_2 = 1;
    m.series_switch_a = 1;
    m.we_switch = 1;
    m.solve_vandeemter = 1;
    ASSERT_TRUE(parse(kMtExample).valid);
    EXPECT_EQ(m.print_logo_hidden, 1);
    EXPECT_EQ(m.spare_mode_byte_a + m.variant_mode + m.parse_switch_a + m.parse_switch_b + m.parse_switch_c +
                  m.column4_film + m.coupled_columns_2 + m.series_switch_a + m.we_switch,
              0);
    EXPECT_EQ(m.solve_vandeemter, 0) << "MT clears all five solve-for bytes";

    // "VANDEEMTER" is the fifth choice; the builder writes none of the four for it.
    ASSERT_TRUE(parse(replaced(kMtExample, "SOL/TRANSLATE/", "SOL/VANDEEMTER/")).valid);
    EXPECT_EQ(m.solve_vandeemter, 1);
    EXPECT_EQ(m.solve_best + m.solve_fast + m.solve_translate + m.solve_custom, 0);
    EXPECT_NE(build(true).find("/SOL//SOL_END/"), std::string::npos);

    // A "VI" section of column 2 is noted apart from the coupled columns of column 1.
    ASSERT_TRUE(parse(replaced(kMtExample, "COL_END/SC/COL/2", "COL_END/VI/COL/2")).valid);
    EXPECT_EQ(m.coupled_columns_2, 1);
    EXPECT_EQ(m.coupled_columns, 0);

    // An injection temperature after the oven program is kept for the column.
    ASSERT_TRUE(parse(replaced(kMtExample, "TEMP_PROG_END/COL_END", "TEMP_PROG_END/INJ/TEMP/275/COL_END")).valid);
    EXPECT_EQ(m.injection_temp_entry[1], 275.0);
    EXPECT_FALSE(parse(replaced(kMtExample, "TEMP_PROG_END/COL_END", "TEMP_PROG_END/INJ/TEMP/-36/COL_END")).valid);

    // The targets of a "WE" line, each range-checked.
    const std::string we =
        "WE/SC/COL/1/SOL/TAR/5.5/RTV/2/TRES/1.5/MRES/3/SOL_END/PH/N/LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/"
        "ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/COL_END/";
    // A WE line reads its targets, sets none of the MT, FC or OP modes, and stops after column 1.
    // TAR 5.5 is stored as 6.
    ASSERT_TRUE(parse(we).valid);
    EXPECT_EQ(r().segmented_columns.target_tar, 6);
    EXPECT_EQ(r().segmented_columns.target_rtv, 2.0);
    EXPECT_EQ(m.target_tres, 1.5);
    EXPECT_EQ(m.target_mres, 3.0);
    EXPECT_EQ(m.mt_mode + m.fc_run + m.op_mode, 0);
    EXPECT_EQ(m.column_length[1], 30.0);
    EXPECT_FALSE(parse(replaced(we, "RTV/2/", "RTV/3.002/")).valid);
    EXPECT_FALSE(parse(replaced(we, "TRES/1.5/", "TRES/10.5/")).valid);
    EXPECT_FALSE(parse(replaced(we, "MRES/3/", "MRES/0.09/")).valid);
    // A refused range leaves the value stored, as with the length and flow above.
    EXPECT_EQ(m.target_mres, 0.09) << "an out-of-range value stays stored";
}

// Records are not recreated between these parses, so values a line does not reach keep what the
// last parse stored.
TEST_F(Parser, OvenPrograms) {
    const std::string program = "TEMP_PROG/TEMP/40/HOLD/1/RAMP/8.5/TEMP/330/HOLD/1/TEMP_PROG_END";

    // A ramp on the last level opens one more level of zeros.
    r().oven_programs.oven_temperature[1][2] = 99;
    ASSERT_TRUE(parse(replaced(kMtExample, program, "TEMP_PROG/TEMP/40/HOLD/1/RAMP/10/TEMP_PROG_END")).valid);
    EXPECT_EQ(ms().oven_level_count[1], 2);
    EXPECT_EQ(r().oven_programs.oven_ramp_rate[1][1], 10.0);
    EXPECT_EQ(r().oven_programs.oven_temperature[1][2], 0.0);
    EXPECT_EQ(r().oven_programs.oven_hold_time[1][2], 0.0);

    ASSERT_TRUE(
        parse(replaced(kMtExample, program, "TEMP_PROG/TEMP/0/HOLD/5/RAMP/10/TEMP/100/HOLD/1/TEMP_PROG_END"))
            .valid);
    // HOLD/5 is minutes and is stored as 300 s.
    EXPECT_EQ(r().oven_programs.oven_hold_time[1][1], 300.0);

    // The window accepts an isothermal program at 0 °C, so the parser does too.
    ASSERT_TRUE(parse(replaced(kMtExample, program, "TEMP_PROG/TEMP/0/HOLD/5/TEMP_PROG_END")).valid);
    EXPECT_EQ(ms().oven_level_count[1], 1);

    // A one-level program without a hold is an error, but it stays stored.
    EXPECT_FALSE(parse(replaced(kMtExample, program, "TEMP_PROG/TEMP/40/TEMP_PROG_END")).valid);
    EXPECT_EQ(ms().oven_level_count[1], 1);
    EXPECT_EQ(r().oven_programs.oven_temperature[1][1], 40.0);
    // The line failed inside column 1's program, so column 2's length of 15 is from the parse
    // before it.
    EXPECT_EQ(ms().column_length[2], 15.0) << "the previous line's column 2; this one ended at its program";
}

TEST_F(Parser, ProgramOf128LevelsIsTheLongest) {
    // Builds n levels at 41, 42, … with a ramp between each pair. Level 128 is therefore at 168
    // °C.
    auto levels = [](int n) {
        std::string text = "TEMP_PROG";
        for (int i = 1; i <= n; ++i) {
            text += "/TEMP/" + std::to_string(40 + i) + "/HOLD/0";
            if (i < n) text += "/RAMP/1";
        }
        return text + "/TEMP_PROG_END";
    };
    const std::string program = "TEMP_PROG/TEMP/40/HOLD/1/RAMP/8.5/TEMP/330/HOLD/1/TEMP_PROG_END";
    ASSERT_TRUE(parse(replaced(kMtExample, program, levels(128))).valid);
    EXPECT_EQ(ms().oven_level_count[1], 128);
    EXPECT_EQ(r().oven_programs.oven_temperature[1][128], 168.0);

    recreate_engine_records();
    const std::string line = replaced(kMtExample, program, levels(129));
    // The RAMP after level 128 would open a 129th level, so the error falls on that RAMP.
    const MethodStringParseOutcome outcome = parse(line);
    EXPECT_FALSE(outcome.valid);
    EXPECT_EQ(outcome.reason, "more than 128 program levels");
    EXPECT_EQ(outcome.error_segment, "RAMP");
    EXPECT_EQ(outcome.error_position, position_after(line, "TEMP/168/HOLD/0/RAMP/1"));
    // Fresh records, and a refused program stores no level, so the count stays 0.
    EXPECT_EQ(ms().oven_level_count[1], 0) << "nothing of the program is stored";

    // 129 values on one TEMP hit the list limit before the level limit.
    std::string many = "TEMP_PROG/TEMP/40";
    for (int i = 2; i <= 129; ++i) many += ",40";
    EXPECT_EQ(parse(replaced(kMtExample, program, many + "/HOLD/1/TEMP_PROG_END")).reason,
              "more than 128 values in a list");
}

TEST_F(Parser, RetentionTimeLists) {
    const std::string end = "TEMP_PROG_END/COL_END/";
    // Minutes in the line are stored in seconds; the 0 is dropped, so 1.5 and 2.3 give count 2, 90
    // s and 138 s.
    ASSERT_TRUE(parse(replaced(kMtExample, end, "TEMP_PROG_END/RT/1.5,0,2.3/RT_END/COL_END/")).valid);
    EXPECT_EQ(r().rt_list.rt_list_count, 2);
    EXPECT_EQ(ms().solute_count[1], 2);
    EXPECT_EQ(r().rt_list.rt_list_value[1], 90.0);
    // 2.3*60 is not exactly 138 in binary, hence the near-equality check.
    EXPECT_DOUBLE_EQ(r().rt_list.rt_list_value[2], 138.0);
    EXPECT_EQ(r().colvar.rt_list_absent, 0);

    // A pair list ends with no retention-time list.
    ASSERT_TRUE(parse(replaced(kMtExample, end, "TEMP_PROG_END/TI/1.5,3000/2,3500/RT_END/COL_END/")).valid);
    EXPECT_EQ(r().rt_list.rt_list_count, 0);
    EXPECT_EQ(ms().solute_count[1], 2);
    EXPECT_EQ(ms().solute_k_exponent[1][2], 3500.0);
    EXPECT_EQ(r().colvar.rt_list_absent, 1);

    // Beyond 300 values the surplus is dropped and column 2 is still read.
    std::string list = "TEMP_PROG_END/RT/1";
    // 305 values, to go past the 300 the list holds.
    for (int i = 2; i <= 305; ++i) {
        list += ',';
        list += std::to_string(i);
    }
    recreate_engine_records();
    const MethodStringParseOutcome outcome = parse(replaced(kMtExample, end, list + "/RT_END/COL_END/"));
    ASSERT_TRUE(outcome.valid) << describe(outcome);
    EXPECT_EQ(r().rt_list.rt_list_count, 300);
    // Entry 300 is 300 min, or 18000 s; entry 301 stays 0, and column 2 is still read.
    EXPECT_EQ(r().rt_list.rt_list_value[300], 300.0 * 60);
    EXPECT_EQ(r().rt_list.rt_list_value[301], 0.0);
    EXPECT_EQ(ms().column_length[2], 15.0);
    EXPECT_EQ(r().colvar.current_column, 2);
}

// Comma separators: LINEAR is stored as regulation 3 and NI as gas 3.
TEST_F(Parser, SeparatorsQuotesAndSections) {
    // Regulation and gas may end at ",".
    ASSERT_TRUE(parse(replaced(kMtExample, "ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4",
                               "ATM_PR/101.325/REG,LINEAR,GAS,NI/SETPOINTS/FL/1.4"))
                    .valid);
    EXPECT_EQ(r().oven_programs.regulation_mode[1], 3);
    EXPECT_EQ(ms().carrier_gas[1], 3);

    // Quotes are dropped from keywords.
    ASSERT_TRUE(parse(replaced(kMtExample, "GAS/HE", "GAS/\"H\"E")).valid);

    // A "VI" section of column 1 couples the columns; a room temperature may stand before "REG".
    ASSERT_TRUE(parse(replaced(replaced(kMtExample, "MT/SC/COL/1", "MT/VI/COL/1"), "101.325/REG/FLOW",
                               "101.325/ROOM_TEMP/25/REG/FLOW"))
                    .valid);
    // ROOM_TEMP is stored into slot 0 of the injector temperatures.
    EXPECT_EQ(ms().coupled_columns, 1);
    EXPECT_EQ(ms().injector_temperature[0], 25.0);

    // Outside MT the line ends after column 1.
    ms().column_length[2] = 99;
    ASSERT_TRUE(parse(replaced(replaced(kMtExample, "MT/", "OP/"), "SOL_END/LE", "SOL_END/PH/N/LE")).valid);
    EXPECT_EQ(ms().op_mode, 1);
    EXPECT_EQ(ms().mt_mode, 0);
    EXPECT_EQ(ms().column_length[2], 99.0);

    // A slot other than 1, 2 and 5 carries length and diameter only.
    ASSERT_TRUE(parse("MT/SC/COL/7/LE/12/DI/0.1/FINISHED//").valid);
    EXPECT_EQ(ms().column_length[7], 12.0);
}

TEST_F(Parser, NumbersIgnoreTheLocale) {
    // Saves both the C and the C++ global locales so they can be restored.
    const std::string saved_c = std::setlocale(LC_ALL, nullptr);
    const std::locale saved_cpp;
    try {
        std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::runtime_error&) {
        // Skipping happens before setlocale, so a missing locale changes nothing.
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    // The C locale is switched too, since C number formatting and parsing follow it and not
    // std::locale.
    std::setlocale(LC_ALL, "de_DE.UTF-8");

    set_mt_example_state();
    const std::string built = build(true);
    recreate_engine_records();
    const MethodStringParseOutcome outcome = parse(kFcExample);
    // Results are copied out so both locales can be restored before any check runs.
    const double flow = ms().column_flow[5];
    const double ambient = ms().ambient_pressure[5];

    std::locale::global(saved_cpp);
    std::setlocale(LC_ALL, saved_c.c_str());
    EXPECT_EQ(built, kMtExample);
    EXPECT_TRUE(outcome.valid) << describe(outcome);
    EXPECT_EQ(flow, 1.4);
    EXPECT_EQ(ambient, 101.325);
}

}  // namespace
}  // namespace gc::testing
