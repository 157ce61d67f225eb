#include "engine/state/numerics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace gc {
namespace {

// Whole numbers reach the integer unchanged, whatever their size or sign;
// the stored form must neither round nor truncate them.
TEST(Numerics, WholeNumbersConvertExactlyAcrossTheRangeOfLong) {
    struct Case {
        ext whole;
        long expected;
    };
    const Case cases[] = {
        {0.0L, 0},
        {-0.0L, 0},
        {1.0L, 1},
        {-1.0L, -1},
        {40000.0L, 40000},
        {-577.0L, -577},
        {9007199254740993.0L, 9007199254740993L},  // 2^53 + 1: beyond a double
        {-4611686018427387904.0L, -4611686018427387904L},
        {9223372036854775807.0L, 9223372036854775807L},
    };
    for (const Case& c : cases) EXPECT_EQ(whole_to_long(c.whole), c.expected) << static_cast<double>(c.whole);
}

TEST(Numerics, SaturatedConversionClampsAndGivesTheNanValue) {
    EXPECT_EQ(to_int_saturated(round_even(2.5L), 0, 10, -1), 2);
    EXPECT_EQ(to_int_saturated(round_even(3.5L), 0, 10, -1), 4);
    EXPECT_EQ(to_int_saturated(round_even(-2.5L), -10, 10, -1), -2);
    EXPECT_EQ(to_int_saturated(1e30L, 0, 40000, -1), 40000);
    EXPECT_EQ(to_int_saturated(-1e30L, 1, 743, -1), 1);
    EXPECT_EQ(to_int_saturated(std::nanl(""), 1, 743, 7), 7);
    EXPECT_EQ(to_int_saturated(HUGE_VALL, 0, 577, -1), 577);
}

}  // namespace
}  // namespace gc
