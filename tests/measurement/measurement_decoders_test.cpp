/*
 * Tests the decoders that turn measurement record bytes into APS entries, FRESP spectra and ORDA
 * channels. It also tests decodeUnitCode, which maps a pair of quantity code and prefix code to an
 * AmplitudeSetup, and makeImportedAmplitude, which builds an amplitude from such a setup. Records
 * are built with Rec, joined into one byte string and parsed by readMeasurementRecords before each
 * decoder runs. The cases check what a record keeps or drops when its data or blocks are short,
 * undefined or out of range. They also check which unit and description values carry over to later
 * records.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "measurement/record_builder.h"
#include "zel/measurement/measurement_decoders.h"

using namespace zel;
using namespace zel::test;

namespace {

// Joins the bytes of all given records into one buffer, then parses it, so each test decodes them
// as a single file.
std::vector<MeasurementRecord> records(std::initializer_list<Rec> recs) {
    std::string bytes;
    for (const Rec& r : recs)
        bytes += r.bytes();
    return readMeasurementRecords(ByteSlice::copyOf(bytes));
}

AmplitudeSetup setup(AmplitudeType t, double factor, auto unit) {
    return {t, factor, static_cast<std::uint8_t>(unit)};
}

// ACC_ZERO has a factor of 0 and is expected where units cannot be read; ACC_PLAIN is the setup of
// a FRESP record that has no unit blocks at all.
const AmplitudeSetup ACC_ZERO = setup(AmplitudeType::ACCELERATION, 0.0, AccelerationUnit::M_S2);
const AmplitudeSetup ACC_PLAIN = setup(AmplitudeType::ACCELERATION, 1.0, AccelerationUnit::M_S2);
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(UnitCode, DecodesEveryQuantityAndPrefix) {
    const std::pair<std::uint32_t, AmplitudeSetup> quantities[] = {
        {2, setup(AmplitudeType::DISPLACEMENT, 1, LengthUnit::M)},
        {3, setup(AmplitudeType::DISPLACEMENT, 1, LengthUnit::IN)},
        {4, setup(AmplitudeType::DISPLACEMENT, 1, LengthUnit::MILS)},
        {5, setup(AmplitudeType::VELOCITY, 1, VelocityUnit::M_S)},
        {6, setup(AmplitudeType::VELOCITY, 1, VelocityUnit::IPS)},
        {7, setup(AmplitudeType::ACCELERATION, 1, AccelerationUnit::M_S2)},
        {8, setup(AmplitudeType::ACCELERATION, 1, AccelerationUnit::G)},
        {9, setup(AmplitudeType::ACCELERATION, 1, AccelerationUnit::INCH_S2)},
        {0, setup(AmplitudeType::ACCELERATION, 1, AccelerationUnit::M_S2)},
        {1, setup(AmplitudeType::ACCELERATION, 1, AccelerationUnit::M_S2)},
        {10, setup(AmplitudeType::ACCELERATION, 1, AccelerationUnit::M_S2)},
        {0xffffffff, setup(AmplitudeType::ACCELERATION, 1, AccelerationUnit::M_S2)},
    };
    // Quantity codes 2 to 9 pick a type and unit; any other code, including 0, 1, 10 and
    // 0xffffffff, falls back to acceleration in m/s^2.
    for (const auto& [quantity, expected] : quantities)
        EXPECT_EQ(decodeUnitCode({quantity, 4}), expected) << quantity;

    // Prefix codes 0 to 8 step down by a factor of 1000 from 1e12 to 1e-12, with 4 as 1; code 9
    // and above give 1.
    const std::pair<std::uint32_t, double> prefixes[] = {
        {0, 1e12}, {1, 1e9}, {2, 1e6}, {3, 1e3}, {4, 1}, {5, 1e-3}, {6, 1e-6}, {7, 1e-9},
        {8, 1e-12}, {9, 1}, {0xffffffff, 1},
    };
    for (const auto& [prefix, factor] : prefixes) {
        // The factor depends only on the prefix, so an unknown quantity code such as 42 gets the
        // same factor as a known one.
        EXPECT_EQ(decodeUnitCode({42, prefix}).factor, factor) << prefix;
        EXPECT_EQ(decodeUnitCode({3, prefix}).factor, factor) << prefix;
    }

    EXPECT_EQ(decodeUnitCode({8, 6}), setup(AmplitudeType::ACCELERATION, 1e-6, AccelerationUnit::G));
    EXPECT_EQ(decodeUnitCode({3, 4}), setup(AmplitudeType::DISPLACEMENT, 1, LengthUnit::IN));
    EXPECT_EQ(decodeUnitCode({42, 2}), setup(AmplitudeType::ACCELERATION, 1e6, AccelerationUnit::M_S2));
}

TEST(ImportedAmplitude, HoldsTheRawValueTimesTheFactorInTheSetupsUnit) {
    const Frequency f{10, FrequencyUnit::HZ};
    const AmplitudePtr acc = makeImportedAmplitude(decodeUnitCode({7, 4}), 1.4142135623730951);
    EXPECT_EQ(acc->type(), AmplitudeType::ACCELERATION);
    // Prefix 4 has a factor of 1, so the stored value equals the raw one.
    EXPECT_EQ(acc->acceleration(f)->value, 1.4142135623730951);
    EXPECT_EQ(acc->acceleration(f)->unit, AccelerationUnit::M_S2);

    const AmplitudePtr vel = makeImportedAmplitude(decodeUnitCode({6, 3}), 2.0);
    EXPECT_EQ(vel->type(), AmplitudeType::VELOCITY);
    // Prefix 3 multiplies the raw 2 by 1e3, giving 2000 inch/s.
    EXPECT_EQ(vel->velocity(f)->value, 2000.0);
    EXPECT_EQ(vel->velocity(f)->unit, VelocityUnit::IPS);

    const AmplitudePtr disp = makeImportedAmplitude(decodeUnitCode({4, 6}), 5.0);
    EXPECT_EQ(disp->type(), AmplitudeType::DISPLACEMENT);
    // Prefix 6 gives 5 * 1e-6, kept in mils.
    EXPECT_EQ(disp->displacement(f)->value, 5.0 * 1e-6);
    EXPECT_EQ(disp->displacement(f)->unit, LengthUnit::MILS);
    // The file name of a unit depends on the unit code; the prefix code plays no part, as both
    // calls use prefix 3.
    EXPECT_EQ(setupUnitFileName(decodeUnitCode({6, 3})), "inch/s");
    EXPECT_EQ(setupUnitFileName(decodeUnitCode({8, 3})), "g");
}

TEST(ApsEntries, KeepOnlyDefinedAmplitudesAndPhasesUpTo360) {
    const std::vector<ApsEntry> e = decodeApsEntries(records({
        {.channel = 1, .frequency = 50, .a = apsBlockA(7, 4), .data = doubles({UNDEFINED_AMPLITUDE, 400})},
        {.channel = 2, .frequency = 51, .data = doubles({0.5, -45})},
        {.channel = 3, .data = doubles({-UNDEFINED_AMPLITUDE, 360})},
        {.channel = 4, .data = doubles({NaN, NaN})},
        {.channel = 5, .data = doubles({7}) + "\x01\x02\x03\x04\x05\x06\x07"},
    }));
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].channel, 1u);
    EXPECT_EQ(e[0].frequency, 50.0);
    // UNDEFINED_AMPLITUDE gives no amplitude, and the phase of 400 is over 360, so it is dropped
    // as well.
    EXPECT_FALSE(e[0].amplitude);
    EXPECT_FALSE(e[0].phase);
    EXPECT_EQ(e[1].amplitude, 0.5);
    EXPECT_EQ(e[1].phase, -45.0);
    EXPECT_EQ(e[1].frequency, 51.0);
    // Only the positive UNDEFINED_AMPLITUDE marks an undefined amplitude; its negative is kept as
    // a value, and a phase of exactly 360 is kept.
    EXPECT_EQ(e[2].amplitude, -UNDEFINED_AMPLITUDE);
    EXPECT_EQ(e[2].phase, 360.0);
    ASSERT_TRUE(e[3].amplitude); // only the one value means "undefined"
    EXPECT_TRUE(std::isnan(*e[3].amplitude));
    // A NaN phase is dropped even though the NaN amplitude stays.
    EXPECT_FALSE(e[3].phase);
    // 15 data bytes are not enough for an amplitude and a phase.
    EXPECT_FALSE(e[4].amplitude);
    EXPECT_FALSE(e[4].phase);
}

TEST(ApsEntries, CarryTheUnitsOfTheLastBlockAToLaterRecords) {
    const std::vector<ApsEntry> e = decodeApsEntries(records({
        {.channel = 1, .a = apsBlockA(8, 6)},
        {.channel = 2},
        {.channel = 3, .a = apsBlockA(3, 4)},
        {.channel = 4},
        {.channel = 5, .a = apsBlockA(5, 4, 29)},
        {.channel = 6, .a = apsBlockA(5, 4, 17)},
        {.channel = 7, .a = ""}, // empty: keeps the one before
    }));
    ASSERT_EQ(e.size(), 7u);
    const AmplitudeSetup g = setup(AmplitudeType::ACCELERATION, 1e-6, AccelerationUnit::G);
    const AmplitudeSetup in = setup(AmplitudeType::DISPLACEMENT, 1, LengthUnit::IN);
    const AmplitudeSetup codes00 = setup(AmplitudeType::ACCELERATION, 1e12, AccelerationUnit::M_S2);
    // Records 2 and 4 have no block A and keep the setup before them. apsBlockA(5, 4, 29) yields
    // the setup of codes (0, 0), 1e12 in m/s^2. apsBlockA(5, 4, 17) yields a factor of 0, and so
    // does record 7's empty block.
    const AmplitudeSetup expected[] = {g, g, in, in, codes00, ACC_ZERO, ACC_ZERO};
    for (std::size_t i = 0; i < e.size(); ++i)
        EXPECT_EQ(e[i].setup, expected[i]) << i;
    // A first record without units gives amplitudes of 0.
    EXPECT_EQ(decodeApsEntries(records({{.channel = 1}, {.channel = 2}}))[1].setup, ACC_ZERO);
}

TEST(FrespSpectra, HaveTheLinesWhoseCoherenceStartsInsideTheData) {
    // Twelve doubles make 96 bytes: with four lines, re fills bytes 0 to 31, im 32 to 63 and
    // coherence 64 to 95.
    const std::string full = doubles({1, 2, 3, 4, 10, 20, 30, 40, 0.1, 0.2, 0.3, 0.4});
    const std::vector<FrespSpectrum> s = decodeFrespSpectra(records({
        {.channel = 1, .valueCount = 4, .a = frespBlockA(1000, 800, 3), .data = full.substr(0, 80)},
        {.channel = 2, .valueCount = 4, .data = full.substr(0, 84)},
        {.channel = 3, .valueCount = 4, .data = full},
        {.channel = 4, .valueCount = 0xffffffff, .data = full},
        {.channel = 5, .valueCount = 4, .data = full.substr(0, 89), .dataLength = 96},
    }));
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0].channel, 1u);
    // 1000 / 800 gives a spacing of 1.25.
    EXPECT_EQ(s[0].lineSpacing, 1.25);
    EXPECT_EQ(s[0].spectrumMode, 3u);
    EXPECT_EQ(s[0].re.toVector(), (std::vector<double>{1, 2}));
    EXPECT_EQ(s[0].im.toVector(), (std::vector<double>{10, 20}));
    EXPECT_EQ(s[0].coherence.toVector(), (std::vector<double>{0.1, 0.2}));
    // The third coherence starts at byte 80 and has its first 4 bytes; the rest read as zero.
    ASSERT_EQ(s[1].coherence.size(), 3u);
    EXPECT_EQ(s[1].im[2], 30.0);
    EXPECT_EQ(s[1].coherence[2], std::bit_cast<double>(std::bit_cast<std::uint64_t>(0.3) & 0xffffffffu));
    // The full 96 bytes give all four lines.
    EXPECT_EQ(s[2].re.toVector(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(s[2].coherence.toVector(), (std::vector<double>{0.1, 0.2, 0.3, 0.4}));
    // A value count of 0xffffffff gives no lines at all.
    EXPECT_TRUE(s[3].re.empty() && s[3].im.empty() && s[3].coherence.empty());
    // The last record of a file cut short: its missing bytes are zeros.
    EXPECT_EQ(s[4].coherence.toVector(),
              (std::vector<double>{0.1, 0.2, 0.3, std::bit_cast<double>(std::bit_cast<std::uint64_t>(0.4) & 0xff)}));
}

TEST(FrespSpectra, CarryTheDescriptionButStartTheUnitsFromTheFirstRecord) {
    const std::vector<FrespSpectrum> s = decodeFrespSpectra(records({
        {.channel = 1, .a = frespBlockA(1000, 800), .b = frespBlockB(5, 4)},
        {.channel = 2, .a = frespBlockA(100, 0, 2), .b = frespBlockB(8, 3)},
        {.channel = 3, .c = frespBlockC(4, 6)},
        {.channel = 4, .a = frespBlockA(64, -32), .b = "short"},
        {.channel = 5, .a = "tiny"},
    }));
    ASSERT_EQ(s.size(), 5u);
    // Record 2's divisor of 0 gives a spacing of 1.0. Record 3, without block A, keeps record 2's
    // spacing and mode. 64 / -32 gives -2. Record 5's four-byte block A gives 1.0 and mode 0.
    const double spacing[] = {1.25, 1.0, 1.0, -2.0, 1.0};
    const std::uint32_t mode[] = {0, 2, 2, 0, 0};
    // Record 4's short block B gives the setup of codes (0, 0). Record 5, with no block B, returns
    // to record 1's units.
    const AmplitudeSetup units[] = {
        setup(AmplitudeType::VELOCITY, 1, VelocityUnit::M_S),
        setup(AmplitudeType::ACCELERATION, 1e3, AccelerationUnit::G),
        setup(AmplitudeType::VELOCITY, 1, VelocityUnit::M_S), // record 1's B, not record 2's
        setup(AmplitudeType::ACCELERATION, 1e12, AccelerationUnit::M_S2),
        setup(AmplitudeType::VELOCITY, 1, VelocityUnit::M_S),
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].lineSpacing, spacing[i]);
        EXPECT_EQ(s[i].spectrumMode, mode[i]);
        EXPECT_EQ(s[i].setup, units[i]);
    }
}

TEST(FrespSpectra, TakeTheSecondUnitCodeOnlyWithoutAFirst) {
    const std::vector<FrespSpectrum> s = decodeFrespSpectra(records({
        {.channel = 1, .c = frespBlockC(4, 6)},
        {.channel = 2, .b = frespBlockB(2, 3)},
        {.channel = 3, .c = "c"},
    }));
    ASSERT_EQ(s.size(), 3u);
    // Block C sets the units only when the record has no block B; a one-byte C gives the setup of
    // codes (0, 0).
    EXPECT_EQ(s[0].setup, setup(AmplitudeType::DISPLACEMENT, 1e-6, LengthUnit::MILS));
    EXPECT_EQ(s[1].setup, setup(AmplitudeType::DISPLACEMENT, 1e3, LengthUnit::M));
    EXPECT_EQ(s[2].setup, setup(AmplitudeType::ACCELERATION, 1e12, AccelerationUnit::M_S2));
    // Without any unit block the factor is 1 here, unlike the factor 0 of an APS record.
    EXPECT_EQ(decodeFrespSpectra(records({{.channel = 1}}))[0].setup, ACC_PLAIN);
}

TEST(OrdaChannels, KeepTheHalfOrderAndTheOrdersUpToTheHighest) {
    // With a value count of 5, the first five doubles are the amplitudes and the next five the
    // phases.
    const std::string five = doubles({0.5, 1, 2, 3, 4, 5, 10, 20, 30, 40});
    const std::vector<OrdaChannel> c = decodeOrdaChannels(records({
        {.channel = 1, .frequency = 25, .valueCount = 5, .a = ordaBlockA(false, 2), .data = five},
        {.channel = 2, .valueCount = 5, .a = ordaBlockA(true, 200, 6, 3), .data = five},
        {.channel = 3, .valueCount = 5, .data = five.substr(0, 64)},
        {.channel = 4, .valueCount = 3,
         .data = doubles({1, UNDEFINED_AMPLITUDE, 3, -10, 360.5, NaN})},
        {.channel = 5, .valueCount = 5, .a = std::string(22, 'x'), .data = five},
    }));
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].channel, 1u);
    EXPECT_EQ(c[0].frequency, 25.0);
    EXPECT_EQ(c[0].setup, ACC_PLAIN);
    // Without the half order, the positions up to the highest order 2 are read: amplitudes 1 and 2
    // at positions 1 and 2, and phases 10 and 20 five values later.
    EXPECT_EQ(c[0].orders, (std::vector<double>{1, 2}));
    EXPECT_EQ(c[0].amplitudes, (std::vector<std::optional<double>>{1, 2}));
    EXPECT_EQ(c[0].phases, (std::vector<std::optional<double>>{10, 20}));

    EXPECT_EQ(c[1].setup, setup(AmplitudeType::VELOCITY, 1e3, VelocityUnit::IPS));
    // The half order is kept, and the highest order of 200 is capped by the value count, leaving
    // positions 0 to 4.
    EXPECT_EQ(c[1].orders, (std::vector<double>{0.5, 1, 2, 3, 4}));
    EXPECT_EQ(c[1].amplitudes, (std::vector<std::optional<double>>{0.5, 1, 2, 3, 4}));
    EXPECT_EQ(c[1].phases, (std::vector<std::optional<double>>{5, 10, 20, 30, 40}));
    // 64 bytes: the phase of position 3 would start at byte 64. The description carries on.
    EXPECT_EQ(c[2].setup, c[1].setup);
    EXPECT_EQ(c[2].orders, (std::vector<double>{0.5, 1, 2}));
    // With a value count of 3, UNDEFINED_AMPLITUDE at position 1 is dropped. The phases 360.5 and
    // NaN are dropped, and only -10 remains.
    EXPECT_EQ(c[3].amplitudes, (std::vector<std::optional<double>>{1, std::nullopt, 3}));
    EXPECT_EQ(c[3].phases, (std::vector<std::optional<double>>{-10, std::nullopt, std::nullopt}));
    // A block A of 22 bytes names no orders.
    EXPECT_EQ(c[4].setup, ACC_ZERO);
    EXPECT_TRUE(c[4].orders.empty() && c[4].amplitudes.empty() && c[4].phases.empty());
}

TEST(OrdaChannels, ReadTheOrdersOfABlockAWithoutUnits) {
    const std::vector<OrdaChannel> c = decodeOrdaChannels(records({
        {.channel = 1, .valueCount = 2, .a = ordaBlockA(true, 1).substr(0, 23), .data = doubles({1, 2, 3, 4})},
        {.channel = 2, .valueCount = 2, .a = ordaBlockA(true, 1).substr(0, 35), .data = doubles({1, 2, 3, 4})},
    }));
    ASSERT_EQ(c.size(), 2u);
    // 23 bytes: the highest order's byte is missing and reads as 0, so only the half order stays.
    EXPECT_EQ(c[0].orders, (std::vector<double>{0.5}));
    // Here the missing unit codes give the setup of codes (0, 0), not a factor of 0.
    EXPECT_EQ(c[0].setup, setup(AmplitudeType::ACCELERATION, 1e12, AccelerationUnit::M_S2));
    // At 35 bytes the highest order reads as 1, so orders 0.5 and 1 are kept.
    EXPECT_EQ(c[1].orders, (std::vector<double>{0.5, 1}));
    EXPECT_EQ(c[1].setup, c[0].setup);
}
