/*
 * Turns the records of a measurement file into one entry, spectrum or order channel per record,
 * and turns a file's unit code into an amplitude type, unit and factor. Each decoder reads its
 * description from the first record's block A. A later record with a non-empty block A replaces
 * that description, and a later record without one inherits the previous description. Blocks too
 * short for a field fall back to fixed setups or default codes, chosen by size checks. Undefined
 * amplitudes and invalid phases become empty optionals.
 */
#include "zel/measurement/measurement_decoders.h"

#include <algorithm>

namespace zel {

namespace {

// A block too short to name a unit gives amplitudes of 0.
constexpr AmplitudeSetup ZERO_SETUP{AmplitudeType::ACCELERATION, 0.0,
                                    static_cast<std::uint8_t>(AccelerationUnit::M_S2)};
// Factor 1 in m/s^2, used only when a FRESP record and the first record carry neither block B nor
// block C.
constexpr AmplitudeSetup PLAIN_SETUP{AmplitudeType::ACCELERATION, 1.0,
                                     static_cast<std::uint8_t>(AccelerationUnit::M_S2)};

// The quantity is at offset and the prefix at offset + 4, so the code spans eight bytes.
UnitCode unitCodeAt(const ByteSlice& block, std::size_t offset) {
    const ByteReader r = block.reader();
    return {r.readU32LEOrZero(offset), r.readU32LEOrZero(offset + 4)};
}

// The comparison is false for NaN, which is what rejects it.
bool validPhase(double deg) { return deg <= MAX_PHASE_DEG; }

// Only the exact sentinel is mapped to nothing; NaN and infinities are kept as values.
std::optional<double> definedAmplitude(double v) {
    if (v == UNDEFINED_AMPLITUDE)
        return std::nullopt;
    return v;
}

std::optional<double> definedPhase(double deg) {
    if (!validPhase(deg))
        return std::nullopt;
    return deg;
}

// With 17 bytes or fewer, amplitudes read as 0. With 18 to 29 bytes the code is {0, 0}, which
// decodes to m/s^2 with factor 1e12. The code at offset 22 needs 30 bytes.
AmplitudeSetup apsSetup(const ByteSlice& a) {
    if (a.size() <= 17)
        return ZERO_SETUP;
    if (a.size() < 30)
        return decodeUnitCode({0, 0});
    return decodeUnitCode(unitCodeAt(a, 22));
}

// The two unit codes of a FRESP record: block B gives the first, block C the second.
struct FrespUnits {
    std::optional<UnitCode> first;
    std::optional<UnitCode> second;

    // Only non-empty blocks overwrite. A block too short for its code (B needs 25 bytes for offset
    // 17, C needs 24 for offset 16) gives the code {0, 0}.
    void takeFrom(const MeasurementRecord& r) {
        if (!r.blockB.empty())
            first = r.blockB.size() >= 25 ? unitCodeAt(r.blockB, 17) : UnitCode{};
        if (!r.blockC.empty())
            second = r.blockC.size() >= 24 ? unitCodeAt(r.blockC, 16) : UnitCode{};
    }
    // Block B's code wins over C's even when it was zeroed for being short; PLAIN_SETUP applies
    // only when neither block was seen.
    AmplitudeSetup setup() const {
        if (first)
            return decodeUnitCode(*first);
        if (second)
            return decodeUnitCode(*second);
        return PLAIN_SETUP;
    }
};

struct FrespDescription {
    float span = 0.0f;
    std::int32_t lines = 0;
    std::uint32_t spectrumMode = 0;

    // Span is a float at 14, the line count at 18 and the mode at 24, so 28 bytes are needed; a
    // shorter block keeps the defaults and a spacing of 1.
    static FrespDescription of(const ByteSlice& a) {
        if (a.size() < 28)
            return {};
        const ByteReader r = a.reader();
        return {r.readF32LEOrZero(14), r.readI32LEOrZero(18), r.readU32LEOrZero(24)};
    }
    // For example, span 400 over 1600 lines gives 0.25 Hz per line.
    double lineSpacing() const { return lines == 0 ? 1.0 : static_cast<double>(span) / lines; }
};

struct OrdaDescription {
    bool halfOrder = false;
    std::uint8_t highestOrder = 0;
    AmplitudeSetup setup = ZERO_SETUP;

    // A block of 22 bytes or fewer gives no half order, highest order 0 and ZERO_SETUP. Blocks of
    // 23 to 35 bytes decode the code {0, 0}, because the code at offset 28 needs 36 bytes.
    static OrdaDescription of(const ByteSlice& a) {
        if (a.size() <= 22)
            return {};
        const ByteReader r = a.reader();
        return {r.readU8OrZero(22) != 0, r.readU8OrZero(23),
                decodeUnitCode(a.size() >= 36 ? unitCodeAt(a, 28) : UnitCode{})};
    }
};

} // namespace

// Quantities 2 to 9 pick a unit and any other value gives m/s^2. The prefix indexes factors
// falling by 1e3 from 1e12, so {5, 4} is m/s with factor 1, and {8, 5} is g with factor 1e-3. A
// prefix of 9 or above gives factor 1.
AmplitudeSetup decodeUnitCode(UnitCode code) {
    AmplitudeSetup s;
    auto set = [&s](AmplitudeType t, auto unit) {
        s.type = t;
        s.unit = static_cast<std::uint8_t>(unit);
    };
    switch (code.quantity) {
    case 2: set(AmplitudeType::DISPLACEMENT, LengthUnit::M); break;
    case 3: set(AmplitudeType::DISPLACEMENT, LengthUnit::IN); break;
    case 4: set(AmplitudeType::DISPLACEMENT, LengthUnit::MILS); break;
    case 5: set(AmplitudeType::VELOCITY, VelocityUnit::M_S); break;
    case 6: set(AmplitudeType::VELOCITY, VelocityUnit::IPS); break;
    case 7: set(AmplitudeType::ACCELERATION, AccelerationUnit::M_S2); break;
    case 8: set(AmplitudeType::ACCELERATION, AccelerationUnit::G); break;
    case 9: set(AmplitudeType::ACCELERATION, AccelerationUnit::INCH_S2); break;
    default: set(AmplitudeType::ACCELERATION, AccelerationUnit::M_S2); break;
    }
    static constexpr double PREFIX_FACTORS[] = {1e12, 1e9, 1e6, 1e3, 1.0, 1e-3, 1e-6, 1e-9, 1e-12};
    s.factor = code.prefix < std::size(PREFIX_FACTORS) ? PREFIX_FACTORS[code.prefix] : 1.0;
    return s;
}

// The type is passed as its numeric enum value.
AmplitudePtr makeImportedAmplitude(const AmplitudeSetup& setup, double v) {
    return makeChannelAmplitude(static_cast<std::uint32_t>(setup.type), setup.factor, setup.unit, v);
}

// The unit byte is read as a member of the enumeration that belongs to the type.
std::string setupUnitFileName(const AmplitudeSetup& setup) {
    switch (setup.type) {
    case AmplitudeType::ACCELERATION: return unitFileName(static_cast<AccelerationUnit>(setup.unit));
    case AmplitudeType::VELOCITY: return unitFileName(static_cast<VelocityUnit>(setup.unit));
    case AmplitudeType::DISPLACEMENT: return unitFileName(static_cast<LengthUnit>(setup.unit));
    }
    return {};
}

std::vector<ApsEntry> decodeApsEntries(std::span<const MeasurementRecord> records) {
    std::vector<ApsEntry> entries;
    entries.reserve(records.size());
    // An empty block A in the first record has size 0 and so yields ZERO_SETUP.
    AmplitudeSetup setup = records.empty() ? ZERO_SETUP : apsSetup(records.front().blockA);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const MeasurementRecord& r = records[k];
        // Unlike the first record, a later one without block A keeps the setup before it.
        if (k > 0 && !r.blockA.empty())
            setup = apsSetup(r.blockA);
        ApsEntry& e = entries.emplace_back();
        e.channel = r.header.channel;
        e.setup = setup;
        e.frequency = r.header.frequency;
        // Amplitude (bytes 0 to 7) and phase (bytes 8 to 15) are read only from data holding both;
        // shorter data leaves both empty.
        if (r.data.size() >= 16) {
            const ByteReader d = r.data.reader();
            e.amplitude = definedAmplitude(d.readF64LEOrZero(0));
            e.phase = definedPhase(d.readF64LEOrZero(8));
        }
    }
    return entries;
}

std::vector<FrespSpectrum> decodeFrespSpectra(std::span<const MeasurementRecord> records) {
    std::vector<FrespSpectrum> spectra;
    spectra.reserve(records.size());
    FrespUnits firstUnits;
    FrespDescription description;
    if (!records.empty()) {
        firstUnits.takeFrom(records.front());
        description = FrespDescription::of(records.front().blockA);
    }
    for (std::size_t k = 0; k < records.size(); ++k) {
        const MeasurementRecord& r = records[k];
        // Units start again from the first record's for every record; the description carries on.
        FrespUnits units = firstUnits;
        // A later record's block C can therefore only matter when neither the first record nor
        // this one has a block B.
        units.takeFrom(r);
        if (k > 0 && !r.blockA.empty())
            description = FrespDescription::of(r.blockA);

        FrespSpectrum& s = spectra.emplace_back();
        s.channel = r.header.channel;
        s.setup = units.setup();
        s.lineSpacing = description.lineSpacing();
        s.spectrumMode = description.spectrumMode;

        // Line i is there when its coherence value starts inside the data; its real and imaginary
        // parts come before it and are then whole.
        const std::uint64_t n = r.header.valueCount;
        const std::uint64_t length = r.data.size();
        const std::uint64_t coherenceStart = 16 * n;
        // With n = 100, coherence starts at 1600. Length 1600 gives 0 lines, length 1604 gives (4
        // + 7) / 8 = 1 line, and length 2400 or more gives all 100 lines.
        const std::uint64_t lines =
            coherenceStart < length ? std::min(n, (length - coherenceStart + 7) / 8) : 0;
        const std::size_t bytes = static_cast<std::size_t>(8 * lines);
        // Both slices end at or before coherenceStart, which lies inside the data, so they need no
        // resizing.
        s.re = PackedDoubles(r.data.sub(0, bytes));
        s.im = PackedDoubles(r.data.sub(static_cast<std::size_t>(8 * n), bytes));
        // The last coherence value may run past the data; its missing bytes are zeros.
        s.coherence = PackedDoubles(r.data.sub(static_cast<std::size_t>(coherenceStart), bytes).resized(bytes));
    }
    return spectra;
}

std::vector<OrdaChannel> decodeOrdaChannels(std::span<const MeasurementRecord> records) {
    std::vector<OrdaChannel> channels;
    channels.reserve(records.size());
    OrdaDescription description;
    if (!records.empty())
        description = OrdaDescription::of(records.front().blockA);
    for (std::size_t k = 0; k < records.size(); ++k) {
        const MeasurementRecord& r = records[k];
        if (k > 0 && !r.blockA.empty())
            description = OrdaDescription::of(r.blockA);

        OrdaChannel& c = channels.emplace_back();
        c.channel = r.header.channel;
        c.setup = description.setup;
        c.frequency = r.header.frequency;

        // Positions past the highest order are never kept, so they need not be looked at.
        const std::uint64_t n = r.header.valueCount;
        const std::uint64_t length = r.data.size();
        // Position 0 is the half order and position i is order i. For example, highestOrder 5 with
        // n = 100 looks at positions 0 to 5; the + 1u is unsigned, so it cannot wrap the byte.
        const std::uint64_t positions = std::min<std::uint64_t>(n, description.highestOrder + 1u);
        const ByteReader d = r.data.reader();
        for (std::uint64_t i = 0; i < positions; ++i) {
            const std::uint64_t phaseOffset = 8 * (n + i);
            // Amplitude i is at 8 * i and phase i at 8 * (n + i). With n = 10 and 120 bytes, the
            // phase of position 5 starts at 120, so only positions 0 to 4 are kept.
            if (phaseOffset >= length)
                break;
            if (i == 0 && !description.halfOrder)
                continue;
            c.orders.push_back(i == 0 ? 0.5 : static_cast<double>(i));
            c.amplitudes.push_back(definedAmplitude(d.readF64LEOrZero(static_cast<std::size_t>(8 * i))));
            c.phases.push_back(definedPhase(d.readF64LEOrZero(static_cast<std::size_t>(phaseOffset))));
        }
    }
    return channels;
}

} // namespace zel
