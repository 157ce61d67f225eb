#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/model/plate_number.h"
#include "engine/state/records.h"
#include "engine/tables/lookup_tables.h"

namespace gc {
namespace {

class PlateNumberTest : public ::testing::Test {
   protected:
    void SetUp() override {
        recreate_engine_records();
        EngineRecords& r = records();
        r.colvar.current_column = 1;
        r.oven_programs.regulation_mode[1] = 1;
        r.main_state.inlet_pressure[1] = 250;
        r.main_state.ambient_pressure[1] = 100;
        r.main_state.oven_level_count[1] = 1;
        r.work.outlet_velocity_pair[1][1] = 40;
        r.work.diameter_factor = 0.025 * 0.025;
        r.work.film_factor = 0.25 * 0.25 / 9.0;
        r.work.diffusion_reference_temperature = 0;
    }

    // The plate height written out in double arithmetic, Dm already scaled.
    static double reference(double k, double tm, double dm, double length, double p, double u) {
        const EngineWork& w = records().work;
        const double f1 = 9.0 / 8 * (std::pow(p, 4) - 1) * (p * p - 1) / std::pow(p * p * p - 1, 2);
        const double j = 1.5 * (p * p - 1) / (p * p * p - 1);
        const double cm = (1 + 6 * k + 11 * k * k) / (96 * (1 + k) * (1 + k)) * w.diameter_factor / dm;
        const double cs = 2 * k / (3 * (1 + k) * (1 + k)) * w.film_factor;
        const double h = (2 * dm / u + cm * u) * f1 + cs * (100 * length / tm) * j;
        return 100 * length / h;
    }
};

TEST_F(PlateNumberTest, WorkedValues) {
    // Inner diameter 0 or less: 1000 whatever the rest.
    for (double d : {0.0, -0.25}) EXPECT_EQ(compute_plate_number(std::nan(""), 0, 0, 0, 30, d), 1000.0);

    // Inlet at atmospheric pressure: both compressibility factors are 1.
    const CompressibilityFactors one = compressibility_factors(1);
    EXPECT_EQ(one.f1, 1.0L);
    EXPECT_EQ(one.j, 1.0L);

    struct Case {
        ext t;       // K
        ext tref;    // °C
        ext factor;  // on Dm
        ext tolerance;
    };
    const Case cases[] = {
        {850, 0, 1, 0},                   // outside 223..800 K: unchanged
        {222.9L, 0, 1, 0},                //
        {373, 0, 2.46912L, 5e-6L},        // 1.43 × 1.72666: power entries 150 and 50
        {373.4L, 0.3L, 2.46912L, 5e-6L},  // both taken to whole kelvin
        {373, 501, 1, 0},                 // reference outside -50..500 °C: unchanged
        {273, 0, 1.43L, 1e-15L},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(scaled_diffusion_coefficient(0.2L, c.t, c.tref) / 0.2L, c.factor, c.tolerance)
            << static_cast<double>(c.t);
    EXPECT_NEAR(static_cast<double>(power_table[150] / power_table[50]), 1.72666, 5e-6);
}

// 772.5 K .. 800 K round beyond the table's 223..772 K: the power is computed.
TEST_F(PlateNumberTest, PowerAboveTheTable) {
    EXPECT_EQ(temperature_power(549), static_cast<ext>(power_table[549]));
    for (long j : {550L, 567L, 577L})
        EXPECT_NEAR(static_cast<double>(temperature_power(j) / std::pow(223.0L + j, 1.75L)), 1.0, 1e-18) << j;
    EXPECT_NEAR(static_cast<double>(scaled_diffusion_coefficient(1, 799.6L, 0)),
                1.43 * std::pow(800.0 / 273, 1.75), 1e-12);
    EXPECT_NEAR(static_cast<double>(scaled_diffusion_coefficient(1, 300, 500)),
                1.43 * std::pow(300.0 / 773, 1.75), 1e-12);
}

TEST_F(PlateNumberTest, GolayPlateHeightWithCompressibility) {
    EngineRecords& r = records();
    const double dm373 = 0.2 * 1.43 * std::pow(373.0 / 273, 1.75);
    struct Case {
        double k, tm;
    };
    for (const Case& c : {Case{0, 100}, Case{1.5, 120}, Case{30, 150}}) {
        // Constant pressure, one level: the slot's inlet pressure and the first outlet velocity.
        EXPECT_NEAR(compute_plate_number(c.k, c.tm, 373, 0.2, 30, 0.25),
                    reference(c.k, c.tm, dm373, 30, 2.5, 40), 1e-9 * reference(c.k, c.tm, dm373, 30, 2.5, 40))
            << c.k;
    }

    // Other regulation and several levels: both lines at T.
    r.oven_programs.regulation_mode[1] = 2;
    r.main_state.oven_level_count[1] = 3;
    r.work.band_reference_temperature = 323;
    r.work.band_pressure_start = 150;
    r.work.band_pressure_slope = 0.5;  // 175 kPa at 373 K
    r.work.band_velocity_start = 30;
    r.work.band_velocity_slope = 0.1;  // 35 cm/s at 373 K
    const double expected = reference(2, 120, dm373, 30, 1.75, 35);
    EXPECT_NEAR(compute_plate_number(2, 120, 373, 0.2, 30, 0.25), expected, 1e-9 * expected);

    // No outlet velocity: an infinite plate height.
    r.work.band_velocity_start = 0;
    r.work.band_velocity_slope = 0;
    EXPECT_EQ(compute_plate_number(2, 120, 373, 0.2, 30, 0.25), 0.0);
}

}  // namespace
}  // namespace gc
