#include "engine/state/curve_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace gc {
namespace {

class CurveTableTest : public ::testing::Test {
   protected:
    void SetUp() override { fill_curve_table(); }

    // Point i as the double nearest to its decimal.
    static ext P(double decimal) { return static_cast<ext>(decimal); }
};

TEST_F(CurveTableTest, HoldsTheTabulatedValuesVerbatimAtTheEndOfTheTable) {
    EXPECT_EQ(curve_table[5500], 0.4445);
    EXPECT_EQ(curve_table[6249], 0.499867);
    struct Point {
        long i;
        double value;
    };
    const Point points[] = {
        {1, 0.4445},    {2, 0.4464},     {3, 0.4482},     {98, 0.492352},  {104, 0.49399}, {105, 0.49308},
        {139, 0.49541}, {140, 0.495355}, {141, 0.49531},  {542, 0.4996},   {545, 0.4996},  {605, 0.4997},
        {688, 0.4998},  {743, 0.49986},  {744, 0.499861}, {750, 0.499867},
    };
    for (const auto& p : points) {
        EXPECT_EQ(curve_table[5499 + p.i], p.value) << "point " << p.i;
        EXPECT_EQ(curve_point(p.i), P(p.value)) << "point " << p.i;
    }
}

// The curve is irregular on purpose: a smoothed or re-sorted copy would lose
// the eight drops between x = 485 and x = 835.
TEST_F(CurveTableTest, KeepsTheIrregularShapeOfTheCurve) {
    std::vector<long> drops;
    for (long i = 1; i < kCurvePoints; ++i) {
        const double v = curve_table[5499 + i];
        EXPECT_GT(v, 0.444) << "point " << i;
        EXPECT_LT(v, 0.5) << "point " << i;
        if (curve_table[5500 + i] < v) drops.push_back(i);
    }
    EXPECT_EQ(drops, (std::vector<long>{97, 104, 116, 139, 140, 150, 163, 166}));
}

TEST_F(CurveTableTest, UnusedElementsAreZeroAfterFilling) {
    curve_table[0] = 1.0;
    curve_table[5499] = 1.0;
    fill_curve_table();
    for (long j = 0; j <= 5499; ++j) ASSERT_EQ(curve_table[j], 0.0) << "element " << j;
}

TEST_F(CurveTableTest, LookupAndInterpolationAtTheEdges) {
    const ext p1 = P(0.4445), p2 = P(0.4464), p743 = P(0.49986), p744 = P(0.499861);
    struct Case {
        ext x;
        long i;
        ext f;
        ext weight;
        ext tolerance;  // 0: exact
    };
    const Case cases[] = {
        {5, 1, 0, p1, 0},
        {10, 2, 0, p2, 0},
        {15, 2, 1, P(0.4482), 0},  // 2.5 ties to even: i = 2, not 3
        {520, 104, 0, P(0.49399), 0},
        {522.5L, 104, 0.5L, (P(0.49399) + P(0.49308)) / 2, 0},
        {0, 1, -1, 2 * p1 - p2, 1e-15L},
        {-273, 1, -55.6L, p1 - 55.6L * (p2 - p1), 1e-14L},
        {3720, 743, 1, p744, 0},
        {3750, 743, 7, P(0.499867), 1e-12L},
        {20000, 743, 3257, p743 + 3257 * (p744 - p743), 1e-14L},
        {1e6L, 743, 3257, p743 + 3257 * (p744 - p743), 1e-14L},
    };
    for (const auto& c : cases) {
        const CurveLookup at = curve_locate(c.x);
        EXPECT_EQ(at.i, c.i) << "x = " << static_cast<double>(c.x);
        EXPECT_NEAR(static_cast<double>(at.f), static_cast<double>(c.f), 1e-15)
            << "x = " << static_cast<double>(c.x);
        const ext w = curve_fraction(at.i, at.f);
        if (c.tolerance == 0)
            EXPECT_EQ(w, c.weight) << "x = " << static_cast<double>(c.x);
        else
            EXPECT_NEAR(static_cast<double>(w), static_cast<double>(c.weight),
                        static_cast<double>(c.tolerance))
                << "x = " << static_cast<double>(c.x);
    }
    EXPECT_GT(curve_fraction(743, 3257), 0.5L);  // far above the grid the line passes one half
}

// A full step moves x by one grid interval, so advancing the point number with
// the fraction kept must give what a fresh lookup at x + 5 gives.
TEST_F(CurveTableTest, NextPointWithTheSameFractionIsTheLookupOneStepOn) {
    for (const ext x : {7.3L, 101.25L, 523.7L, 2712.5L, 3701.9L}) {
        const CurveLookup here = curve_locate(x);
        const CurveLookup next = curve_locate(x + 5);
        EXPECT_EQ(next.i, here.i + 1) << "x = " << static_cast<double>(x);
        EXPECT_NEAR(static_cast<double>(curve_fraction(here.i + 1, here.f)),
                    static_cast<double>(curve_fraction(next.i, next.f)), 1e-15)
            << "x = " << static_cast<double>(x);
    }
}

// On a long ramp the band integration keeps adding 1 to the point number after
// the lookup clamped it to 743; every read must stay within the 750 points
// (the checked build aborts on any element outside the table).
TEST_F(CurveTableTest, PointNumbersPastTheLookupRangeStayInsideTheCurve) {
    EXPECT_EQ(curve_point(751), P(0.499867));
    EXPECT_EQ(curve_point(100000), P(0.499867));
    EXPECT_EQ(curve_point(0), P(0.4445));
    EXPECT_EQ(curve_point(-5), P(0.4445));
    EXPECT_EQ(curve_fraction(749, 1), P(0.499867));
    EXPECT_EQ(curve_fraction(750, 0), P(0.499866));  // the last pair, 749..750
    EXPECT_EQ(curve_fraction(900, 1), P(0.499867));

    CurveLookup at = curve_locate(20000);
    for (int step = 0; step < 500; ++step, ++at.i) {
        const ext w = curve_fraction(at.i, at.f);
        ASSERT_TRUE(std::isfinite(w)) << "step " << step;
        ASSERT_GT(w, 0.49L) << "step " << step;
    }
}

TEST_F(CurveTableTest, NonFiniteScaledTemperatureNeverReachesAnIntegerConversion) {
    const CurveLookup nan = curve_locate(std::numeric_limits<ext>::quiet_NaN());
    EXPECT_EQ(nan.i, 1);
    EXPECT_TRUE(std::isnan(nan.f));

    const CurveLookup high = curve_locate(std::numeric_limits<ext>::infinity());
    EXPECT_EQ(high.i, 743);
    EXPECT_EQ(high.f, 3257);

    const CurveLookup low = curve_locate(-std::numeric_limits<ext>::infinity());
    EXPECT_EQ(low.i, 1);
    EXPECT_TRUE(std::isinf(low.f));
}

}  // namespace
}  // namespace gc
