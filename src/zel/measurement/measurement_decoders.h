#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zel/measurement/measurement_file.h"
#include "zel/measurement/packed_doubles.h"
#include "zel/model/amplitude.h"

namespace zel {

// The two numbers by which a file names the unit of its values.
struct UnitCode {
    std::uint32_t quantity = 0;
    std::uint32_t prefix = 0;
};

// What a raw value v of a file stands for: the amplitude v * factor in unit, a member of the unit
// enumeration that belongs to type (AccelerationUnit, VelocityUnit or LengthUnit).
struct AmplitudeSetup {
    AmplitudeType type = AmplitudeType::ACCELERATION;
    double factor = 1.0;
    std::uint8_t unit = 0;

    friend bool operator==(const AmplitudeSetup&, const AmplitudeSetup&) = default;
};

// An amplitude equal to the largest finite double means that the channel has no value.
constexpr double UNDEFINED_AMPLITUDE = std::numeric_limits<double>::max();
// A phase is valid only up to 360 degrees; negative phases are valid, NaN is not.
constexpr double MAX_PHASE_DEG = 360.0;

AmplitudeSetup decodeUnitCode(UnitCode code);

// The amplitude of raw value v: an acceleration, velocity or displacement by setup.type.
AmplitudePtr makeImportedAmplitude(const AmplitudeSetup& setup, double v);

// The file name of the setup's unit ("m/s^2", "inch/s", "mils", ...).
std::string setupUnitFileName(const AmplitudeSetup& setup);

// One channel of a single-frequency file: RMS amplitude and phase (degrees) at frequency (Hz).
struct ApsEntry {
    std::uint32_t channel = 0;
    AmplitudeSetup setup;
    std::optional<double> amplitude;
    std::optional<double> phase;
    double frequency = 0.0;
};

// One channel of a frequency-response file: line k lies at k * lineSpacing Hz. The three arrays
// have equal length and are read from the file's bytes where they lie.
struct FrespSpectrum {
    std::uint32_t channel = 0;
    AmplitudeSetup setup;
    double lineSpacing = 1.0;
    std::uint32_t spectrumMode = 0;
    PackedDoubles re;
    PackedDoubles im;
    PackedDoubles coherence;
};

// One channel of an order analysis: per kept position its order (0.5, 1, 2, ...), RMS amplitude
// and phase (degrees); frequency is the machine's running frequency in Hz.
struct OrdaChannel {
    std::uint32_t channel = 0;
    AmplitudeSetup setup;
    std::vector<std::optional<double>> amplitudes;
    std::vector<std::optional<double>> phases;
    std::vector<double> orders;
    double frequency = 0.0;
};

// One entry, spectrum or channel per record, in file order.
std::vector<ApsEntry> decodeApsEntries(std::span<const MeasurementRecord> records);
std::vector<FrespSpectrum> decodeFrespSpectra(std::span<const MeasurementRecord> records);
std::vector<OrdaChannel> decodeOrdaChannels(std::span<const MeasurementRecord> records);

} // namespace zel
