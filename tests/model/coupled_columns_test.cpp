// Junction pressure of two tubes in series.
#include "engine/model/coupled_columns.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/state/records.h"

namespace gc {
namespace {

class CoupledColumns : public ::testing::Test {
   protected:
    void SetUp() override { recreate_engine_records(); }
    MainState& ms() { return records().main_state; }
};

// Squared-pressure drop of segment 1 over that of segment 2.
double drop_ratio(double p_in, double j, double p_out) {
    return (p_in * p_in - j * j) / (j * j - p_out * p_out);
}

TEST_F(CoupledColumns, EqualDiametersSplitTheDropByLength) {
    const JunctionSolve s = solve_junction_pressure(10.0, 20.0, 0.25, 0.25, 200.0, 100.0);
    EXPECT_NEAR(ms().junction_pressure, 173.205, 0.0005);
    EXPECT_NEAR(s.fraction, 0.40055, 0.00001);
    EXPECT_DOUBLE_EQ(s.h, 1.0);
    // x = (P_in³ − J³)/(P_in³ − P_out³) for equal diameters.
    const double j = ms().junction_pressure;
    EXPECT_NEAR(s.fraction, (8e6 - j * j * j) / 7e6, 1e-6);
    EXPECT_NEAR(ms().junction_fraction, 1.0 / 3.0, 1e-6);
}

TEST_F(CoupledColumns, WholeSolverOnEqualDiameters) {
    double p_in = 200.0, p_out = 100.0, total = 0.0, second = 0.0;
    // Film 0.25 µm on both: effective diameters equal.
    solve_coupled_columns(p_in, p_out, ms().junction_pressure, 10.0, 0.25, 0.25, 20.0, 0.25, 0.25, total,
                          second, 1);
    EXPECT_NEAR(ms().junction_pressure, 173.205, 0.0005);
    EXPECT_NEAR(drop_ratio(200.0, ms().junction_pressure, 100.0), 0.5, 1e-5);
    EXPECT_DOUBLE_EQ(p_in, 200.0);
    EXPECT_DOUBLE_EQ(p_out, 100.0);
}

TEST_F(CoupledColumns, UnequalDiametersFollowTheFourthPowerLaw) {
    // (L1/D1⁴)/(L2/D2⁴) for 10 m of 0.1 mm before 20 m of 0.25 mm.
    const double target = 19.53125;
    solve_junction_pressure(10.0, 20.0, 0.1, 0.25, 200.0, 100.0);
    EXPECT_NEAR(drop_ratio(200.0, ms().junction_pressure, 100.0) / target, 1.0, 1e-6);
    EXPECT_NEAR(ms().junction_pressure, 107.06, 0.005);

    // The whole solver re-solves on equal diameters and lands on the same junction.
    double p_in = 200.0, p_out = 100.0, total = 0.0, second = 0.0, junction = 0.0;
    solve_coupled_columns(p_in, p_out, junction, 10.0, 0.1, 0.0, 20.0, 0.25, 0.0, total, second, 1);
    EXPECT_NEAR(junction, 107.06, 0.005);
    EXPECT_NEAR(drop_ratio(200.0, junction, 100.0) / target, 1.0, 1e-5);
}

TEST_F(CoupledColumns, VacuumOutlet) {
    double p_in = 300.0, p_out = 0.0, total = 0.0, second = 0.0, junction = 0.0;
    solve_coupled_columns(p_in, p_out, junction, 5.0, 0.25, 0.0, 15.0, 0.25, 0.0, total, second, 1);
    // Equal tubes: J² = P_in²·L2/(L1 + L2).
    EXPECT_NEAR(junction, 300.0 * std::sqrt(0.75), 0.01);
}

TEST_F(CoupledColumns, SegmentWithoutSizeLeavesTheJunction) {
    struct Case {
        double l1, d1;
    };
    for (const Case c : {Case{0.0, 0.25}, Case{10.0, 0.0}, Case{-1.0, 0.25}}) {
        ms().junction_pressure = 150.0;
        const JunctionSolve s = solve_junction_pressure(c.l1, 20.0, c.d1, 0.25, 200.0, 100.0);
        EXPECT_EQ(s.fraction, 1.0) << c.l1 << " " << c.d1;
        EXPECT_EQ(ms().junction_fraction, 0.0);
        EXPECT_EQ(ms().junction_pressure, 150.0);

        // The whole solver never turns the degenerate fraction into a NaN junction.
        double p_in = 200.0, p_out = 100.0, total = 0.0, second = 0.0;
        solve_coupled_columns(p_in, p_out, ms().junction_pressure, c.l1, c.d1, 0.0, 20.0, 0.25, 0.0, total,
                              second, 1);
        EXPECT_TRUE(std::isfinite(ms().junction_pressure)) << c.l1 << " " << c.d1;
    }
}

TEST_F(CoupledColumns, VeryShortSecondSegmentRunsAllHalvings) {
    // L2 not above L1/1000: the early stop is never taken; x ends within 2^-29 of its limit.
    const JunctionSolve s = solve_junction_pressure(10.0, 0.005, 0.25, 0.25, 200.0, 100.0);
    EXPECT_GT(s.fraction, 0.0);
    EXPECT_LT(s.fraction, 1.0);
    EXPECT_NEAR(drop_ratio(200.0, ms().junction_pressure, 100.0), 2000.0, 2000.0 * 1e-3);
}

}  // namespace
}  // namespace gc
