// Random but seeded method strings drawn from the ranges the strings accept,
// for tests that check a property over many reachable states.
#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>

#include "engine/strings/number_text.h"

namespace gc {

// Methods drawn from the accepted ranges: a tenth of the values at each end
// of a range, the rest typical or spread evenly over the logarithm.
class MethodDraw {
   public:
    explicit MethodDraw(std::uint64_t seed) : rng_(seed) {}

    std::string mt_line() {
        const int levels = 1 + static_cast<int>(below(4));
        std::string line = "MT/SC/COL/1/UNITS/PRES/" + std::to_string(below(4)) + "/UNITS_END/SOL/" +
                           choice({"TRANSLATE", "BEST", "FAST", "CUSTOM", "VANDEEMTER"}) + "/SOL_END/";
        line += column() + "/SETPOINTS/" + setpoint() + "/SETPOINTS_END/TEMP_PROG/" + program(levels) +
                "/TEMP_PROG_END/";
        if (unit() < 0.2)
            line += "RT/" + text(range(0.01, 200, 5)) + "," + text(range(0.01, 200, 20)) + "/RT_END/";
        line += "COL_END/SC/COL/2/" + column() + "/SETPOINTS/";
        if (levels > 1 && unit() < 0.3)
            line += "RAMP_SET/" + std::to_string(1 + below(levels - 1)) + "/" +
                    text(range(0.0001, 1000, 12)) + "/";
        return line + setpoint() + "/SETPOINTS_END/COL_END/FINISHED//";
    }

    std::string fc_line() {
        return "FC/SC/COL/5/UNITS/PRES/" + std::to_string(below(4)) + "/UNITS_END/" + column(true) +
               "/SETPOINTS/TEMP_SET/" + text(range(-250, 1000, 40)) + "/" + setpoint() +
               "/SETPOINTS_END/COL_END/FINISHED//";
    }

    double unit() { return static_cast<double>(rng_() >> 11) * 0x1.0p-53; }
    std::uint64_t below(std::uint64_t n) { return rng_() % n; }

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
    std::string choice(std::initializer_list<const char*> options) {
        return *(options.begin() + below(options.size()));
    }
    static std::string text(double v) { return general_number_text(v); }

    std::string column(bool flow_calculator = false) {
        const double diameter = range(0.0001, 10000, 0.25);
        outlet_ = unit() < 0.5 ? 0 : range(0, 333001, 101.325);
        ambient_ = unit() < 0.7 ? 101.325 : range(0.001, 233000, 101.325);
        std::string s = "LE/" + text(range(0.0005, 100000, 30)) + "/DI/" + text(diameter) + "/FI/" +
                        text(range(0, std::min(100.0, 490 * diameter), std::min(0.25, 490 * diameter))) +
                        "/OUTLET_PR/" + text(outlet_) + "/ATM_PR/" + text(ambient_);
        if (flow_calculator)
            s += "/INJ_TEMP/" + text(range(-250, 1000, 250)) + "/INJ_VOLUME/" + text(range(0.001, 1000, 1));
        return s + "/REG/" + choice({"FLOW", "PRESSURE", "LINEAR"}) + "/GAS/" +
               choice({"HE", "HY", "NI", "AR"});
    }

    std::string setpoint() {
        switch (below(4)) {
            case 0:
                return "FL/" + text(range(0.001, 10000, 1.4));
            case 1: {
                // Inside the lowest gauge pressure, which is computed from the outlet.
                const double lowest = outlet_ - ambient_ + 0.01;
                return "PR/" + text(range(lowest + 1e-9 * (std::fabs(lowest) + 1), 433001,
                                          std::max(lowest + 1, 80.0)));
            }
            case 2:
                return "LV/" + text(range(0.001, 1e7, 40));
            default:
                return "DT/" + text(range(1e-11, 10000, 1.2));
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
    double outlet_ = 0;
    double ambient_ = 101.325;
};

}  // namespace gc
