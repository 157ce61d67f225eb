// Method lines run the way the command line and a method file run them
// (a freshly started program, the line read, the panel recomputed), at the
// edges where figures used to come out as no number or did not belong to the
// method shown.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/session/mode_controls.h"
#include "engine/session/window_protocol.h"
#include "engine/session/window_state.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"
#include "tests/session/method_line_fixture.h"
#include "tests/strings/method_string_fixture.h"

namespace gc {
namespace {

using testing::kFcExample;
using testing::kMtExample;
using testing::replaced;

class MethodLineRuns : public testing::MethodLineTest {};

// Column 1 of kMtExample with another regulation and set point.
std::string mt_column_1(const std::string& regulation, const std::string& setpoint) {
    std::string line = kMtExample;
    const std::string from = "REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG";
    line.replace(line.find(from), from.size(),
                 "REG/" + regulation + "/GAS/HE/SETPOINTS/" + setpoint + "/SETPOINTS_END/TEMP_PROG");
    return line;
}

// Column 2 of kMtExample with another regulation and set point.
std::string mt_column_2(const std::string& regulation, const std::string& setpoint) {
    std::string line = kMtExample;
    const std::string from = "REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/COL_END/FINISHED";
    line.replace(line.find(from), from.size(),
                 "REG/" + regulation + "/GAS/HE/SETPOINTS/" + setpoint + "/SETPOINTS_END/COL_END/FINISHED");
    return line;
}

std::string with_solve_for(std::string line, const std::string& choice) {
    line.replace(line.find("SOL/TRANSLATE/"), 14, "SOL/" + choice + "/");
    return line;
}

// Under a vacuum outlet a gauge pressure too small to change the absolute
// pressure gave an inlet at exactly ambient pressure, where the flow formula
// has no value: the figures are those of a gauge of 0 (1 Pa above ambient).
TEST_F(MethodLineRuns, GaugeTooSmallToChangeTheInletCountsAsZero) {
    struct Template {
        const char* what;
        std::string (*line)(const std::string& gauge);
    };
    const Template templates[] = {
        {"flow calculator",
         [](const std::string& g) {
             std::string line = kFcExample;
             return line.replace(line.find("FL/1.4/"), 7, "PR/" + g + "/");
         }},
        {"column 1 at constant pressure",
         [](const std::string& g) { return mt_column_1("PRESSURE", "PR/" + g); }},
        {"column 1 at constant flow", [](const std::string& g) { return mt_column_1("FLOW", "PR/" + g); }},
        {"column 1 at constant velocity",
         [](const std::string& g) { return mt_column_1("LINEAR", "PR/" + g); }},
        {"column 2, Custom",
         [](const std::string& g) { return with_solve_for(mt_column_2("PRESSURE", "PR/" + g), "CUSTOM"); }},
    };
    for (const Template& t : templates) {
        SCOPED_TRACE(t.what);
        const std::string at_zero = result_of(t.line("0"));
        for (const char* gauge : {"0.000000000000001", "-0.000000000000005", "5E-324", "-1E-300"}) {
            SCOPED_TRACE(gauge);
            // The gauge given stays the set point shown; every figure computed is that of 0.
            const std::string out = result_of(t.line(gauge));
            EXPECT_EQ(replaced(out, "/PR/" + general_number_text(*parse_number_text(gauge)) + "/", "/PR/0/"),
                      at_zero);
        }
    }
}

// An isothermal method without a hold evaluates the new column at the
// original program's temperature before its own program is copied; its
// regulation table now reaches that temperature (it stopped at 452 °C or at
// the end of the previous translated program). The figures are those the
// flow calculator gives for the same column at that temperature.
TEST_F(MethodLineRuns, IsothermalMethodWithoutHoldAboveTheTableRange) {
    for (const char* regulation : {"FLOW", "LINEAR", "PRESSURE"}) {
        for (const char* temperature : {"474", "480", "498", "650", "1000"}) {
            SCOPED_TRACE(std::string(regulation) + " at " + temperature);
            std::string line =
                replaced(mt_column_2(regulation, "FL/1.4"),
                         "TEMP_PROG/TEMP/40/HOLD/1/RAMP/8.5/TEMP/330/HOLD/1/TEMP_PROG_END",
                         std::string("TEMP_PROG/TEMP/") + temperature + "/HOLD/0/TEMP_PROG_END");
            const std::string out = result_of(line);
            const std::string fc =
                result_of(replaced(replaced(kFcExample, "LE/30/", "LE/15/"), "TEMP_SET/40/",
                                   std::string("TEMP_SET/") + temperature + "/"));
            EXPECT_EQ(figure(out, 2, "FL"), 1.4);
            EXPECT_NEAR(figure(out, 2, "PR") / figure(fc, 5, "PR"), 1.0, 1e-3);
            EXPECT_NEAR(figure(out, 2, "DT") / figure(fc, 5, "DT"), 1.0, 1e-3);
            EXPECT_NEAR(figure(out, 2, "LV") * figure(out, 2, "DT") * 60, 1500, 1e-6);  // 15 m
        }
    }
}

// Under Translate, Efficiency or Speed the new column's set point is the flow
// the choice solved, whatever the line gave; its figures then belong to the
// program translated for that flow. Custom, VanDeemter and no choice at all
// apply no flow rule: the line's set point and kind stay.
TEST_F(MethodLineRuns, SolvedFlowIsTheNewColumnsSetPoint) {
    for (const char* choice : {"TRANSLATE", "BEST", "FAST"}) {
        const std::string with_flow = result_of(with_solve_for(kMtExample, choice));
        for (const char* setpoint : {"LV/80", "PR/30", "DT/0.2"}) {
            SCOPED_TRACE(std::string(choice) + " " + setpoint);
            EXPECT_EQ(result_of(with_solve_for(mt_column_2("FLOW", setpoint), choice)), with_flow);
            // The next recompute keeps the flow as the input.
            get_mt();
            const std::string& kept = cv().mt_input_string;
            EXPECT_NE(kept.find("/SETPOINTS/FL/" + general_number_text(ms().column_flow[2]) +
                                "/SETPOINTS_END/COL_END/FINISHED//"),
                      std::string::npos)
                << kept;
        }
    }
    EXPECT_EQ(figure(result_of(with_solve_for(mt_column_2("FLOW", "LV/80"), "FAST")), 2, "FL"), 2.0);

    const struct {
        const char* regulation;
        const char* setpoint;
        const char* key;
        double value;
        std::int32_t kind;
    } kept_cases[] = {
        {"FLOW", "LV/80", "LV", 80, 3},      {"PRESSURE", "FL/1.1", "FL", 1.1, 2},
        {"LINEAR", "FL/2.2", "FL", 2.2, 2},  {"FLOW", "PR/100.5", "PR", 100.5, 1},
        {"LINEAR", "DT/0.7", "DT", 0.7, 4},
    };
    for (const auto& k : kept_cases) {
        const std::string line = mt_column_2(k.regulation, k.setpoint);
        const std::string custom = result_of(with_solve_for(line, "CUSTOM"));
        EXPECT_EQ(figure(custom, 2, k.key), k.value) << k.setpoint;
        for (const std::string& choice : {with_solve_for(line, "VANDEEMTER"), with_solve_for(line, "")}) {
            SCOPED_TRACE(choice);
            EXPECT_EQ(result_of(choice), custom);
            EXPECT_EQ(ms().setpoint_kind[2], k.kind);
            // Recomputed again and again, the figures stay.
            for (int run = 0; run < 3; ++run) get_mt();
            EXPECT_EQ(cv().mt_output_string, custom);
        }
    }
}

// A film thinner than the engine's floor of 0.00001 µm made the phase ratio
// overflow (holds and run times of INF): it is floored like a film of 0.
TEST_F(MethodLineRuns, FilmsBelowTheFloorAreComputedAsTheFloor) {
    // The film of column `column` (1 or 2) of `line`, which gives both 0.25 µm.
    auto with_film = [](std::string line, int column, const std::string& film) {
        std::size_t at = line.find("/FI/0.25/");
        if (column == 2) at = line.find("/FI/0.25/", at + 1);
        return line.replace(at, 9, "/FI/" + film + "/");
    };
    const std::string isothermal =
        replaced(kMtExample, "TEMP_PROG/TEMP/40/HOLD/1/RAMP/8.5/TEMP/330/HOLD/1/TEMP_PROG_END",
                 "TEMP_PROG/TEMP/120/HOLD/10/TEMP_PROG_END");
    for (const std::string& base : {kMtExample, isothermal}) {
        for (int column : {1, 2}) {
            const std::string at_floor = result_of(with_film(base, column, "0.00001"));
            for (const char* film : {"0", "5E-324", "2.2250738585072014E-308", "1E-300", "0.0000099"}) {
                SCOPED_TRACE(std::string(&base == &isothermal ? "isothermal" : "two levels") + ", column " +
                             std::to_string(column) + ", film " + film);
                EXPECT_EQ(result_of(with_film(base, column, film)), at_floor);
            }
        }
    }
}

// A given inlet pressure that had to be raised above the outlet (the window
// lets the outlet be raised past it afterwards) stays the set point shown,
// while the figures are those of the raised pressure. The kept input opens
// again with the same figures.
TEST_F(MethodLineRuns, RaisedInletPressureStaysTheSetPoint) {
    struct Case {
        const char* what;
        long slot;
        std::int32_t regulation;
        double gauge;   // given, kPa
        double outlet;  // kPa absolute
        double raised;  // gauge computed with, kPa
    };
    const double ambient = 101.325;
    const Case cases[] = {
        {"constant pressure", 1, 1, 50, 300, 300 + 1 - ambient},
        {"constant flow", 1, 2, 50, 300, 300 + 1 - ambient},
        {"constant velocity", 1, 3, 50, 300, 300 + 1 - ambient},
        {"new column, Custom", 2, 1, 50, 300, 300 + 1 - ambient},
        {"flow calculator", 5, 1, 50, 300, 300 + 1 - ambient},
        {"within 1 Pa of the outlet", 1, 1, 300 - ambient + 0.0004, 300, 300 + 0.001 - ambient},
    };
    // The panel of `c` recomputed with the inlet `gauge`; returns its result string.
    auto run = [&](const Case& c, double gauge) {
        start_fresh_program(2026);
        if (c.slot == 2) {
            ms().solve_translate = 0;
            ms().solve_custom = 1;
        }
        ms().setpoint_kind[c.slot] = 1;
        cv().setpoint_kind_mirror[c.slot] = 1;
        records().oven_programs.regulation_mode[c.slot] = c.regulation;
        ms().inlet_pressure_gauge[c.slot] = gauge;
        ms().outlet_pressure[c.slot] = c.outlet;
        if (c.slot == 5) {
            get_fc();
            return cv().fc_output_string;
        }
        get_mt();
        return cv().mt_output_string;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = run(c, c.gauge);
        EXPECT_EQ(ms().inlet_pressure_gauge[c.slot], c.gauge);
        EXPECT_EQ(figure(out, c.slot, "PR"), *parse_number_text(general_number_text(c.gauge))) << out;
        const std::string at_raised = run(c, c.raised);
        EXPECT_EQ(figure(out, c.slot, "FL"), figure(at_raised, c.slot, "FL"));
        EXPECT_EQ(figure(out, c.slot, "DT"), figure(at_raised, c.slot, "DT"));

        run(c, c.gauge);
        const std::string kept = c.slot == 5 ? cv().fc_input_string : cv().mt_input_string;
        EXPECT_EQ(result_of(kept), out) << kept;
    }
}

// Vacuum, an inlet of −50 kPa, Atm (the inlet is computed 1 kPa above the
// outlet), Vacuum again: the −50 the user typed is still the set point.
TEST_F(MethodLineRuns, TheGivenInletSurvivesAnOutletSwitch) {
    for (const long slot : {1L, 5L}) {
        SCOPED_TRACE(slot);
        start_fresh_program(2026);
        ms().setpoint_kind[slot] = 1;
        cv().setpoint_kind_mirror[slot] = 1;
        ms().inlet_pressure_gauge[slot] = -50;
        const auto recompute = [&] { run_recompute(slot == 5 ? Recompute::get_fc : Recompute::get_mt); };
        const auto& out = slot == 5 ? cv().fc_output_string : cv().mt_output_string;
        recompute();
        const std::string at_vacuum = out;
        const double flow = ms().column_flow[slot];

        run_recompute(click_outlet_atm(static_cast<int>(slot)));
        EXPECT_EQ(ms().inlet_pressure_gauge[slot], -50.0);
        // Computed 1 kPa above the outlet: a small flow, but one.
        EXPECT_GT(ms().column_flow[slot], 0.0);
        EXPECT_LT(ms().column_flow[slot], flow);
        run_recompute(click_outlet_vacuum(static_cast<int>(slot)));
        EXPECT_EQ(ms().inlet_pressure_gauge[slot], -50.0);
        EXPECT_EQ(out, at_vacuum);
    }
}

}  // namespace
}  // namespace gc
