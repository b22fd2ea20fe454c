/*
 * Converts decoded measurement records into animation frequencies and edits a model's frequency
 * list; none of it touches windows except the translated messages. APS yields one frequency at the
 * median of its entries, Fresp yields one per picked spectral line and Orda one per selected bar.
 * Amplitudes read from the files are multiplied by PEAK_PER_RMS before use. Ids are always taken
 * from base.freeAnimFreqIds, one per produced frequency.
 */
#include "zel/measurement/imported_freqs.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

#include <wx/translation.h>

namespace zel {

namespace {

// A frequency that is not a number is imported as 0 Hz, which the model drops.
Frequency hertz(double hz) { return {std::isfinite(hz) ? hz : 0.0, FrequencyUnit::HZ}; }

} // namespace

// NaNs are moved behind the numbers and left out of the sort. An empty input gives 0; {3, 1, 2, 4}
// sorts to 1, 2, 3, 4 and index 2 gives 3, the upper of the two middle values.
double upperMedian(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const auto numbers = std::partition(values.begin(), values.end(), [](double v) { return !std::isnan(v); });
    std::sort(values.begin(), numbers);
    return values[values.size() / 2];
}

// Assumes im is at least as long as re. Each magnitude is |re + i·im| scaled by PEAK_PER_RMS.
std::vector<double> spectrumMagnitudes(const FrespSpectrum& s) {
    std::vector<double> m;
    m.reserve(s.re.size());
    for (std::size_t i = 0; i < s.re.size(); ++i) {
        const double re = s.re[i];
        const double im = s.im[i];
        m.push_back(std::sqrt(re * re + im * im) * PEAK_PER_RMS);
    }
    return m;
}

// The amplitude type comes from the first entry, or acceleration when there are none. A missing
// phase or amplitude leaves that part of the phasor unset, which countUndefined later reports.
AnimFreq apsImportedFreq(const std::vector<ApsEntry>& entries, const std::string& setName, unsigned id) {
    AnimFreq f;
    f.id = id;
    f.anim_set_id = setName;
    std::vector<double> freqs;
    freqs.reserve(entries.size());
    for (const ApsEntry& e : entries)
        freqs.push_back(e.frequency);
    f.freq = hertz(upperMedian(std::move(freqs)));
    f.amp_type = entries.empty() ? AmplitudeType::ACCELERATION : entries.front().setup.type;
    for (const ApsEntry& e : entries) {
        Phasor p;
        if (e.phase)
            p.phase = Angle{*e.phase, AngleUnit::DEG};
        if (e.amplitude)
            p.amp = makeImportedAmplitude(e.setup, *e.amplitude * PEAK_PER_RMS);
        f.phasors.emplace(e.channel, std::move(p));
    }
    return f;
}

// Only spectra whose line spacing exactly equals the reference's are kept beside it. An empty
// input yields default spectra.
FrespSpectra frespSpectra(const std::vector<FrespSpectrum>& all) {
    FrespSpectra s;
    if (all.empty())
        return s;
    s.reference = all.front();
    for (std::size_t k = 1; k < all.size(); ++k)
        if (all[k].lineSpacing == s.reference.lineSpacing)
            s.others.push_back(all[k]);
    return s;
}

std::vector<AnimFreq> frespImportedFreqs(const FrespSpectra& spectra, const std::set<std::size_t>& picked,
                                         const std::string& setName, const EditorMesh& base) {
    const FrespSpectrum& ref = spectra.reference;
    const std::vector<unsigned> ids = base.freeAnimFreqIds(picked.size());
    std::vector<AnimFreq> out;
    out.reserve(picked.size());
    const auto phasor = [&ref](std::complex<double> z, double amplitude) {
        Phasor p;
        p.amp = makeImportedAmplitude(ref.setup, amplitude);
        p.phase = Angle{std::atan2(z.imag(), z.real()), AngleUnit::RAD};
        return p;
    };
    std::size_t n = 0;
    for (std::size_t c : picked) {
        AnimFreq f;
        f.id = ids[n++];
        f.anim_set_id = setName;
        f.freq = hertz(double(c) * ref.lineSpacing);
        f.amp_type = ref.setup.type;
        const std::complex<double> r(ref.re[c], ref.im[c]);
        f.phasors.emplace(ref.channel, phasor(r, std::abs(r)));
        for (const FrespSpectrum& s : spectra.others) {
            // Spectra shorter than the picked line contribute no phasor.
            if (c >= s.re.size())
                continue;
            const std::complex<double> v(s.re[c], s.im[c]);
            // The product adds the two phases. Its magnitude is used, except that in spectrum mode
            // 3 another channel keeps its own magnitude |v|.
            const std::complex<double> z = r * v;
            const bool own = ref.spectrumMode == 3 && s.channel != ref.channel;
            f.phasors.emplace(s.channel, phasor(z, own ? std::abs(v) : std::abs(z)));
        }
        out.push_back(std::move(f));
    }
    return out;
}

// Equal orders across channels merge into one bar that keeps the largest amplitude, and a missing
// amplitude counts as 0. NaN orders are skipped because they cannot be ordered as map keys. The
// bars come out in ascending order; orders {1, 2} with 3 and 5 plus order 2 with 7 give bars 1 and
// 2 with values 3 and 7, each scaled.
OrdaBars ordaBars(const std::vector<OrdaChannel>& channels) {
    std::map<double, double> tallest;
    for (const OrdaChannel& ch : channels) {
        for (std::size_t i = 0; i < ch.orders.size(); ++i) {
            const double order = ch.orders[i];
            if (std::isnan(order))
                continue;
            const double a = i < ch.amplitudes.size() && ch.amplitudes[i] ? *ch.amplitudes[i] * PEAK_PER_RMS : 0.0;
            const auto [it, fresh] = tallest.emplace(order, a);
            if (!fresh && a > it->second)
                it->second = a;
        }
    }
    OrdaBars bars;
    for (const auto& [order, value] : tallest) {
        bars.orders.push_back(order);
        bars.values.push_back(value);
    }
    return bars;
}

// The running frequency is the upper median of the channels' frequencies.
double ordaRunningFrequency(const std::vector<OrdaChannel>& channels) {
    std::vector<double> f;
    f.reserve(channels.size());
    for (const OrdaChannel& ch : channels)
        f.push_back(ch.frequency);
    return upperMedian(std::move(f));
}

// Indices past the bars are skipped without using an id. Orders are matched by exact equality, and
// every channel entry with that order adds a phasor under its channel.
std::vector<AnimFreq> ordaImportedFreqs(const std::vector<OrdaChannel>& channels, const OrdaBars& bars,
                                        double runningFrequency, const std::set<std::size_t>& selected,
                                        const std::string& setName, const EditorMesh& base) {
    const std::vector<unsigned> ids = base.freeAnimFreqIds(selected.size());
    const AmplitudeType type = channels.empty() ? AmplitudeType::ACCELERATION : channels.front().setup.type;
    std::vector<AnimFreq> out;
    std::size_t n = 0;
    for (std::size_t bar : selected) {
        if (bar >= bars.orders.size())
            continue;
        const double order = bars.orders[bar];
        AnimFreq f;
        f.id = ids[n++];
        f.anim_set_id = setName;
        f.freq = hertz(order * runningFrequency);
        f.amp_type = type;
        for (const OrdaChannel& ch : channels) {
            for (std::size_t i = 0; i < ch.orders.size(); ++i) {
                if (ch.orders[i] != order)
                    continue;
                Phasor p;
                if (i < ch.phases.size() && ch.phases[i])
                    p.phase = Angle{*ch.phases[i], AngleUnit::DEG};
                if (i < ch.amplitudes.size() && ch.amplitudes[i])
                    p.amp = makeImportedAmplitude(ch.setup, *ch.amplitudes[i] * PEAK_PER_RMS);
                f.phasors.emplace(ch.channel, std::move(p));
            }
        }
        out.push_back(std::move(f));
    }
    return out;
}

// Bars take 40% of the width and the gaps share the rest: 3 bars in 330 px are 44 px wide with 66
// px gaps. With no bars, the geometry is default.
OrdaGeometry ordaGeometry(std::size_t bars, double width) {
    if (bars == 0)
        return {};
    const double m = double(bars);
    const double b = 0.4 * width / m;
    return {b, (width - m * b) / m};
}

std::optional<std::size_t> ordaBarAt(const OrdaGeometry& g, std::size_t bars, double x, double px) {
    if (bars == 0)
        return std::nullopt;
    if (bars == 1)
        return 0;
    // Slots are one bar plus one gap wide and start half a gap right of x. With x = 50, a 44 px
    // bar and a 66 px gap, px = 200 gives (200 − 50 − 33) / 110 = 1.06, which truncates to bar 1.
    const double index = std::trunc((px - x - g.gap / 2) / (g.barWidth + g.gap));
    // The negated comparison also rejects NaN.
    if (!(index >= 0.0) || index >= double(bars))
        return std::nullopt;
    return static_cast<std::size_t>(index);
}

bool hasAnimSet(const EditorMesh& mesh, const std::string& name) {
    // A set exists when at least one frequency carries its name.
    return std::ranges::any_of(mesh.animFreqs(), [&name](const AnimFreq& f) { return f.anim_set_id == name; });
}

EditorMesh withoutAnimSet(const EditorMesh& mesh, const std::string& name) {
    AnimFreqList kept;
    for (const AnimFreq& f : mesh.animFreqs())
        if (f.anim_set_id != name)
            kept.push_back(f);
    // The model is rebuilt from the frequencies of every other set, in their original order.
    return mesh.animFreqs(std::move(kept));
}

// The imported frequencies go after all existing ones, and the base model itself is unchanged.
EditorMesh withImportedFreqs(const EditorMesh& base, const std::vector<AnimFreq>& imported) {
    AnimFreqList all = base.animFreqs();
    all.insert(all.end(), imported.begin(), imported.end());
    return base.animFreqs(std::move(all));
}

// Each phasor is checked on its own: an amplitude counts as undefined when absent or when its type
// is unset, and a phase when absent.
UndefinedCounts countUndefined(const std::vector<AnimFreq>& freqs) {
    UndefinedCounts c;
    for (const AnimFreq& f : freqs) {
        for (const auto& [channel, p] : f.phasors) {
            c.amplitudes += !p.amp || !p.amp->type();
            c.phases += !p.phase;
        }
    }
    return c;
}

// Nothing is returned when both counts are zero. When both are non-zero, the text lists each count
// on its own bulleted line; otherwise a single sentence names the one non-zero count. wxPLURAL
// picks the form from each count.
std::optional<wxString> undefinedValuesMessage(UndefinedCounts counts) {
    const unsigned a = counts.amplitudes;
    const unsigned p = counts.phases;
    if (a == 0 && p == 0)
        return std::nullopt;
    if (a != 0 && p != 0) {
        return _("The imported animation set contains:\n") + wxString(L" \u2022") +
               wxString::Format(wxPLURAL(" %u undefined amplitude\n", " %u undefined amplitudes\n", a), a) +
               wxString(L" \u2022") +
               wxString::Format(wxPLURAL(" %u undefined phase\n", " %u undefined phases\n", p), p);
    }
    if (a != 0)
        return wxString::Format(wxPLURAL("The imported animation set contains %u undefined amplitude.",
                                         "The imported animation set contains %u undefined amplitudes.", a),
                                a);
    return wxString::Format(wxPLURAL("The imported animation set contains %u undefined phase.",
                                     "The imported animation set contains %u undefined phases.", p),
                            p);
}

// wxPLURAL picks the singular or plural form from count.
wxString phasorCountText(unsigned count) {
    return wxString::Format(
        wxPLURAL("There is %u phasor to be imported.", "There are %u phasors to be imported.", count), count);
}

} // namespace zel
