/*
 * Converts between a model's animation frequencies and the editable rows of the frequency table,
 * and builds the set names and list lines the editor shows. animFreqHeader and animFreqRows read
 * one frequency out for editing. The shown and enter functions translate between a row's stored
 * amplitude and the quantity, unit and kind the table displays; the stored amplitude is a peak
 * value of its own type. applyAnimFreqRows validates the rows and writes them back. A row's phase
 * is stored for its own amplitude type, so every display or entry passes through phaseShift
 * between that type and the shown one.
 */
#include "zel/animation/anim_freq_rows.h"

#include <algorithm>
#include <unordered_map>

#include <wx/intl.h>

#include "zel/editing/number_format.h"
#include "zel/model/strings.h"

namespace zel {

// The first frequency with the id supplies the set name and the frequency, converted to the unit.
// An unknown id gives an empty set name and 1 in that unit.
AnimFreqHeader animFreqHeader(const EditorMesh& model, unsigned id, FrequencyUnit unit) {
    for (const AnimFreq& f : model.animFreqs())
        if (f.id == id)
            return {id, f.anim_set_id, f.freq.to(unit)};
    return {id, "", Frequency{1.0, unit}};
}

// Null amplitudes become the undefined amplitude, so the shown and enter functions can dereference
// every row's amp.
AnimFreqRows animFreqRows(const EditorMesh& model, unsigned id) {
    AnimFreqRows rows;
    for (const AnimFreq& f : model.animFreqs())
        if (f.id == id)
            for (const auto& [dir, p] : f.phasors)
                rows.push_back({dir, p.phase, p.amp ? p.amp : Phasor::undefinedAmplitude()});
    return rows;
}

bool applyAnimFreqRows(const AnimFreqHeader& header, const AnimFreqRows& rows, AmplitudeType type,
                       EditorMesh& model, TableErrors& errors) {
    // Only messages added by this call decide the result, since errors may already hold others.
    const std::size_t errorsBefore = errors.size();
    AnimFreq record{header.id, header.setName, header.freq, type, {}};
    if (header.setName.empty())
        errors.push_back({std::nullopt, std::nullopt, _("Please specify the animation set")});
    if (toHertz(header.freq) == 0.0)
        errors.push_back({std::nullopt, std::nullopt, _("Please do not use zero frequency")});
    // Counting before the loop reports every row of a duplicated direction, not only the later
    // ones. For example, directions 3, 3, 5 give uses {3: 2, 5: 1}: rows 0 and 1 are reported and
    // only direction 5 enters the record.
    std::unordered_map<unsigned, unsigned> uses;
    uses.reserve(rows.size());
    for (const AnimFreqRow& r : rows)
        ++uses[r.dir];
    const auto dirs = model.dirIndex();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const AnimFreqRow& r = rows[i];
        if (r.dir == 0) {
            errors.push_back({unsigned(i), 0u, _("Direction should be filled in")});
        } else if (uses[r.dir] > 1) {
            errors.push_back({unsigned(i), 0u,
                              wxString::Format(_("There already is a phasor assigned to direction %d"), int(r.dir))});
        } else {
            // A direction the model lacks is still written into the record and only reported,
            // while empty and duplicated directions are left out.
            record.phasors[r.dir] = Phasor{r.phase, r.amp};
            if (!dirs.contains(r.dir))
                errors.push_back({unsigned(i), 0u, wxString::Format(_("Direction %d does not exist"), int(r.dir))});
        }
    }
    // The record replaces the one with the same id, or is appended, even when messages were added.
    AnimFreqList freqs = model.animFreqs();
    const auto it = std::find_if(freqs.begin(), freqs.end(), [&](const AnimFreq& f) { return f.id == header.id; });
    if (it != freqs.end())
        *it = std::move(record);
    else
        freqs.push_back(std::move(record));
    model = model.animFreqs(std::move(freqs));
    return errors.size() == errorsBefore;
}

std::optional<double> shownAmplitude(const AnimFreqRow& row, const Frequency& freq, AmplitudeType type,
                                     AmplitudeKind kind, const AmplitudeUnits& units) {
    // acceleration, velocity and displacement convert the stored peak to the asked quantity at
    // freq and give nothing when they cannot.
    std::optional<double> v;
    switch (type) {
    case AmplitudeType::ACCELERATION:
        if (const auto a = row.amp->acceleration(freq))
            v = a->to(units.acceleration).value;
        break;
    case AmplitudeType::VELOCITY:
        if (const auto a = row.amp->velocity(freq))
            v = a->to(units.velocity).value;
        break;
    case AmplitudeType::DISPLACEMENT:
        if (const auto a = row.amp->displacement(freq))
            v = a->to(units.displacement).value;
        break;
    }
    // The RMS value comes from the converted peak, so an undefined amplitude stays nothing.
    if (v && kind == AmplitudeKind::RMS)
        *v *= RMS_PER_PEAK;
    return v;
}

wxString shownAmplitudeText(const AnimFreqRow& row, const Frequency& freq, AmplitudeType type, AmplitudeKind kind,
                            const AmplitudeUnits& units) {
    const auto v = shownAmplitude(row, freq, type, kind, units);
    if (!v)
        return wxString();
    switch (type) {
    case AmplitudeType::ACCELERATION:
        return formatAcceleration({*v, units.acceleration});
    case AmplitudeType::VELOCITY:
        return formatVelocity({*v, units.velocity});
    default:
        return formatDisplacement({*v, units.displacement});
    }
}

std::optional<double> shownPhase(const AnimFreqRow& row, AmplitudeType type, AngleUnit angle) {
    if (!row.phase)
        return std::nullopt;
    // Adding the shift from the row's own type to the shown type gives the phase shown. An
    // undefined amplitude has no type, so it shows the stored phase as it is.
    Angle a = *row.phase;
    if (const auto own = row.amp->type())
        a = a + phaseShift(*own, type);
    return a.to(angle).value;
}

wxString shownPhaseText(const AnimFreqRow& row, AmplitudeType type, AngleUnit angle) {
    const auto v = shownPhase(row, type, angle);
    return v ? formatAngle({*v, angle}) : wxString();
}

void enterAmplitude(AnimFreqRow& row, std::optional<double> value, AmplitudeType type, AmplitudeKind kind,
                    const AmplitudeUnits& units) {
    // The amplitude is about to take the shown type as its own. The phase is first moved into that
    // type's terms, so the phase shown stays the same. An empty value keeps this shifted phase
    // beside an undefined amplitude, which shows it unchanged.
    if (row.phase)
        if (const auto own = row.amp->type())
            row.phase = *row.phase + phaseShift(*own, type);
    if (!value) {
        row.amp = Phasor::undefinedAmplitude();
        return;
    }
    // An RMS entry is turned back into a peak, the form every stored amplitude has.
    const double peak = kind == AmplitudeKind::RMS ? *value * PEAK_PER_RMS : *value;
    switch (type) {
    case AmplitudeType::ACCELERATION:
        row.amp = std::make_shared<const AccelerationAmp>(Acceleration{peak, units.acceleration});
        break;
    case AmplitudeType::VELOCITY:
        row.amp = std::make_shared<const VelocityAmp>(Velocity{peak, units.velocity});
        break;
    case AmplitudeType::DISPLACEMENT:
        row.amp = std::make_shared<const DisplacementAmp>(Length{peak, units.displacement});
        break;
    }
}

void enterPhase(AnimFreqRow& row, std::optional<double> value, AmplitudeType type, AngleUnit angle) {
    if (!value) {
        row.phase.reset();
        return;
    }
    // This is the inverse of shownPhase: subtracting the shift stores the phase for the row's own
    // type, so shownPhase adds it back and shows the typed value.
    Angle a{*value, angle};
    if (const auto own = row.amp->type())
        a = a - phaseShift(*own, type);
    row.phase = a.to(angle);
}

void keepShownAmplitudes(AnimFreqRows& rows, AmplitudeType type, const Frequency& oldFreq) {
    for (AnimFreqRow& r : rows) {
        // This must run while the frequency is still the old one; setFrequency calls it before
        // replacing header.freq.
        const Phasor p = reexpressPhasor(Phasor{r.phase, r.amp}, type, oldFreq);
        r.phase = p.phase;
        r.amp = p.amp;
    }
}

EditorMesh renameAnimSet(const EditorMesh& model, const std::string& from, const std::string& to) {
    AnimFreqList freqs = model.animFreqs();
    bool changed = false;
    for (AnimFreq& f : freqs)
        if (f.anim_set_id == from) {
            f.anim_set_id = to;
            changed = true;
        }
    // When no frequency belongs to the set, the same mesh comes back without being rebuilt.
    return changed ? model.animFreqs(std::move(freqs)) : model;
}

bool renameMerges(const EditorMesh& model, const std::string& from, const std::string& to) {
    // Renaming a set to its own name never counts as a merge, even though that set exists.
    return to != from && std::any_of(model.animFreqs().begin(), model.animFreqs().end(),
                                     [&to](const AnimFreq& f) { return f.anim_set_id == to; });
}

std::vector<std::string> animSetNames(const EditorMesh& model) {
    std::vector<std::string> names;
    for (const AnimFreq& f : model.animFreqs())
        names.push_back(f.anim_set_id);
    // The names are sorted by bytes, so "10" comes before "2"; unique relies on the sort to bring
    // equal names together.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<AnimFreqListItem> animFreqListItems(const EditorMesh& model, FrequencyUnit unit) {
    std::vector<AnimFreqListItem> items;
    items.reserve(model.animFreqs().size());
    for (const AnimFreq& f : model.animFreqs())
        items.push_back({f.id, f.anim_set_id, formatNumber(f.freq.to(unit).value) + " " + unitDisplayName(unit)});
    // Natural order comes first. Names that neither precedes, such as "01" and "1", fall back to
    // id order.
    std::sort(items.begin(), items.end(), [](const AnimFreqListItem& a, const AnimFreqListItem& b) {
        if (naturalLess(a.setName, b.setName))
            return true;
        if (naturalLess(b.setName, a.setName))
            return false;
        return a.id < b.id;
    });
    return items;
}

} // namespace zel
