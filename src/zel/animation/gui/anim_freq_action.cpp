/*
 * Drives the editing of one animation frequency. AnimFreqTable is the grid's data: it holds the
 * header and the phasor rows read from the model, and shows or takes cell text through the row
 * functions. AnimFreqAction puts the table beside inputs for set, frequency, amplitude type and
 * kind, and lets clicks on directions in the drawing add or select rows. Each change to the
 * header, type or kind marks the table dirty and revalidates it. apply writes the rows into the
 * model through applyAnimFreqRows.
 */
#include "zel/animation/gui/anim_freq_action.h"

#include <set>

#include <wx/combobox.h>
#include <wx/grid.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "zel/display/gui/scene.h"
#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/input_values.h"
#include "zel/editing/number_format.h"

namespace zel {

// The header's frequency is taken in the frequency unit passed in. The rows are taken as the model
// holds them, with undefined amplitudes in place of missing ones.
AnimFreqTable::AnimFreqTable(const EditorMesh& model, unsigned id, FrequencyUnit frequencyUnit,
                             const AmplitudeUnits& units, AngleUnit angleUnit)
    : EditorMeshTable(model), header(animFreqHeader(model, id, frequencyUnit)), units(units), angleUnit(angleUnit) {
    rows = animFreqRows(model, id);
}

wxString AnimFreqTable::GetValue(int row, int col) {
    // Rows out of range answer empty text instead of reading past the rows.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return wxString();
    const AnimFreqRow& r = rows[static_cast<std::size_t>(row)];
    switch (col) {
    case 0:
        return wxString::Format("%u", r.dir);
    case 1:
        // Amplitude and phase text is worked out on each call from the stored row, the header's
        // frequency and the current type, kind and units. Changing any of these therefore needs
        // only a refresh, not a rewrite of the rows.
        return shownAmplitudeText(r, header.freq, amplitudeType, amplitudeKind, units);
    case 2:
        return shownPhaseText(r, amplitudeType, angleUnit);
    default:
        return wxString();
    }
}

wxString AnimFreqTable::GetColLabelValue(int col) {
    switch (col) {
    case 0:
        return _("Direction");
    case 1: {
        // The amplitude title carries the unit of the quantity shown, followed by the RMS marker
        // when that kind is chosen.
        const wxString unit = amplitudeType == AmplitudeType::ACCELERATION ? unitDisplayName(units.acceleration)
                              : amplitudeType == AmplitudeType::VELOCITY   ? unitDisplayName(units.velocity)
                                                                           : unitDisplayName(units.displacement);
        // TRANSLATORS: column title of the phasor table; the unit, then " (RMS)" or nothing
        return wxString::Format(_("Amplitude\n[%s]%s"), unit,
                                amplitudeKind == AmplitudeKind::RMS ? wxString(_(" (RMS)")) : wxString());
    }
    default:
        return wxString::Format(_("Phase\n[%s]"), unitDisplayName(angleUnit));
    }
}

// Direction is a number column; the other columns are text parsed by setCell.
wxString AnimFreqTable::GetTypeName(int, int col) { return col == 0 ? wxGRID_VALUE_NUMBER : wxGRID_VALUE_STRING; }

bool AnimFreqTable::CanGetValueAs(int, int col, const wxString& typeName) {
    return typeName == wxGRID_VALUE_STRING || (col == 0 && typeName == wxGRID_VALUE_NUMBER);
}

bool AnimFreqTable::CanSetValueAs(int, int col, const wxString& typeName) {
    return col == 0 ? typeName == wxGRID_VALUE_NUMBER : typeName == wxGRID_VALUE_STRING;
}

long AnimFreqTable::GetValueAsLong(int row, int col) {
    // Only the direction column has a number value; other cells and rows out of range read as 0.
    if (col != 0 || row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return 0;
    return static_cast<long>(rows[static_cast<std::size_t>(row)].dir);
}

void AnimFreqTable::SetValueAsLong(int row, int col, long value) {
    if (col != 0 || row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return;
    // Values outside 1 to 0x7fffffff become 0, the empty direction that applyAnimFreqRows reports
    // as not filled in.
    rows[static_cast<std::size_t>(row)].dir = value > 0 && value <= 0x7fffffffL ? static_cast<unsigned>(value) : 0;
    dirty = true;
    revalidate();
}

AnimFreqRow AnimFreqTable::makeRow(std::size_t) { return AnimFreqRow{}; }

bool AnimFreqTable::apply(EditorMesh& model, TableErrors& errors) {
    return applyAnimFreqRows(header, rows, amplitudeType, model, errors);
}

DeletionSummary AnimFreqTable::deletionSummary(const std::vector<std::size_t>& which) const {
    DeletionSummary s;
    // Each deleted row counts as one phasor, including rows with no direction yet.
    s.animPhasors = static_cast<unsigned>(which.size());
    return s;
}

// Text that is not a number leaves direction 0, an undefined amplitude or no phase. It returns
// false only for a row or column out of range.
bool AnimFreqTable::setCell(std::size_t row, unsigned col, const wxString& text) {
    if (row >= rows.size())
        return false;
    switch (col) {
    case 0: // pasted
        rows[row].dir = parseUnsignedField(text).value_or(0);
        return true;
    case 1:
        enterAmplitude(rows[row], parseNumber(text), amplitudeType, amplitudeKind, units);
        return true;
    case 2:
        enterPhase(rows[row], parseNumber(text), amplitudeType, angleUnit);
        return true;
    default:
        return false;
    }
}

void AnimFreqTable::setSetName(const std::string& name) {
    header.setName = name;
    dirty = true;
    revalidate();
}

void AnimFreqTable::setFrequency(const Frequency& freq) {
    // This must come before the frequency is replaced: the rows are re-expressed at the old
    // frequency, so the amplitudes shown keep their values afterwards.
    keepShownAmplitudes(rows, amplitudeType, header.freq);
    header.freq = freq;
    dirty = true;
    revalidate();
}

void AnimFreqTable::setAmplitudeType(AmplitudeType type) {
    // The rows are left as they are; only how amplitudes and phases are shown and entered changes.
    amplitudeType = type;
    dirty = true;
    revalidate();
}

void AnimFreqTable::setAmplitudeKind(AmplitudeKind kind) {
    amplitudeKind = kind;
    dirty = true;
    revalidate();
}

void AnimFreqTable::clickDir(unsigned dir) {
    // The selection is sized to the rows first, so the indices below and an appended row fit into
    // it.
    RowSelection s = selectedRows();
    s.resize(rows.size());
    bool found = false;
    // Every row already holding the direction toggles its selection, duplicates included. Nothing
    // else changes, so the table is not marked dirty.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].dir == dir) {
            s[i] = !s[i];
            found = true;
        }
    if (!found) {
        // Otherwise the first row without a direction takes it, or a row is appended and the grid
        // told. For example, rows 4, 0, 7 and a click on 9 give 4, 9, 7, with row 1 selected.
        std::size_t i = 0;
        while (i < rows.size() && rows[i].dir != 0)
            ++i;
        if (i == rows.size()) {
            rows.push_back(AnimFreqRow{});
            notifyGrid(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, 1, 0);
            s.push_back(false);
        }
        rows[i].dir = dir;
        s[i] = true;
        if (wxGrid* grid = GetView())
            grid->MakeCellVisible(static_cast<int>(i), 0);
        dirty = true;
    }
    setSelection(s);
    revalidate();
}

AnimFreqAction::AnimFreqAction(ActionHost* host, const EditorMesh& model, unsigned id)
    : TableAction(host, wxTRANSLATE("Animation frequency"), "anim_freq", host->settings()->dirNormalColor,
                  new AnimFreqTable(model, id, host->settings()->frequencyUnit,
                                    {host->settings()->accelerationUnit, host->settings()->velocityUnit,
                                     host->settings()->displacementUnit},
                                    host->settings()->angleUnit)),
      model_(model) {}

bool AnimFreqAction::onClick(const Project& project, float x, float y, bool) {
    // A click that hits no direction changes nothing but still counts as handled.
    if (const auto d = project.pickDir(model_, x, y))
        table()->clickDir(d->id);
    return true;
}

void AnimFreqAction::draw(DrawCtx& ctx) {
    const Settings& s = ctx.settings;
    std::set<unsigned> assigned, selected;
    const RowSelection sel = table()->selectedRows();
    for (std::size_t i = 0; i < table()->rows.size(); ++i) {
        // Rows without a direction add 0 to assigned.
        assigned.insert(table()->rows[i].dir);
        if (isRowSelected(sel, i))
            selected.insert(table()->rows[i].dir);
    }
    drawBackground(ctx, model_);
    drawMeshWith(
        ctx, model_, [&](const Vertex& v) { return v.color.value_or(s.vertexNormalColor); },
        [&](const Edge& e) { return e.color.value_or(s.edgeNormalColor); },
        [&](const Dir& d) {
            // A selected row's colour wins over an assigned one; directions in no row show in the
            // unassigned colour.
            if (selected.contains(d.id))
                return s.dirSelectColor;
            if (assigned.contains(d.id))
                return d.color.value_or(s.dirNormalColor);
            return s.dirUnassignedColor;
        },
        vertexPosition);
}

wxSizer* AnimFreqAction::buildInputs() {
    wxPanel* parent = panel();
    AnimFreqTable* t = table();
    wxSizer* area = buildGridArea();

    // The set input offers the names of the existing sets, so picking one adds this frequency to
    // that set.
    auto* set = buildComboTextInput(
        parent, [t] { return t->header.setName; }, [t](const std::string& name) { t->setSetName(name); },
        animSetNames(model_));
    auto* freq = buildFrequencyInput(
        parent, [t] { return t->header.freq; }, [t](const Frequency& f) { t->setFrequency(f); });
    // The amplitude's title names the quantity and the kind: its column widens to show it.
    const auto redraw = [this] {
        if (grid()) {
            grid()->AutoSizeColLabelSize(1);
            grid()->ForceRefresh();
        }
    };
    auto* type = buildAmplitudeTypeInput(
        parent, t->units.acceleration, t->units.velocity, t->units.displacement, [t] { return t->amplitudeType; },
        [t, redraw](const AmplitudeType& a) {
            t->setAmplitudeType(a);
            redraw();
        });
    auto* kind = buildAmplitudeKindInput(
        parent, [t] { return t->amplitudeKind; },
        [t, redraw](const AmplitudeKind& k) {
            t->setAmplitudeKind(k);
            redraw();
        });

    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(buildRowButtons(), wxSizerFlags(0).Expand());
    right->Add(buildGap(), wxSizerFlags(0));
    right->Add(new wxStaticText(parent, wxID_ANY, _("Animation set")), wxSizerFlags(0));
    right->Add(set, wxSizerFlags(0).Expand());
    right->Add(new wxStaticText(parent, wxID_ANY, _("Frequency")), wxSizerFlags(0));
    right->Add(freq, wxSizerFlags(0).Expand());
    right->Add(buildGap(), wxSizerFlags(0));
    right->Add(type, wxSizerFlags(0).Expand());
    right->Add(kind, wxSizerFlags(0).Expand());

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(area, wxSizerFlags(1).Expand().Border(wxALL));
    sizer->Add(right, wxSizerFlags(0).Border(wxTOP | wxBOTTOM | wxRIGHT));
    // Columns are set up and the table validated once the inputs exist, so messages appear before
    // the first edit.
    t->setupColumns();
    t->revalidate();
    return sizer;
}

} // namespace zel
