/*
 * Shows a model's directions in a four-column grid and turns edits back into a model. The rows are
 * copied from the initial model, and angles are shown and parsed in the unit fixed at
 * construction. Column 0 is the read-only number and is reported as numeric; the others are text.
 * An edit goes through setCell, after which the base class revalidates by applying the rows. An
 * edit of the point column also resorts by the current sort mode. DirsAction connects clicks in
 * the view, outside selections and the sort radio buttons to the table.
 */
#include "zel/editing/gui/dirs_table.h"

#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/number_format.h"
#include "zel/model/strings.h"

namespace zel {

DirsTable::DirsTable(const EditorMesh& model, AngleUnit angleUnit) : EditorMeshTable(model), angleUnit(angleUnit) {
    // initial is the base's copy of the model as given, so the rows start from the unedited
    // directions.
    rows = dirRows(initial);
}

wxString DirsTable::GetValue(int row, int col) {
    // Rows outside the list read as empty text instead of failing.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return wxString();
    const DirRow& r = rows[static_cast<std::size_t>(row)];
    switch (col) {
    case 0:
        return wxString::Format("%u", r.id);
    case 1:
        return toWx(r.vert_id);
    case 2:
        // The stored angle is converted to the display unit before formatting; setCell parses in
        // the same unit, so shown and typed values agree.
        return formatAngle(r.azim.to(angleUnit));
    case 3:
        return formatAngle(r.elev.to(angleUnit));
    default:
        return wxString();
    }
}

wxString DirsTable::GetColLabelValue(int col) {
    const wxString a = unitDisplayName(angleUnit);
    switch (col) {
    case 0:
        // TRANSLATORS: column title of the directions table, the direction's number
        return _("Direction");
    case 1:
        return _("Point");
    case 2:
        return wxString::Format(_("Azimuth\n[%s]"), a);
    // The default branch covers column 3 and any other index.
    default:
        return wxString::Format(_("Elevation\n[%s]"), a);
    }
}

// Only column 0 is typed as a number, which lets the grid read it through GetValueAsLong; every
// other cell is text.
wxString DirsTable::GetTypeName(int, int col) { return col == 0 ? wxGRID_VALUE_NUMBER : wxGRID_VALUE_STRING; }

bool DirsTable::CanGetValueAs(int, int col, const wxString& typeName) {
    return typeName == wxGRID_VALUE_STRING || (col == 0 && typeName == wxGRID_VALUE_NUMBER);
}

bool DirsTable::CanSetValueAs(int, int col, const wxString& typeName) {
    // The grid may never write to the number column; the other columns take text only.
    return col != 0 && typeName == wxGRID_VALUE_STRING;
}

long DirsTable::GetValueAsLong(int row, int col) {
    // Other columns and rows out of range give 0.
    if (col != 0 || row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return 0;
    return static_cast<long>(rows[static_cast<std::size_t>(row)].id);
}

// New rows are built by makeDirRow from the existing rows, the working model and the display unit.
DirRow DirsTable::makeRow(std::size_t pos) { return makeDirRow(rows, pos, working, angleUnit); }

bool DirsTable::apply(EditorMesh& model, TableErrors& errors) {
    // The rows are applied together with the grid's current row selection.
    return applyDirRows(rows, selectedRows(), model, errors);
}

DeletionSummary DirsTable::deletionSummary(const std::vector<std::size_t>& which) const {
    DeletionSummary s;
    // Only the directions count is set; every other count in the summary keeps its default.
    s.directions = static_cast<unsigned>(which.size());
    return s;
}

void DirsTable::setupColumns() {
    EditorMeshTableBase::setupColumns();
    // The number is given by the table, never typed.
    auto* attr = new wxGridCellAttr;
    // This replaces the right-aligned attribute the base gave column 0 with one that is also
    // read-only, and readOnlyColumn, and through it paste, honour that flag.
    attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    attr->SetReadOnly(true);
    SetColAttr(attr, 0);
}

bool DirsTable::setCell(std::size_t row, unsigned col, const wxString& text) {
    if (row >= rows.size())
        return false;
    if (col == 1) {
        // The point is stored as typed; whether it names an existing point is left to apply and
        // its errors.
        rows[row].vert_id = toUtf8(text);
        return true;
    }
    if (col != 2 && col != 3)
        return false;
    // Text that does not parse leaves the row unchanged and returns false, so SetValue neither
    // marks the table dirty nor revalidates.
    const auto value = parseNumber(text);
    if (!value)
        return false;
    (col == 2 ? rows[row].azim : rows[row].elev) = Angle{*value, angleUnit};
    return true;
}

void DirsTable::edited(unsigned col) {
    // Of the editable columns, only the point column triggers a resort; angle edits keep the row
    // where it is.
    if (col == 1)
        sortRows();
}

void DirsTable::sortRows() {
    const DirSort mode = sortMode;
    // The mode is copied into the comparator so the sort uses the value read at this moment.
    EditorMeshTable::sortRows([mode](const DirRow& a, const DirRow& b) { return dirRowLess(a, b, mode); });
}

void DirsTable::selectRowsByKey(const IdSet& ids) {
    selectRowsWhere([&ids](const DirRow& r) { return ids.contains(r.id); });
}

void DirsTable::toggleRowsByKey(unsigned id) {
    toggleRowsWhere([id](const DirRow& r) { return r.id == id; });
}

DirsAction::DirsAction(ActionHost* host, const EditorMesh& model)
    : TableAction(host, wxTRANSLATE("Directions"), "dirs", host->settings()->dirNormalColor,
                  new DirsTable(model, host->settings()->angleUnit)) {}

bool DirsAction::onClick(const Project& project, float x, float y, bool) {
    if (const auto d = project.pickDir(result(), x, y))
        table()->toggleRowsByKey(d->id);
    return true;
}

void DirsAction::setDirSelection(const IdSet& ids) { table()->selectRowsByKey(ids); }

void DirsAction::setSortMode(DirSort mode) {
    // Changing the mode resorts at once.
    table()->sortMode = mode;
    table()->sortRows();
}

wxSizer* DirsAction::buildExtraControls() {
    wxPanel* parent = panel();
    const auto radio = [parent](const wxString& label, long style) {
        return new wxRadioButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style,
                                 wxDefaultValidator, "radioButton");
    };
    // wxRB_GROUP on the first button starts a group, so exactly one of the three buttons is
    // checked.
    wxRadioButton* sorts[] = {radio(_("Keep original order"), wxRB_GROUP), radio(_("Sort by number"), 0),
                              radio(_("Sort by point"), 0)};
    const DirSort sortOf[] = {DirSort::KEEP_ORDER, DirSort::BY_NUMBER, DirSort::BY_POINT};
    for (std::size_t i = 0; i < 3; ++i) {
        // A button starts checked only when its mode matches the table's; sorts and sortOf must
        // list the modes in the same order.
        sorts[i]->SetValue(sortOf[i] == table()->sortMode);
        sorts[i]->Bind(wxEVT_RADIOBUTTON, [this, s = sortOf[i]](wxCommandEvent&) { setSortMode(s); });
    }
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The stack of buttons is indented by twice the default border.
    row->Add(stackTight({sorts[0], sorts[1], sorts[2]}),
             wxSizerFlags(0).Border(wxLEFT, 2 * wxSizerFlags::GetDefaultBorder()));
    return row;
}

} // namespace zel
