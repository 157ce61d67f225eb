// What is saved must open again: the input string the program keeps after a
// run (line 1 or 3 of a saved method file) parses back and builds the same
// text, for states reached by running methods anywhere inside the ranges the
// strings accept, and after a double click makes a solved figure the set
// point. Random but seeded, so every run checks the same states.
#include <gtest/gtest.h>

#include <string>

#include "engine/session/input_fields.h"
#include "engine/session/window_protocol.h"
#include "engine/state/records.h"
#include "engine/strings/method_string_builder.h"
#include "engine/strings/method_string_parser.h"
#include "tests/session/method_draw.h"

namespace gc {
namespace {

// Runs `line` in a freshly started program and recomputes the panel once
// more, as the window's next edit does; returns the input string kept then.
std::string kept_after_run(const std::string& line) {
    start_fresh_program(2026);
    const MethodLineResult result = load_method_line(line);
    EXPECT_TRUE(result.parse.valid) << result.parse.reason << " at " << result.parse.error_position << ": "
                                    << line;
    const bool fc = result.kind == MethodLineKind::flow_calculator;
    if (fc)
        get_fc();
    else
        get_mt();
    return fc ? records().colvar.fc_input_string : records().colvar.mt_input_string;
}

// Parses `kept` into a freshly started program and builds its input form.
std::string reopened(const std::string& kept) {
    start_fresh_program(2026);
    EngineRecords& r = records();
    r.colvar.method_string_buffer = kept;
    r.parse_work.parse_valid = 1;
    const MethodStringParseOutcome outcome = parse_method_string();
    EXPECT_TRUE(outcome.valid) << outcome.reason << " at " << outcome.error_position << " ("
                               << outcome.error_segment << "): " << kept;
    r.parse_work.parse_valid = 1;
    r.colvar.input_string_mode = 1;
    r.main_state.error_code = 0;
    build_method_string();
    return r.colvar.method_string_buffer;
}

TEST(SavedMethodRoundTrip, KeptInputStringsOpenAgainAsTheSameText) {
    MethodDraw draw(20261213);
    for (int i = 0; i < 24; ++i) {
        const std::string line = i % 4 == 3 ? draw.fc_line() : draw.mt_line();
        SCOPED_TRACE(line);
        const std::string kept = kept_after_run(line);
        EXPECT_EQ(reopened(kept), kept);
    }
}

// A double click makes the figure shown in a flow field the column's set
// point; the input string kept then opens again as the same text.
TEST(SavedMethodRoundTrip, SetPointsMadeByADoubleClickOpenAgain) {
    const FieldId fields[3][4] = {
        {FieldId::Inlet1, FieldId::Flow1, FieldId::Linear1, FieldId::Dead1},
        {FieldId::Inlet2, FieldId::FLow2, FieldId::Linear2, FieldId::Dead2},
        {FieldId::Inlet5, FieldId::Flow5, FieldId::Linear5, FieldId::Dead5},
    };
    // Methods a user types, and methods at the ends of what a string reads,
    // whose solved figures can lie beyond it (they are taken at its ends).
    MethodDraw typed(20261214, true), extreme(20261215);
    for (int i = 0; i < 48; ++i) {
        MethodDraw& draw = i < 24 ? typed : extreme;
        const int column = i % 3;  // the row of `fields`: slot 1, 2 or 5
        const bool fc = column == 2;
        const std::string line = fc ? draw.fc_line() : draw.mt_line();
        for (const FieldId field : fields[column]) {
            SCOPED_TRACE(std::string(field_name(field)) + " after " + line);
            kept_after_run(line);
            // Column 2's fields take a double click under Custom only.
            if (column == 1) records().main_state.solve_custom = 1;
            double_click_setpoint(field);
            const std::string kept = fc ? records().colvar.fc_input_string : records().colvar.mt_input_string;
            EXPECT_EQ(reopened(kept), kept);
        }
    }
}

// Runs whose solved figures lie far outside what the window's fields take:
// flows above 10000 mL/min (an Efficiency flow through a 10000 mm bore, a
// 400000 kPa inlet, a velocity of 9000000 cm/s, a holdup time of 1e-11 min,
// the largest double as the flow) and a velocity fitted to a requested ramp
// ten million times the original's, far outside any a string holds.
TEST(SavedMethodRoundTrip, SolvedValuesBeyondTheWindowsRanges) {
    const std::string column_1 =
        "MT/SC/COL/1/UNITS/PRES/0/UNITS_END/SOL/TRANSLATE/SOL_END/LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/"
        "ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG/TEMP/40/HOLD/1/RAMP/8.5/"
        "TEMP/330/HOLD/1/TEMP_PROG_END/COL_END/";
    const std::string column_2 =
        "SC/COL/2/LE/15/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/"
        "SETPOINTS_END/COL_END/FINISHED//";
    auto edited = [](std::string s, const std::string& from, const std::string& to) {
        return s.replace(s.find(from), from.size(), to);
    };
    const std::string lines[] = {
        edited(column_1, "SOL/TRANSLATE/", "SOL/BEST/") + edited(column_2, "DI/0.25/", "DI/10000/"),
        edited(column_1, "SETPOINTS/FL/1.4/", "SETPOINTS/PR/400000/") + column_2,
        edited(column_1, "SETPOINTS/FL/1.4/", "SETPOINTS/LV/9000000/") + column_2,
        edited(column_1, "SETPOINTS/FL/1.4/", "SETPOINTS/DT/0.00000000001/") + column_2,
        edited(column_1, "SETPOINTS/FL/1.4/", "SETPOINTS/FL/1.79769313486231E308/") +
            edited(column_2, "DI/0.25/", "DI/0.1/"),
        edited(column_1, "RAMP/8.5/", "RAMP/0.0001/") +
            edited(column_2, "SETPOINTS/FL/1.4/", "SETPOINTS/RAMP_SET/1/1000/FL/1.4/"),
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        const std::string kept = kept_after_run(line);
        EXPECT_EQ(kept.find("NAN"), std::string::npos);
        EXPECT_EQ(kept.find("INF"), std::string::npos);
        EXPECT_EQ(reopened(kept), kept);
    }
}

}  // namespace
}  // namespace gc
