/*
 * Parses whole-number fields, maps values to slider positions and back, and lists the units each
 * quantity input offers. Each unit list is built on its first call and kept for the program's run,
 * and callers receive a reference to it.
 */
#include "zel/editing/input_values.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zel {

// Takes leading white space and one sign, then stops at the first non-digit. Examples: " 42abc"
// gives 42, "-0" gives 0, "-5" gives nothing, and "2147483648" gives nothing because it exceeds
// limit.
std::optional<unsigned> parseUnsignedField(const wxString& text) {
    auto it = text.begin();
    const auto end = text.end();
    while (it != end && (*it == ' ' || *it == '\t' || *it == '\n' || *it == '\r' || *it == '\v' ||
                         *it == '\f'))
        ++it;
    bool negative = false;
    if (it != end && (*it == '+' || *it == '-')) {
        negative = *it == '-';
        ++it;
    }
    if (it == end || *it < '0' || *it > '9')
        return std::nullopt;
    // Digits are summed in 64 bits, and the loop stops as soon as the value passes limit + 1, so a
    // long string of digits cannot overflow.
    constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; it != end && *it >= '0' && *it <= '9'; ++it) {
        value = value * 10 + static_cast<std::int64_t>((*it).GetValue() - '0');
        // The most negative 32-bit number is one further than the most positive; either way a
        // negative number is refused below.
        if (value > limit + 1)
            return std::nullopt;
    }
    if (negative)
        return value == 0 ? std::optional<unsigned>(0) : std::nullopt;
    if (value > limit)
        return std::nullopt;
    return static_cast<unsigned>(value);
}

// Example with min 0 and max 10: value 2.5 gives trunc(250) = 250; value 10 gives 1000, which is
// capped at 999; any value below min gives 0.
int sliderPosition(double value, double min, double max) {
    const double p = std::trunc((value - min) / (max - min) * SLIDER_POSITIONS);
    if (!(p > 0)) // also a NaN from a value that is not a number
        return 0;
    return p >= SLIDER_POSITIONS - 1 ? SLIDER_POSITIONS - 1 : static_cast<int>(p);
}

// The reverse mapping: position 250 over the range 0 to 10 gives 2.5.
double sliderValue(int position, double min, double max) {
    return min + position / static_cast<double>(SLIDER_POSITIONS) * (max - min);
}

const std::vector<LengthUnit>& lengthUnits() {
    static const std::vector<LengthUnit> units{LengthUnit::M, LengthUnit::MM, LengthUnit::FT, LengthUnit::IN};
    return units;
}

const std::vector<LengthUnit>& displacementUnits() {
    static const std::vector<LengthUnit> units{LengthUnit::MM, LengthUnit::UM, LengthUnit::MILS};
    return units;
}

const std::vector<AngleUnit>& angleUnits() {
    static const std::vector<AngleUnit> units{AngleUnit::RAD, AngleUnit::DEG, AngleUnit::GRAD};
    return units;
}

const std::vector<RatioUnit>& ratioUnits() {
    static const std::vector<RatioUnit> units{RatioUnit::PERCENT};
    return units;
}

const std::vector<VelocityUnit>& velocityUnits() {
    static const std::vector<VelocityUnit> units{VelocityUnit::MM_S, VelocityUnit::IPS};
    return units;
}

const std::vector<AccelerationUnit>& accelerationUnits() {
    static const std::vector<AccelerationUnit> units{AccelerationUnit::G, AccelerationUnit::M_S2};
    return units;
}

const std::vector<FrequencyUnit>& frequencyUnits() {
    static const std::vector<FrequencyUnit> units{FrequencyUnit::HZ, FrequencyUnit::RPM};
    return units;
}

const std::vector<TimeUnit>& timeUnits() {
    static const std::vector<TimeUnit> units{TimeUnit::S};
    return units;
}

} // namespace zel
