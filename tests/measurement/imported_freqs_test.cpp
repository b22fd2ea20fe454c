/*
 * Tests how decoded measurement entries become animation frequencies. APS entries become one
 * frequency at their upper median with zero-to-peak amplitudes. FRESP spectra give one frequency
 * per picked line, with a reference phasor and the products of the other channels. ORDA channels
 * give one bar per distinct order and one frequency per picked bar. The tests also cover the click
 * geometry of the order bars, merging or replacing a set in an EditorMesh, and the wording of the
 * undefined-value messages. The helpers below build inputs whose numbers can be checked by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "measurement/record_builder.h"
#include "zel/measurement/imported_freqs.h"

using namespace zel;
using namespace zel::test;

namespace {

// A factor of 1 in m/s^2 keeps the raw test numbers as the expected acceleration values.
const AmplitudeSetup ACC{AmplitudeType::ACCELERATION, 1.0, static_cast<std::uint8_t>(AccelerationUnit::M_S2)};

ApsEntry aps(std::uint32_t channel, std::optional<double> amplitude, std::optional<double> phase, double hz) {
    return {channel, ACC, amplitude, phase, hz};
}

// Reads a phasor's amplitude as an acceleration at 1 Hz in base units, so every test compares one
// plain number.
double accelerationOf(const Phasor& p) { return p.amp->acceleration(Frequency{1.0, FrequencyUnit::HZ})->toBase(); }

// A spectrum of one channel from its complex lines and a coherence of 1.
FrespSpectrum spectrum(std::uint32_t channel, std::vector<std::pair<double, double>> lines, double spacing = 0.5,
                       std::uint32_t mode = 0) {
    // Each line appends one packed double to each of the three strings, so re, im and coherence
    // always have the same number of values.
    std::string re, im, coh;
    for (auto [r, i] : lines) {
        re += f64(r);
        im += f64(i);
        coh += f64(1.0);
    }
    FrespSpectrum s;
    s.channel = channel;
    s.setup = ACC;
    s.lineSpacing = spacing;
    s.spectrumMode = mode;
    s.re = PackedDoubles(ByteSlice::copyOf(re));
    s.im = PackedDoubles(ByteSlice::copyOf(im));
    s.coherence = PackedDoubles(ByteSlice::copyOf(coh));
    return s;
}

// Amplitude equals the order and phase is ten times the order, so an expected value such as 3 *
// PEAK_PER_RMS or a phase of 30 points back to order 3.
OrdaChannel orda(std::uint32_t channel, std::vector<double> orders, double hz = 25.0) {
    OrdaChannel c;
    c.channel = channel;
    c.setup = ACC;
    c.frequency = hz;
    for (double o : orders) {
        c.orders.push_back(o);
        c.amplitudes.push_back(o); // amplitude = order, easy to recognise
        c.phases.push_back(10.0 * o);
    }
    return c;
}

// Each frequency's Hz equals its id and all of them belong to the named set; the tests use this
// model as the base for numbering new ids.
EditorMesh modelWithSet(const std::string& name, std::vector<unsigned> ids) {
    AnimFreqList f;
    for (unsigned id : ids)
        f.push_back({id, name, {double(id), FrequencyUnit::HZ}, AmplitudeType::ACCELERATION, {}});
    return EditorMesh().animFreqs(std::move(f));
}

} // namespace

TEST(ApsImport, MedianFrequencyAndZeroToPeakAmplitudes) {
    const struct {
        std::vector<double> hz;
        double median;
    } medians[] = {{{10, 12, 11, 13}, 12}, {{10, 12, 11}, 11}, {{5}, 5}, {{}, 0}, {{std::nan(""), 3, 1}, 3}};
    for (const auto& c : medians)
        EXPECT_EQ(upperMedian(c.hz), c.median);

    // An amplitude of 1 with codes (7, 4) is an RMS acceleration of 1 m/s^2.
    const AmplitudeSetup setup = decodeUnitCode({7, 4});
    const ApsEntry one{3, setup, 1.0, -45.0, 10.0};
    // The median runs over all three entries, including the duplicate for channel 3: 10, 11, 12
    // gives 11 Hz.
    const AnimFreq f = apsImportedFreq({one, aps(4, std::nullopt, std::nullopt, 12.0), aps(3, 2.0, 0.0, 11.0)},
                                       "run", 7);
    EXPECT_EQ(f.id, 7u);
    EXPECT_EQ(f.anim_set_id, "run");
    EXPECT_EQ(toHertz(f.freq), 11.0);
    EXPECT_EQ(f.amp_type, AmplitudeType::ACCELERATION);
    ASSERT_EQ(f.phasors.size(), 2u); // channel 3 twice: the first wins
    const Phasor& p = f.phasors.at(3);
    // The RMS value of 1 is scaled by sqrt 2 to a zero-to-peak amplitude of 1.4142135623730951.
    EXPECT_EQ(accelerationOf(p), 1.4142135623730951);
    EXPECT_EQ(p.phase->value, -45.0);
    // An entry with no amplitude and no phase still yields a phasor, but its amplitude has no type
    // and it has no phase.
    EXPECT_FALSE(f.phasors.at(4).amp->type());
    EXPECT_FALSE(f.phasors.at(4).phase);
    // A median that is not a number becomes 0 Hz, which the model drops.
    EXPECT_EQ(toHertz(apsImportedFreq({aps(1, 1.0, 0.0, std::nan(""))}, "x", 1).freq), 0.0);
}

TEST(FrespImport, ReferenceAndProductsPerPickedLine) {
    const FrespSpectrum ref = spectrum(1, {{0, 0}, {3, 4}, {1, 0}});
    const FrespSpectrum other = spectrum(2, {{0, 0}, {0, 1}});   // shorter: no line 2
    const FrespSpectrum moved = spectrum(5, {{0, 0}, {1, 1}, {1, 1}}, 0.25); // another spacing: dropped
    const FrespSpectrum again = spectrum(1, {{0, 0}, {9, 9}, {9, 9}}); // channel 1 again: the first wins
    // Dropping the spectrum with another spacing and the repeated channel 1 leaves two spectra.
    const FrespSpectra spectra = frespSpectra({ref, other, moved, again});
    ASSERT_EQ(spectra.others.size(), 2u);

    const EditorMesh base = modelWithSet("old", {1, 2});
    const auto freqs = frespImportedFreqs(spectra, {2, 1}, "new", base);
    ASSERT_EQ(freqs.size(), 2u);
    EXPECT_EQ(freqs[0].id, 3u);
    EXPECT_EQ(freqs[1].id, 4u);
    EXPECT_EQ(toHertz(freqs[0].freq), 0.5);
    const AnimFreq& f = freqs[0];
    ASSERT_EQ(f.phasors.size(), 2u);
    EXPECT_DOUBLE_EQ(accelerationOf(f.phasors.at(1)), 5.0); // |3 + 4i|, not times sqrt 2
    EXPECT_DOUBLE_EQ(f.phasors.at(1).phase->value, std::atan2(4.0, 3.0));
    EXPECT_EQ(f.phasors.at(1).phase->unit, AngleUnit::RAD);
    // (3 + 4i) * i = -4 + 3i
    EXPECT_DOUBLE_EQ(accelerationOf(f.phasors.at(2)), 5.0);
    EXPECT_DOUBLE_EQ(f.phasors.at(2).phase->value, std::atan2(3.0, -4.0));
    EXPECT_EQ(freqs[1].phasors.size(), 1u);

    // In spectrum mode 3 another channel's amplitude is its own magnitude.
    FrespSpectra mode3 = frespSpectra({spectrum(1, {{0, 0}, {3, 4}}, 0.5, 3), spectrum(2, {{0, 0}, {0, 2}})});
    const auto m3 = frespImportedFreqs(mode3, {1}, "s", EditorMesh());
    EXPECT_DOUBLE_EQ(accelerationOf(m3[0].phasors.at(2)), 2.0);
    // The phase is still taken from the product (3 + 4i) * 2i = -8 + 6i.
    EXPECT_DOUBLE_EQ(m3[0].phasors.at(2).phase->value, std::atan2(6.0, -8.0));
}

TEST(OrdaImport, BarsPerDistinctOrderAndPhasorsPerChannel) {
    const std::vector<OrdaChannel> two{orda(1, {1, 2}, 20.0), orda(2, {1, 3}, 30.0)};
    const OrdaBars bars = ordaBars(two);
    // The orders of both channels are merged into one sorted list with 1 counted once.
    EXPECT_EQ(bars.orders, (std::vector<double>{1, 2, 3}));
    // Only channel 2 has order 3, and its amplitude is 3, so the bar holds 3 scaled by
    // PEAK_PER_RMS.
    EXPECT_DOUBLE_EQ(bars.values[2], 3 * PEAK_PER_RMS);
    const double running = ordaRunningFrequency(two);
    EXPECT_EQ(running, 30.0); // upper middle of 20 and 30
    const auto freqs = ordaImportedFreqs(two, bars, running, {2}, "orders", EditorMesh());
    ASSERT_EQ(freqs.size(), 1u);
    // Order 3 times the running frequency of 30 Hz gives 90 Hz.
    EXPECT_EQ(toHertz(freqs[0].freq), 90.0);
    ASSERT_EQ(freqs[0].phasors.size(), 1u);
    EXPECT_DOUBLE_EQ(accelerationOf(freqs[0].phasors.at(2)), 3 * PEAK_PER_RMS);
    EXPECT_EQ(freqs[0].phasors.at(2).phase->value, 30.0);
    // Order 1 has both channels.
    EXPECT_EQ(ordaImportedFreqs(two, bars, running, {0}, "o", EditorMesh())[0].phasors.size(), 2u);

    // An undefined amplitude is a bar of 0 and an undefined phasor.
    OrdaChannel undefined = orda(4, {0.5});
    undefined.amplitudes[0].reset();
    undefined.phases[0].reset();
    const OrdaBars half = ordaBars({undefined});
    // An undefined amplitude counts as 0 in the bar.
    EXPECT_EQ(half.values, std::vector<double>{0.0});
    const auto u = ordaImportedFreqs({undefined}, half, 25.0, {0}, "o", EditorMesh());
    EXPECT_EQ(countUndefined(u).amplitudes, 1u);
    EXPECT_EQ(countUndefined(u).phases, 1u);
}

TEST(OrdaImport, ClicksReachTheSlotOfEachBar) {
    // One bar: any click toggles it.
    const OrdaGeometry one = ordaGeometry(1, 500);
    // The expected left of 200 is the offset 50 plus the centred start (500 - 200) / 2 = 150.
    EXPECT_DOUBLE_EQ(one.barWidth, 200.0);
    EXPECT_DOUBLE_EQ(one.left(0, 50), 200.0); // inside the plot area, centred
    EXPECT_EQ(ordaBarAt(one, 1, 50, 0), 0u);
    EXPECT_EQ(ordaBarAt(one, 1, 50, 9999), 0u);

    // Four bars on 400 px: 40 px bars, 60 px gaps, slots of 100 px from 30 px in.
    const OrdaGeometry g = ordaGeometry(4, 400);
    EXPECT_DOUBLE_EQ(g.left(1, 0), 130.0);
    const struct {
        double px;
        std::optional<std::size_t> bar;
    } clicks[] = {{30, 0}, {129.9, 0}, {130, 1}, {429.9, 3}, {430, std::nullopt}, {0, 0}, {-80, std::nullopt}};
    for (const auto& c : clicks)
        EXPECT_EQ(ordaBarAt(g, 4, 0, c.px), c.bar) << c.px;
    // With no bars, no click reaches a bar.
    EXPECT_FALSE(ordaBarAt(ordaGeometry(0, 400), 0, 0, 10));
}

TEST(ImportedSets, MergeAndReplace) {
    // Replaces the model's frequencies with ids 1 and 2 in set A and id 3 in set B.
    const EditorMesh base = modelWithSet("A", {1, 2}).animFreqs({{1, "A", {1, FrequencyUnit::HZ}, {}, {}},
                                                                 {2, "A", {2, FrequencyUnit::HZ}, {}, {}},
                                                                 {3, "B", {3, FrequencyUnit::HZ}, {}, {}}});
    EXPECT_TRUE(hasAnimSet(base, "A"));
    // Set names are compared with case, so "a" does not match "A".
    EXPECT_FALSE(hasAnimSet(base, "a"));
    const EditorMesh replaced = withoutAnimSet(base, "A");
    ASSERT_EQ(replaced.animFreqs().size(), 1u);
    EXPECT_EQ(replaced.animFreqs()[0].id, 3u);

    const std::vector<OrdaChannel> ch{orda(1, {1, 2})};
    const OrdaBars bars = ordaBars(ch);
    // Merge: new ids after the kept ones.
    const auto merged = ordaImportedFreqs(ch, bars, 25.0, {0, 1}, "A", base);
    // New ids follow the highest id already in the model, 3.
    EXPECT_EQ(merged[0].id, 4u);
    EXPECT_EQ(merged[1].id, 5u);
    const EditorMesh mergedModel = withImportedFreqs(base, merged);
    EXPECT_EQ(mergedModel.animFreqs().size(), 5u);
    // Replace: the freed ids are used again.
    const auto fresh = ordaImportedFreqs(ch, bars, 25.0, {0, 1}, "A", replaced);
    // Only id 3 is left after removing set A, so numbering starts again at 1.
    EXPECT_EQ(fresh[0].id, 1u);
    EXPECT_EQ(withImportedFreqs(replaced, fresh).animFreqs().size(), 3u);
    // A frequency of 0 Hz is dropped.
    EXPECT_EQ(withImportedFreqs(replaced, ordaImportedFreqs(ch, bars, 0.0, {0}, "A", replaced)).animFreqs().size(),
              1u);
}

TEST(UndefinedValues, MessagesInSingularAndPlural) {
    const struct {
        unsigned a, p;
        std::optional<wxString> text;
    } cases[] = {
        {0, 0, std::nullopt},
        {2, 0, wxString("The imported animation set contains 2 undefined amplitudes.")},
        {1, 0, wxString("The imported animation set contains 1 undefined amplitude.")},
        {0, 1, wxString("The imported animation set contains 1 undefined phase.")},
        {0, 3, wxString("The imported animation set contains 3 undefined phases.")},
        {1, 1, wxString::FromUTF8("The imported animation set contains:\n \xE2\x80\xA2 1 undefined amplitude\n"
                                  " \xE2\x80\xA2 1 undefined phase\n")},
        {2, 5, wxString::FromUTF8("The imported animation set contains:\n \xE2\x80\xA2 2 undefined amplitudes\n"
                                  " \xE2\x80\xA2 5 undefined phases\n")},
    };
    // No message when both counts are 0. A single kind gives one sentence, singular or plural.
    // Both kinds give a heading with one list line per kind.
    for (const auto& c : cases)
        EXPECT_EQ(undefinedValuesMessage({c.a, c.p}), c.text) << c.a << " " << c.p;
    // The verb and the noun follow the count: "is" and "phasor" for 1, "are" and "phasors"
    // otherwise.
    EXPECT_EQ(phasorCountText(1), "There is 1 phasor to be imported.");
    EXPECT_EQ(phasorCountText(4), "There are 4 phasors to be imported.");
}
