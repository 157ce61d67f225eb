// Random but seeded method strings drawn from the ranges the strings accept,
// for tests that check a property over many reachable states.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

#include "engine/state/constants.h"
#include "engine/strings/number_text.h"

namespace gc {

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

    double unit() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
    std::uint64_t below(std::uint64_t n) { return rng_() % n; }
    std::string choice(std::initializer_list<const char*> options) {
        return *(options.begin() + below(options.size()));
    }
    static std::string text(double v) { return general_number_text(v); }

    // lo or hi a tenth of the time each, `typical` two fifths, the rest spread
    // evenly (over the logarithm when lo > 0).
    double range(double lo, double hi, double typical) {
        const double u = unit();
        if (u < 0.1) return lo;
        if (u < 0.2) return hi;
        if (u < 0.6) return typical;
        if (lo > 0) return std::exp(std::log(lo) + unit() * (std::log(hi) - std::log(lo)));
        return lo + unit() * (hi - lo);
    }

   private:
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
                return "DT/" + text(range(kLowestHoldupSetpoint, kHighestHoldupSetpoint, 1.2));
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

}  // namespace gc
