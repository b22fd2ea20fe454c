#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "zel/model/units.h"

namespace zel {

enum class AmplitudeType : std::uint32_t { ACCELERATION, VELOCITY, DISPLACEMENT };

// How amplitudes are shown and entered; never stored (stored amplitudes are zero-to-peak).
enum class AmplitudeKind : std::uint32_t { ZERO_PEAK, RMS };

constexpr double RMS_PER_PEAK = 0.7071067811865476;
constexpr double PEAK_PER_RMS = 1.4142135623730951;
constexpr double TWO_PI = 6.283185307179586;
constexpr double FOUR_PI_SQUARED = 39.47841760435743;

// "acc", "vel", "disp"; empty text for a value outside the enumeration.
const char* amplitudeTypeFileName(AmplitudeType t);
// The type of a file text; nothing for any other text.
std::optional<AmplitudeType> parseAmplitudeType(std::string_view text);

// A measured amplitude in the kind and unit it was entered in, converted on demand through the
// frequency of its animation frequency. Immutable, shared through AmplitudePtr.
class Amplitude {
public:
    virtual ~Amplitude() = default;
    virtual std::optional<AmplitudeType> type() const = 0;
    virtual std::optional<Acceleration> acceleration(const Frequency& f) const = 0;
    virtual std::optional<Velocity> velocity(const Frequency& f) const = 0;
    virtual std::optional<Length> displacement(const Frequency& f) const = 0;
};

using AmplitudePtr = std::shared_ptr<const Amplitude>;

class AccelerationAmp final : public Amplitude {
public:
    explicit AccelerationAmp(Acceleration v) : value(v) {}
    std::optional<AmplitudeType> type() const override { return AmplitudeType::ACCELERATION; }
    std::optional<Acceleration> acceleration(const Frequency& f) const override;
    std::optional<Velocity> velocity(const Frequency& f) const override;
    std::optional<Length> displacement(const Frequency& f) const override;
    const Acceleration value;
};

class VelocityAmp final : public Amplitude {
public:
    explicit VelocityAmp(Velocity v) : value(v) {}
    std::optional<AmplitudeType> type() const override { return AmplitudeType::VELOCITY; }
    std::optional<Acceleration> acceleration(const Frequency& f) const override;
    std::optional<Velocity> velocity(const Frequency& f) const override;
    std::optional<Length> displacement(const Frequency& f) const override;
    const Velocity value;
};

class DisplacementAmp final : public Amplitude {
public:
    explicit DisplacementAmp(Length v) : value(v) {}
    std::optional<AmplitudeType> type() const override { return AmplitudeType::DISPLACEMENT; }
    std::optional<Acceleration> acceleration(const Frequency& f) const override;
    std::optional<Velocity> velocity(const Frequency& f) const override;
    std::optional<Length> displacement(const Frequency& f) const override;
    const Length value;
};

class UndefinedAmp final : public Amplitude {
public:
    std::optional<AmplitudeType> type() const override { return std::nullopt; }
    std::optional<Acceleration> acceleration(const Frequency&) const override { return std::nullopt; }
    std::optional<Velocity> velocity(const Frequency&) const override { return std::nullopt; }
    std::optional<Length> displacement(const Frequency&) const override { return std::nullopt; }
};

// One entry of an animation frequency's phasor map. amp is never null.
struct Phasor {
    std::optional<Angle> phase;
    AmplitudePtr amp = undefinedAmplitude();

    static AmplitudePtr undefinedAmplitude();
};

// The phase offset between amplitude types: +90 deg for acceleration, 0 for velocity, -90 deg for
// displacement; the result is offset(to) - offset(from).
Angle phaseShift(AmplitudeType from, AmplitudeType to);

// The amplitude converted to type t at frequency f, wrapped in the class of t; undefined when the
// conversion is empty.
AmplitudePtr convertAmplitude(const Amplitude& amp, AmplitudeType t, const Frequency& f);

// The phasor re-expressed in amplitude type t at frequency f (phase shifted when both the phase
// and the amplitude's type are known).
Phasor reexpressPhasor(const Phasor& p, AmplitudeType t, const Frequency& f);

// The amplitude of a measurement channel: x * scale in the given unit, of type 1 (velocity) or
// 2 (displacement), an acceleration otherwise (in g for a type number outside 0..2).
AmplitudePtr makeChannelAmplitude(std::uint32_t type, double scale, std::uint8_t unit, double x);

// Equal when both have no type, or the same type and equal accelerations at 1 Hz.
bool amplitudesEqual(const Amplitude& a, const Amplitude& b);

} // namespace zel
