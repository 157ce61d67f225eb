// The column flow model: worked values, physical identities, the 20 K grid,
// the regulation tables and the guarded failure paths.
#include "engine/model/flow_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/state/records.h"

namespace gc {
namespace {

constexpr double kAmbient = 101.325;  // kPa
constexpr double kVacuum = 0.0;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

class FlowModel : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        ms().error_code = 0;
    }
    static MainState& ms() { return records().main_state; }

    // A column in `slot`, made current: helium 30 m × 0.25 mm × 0.25 µm at 100 °C unless said.
    static void column(long slot, double outlet, long gas = 1, double length = 30, double diameter = 0.25,
                       double film = 0.25, double temperature = 100) {
        records().colvar.current_column = static_cast<std::int32_t>(slot);
        ms().carrier_gas[slot] = static_cast<std::int32_t>(gas);
        ms().column_length[slot] = length;
        ms().inner_diameter[slot] = diameter;
        ms().film_thickness[slot] = film;
        ms().flow_temperature[slot] = temperature;
        ms().ambient_pressure[slot] = kAmbient;
        ms().outlet_pressure[slot] = outlet;
    }
    static void set_point(long slot, std::int32_t kind, double value) {
        ms().setpoint_kind[slot] = kind;
        switch (kind) {
            case 1:
                ms().inlet_pressure_gauge[slot] = value;
                break;
            case 2:
                ms().column_flow[slot] = value;
                break;
            case 3:
                ms().average_velocity[slot] = value;
                break;
            default:
                ms().holdup_time[slot] = value;
                break;
        }
    }
    static void compute(long slot, std::int32_t regulation, std::int32_t kind) {
        compute_column_flow(regulation, kind, ms().column_length[slot], ms().inner_diameter[slot],
                            ms().film_thickness[slot]);
    }
    // Grid point whose temperature is `celsius`, 0 when none is.
    static long grid_point_of(double celsius) {
        for (long i = 1; i <= kGrid; ++i)
            if (std::fabs(ms().grid_temperature[i] - celsius) < 1e-9) return i;
        return 0;
    }
};

// Every per-slot flow field and every flow table, for "nothing changed" checks.
std::vector<double> flow_state_snapshot() {
    const MainState& m = records().main_state;
    std::vector<double> v;
    for (long c = 1; c <= kSlots; ++c)
        for (const double x :
             {m.inlet_pressure[c], m.inlet_pressure_gauge[c], m.outlet_pressure[c], m.ambient_pressure[c],
              m.column_flow[c], m.average_velocity[c], m.holdup_time[c], m.flow_temperature[c]})
            v.push_back(x);
    for (const GridTable* t : {&m.grid_temperature, &m.grid_temperature_k, &m.grid_inlet_pressure,
                               &m.grid_flow, &m.grid_holdup_time, &m.holdup_slope, &m.holdup_intercept})
        v.insert(v.end(), t->begin(), t->end());
    return v;
}

void expect_same_state(const std::vector<double>& before, const std::vector<double>& after) {
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (std::isnan(before[i]))
            EXPECT_TRUE(std::isnan(after[i])) << "entry " << i;
        else
            EXPECT_EQ(before[i], after[i]) << "entry " << i;
    }
}

// Helium 30 m × 0.25 mm × 0.25 µm at 100 °C under constant pressure. The
// tolerances are half a unit of the last digit given, widened by what the
// solvers' ±0.02 % stop band moves the result.
TEST_F(FlowModel, WorkedValuesOfTheReferenceColumn) {
    struct Case {
        const char* name;
        double outlet;
        std::int32_t kind;
        double value;
        double inlet_abs, inlet_gauge, holdup, velocity, flow;
    };
    const std::vector<Case> cases = {
        {"1.0 mL/min, ambient outlet", kAmbient, 2, 1.0, 203.5, 102.2, 1.811, 27.6, kNone},
        {"1.0 mL/min, vacuum outlet", kVacuum, 2, 1.0, 176.5, kNone, 1.347, kNone, kNone},
        {"30 cm/s, ambient outlet", kAmbient, 3, 30.0, 212.8, kNone, kNone, kNone, 1.124},
        {"30 cm/s, vacuum outlet", kVacuum, 3, 30.0, 142.7, kNone, kNone, kNone, 0.653},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        column(1, k.outlet);
        set_point(1, k.kind, k.value);
        compute(1, 1, k.kind);
        EXPECT_EQ(ms().error_code, 0);
        EXPECT_NEAR(ms().inlet_pressure[1], k.inlet_abs, 0.06);
        if (!std::isnan(k.inlet_gauge)) {
            EXPECT_NEAR(ms().inlet_pressure_gauge[1], k.inlet_gauge, 0.06);
        }
        if (!std::isnan(k.holdup)) {
            EXPECT_NEAR(ms().holdup_time[1], k.holdup, 0.0006);
        }
        if (!std::isnan(k.velocity)) {
            EXPECT_NEAR(ms().average_velocity[1], k.velocity, 0.06);
        }
        if (!std::isnan(k.flow)) {
            EXPECT_NEAR(ms().column_flow[1], k.flow, 0.0006);
        }
        EXPECT_EQ(ms().outlet_pressure[1], k.outlet);
        EXPECT_EQ(ms().flow_temperature[1], 100.0);
        EXPECT_EQ(ms().ambient_pressure[1], kAmbient);
    }
}

// Constant flow of 1.4 mL/min through the same column: the table's inlet
// pressure (gauge) and holdup time at 313 K and 573 K.
TEST_F(FlowModel, ConstantFlowTableWorkedValues) {
    struct Case {
        const char* name;
        double outlet;
        double gauge_313, gauge_573, holdup_313, holdup_573;
    };
    const std::vector<Case> cases = {
        {"vacuum outlet", kVacuum, 78.7, 198.5, 1.170, 1.064},
        {"ambient outlet", kAmbient, 105.3, 215.1, 1.559, 1.211},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        column(1, k.outlet);
        set_point(1, 2, 1.4);
        compute(1, 2, 2);
        const long p313 = grid_point_of(40), p573 = grid_point_of(300);
        ASSERT_EQ(p313, 4);
        ASSERT_EQ(p573, 17);
        EXPECT_NEAR(ms().grid_inlet_pressure[p313], k.gauge_313, 0.06);
        EXPECT_NEAR(ms().grid_inlet_pressure[p573], k.gauge_573, 0.06);
        EXPECT_NEAR(ms().grid_holdup_time[p313], k.holdup_313, 0.0006);
        EXPECT_NEAR(ms().grid_holdup_time[p573], k.holdup_573, 0.0006);
        for (long i = 1; i <= kGrid; ++i) {
            if (ms().grid_flow[i] == 0) break;
            EXPECT_NEAR(ms().grid_flow[i], 1.4, 1.4 * 2.0001e-4) << "point " << i;
        }
        EXPECT_EQ(ms().column_flow[1], 1.4);
    }
    EXPECT_EQ(ms().error_code, 0);
}

TEST_F(FlowModel, GridStartAndFlowTemperaturePoint) {
    struct Case {
        double celsius, first, point;
    };
    for (const Case& k :
         std::vector<Case>{{100, -20, 7}, {110, -10, 7}, {-10, -30, 2}, {0, -20, 2}, {-5, -25, 2}}) {
        SCOPED_TRACE(k.celsius);
        column(1, kAmbient, 1, 30, 0.25, 0.25, k.celsius);
        set_point(1, 1, 100);
        compute(1, 1, 1);
        EXPECT_DOUBLE_EQ(ms().grid_temperature[1], k.first);
        EXPECT_EQ(grid_point_of(k.celsius), k.point);
        for (long i = 2; i <= kGrid; ++i)
            ASSERT_DOUBLE_EQ(ms().grid_temperature[i] - ms().grid_temperature[i - 1], 20.0) << i;
        // The results are those of the flow temperature's point.
        const long p = static_cast<long>(k.point);
        EXPECT_EQ(ms().holdup_time[1], ms().grid_holdup_time[p]);
        EXPECT_EQ(ms().column_flow[1], ms().grid_flow[p]);
    }
    EXPECT_EQ(flow_grid_start(373), 253);
    EXPECT_EQ(flow_grid_start(263), 243);
    EXPECT_EQ(flow_grid_start(293), 253);
    EXPECT_EQ(flow_grid_start(292.5), 272.5);
}

// Pressure → flow → pressure, the closed form of the flow and u·tM = L over
// gases, outlets, columns and temperatures.
TEST_F(FlowModel, PhysicalIdentitiesOverAGridOfColumns) {
    struct Geometry {
        double length, diameter, film;
    };
    const std::vector<Geometry> geometries = {{30, 0.25, 0.25}, {10, 0.1, 0.1}, {60, 0.53, 1.0}};
    int case_no = 0;
    for (long gas = 1; gas <= 4; ++gas)
        for (const double outlet : {kAmbient, kVacuum})
            for (const Geometry& g : geometries) {
                const double celsius = (case_no % 3 == 0) ? 40.0 : (case_no % 3 == 1 ? 150.0 : 305.5);
                const double gauge = 20.0 + 35.0 * (case_no % 5);
                ++case_no;
                SCOPED_TRACE("gas " + std::to_string(gas) + " outlet " + std::to_string(outlet) + " L " +
                             std::to_string(g.length) + " T " + std::to_string(celsius));
                column(1, outlet, gas, g.length, g.diameter, g.film, celsius);
                set_point(1, 1, gauge);
                compute(1, 1, 1);
                ASSERT_EQ(ms().error_code, 0);
                const double pi = ms().inlet_pressure[1];
                EXPECT_NEAR(pi, kAmbient + gauge, 1e-9);

                // F = π·d⁴·(pi² − po²)/(256·η·L·pa)·(T_room + 273)/T, SI units, then mL/min.
                ext a = 0, b = 0;
                long index = 0;
                const ext T = celsius + 273;
                gas_viscosity_line(a, b, index, T);
                const double eta = static_cast<double>((a * T + b) * 30 / 1.28) * 1e-6;  // Pa·s
                const double d = (g.diameter - 0.002 * g.film) * 1e-3;                   // m
                const double p_in = pi * 1e3, p_out = outlet * 1e3, p_amb = kAmbient * 1e3;
                const double closed = std::numbers::pi * std::pow(d, 4) * (p_in * p_in - p_out * p_out) /
                                      (256 * eta * g.length * p_amb) * (22.0 + 273) / static_cast<double>(T) *
                                      1e6 * 60;
                // The model's π is 3.1416.
                EXPECT_NEAR(ms().column_flow[1] / closed, 1.0, 1e-5);

                EXPECT_NEAR(ms().average_velocity[1] * ms().holdup_time[1] * 60, 100 * g.length,
                            1e-9 * g.length);

                // Back from the flow: the flow solver stops within ±0.02 % of the flow.
                const double flow = ms().column_flow[1];
                set_point(1, 2, flow);
                compute(1, 1, 2);
                EXPECT_NEAR(ms().inlet_pressure[1] / pi, 1.0, 1e-4);
                EXPECT_NEAR(ms().grid_flow[1] / flow, 1.0, 2.0001e-4);
            }
}

TEST_F(FlowModel, ConstantPressureTables) {
    column(1, kAmbient);
    set_point(1, 1, 186.055 - kAmbient);
    compute(1, 1, 1);
    for (long i = 1; i <= kGrid; ++i) ASSERT_NEAR(ms().grid_inlet_pressure[i], 84.73, 1e-9) << i;
    EXPECT_NEAR(ms().inlet_pressure[1], 186.055, 1e-12);

    // Breakpoints are helium's segment temperatures; segment 26 extends the
    // last viscosity line and every later segment is empty.
    for (long i = 1; i <= 25; ++i) EXPECT_EQ(ms().grid_temperature_k[i], 233.0 + 20 * i) << i;
    for (long i = 26; i <= kGrid; ++i) EXPECT_EQ(ms().grid_temperature_k[i], 0.0) << i;
    EXPECT_NE(ms().holdup_slope[26], 0.0);
    EXPECT_DOUBLE_EQ(ms().holdup_slope[26] / ms().gas_viscosity_slope[1][25],
                     ms().holdup_intercept[26] / ms().gas_viscosity_intercept[1][25]);
    for (long i = 27; i <= kGrid; ++i) {
        EXPECT_EQ(ms().holdup_slope[i], 0.0) << i;
        EXPECT_EQ(ms().holdup_intercept[i], 0.0) << i;
    }
    // Neighbouring holdup segments meet at their common breakpoint.
    for (long k = 1; k <= 25; ++k) {
        const double tk = ms().grid_temperature_k[k];
        EXPECT_NEAR(ms().holdup_slope[k] * tk + ms().holdup_intercept[k],
                    ms().holdup_slope[k + 1] * tk + ms().holdup_intercept[k + 1], 1e-9)
            << k;
    }
}

TEST_F(FlowModel, ZeroGaugePressureMeansOnePascalAboveAmbient) {
    column(1, kAmbient);
    set_point(1, 1, 0.0);
    compute(1, 1, 1);
    EXPECT_DOUBLE_EQ(ms().inlet_pressure[1], kAmbient + 0.001);
    EXPECT_EQ(ms().inlet_pressure_gauge[1], 0.0);  // the set point stays as given
    EXPECT_GT(ms().column_flow[1], 0.0);
    EXPECT_LT(ms().column_flow[1], 1e-4);
    EXPECT_TRUE(std::isfinite(ms().holdup_time[1]));
}

// A given inlet pressure below the outlet is raised to 1 kPa above it, one
// within 1 Pa of the outlet to 1 Pa above it: the results are those of the
// raised pressure given directly, while the set point stays the one given.
TEST_F(FlowModel, GivenInletPressureAtTheOutletIsRaised) {
    struct Case {
        const char* name;
        double outlet, gauge, raised_absolute;
    };
    const std::vector<Case> cases = {
        {"50 kPa below ambient, ambient outlet", kAmbient, -50.0, kAmbient + 1.0},
        {"0.5 Pa above a 150 kPa outlet", 150.0, 150.0005 - kAmbient, 150.001},
        // Raised onto ambient pressure itself, where the flow has no value: 1 Pa above it.
        {"50 kPa below ambient, outlet 1 kPa below ambient", kAmbient - 1, -50.0, kAmbient + 0.001},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        column(1, k.outlet);
        set_point(1, 1, k.gauge);
        const double computed_gauge = compute_column_flow(1, 1, 30, 0.25, 0.25);
        EXPECT_EQ(ms().error_code, 0);
        EXPECT_EQ(ms().inlet_pressure_gauge[1], k.gauge);
        EXPECT_NEAR(computed_gauge, k.raised_absolute - kAmbient, 1e-9);
        EXPECT_NEAR(ms().grid_inlet_pressure[1], k.raised_absolute - kAmbient, 1e-9);
        const double flow = ms().column_flow[1], holdup = ms().holdup_time[1];
        EXPECT_GT(flow, 0.0);

        column(1, k.outlet);
        set_point(1, 1, k.raised_absolute - kAmbient);
        compute(1, 1, 1);
        EXPECT_NEAR(flow / ms().column_flow[1], 1.0, 1e-6);
        EXPECT_NEAR(holdup / ms().holdup_time[1], 1.0, 1e-6);
    }
}

// Under constant flow or velocity the table meets a given pressure only
// within the solver's tolerance; the set point stays the pressure given, bit
// for bit, and so a recompute gives the same figures again.
TEST_F(FlowModel, GivenInletPressureNeverCreeps) {
    for (const double outlet : {kAmbient, kVacuum})
        for (const std::int32_t regulation : {1, 2, 3}) {
            SCOPED_TRACE(testing::Message() << "outlet " << outlet << ", regulation " << regulation);
            column(1, outlet);
            set_point(1, 1, 137.8951);
            std::vector<double> first;
            for (int run = 0; run < 3; ++run) {
                compute(1, regulation, 1);
                EXPECT_EQ(ms().inlet_pressure_gauge[1], 137.8951);
                const std::vector<double> now = flow_state_snapshot();
                if (run == 0) first = now;
                EXPECT_EQ(now, first) << "run " << run;
            }
        }
}

// The call works in kelvin and pascal; the temperature and the pressures it
// converts come back as the very doubles they were, so that no recompute
// moves them (−3.79900946015746 °C came back 2E-14 lower each time).
TEST_F(FlowModel, ConvertedInputsComeBackBitForBit) {
    for (const double temperature : {-3.79900946015746, 40.0, 0.1 + 0.2, 799.426259647453})
        for (const double ambient : {101.325, 97.0123456789012, 233000.0})
            for (const std::int32_t regulation : {1, 2, 3}) {
                SCOPED_TRACE(testing::Message() << temperature << " °C, " << ambient << " kPa, regulation "
                                                << regulation);
                column(1, ambient, 1, 30, 0.25, 0.25, temperature);
                ms().ambient_pressure[1] = ambient;
                set_point(1, 2, 1.4);
                for (int run = 0; run < 3; ++run) {
                    compute(1, regulation, 2);
                    EXPECT_EQ(ms().flow_temperature[1], temperature);
                    EXPECT_EQ(ms().ambient_pressure[1], ambient);
                    EXPECT_EQ(ms().outlet_pressure[1], ambient);
                }
            }
}

TEST_F(FlowModel, BadRegulationChangesNothingButActiveColumn) {
    column(2, kAmbient);
    set_point(2, 1, 100);
    compute(2, 1, 1);
    ms().active_column = 1;
    records().colvar.current_column = 2;
    for (const std::int32_t regulation : {7, -1, 6}) {
        SCOPED_TRACE(regulation);
        const std::vector<double> before = flow_state_snapshot();
        ms().error_code = 0;
        ms().active_column = 1;
        compute(2, regulation, 1);
        EXPECT_EQ(ms().error_code, kErrorBadRegulation);
        EXPECT_EQ(ms().active_column, 2);
        expect_same_state(before, flow_state_snapshot());
    }
}

TEST_F(FlowModel, NonFiniteFlowTemperatureIsAnErrorAndTouchesNothing) {
    column(1, kAmbient);
    set_point(1, 1, 100);
    compute(1, 1, 1);
    for (const double t : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(t);
        ms().flow_temperature[1] = t;
        ms().error_code = 0;
        const std::vector<double> before = flow_state_snapshot();
        for (const std::int32_t regulation : {1, 2, 3}) {
            compute(1, regulation, 1);
            EXPECT_EQ(ms().error_code, kErrorFlowTemperatureNotFinite);
            expect_same_state(before, flow_state_snapshot());
        }
    }
}

TEST_F(FlowModel, HugeFlowTemperatureEndsWithinTheTables) {
    for (const std::int32_t regulation : {1, 2, 3}) {
        for (const double t : {6000.0, 1e12, 1e300}) {
            SCOPED_TRACE(std::to_string(regulation) + " at " + std::to_string(t));
            column(1, kAmbient, 1, 30, 0.25, 0.25, t);
            set_point(1, 2, 1.0);
            ms().error_code = 0;
            compute(1, regulation, 2);
            EXPECT_EQ(ms().error_code, 0);
            EXPECT_EQ(ms().flow_temperature[1], t);
        }
    }
    EXPECT_TRUE(std::isfinite(flow_grid_start(1e300L)));
}

TEST_F(FlowModel, CurrentColumnOutsideTheSlotsIsAnError) {
    for (const std::int32_t slot : {0, 13, -4}) {
        records().colvar.current_column = slot;
        ms().error_code = 0;
        ms().active_column = 1;
        compute_column_flow(1, 1, 30, 0.25, 0.25);
        EXPECT_EQ(ms().error_code, kErrorColumnSlotOutOfRange);
        EXPECT_EQ(ms().active_column, 1);
    }
}

// Modes without a model of their own are computed as constant pressure, so
// the results belong to the column asked about and not to the previous call.
TEST_F(FlowModel, RegulationsWithoutModelComputeAsConstantPressure) {
    column(2, kVacuum, 2, 15, 0.18, 0.18, 80);
    set_point(2, 2, 0.8);
    compute(2, 1, 2);
    const std::vector<double> reference = flow_state_snapshot();
    for (const std::int32_t regulation : {0, 4, 5}) {
        SCOPED_TRACE(regulation);
        // Another column computed in between leaves its own tables behind.
        column(1, kAmbient);
        set_point(1, 3, 35);
        compute(1, 3, 3);
        column(2, kVacuum, 2, 15, 0.18, 0.18, 80);
        compute(2, regulation, 2);
        EXPECT_EQ(ms().error_code, 0);
        const std::vector<double> now = flow_state_snapshot();
        // Slot 1 changed in between; compare slot 2 and the tables.
        constexpr std::size_t kPerSlot = 8;
        for (std::size_t i = kPerSlot; i < 2 * kPerSlot; ++i) EXPECT_EQ(now[i], reference[i]) << i;
        for (std::size_t i = kPerSlot * kSlots; i < now.size(); ++i) ASSERT_EQ(now[i], reference[i]) << i;
    }
}

TEST_F(FlowModel, RegulationTableStopRule) {
    struct Case {
        const char* name;
        long slot;
        byte_flag fc;
        double flow_celsius;
        long levels;
        double final_celsius;
        long last_filled;
    };
    const std::vector<Case> cases = {
        {"translation to 330 °C", 1, 0, 100, 2, 330, 25},
        {"translation to 460 °C", 1, 0, 100, 2, 460, 26},
        {"translation to 500 °C", 1, 0, 100, 3, 500, 28},
        {"isothermal at 100 °C", 1, 0, 100, 1, 100, 25},
        {"flow calculator at 40 °C, no program", 5, 1, 40, 0, 0, 5},
    };
    for (const std::int32_t regulation : {2, 3}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + ", regulation " + std::to_string(regulation));
            // A long table first, so that stale points would show.
            column(k.slot, kAmbient, 1, 30, 0.25, 0.25, k.flow_celsius);
            ms().oven_level_count[k.slot] = 1;
            records().oven_programs.oven_temperature[k.slot][1] = 900;
            ms().fc_run = 0;
            set_point(k.slot, 2, 1.0);
            compute(k.slot, regulation, 2);

            ms().oven_level_count[k.slot] = static_cast<std::int32_t>(k.levels);
            if (k.levels > 0) records().oven_programs.oven_temperature[k.slot][k.levels] = k.final_celsius;
            ms().fc_run = k.fc;
            compute(k.slot, regulation, 2);
            EXPECT_EQ(ms().error_code, 0);
            EXPECT_GT(ms().grid_flow[k.last_filled], 0.0);
            EXPECT_EQ(ms().grid_flow[k.last_filled + 1], 0.0);
            EXPECT_DOUBLE_EQ(ms().grid_temperature[k.last_filled], 20.0 * k.last_filled - 40.0);
            EXPECT_EQ(ms().flow_temperature[k.slot], k.flow_celsius);
        }
    }
}

TEST_F(FlowModel, ConstantFlowHoldupSegmentsAreChordsOfTheGrid) {
    column(1, kAmbient);
    set_point(1, 2, 1.2);
    compute(1, 2, 2);
    long n = 0;
    while (n < kGrid && ms().grid_flow[n + 1] != 0) ++n;
    ASSERT_EQ(n, 25);
    for (long k = 2; k <= n; ++k) {
        ASSERT_EQ(ms().grid_temperature_k[k], ms().grid_temperature[k] + 273);
        for (const long p : {k - 1, k}) {
            const double tk = ms().grid_temperature_k[p];
            EXPECT_NEAR(ms().holdup_slope[k] * tk + ms().holdup_intercept[k], 60 * ms().grid_holdup_time[p],
                        1e-9)
                << "segment " << k << " at point " << p;
        }
    }
    // The holdup lookup between grid points follows the chord.
    double slope = 0, intercept = 0;
    long segment = 0;
    find_holdup_time_segment(383.0L, slope, intercept, segment);
    EXPECT_EQ(segment, 8);
    EXPECT_NEAR((slope * 383 + intercept) / 60, (ms().grid_holdup_time[7] + ms().grid_holdup_time[8]) / 2,
                1e-12);
}

TEST_F(FlowModel, ConstantFlowWithThePressureGivenKeepsTheTableValue) {
    column(1, kAmbient);
    set_point(1, 1, 100.0);
    compute(1, 2, 1);
    const long p = grid_point_of(100);
    ASSERT_EQ(p, 7);
    const double table_inlet = ms().grid_inlet_pressure[p] + kAmbient;
    EXPECT_NEAR(ms().inlet_pressure[1], table_inlet, 1e-9);
    EXPECT_NEAR(table_inlet, kAmbient + 100.0, 0.03);
    EXPECT_NE(table_inlet, kAmbient + 100.0);  // solved, not copied
    // The flow is the flow at the given pressure, held at every point.
    EXPECT_NEAR(ms().grid_flow[1] / ms().column_flow[1], 1.0, 2.0001e-4);
    EXPECT_GT(ms().grid_inlet_pressure[20], ms().grid_inlet_pressure[2]);
}

TEST_F(FlowModel, ConstantVelocityHasAConstantHoldupTime) {
    column(1, kAmbient);
    set_point(1, 3, 30);
    compute(1, 3, 3);
    for (long k = 1; k <= kGrid; ++k) {
        ASSERT_DOUBLE_EQ(ms().grid_holdup_time[k], 100.0 / 60) << k;
        ASSERT_EQ(ms().holdup_slope[k], 0.0) << k;
        ASSERT_DOUBLE_EQ(ms().holdup_intercept[k], 100.0) << k;
    }
    EXPECT_DOUBLE_EQ(ms().holdup_time[1], 100.0 / 60);
    // Hotter gas is more viscous: the pressure that keeps the velocity rises.
    for (long i = 2; i <= 25; ++i)
        EXPECT_GT(ms().grid_inlet_pressure[i], ms().grid_inlet_pressure[i - 1]) << i;
    EXPECT_EQ(ms().grid_temperature_k[1], 253.0);

    // The same velocity reached from a flow at the flow temperature.
    const double flow = ms().column_flow[1];
    column(1, kAmbient);
    set_point(1, 2, flow);
    compute(1, 3, 2);
    EXPECT_NEAR(ms().average_velocity[1], 30.0, 30 * 4.0001e-4);
}

// A holdup time given under constant flow or constant velocity holds at the
// flow temperature: 30 m in 2.0 min is 25 cm/s. Under constant flow it passes
// through a velocity and a flow solve, each within its ±0.02 %.
TEST_F(FlowModel, HoldupTimeSetPointUnderRegulatedFlow) {
    for (const std::int32_t regulation : {2, 3})
        for (const double outlet : {kAmbient, kVacuum}) {
            SCOPED_TRACE("regulation " + std::to_string(regulation) + ", outlet " + std::to_string(outlet));
            column(1, outlet);
            ms().oven_level_count[1] = 2;
            records().oven_programs.oven_temperature[1][2] = 330;
            set_point(1, 4, 2.0);
            compute(1, regulation, 4);
            EXPECT_EQ(ms().error_code, 0);
            EXPECT_EQ(ms().holdup_time[1], 2.0);
            const long p = grid_point_of(100);
            ASSERT_EQ(p, 7);
            EXPECT_NEAR(ms().grid_holdup_time[p], 2.0, 2.0 * 4e-4);
            EXPECT_NEAR(ms().average_velocity[1], 25.0, 25.0 * 4e-4);
            EXPECT_EQ(ms().column_flow[1], ms().grid_flow[p]);
            if (regulation == 3) {
                for (long i = 1; i <= kGrid; ++i) ASSERT_DOUBLE_EQ(ms().grid_holdup_time[i], 2.0) << i;
            }
        }
}

TEST_F(FlowModel, HoldupSegmentLookup) {
    column(1, kAmbient);
    set_point(1, 1, 100);
    compute(1, 1, 1);
    const GridTable& s = ms().holdup_slope;
    const GridTable& in = ms().holdup_intercept;
    struct Case {
        double T;
        long segment;
        long line;
    };
    // On a breakpoint the lower interval; below the first breakpoint segment
    // 1's line; above the last breakpoint the last segment's line.
    for (const Case& k : std::vector<Case>{{300, 4, 4},
                                           {273, 2, 2},
                                           {253, 2, 1},
                                           {200, 2, 1},
                                           {733, 25, 25},
                                           {734, 26, 26},
                                           {2000, 26, 26}}) {
        SCOPED_TRACE(k.T);
        double slope = -1, intercept = -1;
        long segment = -1;
        find_holdup_time_segment(k.T, slope, intercept, segment);
        EXPECT_EQ(segment, k.segment);
        EXPECT_EQ(slope, s[k.line]);
        EXPECT_EQ(intercept, in[k.line]);
    }
    // No interval for a NaN: the outputs keep their values.
    double slope = -1, intercept = -2;
    long segment = -3;
    find_holdup_time_segment(std::numeric_limits<ext>::quiet_NaN(), slope, intercept, segment);
    EXPECT_EQ(slope, -1);
    EXPECT_EQ(intercept, -2);
    EXPECT_EQ(segment, -3);
}

TEST_F(FlowModel, ViscosityLineLookup) {
    records().colvar.current_column = 1;
    ms().carrier_gas[1] = 1;
    const auto& gs = ms().gas_viscosity_slope[1];
    const auto& gi = ms().gas_viscosity_intercept[1];
    ext a = 0, b = 0;
    long index = 0;
    // Below −20 °C the first line goes on.
    gas_viscosity_line(a, b, index, 233);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(a, gs[1]);
    EXPECT_NEAR(static_cast<double>(a * 233 + b), 1.28 * 17.67 / 30 - 20 * gs[1], 1e-14);
    // A breakpoint belongs to the segment below it; both lines meet there.
    gas_viscosity_line(a, b, index, 273);
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(static_cast<double>(a * 273 + b), 1.28 * 18.63 / 30, 1e-14);
    gas_viscosity_line(a, b, index, 500);
    EXPECT_EQ(index, 13);
    EXPECT_NEAR(static_cast<double>(a), gs[13], 1e-15);
    // Above the last breakpoint the last line is extended.
    gas_viscosity_line(a, b, index, 900);
    EXPECT_EQ(index, 25);
    EXPECT_EQ(a, gs[25]);
    EXPECT_EQ(b, gi[25]);
    EXPECT_NEAR(static_cast<double>(a * 743 + b), 1.28 * 36.94 / 30, 1e-14);

    // A gas code without a row reads as a gas without data.
    ms().carrier_gas[1] = 0;
    gas_viscosity_line(a, b, index, 400);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace gc
