/*
 * Pins down the amplitude model. Each amplitude kind (acceleration, velocity, displacement)
 * converts to the others through the angular frequency 2πf, with RPM read as a frequency. A phasor
 * re-expressed in another kind moves its phase 90 degrees per step. The tests check the unit each
 * conversion answers in, what a zero frequency does to divisions and products, how measurement
 * channel data becomes an amplitude, how equality is decided, and the short name of each kind.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "zel/model/amplitude.h"

using namespace zel;

namespace {
const Frequency HZ50{50, FrequencyUnit::HZ};
const Frequency ZERO_HZ{0, FrequencyUnit::HZ};
const Frequency ZERO_RPM{0, FrequencyUnit::RPM};
} // namespace

TEST(Amplitude, ConvertsThroughTheFrequencyIntoBaseUnits) {
    // 10 mm/s at 50 Hz: multiplying by 2π·50 ≈ 314.16 gives 3.1416 m/s², and dividing by it gives
    // 3.183e-5 m. Both results come back in base units.
    const VelocityAmp v{{10, VelocityUnit::MM_S}};
    EXPECT_EQ(v.acceleration(HZ50)->unit, AccelerationUnit::M_S2);
    EXPECT_NEAR(v.acceleration(HZ50)->value, 3.14159265, 1e-8);
    EXPECT_EQ(v.displacement(HZ50)->unit, LengthUnit::M);
    EXPECT_NEAR(v.displacement(HZ50)->value, 3.18309886e-5, 1e-13);

    // 1500 RPM is 25 Hz.
    const DisplacementAmp d{{1, LengthUnit::UM}};
    const Frequency rpm{1500, FrequencyUnit::RPM};
    // 1 µm at 25 Hz gives a velocity of 1e-6·2π·25 ≈ 1.5708e-4 m/s and an acceleration of
    // 1e-6·(2π)²·25², with (2π)² ≈ 39.478.
    EXPECT_EQ(d.velocity(rpm)->unit, VelocityUnit::M_S);
    EXPECT_NEAR(d.velocity(rpm)->value, 1.5707963e-4, 1e-11);
    EXPECT_NEAR(d.acceleration(rpm)->value, 1e-6 * 39.47841760435743 * 625, 1e-15);

    const AccelerationAmp a{{1, AccelerationUnit::G}};
    // 1 g is taken as 9.80665 m/s², then divided by 2πf once for velocity and twice for
    // displacement.
    EXPECT_NEAR(a.velocity(HZ50)->value, 9.80665 / (2 * M_PI * 50), 1e-15);
    EXPECT_NEAR(a.displacement(HZ50)->value, 9.80665 / (4 * M_PI * M_PI * 2500), 1e-15);
}

TEST(Amplitude, AskedForItsOwnKindGivesTheStoredQuantityWithItsUnit) {
    const AccelerationAmp a{{1, AccelerationUnit::G}};
    // Asking for the stored kind returns it untouched in its own unit, even at 0 Hz.
    EXPECT_EQ(a.acceleration(HZ50)->unit, AccelerationUnit::G);
    EXPECT_EQ(a.acceleration(HZ50)->value, 1);
    const VelocityAmp v{{1.7, VelocityUnit::IPS}};
    EXPECT_EQ(v.velocity(ZERO_HZ)->unit, VelocityUnit::IPS);
    EXPECT_EQ(v.velocity(ZERO_HZ)->value, 1.7);
    const DisplacementAmp d{{3, LengthUnit::MILS}};
    EXPECT_EQ(d.displacement(ZERO_HZ)->unit, LengthUnit::MILS);
}

TEST(Amplitude, AZeroFrequencyEmptiesDivisionsAndZeroesProducts) {
    for (const Frequency& zero : {ZERO_HZ, ZERO_RPM}) {
        const AccelerationAmp a{{5, AccelerationUnit::M_S2}};
        // Going from acceleration toward displacement divides by 2πf, so at 0 Hz there is no
        // result. Going the other way multiplies and gives 0 in the base unit.
        EXPECT_FALSE(a.velocity(zero));
        EXPECT_FALSE(a.displacement(zero));
        const VelocityAmp v{{5, VelocityUnit::M_S}};
        EXPECT_FALSE(v.displacement(zero));
        EXPECT_EQ(v.acceleration(zero)->value, 0);
        const DisplacementAmp d{{5, LengthUnit::MM}};
        EXPECT_EQ(d.acceleration(zero)->value, 0);
        EXPECT_EQ(d.acceleration(zero)->unit, AccelerationUnit::M_S2);
        EXPECT_EQ(d.velocity(zero)->value, 0);
        EXPECT_EQ(d.velocity(zero)->unit, VelocityUnit::M_S);
    }
    // An undefined amplitude has no type and converts to nothing at any frequency.
    const UndefinedAmp u;
    EXPECT_FALSE(u.type());
    EXPECT_FALSE(u.acceleration(HZ50));
    EXPECT_FALSE(u.velocity(HZ50));
    EXPECT_FALSE(u.displacement(HZ50));
}

TEST(PhaseShift, IsAQuarterPeriodPerStep) {
    using T = AmplitudeType;
    struct Case {
        T from, to;
        double degrees;
    };
    // Displacement, velocity and acceleration are one 90-degree step apart, so two steps give ±180
    // and a backward step is negative.
    const Case cases[] = {
        {T::VELOCITY, T::VELOCITY, 0},       {T::DISPLACEMENT, T::VELOCITY, 90},
        {T::DISPLACEMENT, T::ACCELERATION, 180}, {T::ACCELERATION, T::DISPLACEMENT, -180},
        {T::VELOCITY, T::ACCELERATION, 90},  {T::ACCELERATION, T::VELOCITY, -90},
        {T::VELOCITY, T::DISPLACEMENT, -90}, {T::ACCELERATION, T::ACCELERATION, 0},
        {T::DISPLACEMENT, T::DISPLACEMENT, 0},
    };
    for (const Case& c : cases) {
        const Angle s = phaseShift(c.from, c.to);
        EXPECT_EQ(s.unit, AngleUnit::DEG);
        EXPECT_EQ(s.value, c.degrees) << int(c.from) << " -> " << int(c.to);
    }
    // A type outside the enumeration has no offset (0 rad, so the result is in radians).
    const Angle odd = phaseShift(static_cast<T>(7), T::VELOCITY);
    EXPECT_EQ(odd.unit, AngleUnit::RAD);
    EXPECT_EQ(odd.value, 0);
}

TEST(Phasor, ReexpressedInAnotherTypeShiftsThePhaseAndConvertsTheAmplitude) {
    const Phasor p{Angle{10, AngleUnit::DEG}, std::make_shared<const DisplacementAmp>(Length{1, LengthUnit::UM})};
    // Displacement to acceleration is two steps: the phase becomes 10 + 180 = 190 degrees, and 1
    // µm times (2π·50)² gives 1e-6·39.478·2500 m/s².
    const Phasor q = reexpressPhasor(p, AmplitudeType::ACCELERATION, HZ50);
    EXPECT_EQ(q.phase->unit, AngleUnit::DEG);
    EXPECT_DOUBLE_EQ(q.phase->value, 190);
    EXPECT_EQ(q.amp->type(), AmplitudeType::ACCELERATION);
    EXPECT_NEAR(q.amp->acceleration(HZ50)->value, 1e-6 * 39.47841760435743 * 2500, 1e-15);

    // The phase keeps the lower-numbered of its unit and degrees.
    const Phasor grad{Angle{100, AngleUnit::GRAD}, p.amp};
    // 100 grad is 90 degrees, and one step up adds 90, giving 180 in degrees.
    EXPECT_EQ(reexpressPhasor(grad, AmplitudeType::VELOCITY, HZ50).phase->unit, AngleUnit::DEG);
    EXPECT_NEAR(reexpressPhasor(grad, AmplitudeType::VELOCITY, HZ50).phase->value, 180, 1e-12);
    const Phasor rad{Angle{1, AngleUnit::RAD}, p.amp};
    // In radians the same step adds π/2, so 1 rad becomes 1 + π/2 rad.
    EXPECT_EQ(reexpressPhasor(rad, AmplitudeType::VELOCITY, HZ50).phase->unit, AngleUnit::RAD);
    EXPECT_NEAR(reexpressPhasor(rad, AmplitudeType::VELOCITY, HZ50).phase->value, 1 + M_PI / 2, 1e-12);
}

TEST(Phasor, ReexpressingWithoutAConversionGivesAnUndefinedAmplitude) {
    // Undefined stays undefined and keeps its phase unshifted.
    const Phasor u{Angle{10, AngleUnit::DEG}, Phasor::undefinedAmplitude()};
    const Phasor r = reexpressPhasor(u, AmplitudeType::ACCELERATION, HZ50);
    EXPECT_FALSE(r.amp->type());
    EXPECT_EQ(r.phase->value, 10);

    // At 0 Hz a division has no result, but the phase still moves with the type.
    const Phasor a{Angle{0, AngleUnit::DEG}, std::make_shared<const AccelerationAmp>(Acceleration{1, AccelerationUnit::G})};
    const Phasor d = reexpressPhasor(a, AmplitudeType::DISPLACEMENT, ZERO_HZ);
    EXPECT_FALSE(d.amp->type());
    EXPECT_EQ(d.phase->value, -180);

    const Phasor noPhase{std::nullopt, a.amp};
    // A phasor without a phase stays without one after re-expression.
    EXPECT_FALSE(reexpressPhasor(noPhase, AmplitudeType::VELOCITY, HZ50).phase);
}

TEST(Amplitude, FromAMeasurementChannel) {
    // Type 1 is velocity, 2 is displacement and 0 is acceleration. The value is the second
    // argument times the fourth (2·3 = 6, 0.5·3 = 1.5), in the unit the third argument gives.
    const auto v = makeChannelAmplitude(1, 2, static_cast<std::uint8_t>(VelocityUnit::MM_S), 3);
    EXPECT_EQ(v->type(), AmplitudeType::VELOCITY);
    EXPECT_EQ(v->velocity(HZ50)->unit, VelocityUnit::MM_S);
    EXPECT_EQ(v->velocity(HZ50)->value, 6);

    const auto d = makeChannelAmplitude(2, 0.5, static_cast<std::uint8_t>(LengthUnit::UM), 3);
    EXPECT_EQ(d->type(), AmplitudeType::DISPLACEMENT);
    EXPECT_EQ(d->displacement(HZ50)->unit, LengthUnit::UM);
    EXPECT_EQ(d->displacement(HZ50)->value, 1.5);

    const auto a = makeChannelAmplitude(0, 1, static_cast<std::uint8_t>(AccelerationUnit::MM_S2), 4);
    EXPECT_EQ(a->acceleration(HZ50)->unit, AccelerationUnit::MM_S2);

    // Any other type number is an acceleration in g, whatever the unit said.
    const auto other = makeChannelAmplitude(9, 1, static_cast<std::uint8_t>(AccelerationUnit::MM_S2), 4);
    EXPECT_EQ(other->type(), AmplitudeType::ACCELERATION);
    EXPECT_EQ(other->acceleration(HZ50)->unit, AccelerationUnit::G);
    // 1 times 4 gives 4, now read in g.
    EXPECT_EQ(other->acceleration(HZ50)->value, 4);
}

TEST(Amplitude, EqualityComparesTypeAndTheAccelerationAtOneHertz) {
    // 1 g and 9.80665 m/s² match once both are taken as acceleration at 1 Hz; 9.8 m/s² does not.
    const AccelerationAmp g{{1, AccelerationUnit::G}};
    const AccelerationAmp ms2{{9.80665, AccelerationUnit::M_S2}};
    const AccelerationAmp other{{9.8, AccelerationUnit::M_S2}};
    // This velocity gives 9.80665 m/s² at 1 Hz, so only the differing type keeps it unequal to g.
    const VelocityAmp v{{9.80665 / (2 * M_PI), VelocityUnit::M_S}};
    const UndefinedAmp u1, u2;
    EXPECT_TRUE(amplitudesEqual(g, ms2));
    EXPECT_FALSE(amplitudesEqual(g, other));
    EXPECT_FALSE(amplitudesEqual(g, v)); // same motion, different types
    EXPECT_TRUE(amplitudesEqual(u1, u2));
    EXPECT_FALSE(amplitudesEqual(u1, g));
    EXPECT_TRUE(amplitudesEqual(DisplacementAmp{{1, LengthUnit::M}}, DisplacementAmp{{1000, LengthUnit::MM}}));
}

TEST(AmplitudeType, FileNames) {
    EXPECT_STREQ(amplitudeTypeFileName(AmplitudeType::ACCELERATION), "acc");
    EXPECT_STREQ(amplitudeTypeFileName(AmplitudeType::VELOCITY), "vel");
    EXPECT_STREQ(amplitudeTypeFileName(AmplitudeType::DISPLACEMENT), "disp");
    // A number past the three kinds has an empty name. Parsing is case-sensitive and rejects the
    // empty string.
    EXPECT_STREQ(amplitudeTypeFileName(static_cast<AmplitudeType>(3)), "");
    EXPECT_EQ(parseAmplitudeType("vel"), AmplitudeType::VELOCITY);
    EXPECT_EQ(parseAmplitudeType("Vel"), std::nullopt);
    EXPECT_EQ(parseAmplitudeType(""), std::nullopt);
}
