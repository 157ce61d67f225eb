// Shared fixture of the method-string tests: fresh records for every test,
// the builder and parser driven the way the window drives them, and the two
// methods of the worked examples.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/state/records.h"
#include "engine/strings/method_string_builder.h"
#include "engine/strings/method_string_parser.h"

namespace gc::testing {

// Original 30 m × 0.25 mm × 0.25 µm column under vacuum at 101.325 kPa,
// constant flow of helium at 1.4 mL/min, 40 °C for 1 min, 8.5 °C/min to 330 °C
// for 1 min, Translate, psi; translated to a 15 m column at the same flow.
inline const std::string kMtExample =
    "MT/SC/COL/1/UNITS/PRES/0/UNITS_END/SOL/TRANSLATE/SOL_END/LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/"
    "ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG/TEMP/40/HOLD/1/RAMP/8.5/"
    "TEMP/330/HOLD/1/TEMP_PROG_END/COL_END/SC/COL/2/LE/15/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/"
    "REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/COL_END/FINISHED//";

// `line` with the first `from` replaced by `to` (a test failure when absent).
inline std::string replaced(std::string line, const std::string& from, const std::string& to) {
    const std::size_t at = line.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) line.replace(at, from.size(), to);
    return line;
}

// Flow calculator: the same column under vacuum, injector 250 °C, liner 1 mL,
// constant pressure, helium, oven at 40 °C, flow fixed at 1.4 mL/min.
inline const std::string kFcExample =
    "FC/SC/COL/5/UNITS/PRES/0/UNITS_END/LE/30/DI/0.25/FI/0.25/OUTLET_PR/0/ATM_PR/101.325/INJ_TEMP/250/"
    "INJ_VOLUME/1/REG/PRESSURE/GAS/HE/SETPOINTS/TEMP_SET/40/FL/1.4/SETPOINTS_END/COL_END/FINISHED//";

class MethodStrings : public ::testing::Test {
protected:
    void SetUp() override { recreate_engine_records(); }

    static EngineRecords& r() { return records(); }
    static MainState& ms() { return records().main_state; }

    static MethodStringParseOutcome parse(const std::string& line) {
        records().colvar.method_string_buffer = line;
        return parse_method_string();
    }

    // Builds as the window does: the valid flag set, no engine error.
    static std::string build(bool input_form) {
        records().colvar.input_string_mode = input_form ? 1 : 0;
        records().parse_work.parse_valid = 1;
        records().main_state.error_code = 0;
        build_method_string();
        return records().colvar.method_string_buffer;
    }

    // The method of kMtExample, as the window would hold it.
    static void set_mt_example_state() {
        MainState& m = ms();
        m.mt_mode = 1;
        m.fc_run = 0;
        m.op_mode = 0;
        m.solve_translate = 1;
        m.pressure_unit_mt = 0;
        for (long c = 1; c <= 2; ++c) {
            m.column_length[c] = c == 1 ? 30 : 15;
            m.inner_diameter[c] = 0.25;
            m.film_thickness[c] = 0.25;
            m.outlet_pressure[c] = 0;
            m.ambient_pressure[c] = 101.325;
            r().oven_programs.regulation_mode[c] = 2;
            m.carrier_gas[c] = 1;
            m.setpoint_kind[c] = 2;
            m.column_flow[c] = 1.4;
        }
        OvenPrograms& op = r().oven_programs;
        m.oven_level_count[1] = 2;
        op.oven_temperature[1][1] = 40;
        op.oven_hold_time[1][1] = 60;
        op.oven_ramp_rate[1][1] = 8.5;
        op.oven_temperature[1][2] = 330;
        op.oven_hold_time[1][2] = 60;
    }

    // The method of kFcExample, with `current_column` 5 as the window sets it.
    static void set_fc_example_state() {
        MainState& m = ms();
        m.fc_run = 1;
        m.mt_mode = 0;
        m.pressure_unit_fc = 0;
        r().colvar.current_column = 5;
        m.column_length[5] = 30;
        m.inner_diameter[5] = 0.25;
        m.film_thickness[5] = 0.25;
        m.outlet_pressure[5] = 0;
        m.ambient_pressure[5] = 101.325;
        m.injector_temperature[5] = 250;
        m.liner_volume[5] = 1;
        r().oven_programs.regulation_mode[5] = 1;
        m.carrier_gas[5] = 1;
        m.flow_temperature[5] = 40;
        m.setpoint_kind[5] = 2;
        m.column_flow[5] = 1.4;
    }
};

}  // namespace gc::testing
