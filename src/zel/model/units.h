#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <wx/string.h>

namespace zel {

// Member 0 of every enumeration is the base unit (factor 1). The numbers are stored in settings
// and decide the unit of sums and differences, so the order must never change.
enum class LengthUnit : std::uint8_t { M, MM, UM, YD, FT, IN, MILS };
enum class AngleUnit : std::uint8_t { RAD, DEG, GRAD };
enum class FrequencyUnit : std::uint8_t { HZ, RPM, CPS };
enum class VelocityUnit : std::uint8_t { M_S, MM_S, IPS };
enum class AccelerationUnit : std::uint8_t { M_S2, MM_S2, INCH_S2, G };
enum class TimeUnit : std::uint8_t { S, MS, MIN };
enum class RatioUnit : std::uint8_t { RATIO, PERCENT };

// One row of a unit table. displayName is a catalogue key (translated when shown); fileName is
// the plain ASCII name written into model and settings files (empty when the unit has none).
struct UnitInfo {
    const char* displayName;
    const char* fileName;
    double factor;
};

template <class U> struct UnitTable;

template <> struct UnitTable<LengthUnit> {
    static constexpr std::array<UnitInfo, 7> rows{{
        {"m", "m", 1.0},
        {"mm", "mm", 0.001},
        {"\xC2\xB5m", "um", 1e-6},
        {"yd", "yd", 0.9144},
        {"ft", "ft", 0.3048},
        {"in", "in", 0.0254},
        {"mils", "mils", 2.54e-5},
    }};
};

template <> struct UnitTable<AngleUnit> {
    static constexpr std::array<UnitInfo, 3> rows{{
        {"rad", "rad", 1.0},
        {"deg", "deg", 0.017453292519943295},
        {"grad", "grad", 0.015707963267948967},
    }};
};

template <> struct UnitTable<FrequencyUnit> {
    static constexpr std::array<UnitInfo, 3> rows{{
        {"Hz", "hz", 1.0},
        {"RPM", "rpm", 0.016666666666666666},
        {"CPS", "cps", 1.0},
    }};
};

template <> struct UnitTable<VelocityUnit> {
    static constexpr std::array<UnitInfo, 3> rows{{
        {"m/s", "m/s", 1.0},
        {"mm/s", "mm/s", 0.001},
        {"ips", "inch/s", 0.0254},
    }};
};

template <> struct UnitTable<AccelerationUnit> {
    static constexpr std::array<UnitInfo, 4> rows{{
        {"m/s\xC2\xB2", "m/s^2", 1.0},
        {"mm/s\xC2\xB2", "mm/s^2", 0.001},
        {"inch/s\xC2\xB2", "inch/s^2", 0.0254},
        {"g", "g", 9.80665},
    }};
};

// Times are written to the settings as seconds, so they have no file names.
template <> struct UnitTable<TimeUnit> {
    static constexpr std::array<UnitInfo, 3> rows{{
        {"s", "", 1.0},
        {"ms", "", 0.001},
        {"min", "", 60.0},
    }};
};

template <> struct UnitTable<RatioUnit> {
    static constexpr std::array<UnitInfo, 2> rows{{
        {"ratio", "1", 1.0},
        {"percent", "percent", 0.01},
    }};
};

template <class U> constexpr std::size_t unitCount() { return UnitTable<U>::rows.size(); }

template <class U> constexpr bool isValidUnit(U u) {
    return static_cast<std::size_t>(u) < unitCount<U>();
}

// The size of one u in base units; 1 for a value outside the enumeration.
template <class U> constexpr double unitFactor(U u) {
    return isValidUnit(u) ? UnitTable<U>::rows[static_cast<std::size_t>(u)].factor : 1.0;
}

// The name written into model and settings files; empty for a value outside the enumeration.
template <class U> std::string unitFileName(U u) {
    return isValidUnit(u) ? UnitTable<U>::rows[static_cast<std::size_t>(u)].fileName : "";
}

// The translated name shown to the user; empty for a value outside the enumeration.
wxString translatedUnitName(const char* key);
template <class U> wxString unitDisplayName(U u) {
    return isValidUnit(u) ? translatedUnitName(UnitTable<U>::rows[static_cast<std::size_t>(u)].displayName)
                          : wxString();
}

// Exact, case-sensitive match against the file names in member order; member 0 when none
// matches. Frequencies recognise only "hz" and "rpm": "cps" reads as Hz, which keeps the number.
template <class U> U parseUnitName(std::string_view name) {
    const auto& rows = UnitTable<U>::rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if constexpr (std::is_same_v<U, FrequencyUnit>)
            if (static_cast<FrequencyUnit>(i) == FrequencyUnit::CPS)
                continue;
        if (rows[i].fileName[0] != '\0' && name == rows[i].fileName)
            return static_cast<U>(i);
    }
    return static_cast<U>(0);
}

// A physical value with the unit it was entered in. A bare double leaves a Quant only where the
// unit is named at the call (toBase(), to(unit)).
template <class U> struct Quant {
    double value = 0.0;
    U unit = static_cast<U>(0);

    constexpr Quant() = default;
    constexpr Quant(double v, U u) : value(v), unit(u) {}

    constexpr double toBase() const { return value * unitFactor(unit); }
    // A value already in u comes back untouched: multiplying by a factor and dividing by it again
    // is not exact (1.7 ft would come back as 1.7000000000000002 ft).
    constexpr Quant to(U u) const {
        return u == unit ? *this : Quant{value * unitFactor(unit) / unitFactor(u), u};
    }

    // Results built from two quantities take the lower-numbered of their units.
    static constexpr U lowerUnit(U a, U b) { return static_cast<int>(a) <= static_cast<int>(b) ? a : b; }

    friend constexpr bool operator==(const Quant& a, const Quant& b) {
        const U u = lowerUnit(a.unit, b.unit);
        return a.to(u).value == b.to(u).value;
    }
    friend constexpr Quant operator+(const Quant& a, const Quant& b) {
        const U u = lowerUnit(a.unit, b.unit);
        return {a.to(u).value + b.to(u).value, u};
    }
    friend constexpr Quant operator-(const Quant& a, const Quant& b) {
        const U u = lowerUnit(a.unit, b.unit);
        return {a.to(u).value - b.to(u).value, u};
    }
    friend constexpr Quant operator-(const Quant& a) { return {-a.value, a.unit}; }
    friend constexpr Quant operator*(const Quant& a, double k) { return {a.value * k, a.unit}; }
    friend constexpr Quant operator*(double k, const Quant& a) { return {a.value * k, a.unit}; }
};

using Length = Quant<LengthUnit>;
using Angle = Quant<AngleUnit>;
using Frequency = Quant<FrequencyUnit>;
using Velocity = Quant<VelocityUnit>;
using Acceleration = Quant<AccelerationUnit>;
using Time = Quant<TimeUnit>;
using Ratio = Quant<RatioUnit>;

// The frequency in hertz (RPM values times 1/60; CPS is hertz).
constexpr double toHertz(const Frequency& f) { return f.toBase(); }

} // namespace zel
