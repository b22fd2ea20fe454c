#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

#include "zel/editing/table_rows.h"
#include "zel/model/editor_mesh.h"

namespace zel {

// One phasor in the table of an animation frequency. The phase is expressed for the row's own
// amplitude type; dir 0 is a row whose direction is not filled in yet.
struct AnimFreqRow {
    unsigned dir = 0;
    std::optional<Angle> phase;
    AmplitudePtr amp = Phasor::undefinedAmplitude();
};
using AnimFreqRows = std::vector<AnimFreqRow>;

// The units amplitudes are shown in, one per quantity.
struct AmplitudeUnits {
    AccelerationUnit acceleration = AccelerationUnit::M_S2;
    VelocityUnit velocity = VelocityUnit::MM_S;
    LengthUnit displacement = LengthUnit::MM;
};

// The animation frequency being edited, apart from its phasors.
struct AnimFreqHeader {
    unsigned id = 0;
    std::string setName;
    Frequency freq;
};

// The frequency with the id, its phasors as rows in ascending direction number and its frequency
// in the given unit; for an id the model lacks, no set name, no rows and 1 in that unit.
AnimFreqHeader animFreqHeader(const EditorMesh& model, unsigned id, FrequencyUnit unit);
AnimFreqRows animFreqRows(const EditorMesh& model, unsigned id);

// The validation of the frequency table: the frequency written into model (replacing the one of
// the same id, or appended), the messages appended to errors. True exactly without a message.
bool applyAnimFreqRows(const AnimFreqHeader& header, const AnimFreqRows& rows, AmplitudeType type,
                       EditorMesh& model, TableErrors& errors);

// The amplitude a row shows: converted to the shown quantity at the frequency, in that quantity's
// unit, as an RMS value when asked; nothing for an undefined amplitude or a zero frequency.
std::optional<double> shownAmplitude(const AnimFreqRow& row, const Frequency& freq, AmplitudeType type,
                                     AmplitudeKind kind, const AmplitudeUnits& units);
wxString shownAmplitudeText(const AnimFreqRow& row, const Frequency& freq, AmplitudeType type, AmplitudeKind kind,
                            const AmplitudeUnits& units);
// The phase a row shows for the shown quantity, in the angle unit; nothing without a phase.
std::optional<double> shownPhase(const AnimFreqRow& row, AmplitudeType type, AngleUnit angle);
wxString shownPhaseText(const AnimFreqRow& row, AmplitudeType type, AngleUnit angle);

// A typed amplitude (nothing: the text was not a number) in the shown quantity, unit and kind.
void enterAmplitude(AnimFreqRow& row, std::optional<double> value, AmplitudeType type, AmplitudeKind kind,
                    const AmplitudeUnits& units);
// A typed phase (nothing: removed) as the shown quantity's phase in the angle unit.
void enterPhase(AnimFreqRow& row, std::optional<double> value, AmplitudeType type, AngleUnit angle);
// Brings every row into the shown quantity at the old frequency, so the amplitudes shown keep
// their values when the frequency changes.
void keepShownAmplitudes(AnimFreqRows& rows, AmplitudeType type, const Frequency& oldFreq);

// Every frequency of the set `from` moved to the set `to`.
EditorMesh renameAnimSet(const EditorMesh& model, const std::string& from, const std::string& to);
// Renaming into a set that exists already merges the two.
bool renameMerges(const EditorMesh& model, const std::string& from, const std::string& to);
// The distinct set names, in ascending byte order.
std::vector<std::string> animSetNames(const EditorMesh& model);

// One line of the list of animation frequencies.
struct AnimFreqListItem {
    unsigned id = 0;
    std::string setName;
    wxString freqText;
};
// Sorted by set name (naturally: set 2 before set 10), then by id; frequencies in the unit.
std::vector<AnimFreqListItem> animFreqListItems(const EditorMesh& model, FrequencyUnit unit);

} // namespace zel
