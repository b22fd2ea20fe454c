/*
 * Shows and edits the points of a model as a grid of one name column and three coordinate columns,
 * and places that grid in the Points dialog. VerticesTable builds its rows from the initial model.
 * It converts each cell to and from text through the current coordinate system and units, measured
 * about the initial model's pivot. Renaming resorts the rows, and apply writes them into a model.
 * VerticesAction ties clicks in the view and outside selections to the table's selected rows. It
 * also adds radio buttons that switch the coordinate system and the sort order.
 */
#include "zel/editing/gui/vertices_table.h"

#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/number_format.h"
#include "zel/model/strings.h"

namespace zel {

namespace {
// A group of radio buttons, indented by two borders.
wxSizer* indentedGroup(std::initializer_list<LayoutItem> buttons) {
    // The buttons are wrapped in a horizontal row, so the doubled left border indents the whole
    // group.
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(stackTight(buttons), wxSizerFlags(0).Border(wxLEFT, 2 * wxSizerFlags::GetDefaultBorder()));
    return row;
}
} // namespace

// The rows come from initial, the model kept by the EditorMeshTable base, and are sorted once
// under the default sortMode.
VerticesTable::VerticesTable(const EditorMesh& model, LengthUnit lengthUnit, AngleUnit angleUnit)
    : EditorMeshTable(model), lengthUnit(lengthUnit), angleUnit(angleUnit) {
    rows = vertexRows(initial);
    sortRows();
}

// Rows or columns out of range give empty text. The coordinates are converted from the stored row
// on every call, so switching the coordinate system needs only a grid refresh.
wxString VerticesTable::GetValue(int row, int col) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return wxString();
    const VertexRow& r = rows[static_cast<std::size_t>(row)];
    if (col == 0)
        return toWx(r.id);
    if (col < 1 || col > 3)
        return wxString();
    const auto shown = shownCoords(r, initial.pivot(), coordSystem, lengthUnit, angleUnit);
    return formatNumber(shown[static_cast<std::size_t>(col - 1)]);
}

// In spherical the columns are radius, elevation and azimuth. In cylindrical they are radius,
// azimuth and altitude. Any other system uses X, Y and Z. Each title names its unit on a second
// line: the length unit for distances, the angle unit for angles.
wxString VerticesTable::GetColLabelValue(int col) {
    const wxString l = unitDisplayName(lengthUnit);
    const wxString a = unitDisplayName(angleUnit);
    if (col == 0)
        // TRANSLATORS: column title of the points table, the point's name
        return _("Point");
    switch (coordSystem) {
    case CoordSystem::SPHERICAL:
        return col == 1 ? wxString::Format(_("Radius\n[%s]"), l)
               : col == 2 ? wxString::Format(_("Elevation\n[%s]"), a)
                          : wxString::Format(_("Azimuth\n[%s]"), a);
    case CoordSystem::CYLINDRICAL:
        return col == 1 ? wxString::Format(_("Radius\n[%s]"), l)
               : col == 2 ? wxString::Format(_("Azimuth\n[%s]"), a)
                          : wxString::Format(_("Altitude\n[%s]"), l);
    default:
        return col == 1 ? wxString::Format(_("X\n[%s]"), l)
               : col == 2 ? wxString::Format(_("Y\n[%s]"), l)
                          : wxString::Format(_("Z\n[%s]"), l);
    }
}

// A single new row is made from the current rows, working and initial, at the given position.
VertexRow VerticesTable::makeRow(std::size_t pos) { return makeVertexRow(rows, pos, working, initial); }

// pos is clamped to the row count, so a position past the end appends the new rows.
void VerticesTable::insertNewRows(std::size_t pos, std::size_t n) {
    // Made together, so that each gets a name of its own.
    VertexRows made = makeVertexRows(rows, pos, n, working, initial);
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(std::min(pos, rows.size())),
                std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
}

bool VerticesTable::apply(EditorMesh& model, TableErrors& errors) {
    return applyVertexRows(rows, selectedRows(), model, errors);
}

// Indices past the end are skipped, so a stale list of rows cannot read outside the table.
DeletionSummary VerticesTable::deletionSummary(const std::vector<std::size_t>& which) const {
    std::vector<const VertexRow*> picked;
    for (std::size_t i : which)
        if (i < rows.size())
            picked.push_back(&rows[i]);
    return vertexRowsDeletion(working, picked);
}

// Column 0 accepts any text as the new name. Columns 1 to 3 need text that parseNumber accepts.
// The value is converted back from the shown system and units into the row, about the pivot. A
// false return means the cell was refused.
bool VerticesTable::setCell(std::size_t row, unsigned col, const wxString& text) {
    if (row >= rows.size())
        return false;
    if (col == 0) {
        rows[row].id = nameFromText(text);
        return true;
    }
    const auto value = parseNumber(text);
    if (!value || col > 3)
        return false;
    setShownCoord(rows[row], col, *value, initial.pivot(), coordSystem, lengthUnit, angleUnit);
    return true;
}

// Only a name edit resorts the rows; a coordinate edit leaves each row where it is.
void VerticesTable::edited(unsigned col) {
    if (col == 0)
        sortRows();
}

void VerticesTable::sortRows() {
    const VertexSort mode = sortMode;
    // sortMode is copied by value into the comparator before the base sort runs.
    EditorMeshTable::sortRows([mode](const VertexRow& a, const VertexRow& b) { return vertexRowLess(a, b, mode); });
}

// Names that match no row are ignored.
void VerticesTable::selectRowsByKey(const NameSet& names) {
    selectRowsWhere([&names](const VertexRow& r) { return names.contains(r.id); });
}

void VerticesTable::toggleRowsByKey(const std::string& name) {
    toggleRowsWhere([&name](const VertexRow& r) { return r.id == name; });
}

VerticesAction::VerticesAction(ActionHost* host, const EditorMesh& model)
    : TableAction(host, wxTRANSLATE("Points"), "vertices", host->settings()->vertexNormalColor,
                  new VerticesTable(model, host->settings()->lengthUnit, host->settings()->angleUnit)) {}

// Picking runs among the points of the current result, so points added or moved in the table can
// be picked. It then flips the selection of every row with that name. Always returns true.
bool VerticesAction::onClick(const Project& project, float x, float y, bool) {
    if (const auto v = project.pickVertex(result().vertices(), x, y))
        table()->toggleRowsByKey(v->id);
    return true;
}

void VerticesAction::setVertexSelection(const NameSet& names) { table()->selectRowsByKey(names); }

// Cells are computed on demand, so a grid refresh is all that is needed; before the dialog is
// built there is no grid, and the refresh is skipped.
void VerticesAction::setCoordSystem(CoordSystem system) {
    table()->coordSystem = system;
    if (grid())
        grid()->ForceRefresh();
}

// The rows are reordered at once under the new mode.
void VerticesAction::setSortMode(VertexSort mode) {
    table()->sortMode = mode;
    table()->sortRows();
}

// Each radio button starts checked when its value matches the table's setting. Its handler
// captures that value by copy, so nothing depends on the local arrays after this method returns.
// Each of the two groups starts with wxRB_GROUP, so the groups work independently.
wxSizer* VerticesAction::buildExtraControls() {
    wxPanel* parent = panel();
    const auto radio = [parent](const wxString& label, long style) {
        return new wxRadioButton(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, style,
                                 wxDefaultValidator, "radioButton");
    };
    wxRadioButton* systems[] = {radio(_("Cartesian coords"), wxRB_GROUP), radio(_("Spherical coords"), 0),
                                radio(_("Cylindrical coords"), 0)};
    wxRadioButton* sorts[] = {radio(_("Keep original order"), wxRB_GROUP), radio(_("Sort by name"), 0)};
    const CoordSystem systemOf[] = {CoordSystem::CARTESIAN, CoordSystem::SPHERICAL, CoordSystem::CYLINDRICAL};
    const VertexSort sortOf[] = {VertexSort::KEEP_ORDER, VertexSort::BY_NAME};
    for (std::size_t i = 0; i < 3; ++i) {
        systems[i]->SetValue(systemOf[i] == table()->coordSystem);
        systems[i]->Bind(wxEVT_RADIOBUTTON, [this, s = systemOf[i]](wxCommandEvent&) { setCoordSystem(s); });
    }
    for (std::size_t i = 0; i < 2; ++i) {
        sorts[i]->SetValue(sortOf[i] == table()->sortMode);
        sorts[i]->Bind(wxEVT_RADIOBUTTON, [this, s = sortOf[i]](wxCommandEvent&) { setSortMode(s); });
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(indentedGroup({systems[0], systems[1], systems[2]}), wxSizerFlags(0));
    sizer->Add(buildGap(), wxSizerFlags(0));
    sizer->Add(indentedGroup({sorts[0], sorts[1]}), wxSizerFlags(0));
    return sizer;
}

} // namespace zel
