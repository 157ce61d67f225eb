// Method lines with values at the ends of the ranges a method string reads,
// run the way the command line and a method file run them: every figure is a
// number, and figures shown together belong to one method.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/session/window_protocol.h"
#include "engine/state/records.h"
#include "engine/strings/number_text.h"
#include "tests/session/method_line_fixture.h"
#include "tests/strings/method_string_fixture.h"

namespace gc {
namespace {

using testing::kFcExample;
using testing::kMtExample;
using testing::replaced;

class MethodLineRanges : public testing::MethodLineTest {};

const std::string kSetpoint1 = "REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/TEMP_PROG";
const std::string kSetpoint2 = "REG/FLOW/GAS/HE/SETPOINTS/FL/1.4/SETPOINTS_END/COL_END";

// kMtExample with column `slot` (1, or 2 under Custom) under `regulation`
// with `setpoint`, and `outlet` as both columns' outlet pressure.
std::string mt_line(long slot, const std::string& regulation, const std::string& setpoint,
                    const std::string& outlet = "0") {
    std::string line = kMtExample;
    if (slot == 1) {
        line = replaced(line, kSetpoint1,
                        "REG/" + regulation + "/GAS/HE/SETPOINTS/" + setpoint + "/SETPOINTS_END/TEMP_PROG");
    } else {
        line = replaced(line, "SOL/TRANSLATE/", "SOL/CUSTOM/");
        line = replaced(line, kSetpoint2,
                        "REG/" + regulation + "/GAS/HE/SETPOINTS/" + setpoint + "/SETPOINTS_END/COL_END");
    }
    for (int c = 0; c < 2; ++c) line = replaced(line, "/OUTLET_PR/0/", "/OUTLET_PR/" + outlet + "/");
    return line;
}

std::string fc_line(const std::string& regulation, const std::string& setpoint, const std::string& outlet = "0") {
    std::string line = replaced(kFcExample, "REG/PRESSURE/", "REG/" + regulation + "/");
    line = replaced(line, "TEMP_SET/40/FL/1.4/", "TEMP_SET/40/" + setpoint + "/");
    return replaced(line, "/OUTLET_PR/0/", "/OUTLET_PR/" + outlet + "/");
}

// Set points at the ends of their ranges, under each regulation, on either
// column and in the flow calculator. The holdup times are those of the
// velocity range on 30 m (columns 1 and 5) and 15 m (column 2).
TEST_F(MethodLineRanges, SetPointsAtTheEndsOfTheirRangesGiveNumbers) {
    struct Case {
        const char* setpoint;
        const char* outlet;
        long slot;  // 0: every slot
    };
    const Case cases[] = {
        {"LV/1E-270", "0", 0},
        {"LV/1E140", "0", 0},
        // The holdup times read on a column of any length (30 m and 15 m here).
        {"DT/1.66666666666667E-135", "0", 0},
        {"DT/8.33333333333333E266", "0", 0},
        {"PR/-101.324999999999", "0", 0},
        {"PR/1E130", "0", 0},
        {"PR/-50", "101.325", 0},  // kept after the outlet went from vacuum to atmospheric
    };
    for (const Case& c : cases) {
        for (const char* regulation : {"FLOW", "PRESSURE", "LINEAR"}) {
            SCOPED_TRACE(std::string(c.setpoint) + " over " + c.outlet + ", " + regulation);
            if (c.slot == 0 || c.slot == 1) result_of(mt_line(1, regulation, c.setpoint, c.outlet));
            if (c.slot == 0 || c.slot == 2) result_of(mt_line(2, regulation, c.setpoint, c.outlet));
            if (c.slot == 0 || c.slot == 5) result_of(fc_line(regulation, c.setpoint, c.outlet));
        }
    }
}

// A liner holds no negative volume: below 0 it is swept as an empty one, a
// splitless time range of 0 to 0 rather than one that runs backwards.
TEST_F(MethodLineRanges, LinerVolumeBelowZeroIsSweptAsAnEmptyLiner) {
    auto with_volume = [](const std::string& volume) {
        return replaced(kFcExample, "INJ_VOLUME/1/", "INJ_VOLUME/" + volume + "/");
    };
    const std::string empty = result_of(with_volume("0"));
    EXPECT_NE(empty.find("/INJ_SPLIT_TIME_RANGE/0,0/"), std::string::npos) << empty;
    for (const char* volume : {"-250", "-1", "-1E-300", "-5E-324"}) {
        SCOPED_TRACE(volume);
        EXPECT_EQ(result_of(with_volume(volume)), empty);
    }
}

// However slow a ramp, the run takes as long as its rate says: 290 °C at
// 1E-7 °C/min is 2.9E9 min, plus the two holds of 1 min. A slower ramp never
// gives a shorter run: from 9.6E-305 °C/min down, where no double holds the
// time, the run is the largest double in seconds.
TEST_F(MethodLineRanges, TinyRampRatesRunAtTheirOwnRate) {
    const std::string program = "RAMP/8.5/";
    const double longest = std::numeric_limits<double>::max() / 60;
    const struct {
        const char* rate;
        double minutes;
    } cases[] = {
        {"0.000001", 290000002}, {"0.0000001", 2900000002}, {"1E-15", 2.9E17},   {"1E-300", 2.9E302},
        {"1E-304", 2.9E306},     {"9.6E-305", longest},     {"1E-320", longest}, {"5E-324", longest},
    };
    double previous = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        const std::string out = result_of(replaced(kMtExample, program, std::string("RAMP/") + c.rate + "/"));
        const double minutes = figure(out, 1, "RUN_TIME");
        EXPECT_NEAR(minutes, c.minutes, c.minutes * 1e-14);
        EXPECT_GE(minutes, previous);
        previous = minutes;
        // The largest double in seconds, in minutes on 15 digits.
        if (c.minutes == longest) {
            EXPECT_NE(out.find("/RUN_TIME/2.99615522477053E306/"), std::string::npos);
        }
    }
    // On the last ramp of a three-level program, and as the rate after a level.
    result_of(replaced(kMtExample, "TEMP/330/HOLD/1/", "TEMP/330/HOLD/1/RAMP/5E-324/TEMP/340/HOLD/1/"));
}

// No translated ramp is slower than 0.00001 °C/min: a slower request is
// fitted as that rate, which the fit meets, so the velocity shown is the one
// the program was translated at (its holdup time on 15 m belongs to it).
TEST_F(MethodLineRanges, RequestedRateBelowTheSlowestTranslatedRate) {
    auto requesting = [](const std::string& rate) {
        return replaced(kMtExample, "SETPOINTS/FL/1.4/SETPOINTS_END/COL_END",
                        "SETPOINTS/RAMP_SET/1/" + rate + "/FL/1.4/SETPOINTS_END/COL_END");
    };
    const std::string slowest = result_of(requesting("0.00001"));
    EXPECT_EQ(figure(slowest, 2, "RAMP"), 0.00001);
    EXPECT_NEAR(figure(slowest, 2, "LV") * figure(slowest, 2, "DT") * 60, 1500, 1e-6);
    for (const char* rate : {"5E-324", "1E-300", "0.000001"}) {
        SCOPED_TRACE(rate);
        EXPECT_EQ(section(result_of(requesting(rate)), 2), section(slowest, 2));
    }
}

// A requested rate the new column cannot reach (40 °C/min on 100 m x 0.15 mm)
// drives the fitted velocity far beyond any a user types. It becomes the new
// column's set point: a Custom run at that velocity gives the same program
// and figures, and the saved line opens to the same results.
TEST_F(MethodLineRanges, FittedVelocityIsTheSetPointShown) {
    const std::string column_2 =
        "SC/COL/2/LE/100/DI/0.15/FI/1.5/OUTLET_PR/101.325/ATM_PR/101.325/REG/FLOW/GAS/HE/SETPOINTS/";
    const std::string line =
        "MT/SC/COL/1/UNITS/PRES/1/UNITS_END/SOL/BEST/SOL_END/LE/15/DI/0.25/FI/2.5/OUTLET_PR/0/ATM_PR/101.325/"
        "REG/LINEAR/GAS/NI/SETPOINTS/LV/55.4/SETPOINTS_END/TEMP_PROG/TEMP/35/HOLD/0.5/RAMP/3/TEMP/95/HOLD/0/"
        "RAMP/8.5/TEMP/115/HOLD/2/TEMP_PROG_END/COL_END/" +
        column_2 + "RAMP_SET/1/40/FL/1.036/SETPOINTS_END/COL_END/FINISHED//";
    const std::string fitted = result_of(line);
    EXPECT_EQ(records().main_state.setpoint_kind[2], 3);
    const double velocity = figure(fitted, 2, "LV");
    EXPECT_GT(velocity, 1e7);

    get_mt();
    const std::string kept = cv().mt_input_string;
    EXPECT_NE(kept.find("/RAMP_SET/1/40/LV/" + general_number_text(velocity) + "/"), std::string::npos) << kept;
    EXPECT_EQ(result_of(kept), fitted);

    std::string custom = replaced(line, "SOL/BEST/", "SOL/CUSTOM/");
    custom = replaced(custom, "RAMP_SET/1/40/FL/1.036/", "LV/" + general_number_text(velocity) + "/");
    EXPECT_EQ(section(result_of(custom), 2), section(fitted, 2));
}

}  // namespace
}  // namespace gc
