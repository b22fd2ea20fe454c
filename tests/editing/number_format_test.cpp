/*
 * Tests number formatting and parsing against explicit punctuation, so results do not depend on
 * the machine's locale. Each NumberPunct pairs a decimal mark with a group separator.
 * formatNumber, formatFixed and the per-unit formatters write with it, and parseNumber reads user
 * text back with it. The last test feeds formatNumber's output into parseNumber to check that both
 * sides agree under the same punctuation.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "zel/editing/number_format.h"

using namespace zel;

namespace {
// Decimal mark first, group separator second; commaPunct swaps the two, so the same text reads
// differently under each.
const NumberPunct pointPunct{'.', wxUniChar(',')};
const NumberPunct commaPunct{',', wxUniChar('.')};
const NumberPunct spacePunct{',', wxUniChar(0x202F)}; // narrow no-break space, as Czech groups

// One value with its expected text under point punctuation and under comma punctuation.
struct FormatCase {
    double x;
    const char* point;
    const char* comma;
};
} // namespace

TEST(FormatNumber, KeepsThreeSignificantDigitsBelowAHundredAndNoDecimalsAbove) {
    // Tiny magnitudes of either sign round to a plain "0" with no minus sign, and trailing zeros
    // are dropped (2.0 is "2"). 99.96 rounds up to 100 and loses its decimals, and 1234.5 rounds
    // up to 1235. 1e20 is written in full, with no group separators and no exponent.
    const FormatCase cases[] = {
        {0.00000005, "0", "0"},
        {-0.00000005, "0", "0"},
        {0.0, "0", "0"},
        {123.456, "123", "123"},
        {1.5, "1.5", "1,5"},
        {0.01234, "0.012", "0,012"},
        {2.0, "2", "2"},
        {-2.5, "-2.5", "-2,5"},
        {1234.5, "1235", "1235"},
        {0.5, "0.5", "0,5"},
        {99.96, "100", "100"},
        {1e-7, "0.0000001", "0,0000001"},
        {-0.004, "-0.004", "-0,004"},
        {100.0, "100", "100"},
        {10.0, "10", "10"},
        {2.675, "2.68", "2,68"},
        {1e20, "100000000000000000000", "100000000000000000000"},
    };
    // Both punctuations share one value list, so only the decimal mark may differ between the two
    // expected texts.
    for (const auto& c : cases) {
        EXPECT_EQ(formatNumber(c.x, pointPunct), c.point) << c.x;
        EXPECT_EQ(formatNumber(c.x, commaPunct), c.comma) << c.x;
    }
}

TEST(FormatFixed, RoundsHalvesAwayFromZeroAndNeverShowsMinusZero) {
    // 1.25 is exact in binary, so this is a true half and shows rounding away from zero for both
    // signs.
    EXPECT_EQ(formatFixed(1.25, 1, pointPunct), "1.3");
    EXPECT_EQ(formatFixed(-1.25, 1, pointPunct), "-1.3");
    // −0.001 rounds to zero at two decimals and must print "0.00", not "-0.00".
    EXPECT_EQ(formatFixed(-0.001, 2, pointPunct), "0.00");
    // The carry crosses the decimal mark: 9.999 at two decimals becomes 10,00.
    EXPECT_EQ(formatFixed(9.999, 2, commaPunct), "10,00");
    EXPECT_EQ(formatFixed(3.0, 0, pointPunct), "3");
    EXPECT_EQ(formatFixed(0.1, 5, commaPunct), "0,10000");
}

TEST(FormatFixed, UsesTheDecimalsOfEachUnitAndFallsBackToTheAdaptiveFormat) {
    // Decimals per unit, as the cases show: radians 3, degrees 1, grads 0; mm 3, µm 1, mils 2; m/s
    // 5, mm/s 2, in/s 3; m/s² 1, g 2, mm/s² and in/s² 0. Metres have no fixed count and fall back
    // to formatNumber, which gives 1.5 rather than a padded value.
    EXPECT_EQ(formatAngle({1.23456, AngleUnit::RAD}, pointPunct), "1.235");
    EXPECT_EQ(formatAngle({45.06, AngleUnit::DEG}, pointPunct), "45.1");
    EXPECT_EQ(formatAngle({50.4, AngleUnit::GRAD}, pointPunct), "50");
    EXPECT_EQ(formatDisplacement({0.5, LengthUnit::MM}, pointPunct), "0.500");
    EXPECT_EQ(formatDisplacement({12.34, LengthUnit::UM}, pointPunct), "12.3");
    EXPECT_EQ(formatDisplacement({1.5, LengthUnit::MILS}, pointPunct), "1.50");
    EXPECT_EQ(formatDisplacement({1.5, LengthUnit::M}, pointPunct), "1.5");
    EXPECT_EQ(formatVelocity({0.001, VelocityUnit::M_S}, pointPunct), "0.00100");
    EXPECT_EQ(formatVelocity({2.5, VelocityUnit::MM_S}, pointPunct), "2.50");
    EXPECT_EQ(formatVelocity({0.1, VelocityUnit::IPS}, pointPunct), "0.100");
    EXPECT_EQ(formatAcceleration({9.81, AccelerationUnit::M_S2}, pointPunct), "9.8");
    EXPECT_EQ(formatAcceleration({1.234, AccelerationUnit::G}, pointPunct), "1.23");
    EXPECT_EQ(formatAcceleration({1500.6, AccelerationUnit::MM_S2}, pointPunct), "1501");
    EXPECT_EQ(formatAcceleration({12.4, AccelerationUnit::INCH_S2}, commaPunct), "12");
}

TEST(ParseNumber, ReadsWhatUsersTypeUnderEitherDecimalConvention) {
    struct Case {
        const char* text;
        const NumberPunct& punct;
        std::optional<double> expected;
    };
    // Under commaPunct the full stop is a group separator and is dropped, so "1.5" is 15; under
    // spacePunct neither mark groups, so both "," and "." read as decimal. Whitespace anywhere is
    // dropped. The last of several signs decides ("--2" is −2, "-+2" is 2), and the exponent reads
    // "--3" the same way. Underflow gives 0, while overflow and a second decimal mark are refused.
    const Case cases[] = {
        {"1,5", commaPunct, 1.5},
        {"1.5", commaPunct, 15.0}, // a full stop groups there
        {"1,5", spacePunct, 1.5},
        {"1.5", spacePunct, 1.5},
        {"1.5", pointPunct, 1.5},
        {"1,5", pointPunct, 15.0},
        {" 1 2 . 5 ", pointPunct, 12.5},
        {"\t-3\r\n", pointPunct, -3.0},
        {"--2", pointPunct, -2.0},
        {"-+2", pointPunct, 2.0},
        {"1e3", pointPunct, 1000.0},
        {"2.5E-2", pointPunct, 0.025},
        {"+7", pointPunct, 7.0},
        {"0.3", pointPunct, 0.3},
        {"1,000,000.25", pointPunct, 1000000.25},
        {"1e-400", pointPunct, 0.0},
        {"0e999", pointPunct, 0.0},
        {"1e", pointPunct, std::nullopt},
        {"-", pointPunct, std::nullopt},
        {"", pointPunct, std::nullopt},
        {"   ", pointPunct, std::nullopt},
        {"1.2.3", pointPunct, std::nullopt},
        {"12a", pointPunct, std::nullopt},
        {"1,5,3", spacePunct, std::nullopt},
        {"1e5x", pointPunct, std::nullopt},
        {"1e400", pointPunct, std::nullopt},
        {"1e--3", pointPunct, 0.001},
    };
    // Presence is compared first, so a missing result fails without being dereferenced; values are
    // compared only when both exist.
    for (const auto& c : cases) {
        const auto got = parseNumber(wxString::FromUTF8(c.text), c.punct);
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.text;
        if (got && c.expected) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.text;
        }
    }
    EXPECT_EQ(parseNumber("0.3", pointPunct), 0.3); // the nearest double, not 3 * 0.1
    // Under spacePunct the narrow no-break space is a group separator and is dropped, so the text
    // reads as 1000.5.
    EXPECT_EQ(parseNumber(wxString::FromUTF8("1\u202F000,5"), spacePunct), 1000.5);
}

TEST(ParseNumber, ReadsBackWhatFormatNumberWrote) {
    // formatNumber keeps every digit of these values (0.012, 1235 and 1e-7 already have the digits
    // it writes), so reading back must give the same double.
    for (double x : {0.012, -2.5, 1235.0, 0.5, 42.0, 1e-7}) {
        EXPECT_DOUBLE_EQ(*parseNumber(formatNumber(x, commaPunct), commaPunct), x);
        EXPECT_DOUBLE_EQ(*parseNumber(formatNumber(x, pointPunct), pointPunct), x);
    }
}
