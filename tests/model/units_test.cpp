/*
 * Checks each unit enumeration's display names, file names and factors against rows written out
 * here, and that every unit converts to member 0 and back. Further tests cover parsing of unit
 * names and the arithmetic of Quant: equality, conversion, sums, differences, negation and
 * scaling.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "zel/model/units.h"

using namespace zel;

namespace {

// file is the name used in the model file, and it is empty for units that have none. factor
// converts one of the unit into member 0 of the enumeration.
template <class U> struct Row {
    U unit;
    const char* display;
    const char* file;
    double factor;
};

// The tables as the file format and the settings know them, written out independently of the
// program's tables so that a typo in either shows.
template <class U> void checkTable(const std::vector<Row<U>>& rows) {
    // The rows must list every member in enumeration order starting at 0, because both the
    // "outside" value and the conversions to member 0 depend on that.
    ASSERT_EQ(unitCount<U>(), rows.size());
    for (const Row<U>& r : rows) {
        SCOPED_TRACE(r.display);
        EXPECT_EQ(unitDisplayName(r.unit), wxString::FromUTF8(r.display));
        EXPECT_EQ(unitFileName(r.unit), r.file);
        EXPECT_DOUBLE_EQ(unitFactor(r.unit), r.factor);
        // Every unit against its base and back.
        const Quant<U> q{3.7, r.unit};
        // For example, 3.7 mm gives 3.7 × 0.001 = 0.0037 in the base unit. The way back is
        // compared with EXPECT_DOUBLE_EQ because multiplying and dividing is not exact.
        EXPECT_DOUBLE_EQ(q.toBase(), 3.7 * r.factor);
        EXPECT_EQ(q.to(static_cast<U>(0)).unit, static_cast<U>(0));
        EXPECT_DOUBLE_EQ(q.to(static_cast<U>(0)).value, 3.7 * r.factor);
        EXPECT_DOUBLE_EQ(Quant<U>(3.7 * r.factor, static_cast<U>(0)).to(r.unit).value, 3.7);
        // Frequencies are left out because "cps" parses as hertz, and units with an empty file
        // name are also skipped.
        if (r.file[0] != '\0' && !std::is_same_v<U, FrequencyUnit>) {
            EXPECT_EQ(parseUnitName<U>(r.file), r.unit);
        }
    }
    // A value outside the enumeration has no names.
    const auto outside = static_cast<U>(rows.size());
    EXPECT_EQ(unitFileName(outside), "");
    EXPECT_EQ(unitDisplayName(outside), wxString());
}

} // namespace

TEST(UnitTables, LengthUnitsMatchTheFileFormat) {
    checkTable<LengthUnit>({{LengthUnit::M, "m", "m", 1},
                            {LengthUnit::MM, "mm", "mm", 0.001},
                            {LengthUnit::UM, "\xC2\xB5m", "um", 1e-6},
                            {LengthUnit::YD, "yd", "yd", 0.9144},
                            {LengthUnit::FT, "ft", "ft", 0.3048},
                            {LengthUnit::IN, "in", "in", 0.0254},
                            {LengthUnit::MILS, "mils", "mils", 2.54e-5}});
}

TEST(UnitTables, AngleUnitsMatchTheFileFormat) {
    checkTable<AngleUnit>({{AngleUnit::RAD, "rad", "rad", 1},
                           {AngleUnit::DEG, "deg", "deg", M_PI / 180},
                           {AngleUnit::GRAD, "grad", "grad", M_PI / 200}});
}

TEST(UnitTables, FrequencyUnitsMatchTheFileFormat) {
    checkTable<FrequencyUnit>({{FrequencyUnit::HZ, "Hz", "hz", 1},
                               {FrequencyUnit::RPM, "RPM", "rpm", 1.0 / 60},
                               {FrequencyUnit::CPS, "CPS", "cps", 1}});
}

TEST(UnitTables, VelocityUnitsMatchTheFileFormat) {
    checkTable<VelocityUnit>({{VelocityUnit::M_S, "m/s", "m/s", 1},
                              {VelocityUnit::MM_S, "mm/s", "mm/s", 0.001},
                              {VelocityUnit::IPS, "ips", "inch/s", 0.0254}});
}

TEST(UnitTables, AccelerationUnitsMatchTheFileFormat) {
    checkTable<AccelerationUnit>({{AccelerationUnit::M_S2, "m/s\xC2\xB2", "m/s^2", 1},
                                  {AccelerationUnit::MM_S2, "mm/s\xC2\xB2", "mm/s^2", 0.001},
                                  {AccelerationUnit::INCH_S2, "inch/s\xC2\xB2", "inch/s^2", 0.0254},
                                  {AccelerationUnit::G, "g", "g", 9.80665}});
}

TEST(UnitTables, TimeUnitsHaveNoFileNames) {
    checkTable<TimeUnit>({{TimeUnit::S, "s", "", 1}, {TimeUnit::MS, "ms", "", 0.001}, {TimeUnit::MIN, "min", "", 60}});
    // Converting 2 min gives 2 × 60 / 1 = 120 s.
    EXPECT_EQ(Time(2, TimeUnit::MIN).to(TimeUnit::S), Time(120, TimeUnit::S));
    EXPECT_EQ(Time(2, TimeUnit::MIN).to(TimeUnit::S).value, 120);
}

TEST(UnitTables, RatioUnitsMatchTheSettings) {
    checkTable<RatioUnit>({{RatioUnit::RATIO, "ratio", "1", 1}, {RatioUnit::PERCENT, "percent", "percent", 0.01}});
}

// Matching is exact: a different case, a trailing space or an unknown name each give member 0.
TEST(UnitNames, ParsingIsExactAndFallsBackToTheBaseUnit) {
    EXPECT_EQ(parseUnitName<LengthUnit>("km"), LengthUnit::M);
    EXPECT_EQ(parseUnitName<LengthUnit>("MM"), LengthUnit::M);
    EXPECT_EQ(parseUnitName<LengthUnit>(""), LengthUnit::M);
    EXPECT_EQ(parseUnitName<LengthUnit>("mm "), LengthUnit::M);
    EXPECT_EQ(parseUnitName<AccelerationUnit>("g"), AccelerationUnit::G);
    EXPECT_EQ(parseUnitName<RatioUnit>("1"), RatioUnit::RATIO);
    EXPECT_EQ(parseUnitName<TimeUnit>(""), TimeUnit::S);
}

TEST(UnitNames, FrequenciesKnowOnlyHertzAndRpm) {
    EXPECT_EQ(parseUnitName<FrequencyUnit>("hz"), FrequencyUnit::HZ);
    EXPECT_EQ(parseUnitName<FrequencyUnit>("rpm"), FrequencyUnit::RPM);
    // "cps" has a file name of its own but parses as HZ, so a file that says cps comes back in
    // hertz.
    EXPECT_EQ(parseUnitName<FrequencyUnit>("cps"), FrequencyUnit::HZ);
    EXPECT_EQ(parseUnitName<FrequencyUnit>("Hz"), FrequencyUnit::HZ);
    EXPECT_EQ(parseUnitName<FrequencyUnit>("RPM"), FrequencyUnit::HZ);
}

// For example, 1 in converts to 0.0254 m and equals 0.0254 m. A difference of one unit in the last
// place is unequal, and −0.0 equals 0 as doubles.
TEST(Quant, EqualityComparesInTheLowerNumberedUnit) {
    struct Case {
        Length a, b;
        bool equal;
    };
    const Case cases[] = {
        {{1, LengthUnit::M}, {1000, LengthUnit::MM}, true},
        {{1000, LengthUnit::MM}, {1, LengthUnit::M}, true},
        {{0.0254, LengthUnit::M}, {1, LengthUnit::IN}, true},
        {{1, LengthUnit::M}, {1001, LengthUnit::MM}, false},
        {{0, LengthUnit::FT}, {-0.0, LengthUnit::MILS}, true},
        {{1.7, LengthUnit::FT}, {1.7, LengthUnit::FT}, true},
        {{1.7, LengthUnit::FT}, {1.7000000000000002, LengthUnit::FT}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a == c.b, c.equal) << c.a.value << " " << int(c.a.unit) << " vs " << c.b.value;
    // 60 rpm × 1/60 = 1 Hz, and 1500 rpm × 1/60 = 25 Hz.
    EXPECT_EQ(Frequency(60, FrequencyUnit::RPM), Frequency(1, FrequencyUnit::HZ));
    EXPECT_EQ(Frequency(1, FrequencyUnit::CPS), Frequency(1, FrequencyUnit::HZ));
    EXPECT_DOUBLE_EQ(toHertz(Frequency(1500, FrequencyUnit::RPM)), 25);
    EXPECT_EQ(toHertz(Frequency(7, FrequencyUnit::CPS)), 7);
}

TEST(Quant, AValueInItsOwnUnitIsNotTouchedByConversion) {
    // Multiplying by a factor and dividing by it again is not exact.
    for (double v : {1.7, 15.7, 7.7, 1.3})
        for (int u = 0; u < 7; ++u) {
            const Length q{v, static_cast<LengthUnit>(u)};
            // Converting to a value's own unit, or adding zero in that unit, must return the value
            // unchanged, with no scaling through the factor.
            EXPECT_EQ(q.to(q.unit).value, v);
            EXPECT_EQ((q + Length{0, q.unit}).value, v);
        }
}

TEST(Quant, SumsAndDifferencesTakeTheLowerNumberedUnit) {
    const Length s = Length(1, LengthUnit::M) + Length(500, LengthUnit::MM);
    EXPECT_EQ(s.unit, LengthUnit::M);
    EXPECT_DOUBLE_EQ(s.value, 1.5);

    // ft is member 4 and in member 5: the sum is in feet although inches are smaller.
    const Length f = Length(1, LengthUnit::FT) + Length(1, LengthUnit::IN);
    EXPECT_EQ(f.unit, LengthUnit::FT);
    EXPECT_NEAR(f.value, 1.0833333333, 1e-9);

    // RAD is member 0, so 90° becomes π/2 and the sum is π/2 + 1 ≈ 2.5708.
    const Angle a = Angle(90, AngleUnit::DEG) + Angle(1, AngleUnit::RAD);
    EXPECT_EQ(a.unit, AngleUnit::RAD);
    EXPECT_NEAR(a.value, 2.5707963268, 1e-9);

    // DEG is member 1 and GRAD member 2, so 100 grad becomes 90° and 90 − 45 = 45.
    const Angle d = Angle(100, AngleUnit::GRAD) - Angle(45, AngleUnit::DEG);
    EXPECT_EQ(d.unit, AngleUnit::DEG);
    EXPECT_NEAR(d.value, 45, 1e-12);

    const Angle r = Angle(1, AngleUnit::RAD) - Angle(90, AngleUnit::DEG);
    EXPECT_EQ(r.unit, AngleUnit::RAD);
    EXPECT_NEAR(r.value, 1 - M_PI / 2, 1e-12);
}

TEST(Quant, NegationAndScalingKeepTheUnit) {
    const Velocity v{2.5, VelocityUnit::IPS};
    // Negation and scaling by a number keep the unit. For example, 2.5 ips × 4 = 10 ips, whichever
    // side the number is on.
    EXPECT_EQ((-v).unit, VelocityUnit::IPS);
    EXPECT_EQ((-v).value, -2.5);
    EXPECT_EQ((v * 4).unit, VelocityUnit::IPS);
    EXPECT_EQ((v * 4).value, 10);
    EXPECT_EQ((4 * v).value, 10);
}
