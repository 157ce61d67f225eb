#include "engine/strings/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>
#include <random>
#include <string>

#include "tests/locale_guard.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

struct GeneralCase {
    double v;
    const char* text;
};

// Method-string form: fixed notation from 0.00001 up to below 1e15.
const GeneralCase general_cases[] = {
    {30, "30"},
    {0, "0"},
    {101.325, "101.325"},
    {8.5, "8.5"},
    {-101.3, "-101.3"},
    {1.4, "1.4"},
    {0.0001, "0.0001"},
    {0.00001, "0.00001"},
    {1e-6, "1E-6"},
    {-1.5e-7, "-1.5E-7"},
    {1.0 / 3, "0.333333333333333"},
    {2.0 / 3, "0.666666666666667"},
    {0.1 + 0.2, "0.3"},
    {-0.0, "0"},
    {inf, "INF"},
    {-inf, "-INF"},
    {nan, "NAN"},
    {999999999999999.0, "999999999999999"},
    {1e15, "1E15"},
    {123456789012345678.0, "1.23456789012346E17"},
    // Rounds to 15 digits before the form is chosen: 9.999999999999999e-6 is 0.00001.
    {9.999999999999999e-6, "0.00001"},
    {9.99999e-6, "9.99999E-6"},
    {1e100, "1E100"},
    {5e-324, "4.94065645841247E-324"},
    // The largest doubles are cut, not rounded up beyond every double.
    {std::numeric_limits<double>::max(), "1.79769313486231E308"},
    {-std::numeric_limits<double>::max(), "-1.79769313486231E308"},
    {1.797693134862315e308, "1.79769313486231E308"},
    {1.797693134862314e308, "1.79769313486231E308"},
    {1.797693134862304e308, "1.7976931348623E308"},
};

// Window form: exponent form already below 0.0001.
const GeneralCase display_cases[] = {
    {30, "30"},
    {0.0001, "0.0001"},
    {0.00005, "5E-5"},
    {0.00001, "1E-5"},
    {9.9999999999999999e-5, "0.0001"},
    {-0.0, "0"},
    {1e15, "1E15"},
    {inf, "INF"},
};

struct FixedCase {
    double v;
    int width;
    int decimals;
    const char* text;
};

const FixedCase fixed_cases[] = {
    // Marker-result rows: times in minutes and resolutions.
    {12.345, 6, 3, "12.345"},
    {0.05, 6, 4, "0.0500"},
    {150.2, 6, 2, "150.20"},
    {1.5, 4, 2, "1.50"},
    {25.04, 4, 1, "25.0"},
    {150, 3, 0, "150"},
    {1.5, 5, 3, "1.500"},
    {0.9, 6, 4, "0.9000"},
    // Half away from zero on the 18-digit expansion.
    {12.345, 0, 2, "12.35"},  // 12.3450000000000006
    {0.125, 0, 2, "0.13"},    // exact tie; half-to-even would give 0.12
    {0.1245, 0, 3, "0.125"},  // 0.124500000000000001
    {1000.005, 6, 2, "1000.01"},  // binary value just below, expansion 1000.00500000000000
    {1.005, 0, 2, "1.00"},        // 1.00499999999999989
    {2.5, 0, 0, "3"},
    {-2.5, 0, 0, "-3"},
    {0.0005, 0, 3, "0.001"},
    {0.0004, 6, 3, " 0.000"},
    {9.9996, 5, 3, "10.000"},
    {99.96, 4, 1, "100.0"},
    {1.0 / 3, 0, 20, "0.33333333333333331500"},
    // Negative values and zero.
    {-0.125, 7, 2, "  -0.13"},
    {-12.345, 0, 3, "-12.345"},
    {-0.001, 0, 2, "0.00"},
    {-0.0, 4, 1, " 0.0"},
    {0, 6, 0, "     0"},
    // Width padding; a longer text is kept whole.
    {1.5, 8, 2, "    1.50"},
    {123456.789, 3, 1, "123456.8"},
    {1e20, 0, 1, "100000000000000000000.0"},
    {3.7, 5, -1, "    4"},
    // Not finite.
    {inf, 6, 2, "  +Inf"},
    {-inf, 0, 2, "-Inf"},
    {nan, 5, 3, "  Nan"},
};

struct ParseCase {
    const char* text;
    double v;
};

const ParseCase parse_accepted[] = {
    {"1", 1},
    {"-1.5", -1.5},
    {"1E-5", 1e-5},
    {"2.5e3", 2500},
    {"1e+2", 100},
    {".5", 0.5},
    {"5.", 5},
    {"-.25", -0.25},
    {"+7", 7},
    {"  30", 30},
    {"30  ", 30},
    {"101.325", 101.325},
    {"0.00001", 1e-5},
    {"007", 7},
    {"1e-400", 0},
};

const char* const parse_refused[] = {
    "-", "1-2", "1.2.3", "", "   ", "1,5", "--5", "+-5", "- 5", ".", "-.", "1E", "1e-", "E5",
    "1 2", "1/", "0x10", "INF", "-INF", "NAN", "inf", "nan", "infinity", "1E400", "-1e999",
};

void check_general_tables() {
    for (const auto& c : general_cases)
        EXPECT_EQ(gc::general_number_text(c.v), c.text) << c.v;
    for (const auto& c : display_cases)
        EXPECT_EQ(gc::general_number_text_display(c.v), c.text) << c.v;
}

void check_fixed_table() {
    for (const auto& c : fixed_cases)
        EXPECT_EQ(gc::fixed_point_text(c.v, c.width, c.decimals), c.text)
            << c.v << " w=" << c.width << " d=" << c.decimals;
}

void check_parse_tables() {
    for (const auto& c : parse_accepted) {
        const auto v = gc::parse_number_text(c.text);
        ASSERT_TRUE(v.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(*v, c.v) << '"' << c.text << '"';
    }
    for (const char* t : parse_refused)
        EXPECT_FALSE(gc::parse_number_text(t).has_value()) << '"' << t << '"';
}

TEST(GeneralNumberText, MethodStringAndDisplayForms) { check_general_tables(); }

TEST(FixedPointText, RoundsHalfAwayOnEighteenDigitsAndPads) { check_fixed_table(); }

TEST(Trimmed, DropsOuterBlanksOnly) {
    EXPECT_EQ(gc::trimmed("  12.35 "), "12.35");
    EXPECT_EQ(gc::trimmed(gc::fixed_point_text(0.05, 10, 2)), "0.05");
    EXPECT_EQ(gc::trimmed(" 1 2 "), "1 2");
    EXPECT_EQ(gc::trimmed("   "), "");
    EXPECT_EQ(gc::trimmed(""), "");
}

TEST(ParseNumberText, AcceptsOneWholeNumberOnly) { check_parse_tables(); }

TEST(ParseNumberText, ZeroKeepsTheTextsSign) {
    EXPECT_TRUE(std::signbit(*gc::parse_number_text("-0")));
    EXPECT_TRUE(std::signbit(*gc::parse_number_text("-1e-400")));
    EXPECT_FALSE(std::signbit(*gc::parse_number_text("0.0")));
}

TEST(ParseNumberText, TrailingBlanksCanBeRefused) {
    using gc::TrailingBlanks;
    EXPECT_FALSE(gc::parse_number_text("30 ", TrailingBlanks::refused).has_value());
    EXPECT_EQ(gc::parse_number_text("  30", TrailingBlanks::refused), 30.0);
    EXPECT_EQ(gc::parse_number_text("30 ", TrailingBlanks::allowed), 30.0);
}

// The general text reads back within its 15 digits and is its own canonical form.
TEST(NumberTextRoundTrip, GeneralTextReadsBackToTheSameText) {
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-12, 18);
    for (int i = 0; i < 2000; ++i) {
        const double v = (i % 2 ? -1 : 1) * mantissa(rng) * std::pow(10.0, exponent(rng));
        const std::string text = gc::general_number_text(v);
        const auto back = gc::parse_number_text(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_LE(std::fabs(*back - v), 5.0000001e-15 * std::fabs(v)) << text;
        EXPECT_EQ(gc::general_number_text(*back), text) << v;
    }
    // Every finite text reads back, up to the largest double.
    double v = std::numeric_limits<double>::max();
    for (int i = 0; i < 100; ++i, v = std::nextafter(v, 0.0)) {
        const std::string text = gc::general_number_text(v);
        const auto back = gc::parse_number_text(text);
        ASSERT_TRUE(back.has_value()) << text;
        EXPECT_EQ(gc::general_number_text(*back), text);
    }
    // Values given with at most 15 digits come back exactly.
    for (const char* t : {"101.325", "0.25", "1.4", "8.5", "0.1", "123456789012345", "0.00001"})
        EXPECT_EQ(gc::general_number_text(*gc::parse_number_text(t)), t);
}

using gc::testing::LocaleGuard;

struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(NumberTextLocale, CommaGlobalCppLocaleChangesNothing) {
    LocaleGuard guard;
    std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    check_general_tables();
    check_fixed_table();
    check_parse_tables();
}

TEST(NumberTextLocale, CommaCLocaleChangesNothing) {
    LocaleGuard guard;
    const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                           "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"};
    const char* chosen = nullptr;
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) && std::localeconv()->decimal_point[0] == ',') {
            chosen = name;
            break;
        }
    }
    if (!chosen) GTEST_SKIP() << "no decimal-comma locale installed (e.g. de_DE.UTF-8)";
    SCOPED_TRACE(chosen);
    // The locale is really in force for the C library's own conversions.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 1.5);
    ASSERT_STREQ(buf, "1,5");
    check_general_tables();
    check_fixed_table();
    check_parse_tables();
}

}  // namespace

namespace gc {
namespace {

TEST(FixedPointTextExtended, RoundsTheExtendedValueItself) {
    // 100 kPa in psi, formed in extended precision as the display forms it.
    const long double psi = 100.0L * static_cast<long double>(0.14503773773030923);
    EXPECT_EQ(fixed_point_text(psi, 10, 2), "     14.50");
    // 0.125 is exact in both types and goes away from zero.
    EXPECT_EQ(fixed_point_text(0.125L, 0, 2), "0.13");
    // Just below a half-cent in extended precision; cut to double it becomes 0.125.
    const long double just_below = 0.124999999999999995L;
    ASSERT_EQ(fixed_point_text(static_cast<double>(just_below), 0, 2), "0.13");
    EXPECT_EQ(fixed_point_text(just_below, 0, 2), "0.12");
    EXPECT_EQ(fixed_point_text(-1.0L / 0.0L, 6, 0), "  -Inf");
    EXPECT_EQ(fixed_point_text(0.0L / 0.0L, 4, 1), " Nan");
}

// A result figure keeps its fixed-point text below 1E15 and takes the
// display's exponent form from 1E15 on, judged on the value itself, in
// either precision.
TEST(FigureText, FixedBelowTenToTheFifteenExponentFormFromThere) {
    struct Case {
        double v;
        int width;
        int decimals;
        const char* text;
    };
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {12.345, 6, 2, " 12.35"},
        {250, 6, 0, "   250"},
        {999999999999999.875, 10, 2, "999999999999999.88"},  // 15 digits would give 1E15
        {1e15, 10, 2, "1E15"},
        {-1e15, 10, 2, "-1E15"},
        {1e20, 6, 2, "1E20"},
        {1e16 / 3, 10, 2, "3.33333333333333E15"},
        {-2.9e302, 10, 2, "-2.9E302"},
        {std::numeric_limits<double>::max(), 6, 2, "1.79769313486231E308"},
        {infinity, 6, 0, "  +Inf"},
        {-infinity, 10, 2, "      -Inf"},
        {std::numeric_limits<double>::quiet_NaN(), 10, 2, "       Nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(figure_text(c.v, c.width, c.decimals), c.text);
        EXPECT_EQ(figure_text(static_cast<long double>(c.v), c.width, c.decimals), c.text);
    }
    // An extended value a hair below 1E15 that a double would round up to it.
    EXPECT_EQ(figure_text(1e15L - 1e-3L, 10, 2), "1000000000000000.00");
    // The phase ratio of 0.25 mm and 1E-20 µm.
    EXPECT_EQ(figure_text(250.0L * 0.25L / 1e-20L, 6, 0), "6.25E21");
}

}  // namespace
}  // namespace gc
