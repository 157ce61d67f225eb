#include "engine/tables/lookup_tables.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/state/numerics.h"

namespace {

using gc::exp_table;
using gc::ext;
using gc::power_table;

class LookupTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gc::store_exp_table_head();
        gc::fill_exp_and_power_tables();
    }
};

// v rounded to 18 significant digits, then to 15 with digits 16..18 = 500 going
// up, read back as a long double and narrowed to double.
double fifteen_digit_double(ext v) {
    char buf[64];
    const auto printed = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
    const std::string text(buf, printed.ptr);  // d.ddddddddddddddddde+XX
    const std::string digits = text.substr(0, 1) + text.substr(2, 17);
    const int exponent = std::stoi(text.substr(text.find('e') + 1));
    long long m15 = std::stoll(digits.substr(0, 15));
    if (std::stoi(digits.substr(15, 3)) >= 500) ++m15;
    const std::string decimal = std::to_string(m15) + "e" + std::to_string(exponent - 14);
    ext parsed = 0;
    std::from_chars(decimal.data(), decimal.data() + decimal.size(), parsed);
    return static_cast<double>(parsed);
}

TEST_F(LookupTables, TellingElementsHoldTheirDecimals) {
    struct Case {
        const char* name;
        double stored;
        double expected;
    };
    const Case cases[] = {
        {"exp_table[1]", exp_table[1], 7.39792828849844},
        {"exp_table[2]", exp_table[2], 7.40681113108425},
        {"exp_table[19999]", exp_table[19999], 195494874766.49},
        {"exp_table[20000]", exp_table[20000], 195729609428.839},
        {"exp_table[40000]", exp_table[40000], 5.18470552858707e21},
        {"power_table[0]", power_table[0], 12868.6654433133},
        {"power_table[33]", power_table[33], 16384.0},  // 256^1.75 = 2^14
        {"power_table[402]", power_table[402], 78125.0},  // 625^1.75 = 5^7
        {"power_table[549]", power_table[549], 113065.543729339},
    };
    for (const Case& c : cases) EXPECT_EQ(c.stored, c.expected) << c.name;
}

// Values whose exact value lies just below the midpoint between two 15-digit
// decimals, where the 64-bit evaluation lands on or above it and the element
// holds the upper decimal. exp(2 + 0.0012 * 22214) = 2789267130455.454995...
// and 740^1.75 = 104991.830972050499...
TEST_F(LookupTables, NearTieElementsHoldTheUpperDecimal) {
    struct Case {
        long k;
        double expected;
    };
    const Case exp_cases[] = {
        {512, 13.6590185076741},         {2251, 110.079188252705},        {3126, 314.567915385827},
        {3631, 576.629531207411},        {4769, 2259.27670724448},        {5942, 9231.71391631228},
        {7194, 41473.0874220424},        {8366, 169261.477100535},        {8882, 314393.290921093},
        {10509, 2215082.04188241},       {13322, 64773038.3568875},       {14177, 180709260.107127},
        {14420, 241891539.555092},       {15725, 1158046070.67586},       {15885, 1403170281.12499},
        {17207, 6856068435.27516},       {20864, 551992336513.822},       {22214, 2789267130455.46},
        {22986, 7044018972599.25},       {23456, 12381196173954.1},       {24884, 68702039378993.5},
        {26455, 452586490486299.0},      {27044, 917615891369578.0},      {27612, 1.81416191288655e15},
        {30804, 8.3598335122466e16},     {31902, 3.12193630250874e17},    {33751, 2.87102275267401e18},
        {34036, 4.04171184447412e18},    {34059, 4.15481675939872e18},    {35703, 2.9876383718227e19},
        {36915, 1.27928092165766e20},    {37027, 1.46330582541306e20},
    };
    for (const Case& c : exp_cases) EXPECT_EQ(exp_table[c.k], c.expected) << "exp_table[" << c.k << "]";

    EXPECT_EQ(power_table[517], 104991.830972051);
    // The nearest 15-digit decimals to the exact values, which these elements do not hold.
    EXPECT_NE(exp_table[22214], 2789267130455.45);
    EXPECT_NE(power_table[517], 104991.830972050);
}

// The 15-digit decimal goes to double through a 64-bit significand; for these
// elements that double rounding gives the neighbour of the double nearest to
// the decimal.
TEST_F(LookupTables, DoubleRoundingCasesHoldTheNeighbouringDouble) {
    struct Case {
        const char* name;
        double stored;
        double expected;
        double direct;  // the decimal converted straight to double
    };
    const Case cases[] = {
        {"exp_table[5152]", exp_table[5152], 0x1.bf2dc42fb96bcp+11, 3577.43019853797},
        {"exp_table[7498]", exp_table[7498], 0x1.d2a53b6e260b4p+15, 59730.6160747422},
        {"exp_table[12901]", exp_table[12901], 0x1.2a2e2031dc6fep+25, 39083072.3895397},
        {"exp_table[13266]", exp_table[13266], 0x1.ce0fbc62cc64cp+25, 60563320.7718626},
        {"power_table[249]", power_table[249], 0x1.75698758f06e2p+15, 47796.7643504271},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.stored, c.expected) << c.name;
        EXPECT_NE(c.stored, c.direct) << c.name;
        EXPECT_EQ(std::nextafter(c.stored, c.direct), c.direct) << c.name;
    }
}

TEST_F(LookupTables, TablesIncreaseAndStayWithinTheirPrecision) {
    ext worst = 0;
    for (long k = exp_table.lo; k <= exp_table.hi; ++k) {
        const double v = exp_table[k];
        ASSERT_TRUE(std::isfinite(v) && v > 0) << "exp_table[" << k << "] = " << v;
        if (k > exp_table.lo) {
            ASSERT_GT(v, exp_table[k - 1]) << "exp_table[" << k << "]";
        }
        const ext exact = std::exp(2.0L + 0.0012L * static_cast<ext>(k));
        worst = std::fmax(worst, std::fabs(static_cast<ext>(v) - exact) / exact);
    }
    EXPECT_LT(worst, 5.0e-15L);
    EXPECT_GT(worst, 4.9e-15L);  // the 15-digit rounding is really there

    worst = 0;
    for (long j = power_table.lo; j <= power_table.hi; ++j) {
        const double v = power_table[j];
        ASSERT_TRUE(std::isfinite(v) && v > 0) << "power_table[" << j << "] = " << v;
        if (j > power_table.lo) {
            ASSERT_GT(v, power_table[j - 1]) << "power_table[" << j << "]";
        }
        const ext exact = std::pow(static_cast<ext>(223 + j), 1.75L);
        worst = std::fmax(worst, std::fabs(static_cast<ext>(v) - exact) / exact);
    }
    EXPECT_LT(worst, 4.8e-15L);
    EXPECT_GT(worst, 4.7e-15L);
}

// Every element again, from the defining evaluation with a 64-bit significand:
// exp as 2^(x log2 e) split into 2^n * (1 + (2^f - 1)), power as T^1.75.
TEST_F(LookupTables, EveryElementMatchesTheExtendedPrecisionEvaluation) {
    if (std::numeric_limits<ext>::digits != 64) GTEST_SKIP() << "needs a 64-bit-significand long double";
    const ext c = 0.0012L;
    const ext log2_e = 1.44269504088896340735992468100189214L;
    for (long k = exp_table.lo; k <= exp_table.hi; ++k) {
        const ext x = 2.0L + c * static_cast<ext>(k);
        const ext y = x * log2_e;
        const ext n = gc::round_even(y);
        const ext f = y - n;
        const ext r = std::exp2(f) - 1.0L;
        const ext s = 1.0L + r;
        const ext value = std::ldexp(s, static_cast<int>(n));
        ASSERT_EQ(exp_table[k], fifteen_digit_double(value)) << "exp_table[" << k << "]";
    }
    for (long j = power_table.lo; j <= power_table.hi; ++j) {
        const ext value = std::pow(static_cast<ext>(223 + j), 1.75L);
        ASSERT_EQ(power_table[j], fifteen_digit_double(value)) << "power_table[" << j << "]";
    }
}

// Zero until the fill; the start-up's own share is exactly elements 1..19999.
// Runs in a freshly started copy of this program, where nothing has filled the
// tables yet.
TEST(LookupTablesStartUp, ZeroUntilFilledAndSplitBetweenTheTwoRoutines) {
    const std::string previous_style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // re-executes the program instead of forking it
    const auto all_zero = [](const auto& table, long from, long to) {
        for (long i = from; i <= to; ++i)
            if (table[i] != 0.0) return false;
        return true;
    };
    const auto none_zero = [](const auto& table, long from, long to) {
        for (long i = from; i <= to; ++i)
            if (!(table[i] > 0.0)) return false;
        return true;
    };
    EXPECT_EXIT(
        {
            if (!all_zero(exp_table, 1, 40000) || !all_zero(power_table, 0, 549)) std::_Exit(1);
            gc::store_exp_table_head();
            if (!none_zero(exp_table, 1, 19999) || !all_zero(exp_table, 20000, 40000) ||
                !all_zero(power_table, 0, 549))
                std::_Exit(2);
            gc::fill_exp_and_power_tables();
            if (!none_zero(exp_table, 1, 40000) || !none_zero(power_table, 0, 549)) std::_Exit(3);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, previous_style);
}

}  // namespace
