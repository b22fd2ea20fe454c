/*
 * Converts amplitudes between acceleration, velocity and displacement at a given frequency, and
 * re-expresses phasors in another amplitude type. Each step between neighbouring types multiplies
 * or divides the base-unit value by 2π·f. Acceleration and displacement are two steps apart, so
 * they use (2π·f)². Any conversion that divides returns nothing at a zero frequency.
 * convertAmplitude wraps a successful result in the class of the target type, and an empty one in
 * the single shared undefined amplitude. reexpressPhasor combines that conversion with the phase
 * offset from phaseShift.
 */
#include "zel/model/amplitude.h"

namespace zel {

namespace {

// The order must match the enumeration's numbers 0, 1 and 2, because both lookups below index this
// array with the enumeration value.
constexpr const char* TYPE_NAMES[] = {"acc", "vel", "disp"};

Acceleration baseAcc(double v) { return {v, AccelerationUnit::M_S2}; }
Velocity baseVel(double v) { return {v, VelocityUnit::M_S}; }
Length baseLen(double v) { return {v, LengthUnit::M}; }

// The test for a zero frequency is on the stored value, before any unit factor.
bool isZero(const Frequency& f) { return f.value == 0.0; }

} // namespace

const char* amplitudeTypeFileName(AmplitudeType t) {
    const auto i = static_cast<std::uint32_t>(t);
    return i < 3 ? TYPE_NAMES[i] : "";
}

std::optional<AmplitudeType> parseAmplitudeType(std::string_view text) {
    for (std::uint32_t i = 0; i < 3; ++i)
        if (text == TYPE_NAMES[i])
            return static_cast<AmplitudeType>(i);
    return std::nullopt;
}

std::optional<Acceleration> AccelerationAmp::acceleration(const Frequency&) const { return value; }
std::optional<Velocity> AccelerationAmp::velocity(const Frequency& f) const {
    if (isZero(f))
        return std::nullopt;
    // Divides by 2π·f: at 1 Hz, 2π m/s² gives 1 m/s.
    return baseVel(value.toBase() / (TWO_PI * toHertz(f)));
}
std::optional<Length> AccelerationAmp::displacement(const Frequency& f) const {
    if (isZero(f))
        return std::nullopt;
    const double hz = toHertz(f);
    // Divides by (2π·f)²: at 2 Hz the divisor is 4π²·4 ≈ 157.9, so 157.9 m/s² gives 1 m.
    return baseLen(value.toBase() / (FOUR_PI_SQUARED * hz * hz));
}

std::optional<Acceleration> VelocityAmp::acceleration(const Frequency& f) const {
    // Multiplying needs no zero test; at 0 Hz the result is simply 0.
    return baseAcc(value.toBase() * TWO_PI * toHertz(f));
}
std::optional<Velocity> VelocityAmp::velocity(const Frequency&) const { return value; }
std::optional<Length> VelocityAmp::displacement(const Frequency& f) const {
    if (isZero(f))
        return std::nullopt;
    return baseLen(value.toBase() / (TWO_PI * toHertz(f)));
}

std::optional<Acceleration> DisplacementAmp::acceleration(const Frequency& f) const {
    const double hz = toHertz(f);
    return baseAcc(value.toBase() * FOUR_PI_SQUARED * hz * hz);
}
std::optional<Velocity> DisplacementAmp::velocity(const Frequency& f) const {
    return baseVel(value.toBase() * TWO_PI * toHertz(f));
}
std::optional<Length> DisplacementAmp::displacement(const Frequency&) const { return value; }

AmplitudePtr Phasor::undefinedAmplitude() {
    // Created on the first call and returned on every later one, so all undefined phasors share
    // this one object.
    static const AmplitudePtr undefined = std::make_shared<const UndefinedAmp>();
    return undefined;
}

Angle phaseShift(AmplitudeType from, AmplitudeType to) {
    auto offset = [](AmplitudeType t) -> Angle {
        switch (t) {
        case AmplitudeType::ACCELERATION: return {90.0, AngleUnit::DEG};
        case AmplitudeType::VELOCITY: return {0.0, AngleUnit::DEG};
        case AmplitudeType::DISPLACEMENT: return {-90.0, AngleUnit::DEG};
        }
        // Reached only for a value outside the enumeration, which then shifts the phase by
        // nothing.
        return {0.0, AngleUnit::RAD};
    };
    // From acceleration to displacement this gives -90 - 90 = -180 degrees; from velocity to
    // acceleration it gives +90 degrees.
    return offset(to) - offset(from);
}

AmplitudePtr convertAmplitude(const Amplitude& amp, AmplitudeType t, const Frequency& f) {
    switch (t) {
    case AmplitudeType::ACCELERATION:
        if (auto a = amp.acceleration(f))
            return std::make_shared<const AccelerationAmp>(*a);
        break;
    case AmplitudeType::VELOCITY:
        if (auto v = amp.velocity(f))
            return std::make_shared<const VelocityAmp>(*v);
        break;
    case AmplitudeType::DISPLACEMENT:
        if (auto d = amp.displacement(f))
            return std::make_shared<const DisplacementAmp>(*d);
        break;
    }
    // Reached when the conversion is empty, as for a velocity from an acceleration at 0 Hz or any
    // conversion of an undefined amplitude.
    return Phasor::undefinedAmplitude();
}

Phasor reexpressPhasor(const Phasor& p, AmplitudeType t, const Frequency& f) {
    Phasor out;
    out.phase = p.phase;
    // Without a known type the phase is copied unchanged, while convertAmplitude below turns the
    // amplitude into the undefined one.
    if (p.phase && p.amp->type())
        out.phase = *p.phase + phaseShift(*p.amp->type(), t);
    out.amp = convertAmplitude(*p.amp, t, f);
    return out;
}

AmplitudePtr makeChannelAmplitude(std::uint32_t type, double scale, std::uint8_t unit, double x) {
    // The unit byte is cast straight to the type's unit enumeration, with no range check.
    const double v = x * scale;
    switch (type) {
    case 1: return std::make_shared<const VelocityAmp>(Velocity{v, static_cast<VelocityUnit>(unit)});
    case 2: return std::make_shared<const DisplacementAmp>(Length{v, static_cast<LengthUnit>(unit)});
    case 0:
        return std::make_shared<const AccelerationAmp>(Acceleration{v, static_cast<AccelerationUnit>(unit)});
    // The caller's unit is ignored here, and the value is taken as g.
    default: return std::make_shared<const AccelerationAmp>(Acceleration{v, AccelerationUnit::G});
    }
}

bool amplitudesEqual(const Amplitude& a, const Amplitude& b) {
    if (a.type() != b.type())
        return false;
    const Frequency oneHz{1.0, FrequencyUnit::HZ};
    // Comparing once at 1 Hz is enough because both amplitudes have the same type. Two undefined
    // amplitudes compare equal, since both return nothing.
    return a.acceleration(oneHz) == b.acceleration(oneHz);
}

} // namespace zel
