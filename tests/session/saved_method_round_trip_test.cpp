// What is saved must open again: the input string the program keeps after a
// run (line 1 or 3 of a saved method file) parses back and builds the same
// text, for states reached by running methods anywhere inside the ranges the
// strings accept, and after a double click makes a solved figure the set
// point. Random but seeded, so every run checks the same states.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>

#include "engine/session/input_fields.h"
#include "engine/session/window_protocol.h"
#include "engine/state/constants.h"
#include "engine/state/records.h"
#include "engine/strings/method_string_builder.h"
#include "engine/strings/method_string_parser.h"
#include "engine/strings/number_text.h"

namespace gc {
namespace {

// Methods drawn from the accepted ranges: a tenth of the values at each end
// of a range, the rest typical or spread evenly over the logarithm. With
// `typed`, set points come from the ranges a user types into the window.
class MethodDraw {
   public:
    explicit MethodDraw(std::uint64_t seed, bool typed = false) : rng_(seed), typed_(typed) {}

    // Each part is drawn in a statement of its own: a set point's range
    // depends on the column drawn before it.
    std::string mt_line() {
        const int levels = 1 + static_cast<int>(below(4));
        std::string line = "MT/SC/COL/1/UNITS/PRES/" + std::to_string(below(4)) + "/UNITS_END/SOL/";
        line += choice({"TRANSLATE", "BEST", "FAST", "CUSTOM", "VANDEEMTER"});
        line += "/SOL_END/" + column();
        line += "/SETPOINTS/" + setpoint();
        line += "/SETPOINTS_END/TEMP_PROG/" + program(levels) + "/TEMP_PROG_END/";
        if (unit() < 0.2) {
            line += "RT/" + text(range(0.01, 200, 5));
            line += "," + text(range(0.01, 200, 20)) + "/RT_END/";
        }
        line += "COL_END/SC/COL/2/" + column();
        line += "/SETPOINTS/";
        if (levels > 1 && unit() < 0.3) {
            line += "RAMP_SET/" + std::to_string(1 + below(levels - 1));
            line += "/" + text(range(5e-324, 1000, 12)) + "/";
        }
        line += setpoint();
        line += "/SETPOINTS_END/COL_END/FINISHED//";
        return line;
    }

    std::string fc_line() {
        std::string line = "FC/SC/COL/5/UNITS/PRES/" + std::to_string(below(4)) + "/UNITS_END/";
        line += column(true);
        line += "/SETPOINTS/TEMP_SET/" + text(range(-250, 1000, 40));
        line += "/";
        line += setpoint();
        line += "/SETPOINTS_END/COL_END/FINISHED//";
        return line;
    }

   private:
    double unit() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
    std::uint64_t below(std::uint64_t n) { return rng_() % n; }
    std::string choice(std::initializer_list<const char*> options) {
        return *(options.begin() + below(options.size()));
    }
    static std::string text(double v) { return general_number_text(v); }

    double range(double lo, double hi, double typical) {
        const double u = unit();
        if (u < 0.1) return lo;
        if (u < 0.2) return hi;
        if (u < 0.6) return typical;
        if (lo > 0) return std::exp(std::log(lo) + unit() * (std::log(hi) - std::log(lo)));
        return lo + unit() * (hi - lo);
    }

    // As range, but spread over the logarithm of the distance from lo.
    double above(double lo, double hi, double typical) {
        const double u = unit();
        if (u < 0.6) return range(lo, hi, typical);
        return lo + std::exp(std::log(1e-6) + unit() * (std::log(hi - lo) - std::log(1e-6)));
    }

    std::string column(bool flow_calculator = false) {
        const double diameter = range(0.0001, 10000, 0.25);
        outlet_ = unit() < 0.5 ? 0 : range(0, 333001, 101.325);
        ambient_ = unit() < 0.7 ? 101.325 : range(0.001, 233000, 101.325);
        length_ = range(0.0005, 100000, 30);
        std::string s = "LE/" + text(length_) + "/DI/" + text(diameter) + "/FI/" +
                        text(range(0, std::min(100.0, 490 * diameter), std::min(0.25, 490 * diameter))) +
                        "/OUTLET_PR/" + text(outlet_) + "/ATM_PR/" + text(ambient_);
        if (flow_calculator)
            s += "/INJ_TEMP/" + text(range(-250, 1000, 250)) + "/INJ_VOLUME/" + text(range(-250, 1000, 1));
        return s + "/REG/" + choice({"FLOW", "PRESSURE", "LINEAR"}) + "/GAS/" +
               choice({"HE", "HY", "NI", "AR"});
    }

    // Set points over the ranges a string reads; the window's typed ranges
    // are the typical values.
    std::string setpoint() {
        if (typed_) return typed_setpoint();
        switch (below(4)) {
            case 0:
                return "FL/" + text(range(kLowestFlowSetpoint, 1e30, 1.4));
            case 1: {
                // Below the outlet as well: the window keeps such a gauge
                // after an outlet change.
                const double lowest = -ambient_ * (1 - 1e-9);
                return "PR/" + text(above(lowest, kHighestGaugeSetpoint, std::max(outlet_ - ambient_ + 1, 80.0)));
            }
            case 2:
                return "LV/" + text(range(kLowestVelocitySetpoint, kHighestVelocitySetpoint, 40));
            default:
                // The holdup times of the velocities' range on this column.
                return "DT/" + text(range(100 * length_ / (60 * kHighestVelocitySetpoint) * (1 + 1e-9),
                                          100 * length_ / (60 * kLowestVelocitySetpoint) * (1 - 1e-9), 1.2));
        }
    }

    std::string typed_setpoint() {
        switch (below(4)) {
            case 0:
                return "FL/" + text(range(0.001, 10000, 1.4));
            case 1: {
                const double lowest = outlet_ - ambient_ + 0.01;
                return "PR/" + text(range(lowest + 1e-9 * (std::fabs(lowest) + 1), 433001,
                                          std::max(lowest + 1, 80.0)));
            }
            case 2:
                return "LV/" + text(range(0.001, 10000, 40));
            default:
                return "DT/" + text(range(0.001, 10000, 1.2));
        }
    }

    std::string program(int levels) {
        std::string s;
        double temperature = range(-250, 600, 40);
        for (int level = 1; level <= levels; ++level) {
            const double hold = levels == 1 ? range(0.001, 10000, 5) : range(0, 10000, 1);
            s += (level > 1 ? "/TEMP/" : "TEMP/") + text(temperature) + "/HOLD/" + text(hold);
            if (level < levels) {
                s += "/RAMP/" + text(range(0.0001, 10000, 8.5));
                temperature = std::min(temperature + 5 + 300 * unit(), 1000.0);
            }
        }
        return s;
    }

    std::mt19937_64 rng_;
    bool typed_ = false;
    double outlet_ = 0;
    double ambient_ = 101.325;
    double length_ = 30;
};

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
// point; for methods a user types, the input string kept then opens again as
// the same text.
TEST(SavedMethodRoundTrip, SetPointsMadeByADoubleClickOpenAgain) {
    const FieldId fields[3][4] = {
        {FieldId::Inlet1, FieldId::Flow1, FieldId::Linear1, FieldId::Dead1},
        {FieldId::Inlet2, FieldId::FLow2, FieldId::Linear2, FieldId::Dead2},
        {FieldId::Inlet5, FieldId::Flow5, FieldId::Linear5, FieldId::Dead5},
    };
    MethodDraw draw(20261214, true);
    for (int i = 0; i < 24; ++i) {
        const bool fc = i % 3 == 2;
        const std::string line = fc ? draw.fc_line() : draw.mt_line();
        for (const FieldId field : fields[fc ? 2 : i % 3]) {
            SCOPED_TRACE(std::string(field_name(field)) + " after " + line);
            kept_after_run(line);
            // Column 2's fields take a double click under Custom only.
            if (field_slot(field) == 2) records().main_state.solve_custom = 1;
            double_click_setpoint(field);
            const std::string kept = fc ? records().colvar.fc_input_string : records().colvar.mt_input_string;
            EXPECT_EQ(reopened(kept), kept);
        }
    }
}

// The states the review found: solved flows beyond the window's 10000 mL/min
// and a velocity fitted far outside any a string holds.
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
