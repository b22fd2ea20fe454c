#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <wx/string.h>

#include "zel/measurement/measurement_decoders.h"
#include "zel/model/editor_mesh.h"

namespace zel {

// The element at index count / 2 of the values sorted ascending (the upper middle for an even
// count), values that are not numbers sorted last; 0 for no values.
double upperMedian(std::vector<double> values);

// The magnitude of every line of a spectrum in zero-to-peak: sqrt(re^2 + im^2) * sqrt(2).
std::vector<double> spectrumMagnitudes(const FrespSpectrum& s);

// The animation frequency of a single-frequency file: at the median frequency of the entries,
// one phasor per entry (zero-to-peak amplitudes); the first entry of a channel wins.
AnimFreq apsImportedFreq(const std::vector<ApsEntry>& entries, const std::string& setName, unsigned id);

// The spectra a plot uses: the first (the reference) and the later ones with exactly its line
// spacing.
struct FrespSpectra {
    FrespSpectrum reference;
    std::vector<FrespSpectrum> others;
};
FrespSpectra frespSpectra(const std::vector<FrespSpectrum>& all);

// One animation frequency per picked line, ascending, with ids from base: the reference's
// channel gets the line's complex value r, every other spectrum with that line the product r * v.
std::vector<AnimFreq> frespImportedFreqs(const FrespSpectra& spectra, const std::set<std::size_t>& picked,
                                         const std::string& setName, const EditorMesh& base);

// The bars of an order analysis: one per distinct order over all channels, ascending, each as
// tall as its largest zero-to-peak amplitude (an undefined one counting as 0).
struct OrdaBars {
    std::vector<double> orders;
    std::vector<double> values;
};
OrdaBars ordaBars(const std::vector<OrdaChannel>& channels);
// The running frequency shown and imported: the median of the channels' frequencies.
double ordaRunningFrequency(const std::vector<OrdaChannel>& channels);
// One animation frequency per selected bar, ascending, at order * running frequency.
std::vector<AnimFreq> ordaImportedFreqs(const std::vector<OrdaChannel>& channels, const OrdaBars& bars,
                                        double runningFrequency, const std::set<std::size_t>& selected,
                                        const std::string& setName, const EditorMesh& base);

// The bar of an order plot under pixel px: bars are 0.4 of their slot wide, and the slot of bar i
// reaches from its left edge to the next one's. Nothing outside the bars' slots.
struct OrdaGeometry {
    double barWidth = 0.0;
    double gap = 0.0;
    double left(std::size_t i, double x) const { return x + gap / 2 + double(i) * (barWidth + gap); }
};
OrdaGeometry ordaGeometry(std::size_t bars, double width);
std::optional<std::size_t> ordaBarAt(const OrdaGeometry& g, std::size_t bars, double x, double px);

// Whether a set of that name has a frequency in the model (names compared byte by byte), and the
// model without the set's frequencies.
bool hasAnimSet(const EditorMesh& mesh, const std::string& name);
EditorMesh withoutAnimSet(const EditorMesh& mesh, const std::string& name);
// The base model with the imported frequencies after its own (0 Hz ones are dropped).
EditorMesh withImportedFreqs(const EditorMesh& base, const std::vector<AnimFreq>& imported);

// The amplitudes without a type and the phases missing among the frequencies' phasors.
struct UndefinedCounts {
    unsigned amplitudes = 0;
    unsigned phases = 0;
};
UndefinedCounts countUndefined(const std::vector<AnimFreq>& freqs);
// The text that reports them, translated, singular or plural by the catalogue's rule; nothing when
// every value is defined.
std::optional<wxString> undefinedValuesMessage(UndefinedCounts counts);
// "There are %u phasors to be imported." with its singular.
wxString phasorCountText(unsigned count);

} // namespace zel
