/*
 * Edits a model's lines as a two-column grid of end-point names, and lets the user add or remove
 * lines by clicking points in the view. A first point click makes that point pending. A click on a
 * second point passes both to clickLine, which either appends the line as a new selected row or
 * deletes its existing row, and keeps the grid and the selection in step. A click on a line
 * instead toggles its row's selection. draw highlights the pending point and the lines of selected
 * rows, and the thickness control applies a chosen thickness to the selected rows.
 */
#include "zel/editing/gui/edges_table.h"

#include <set>

#include <wx/panel.h>

#include "zel/display/gui/scene.h"
#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/model/strings.h"

namespace zel {

// The rows start as a copy of the initial model's lines.
EdgesTable::EdgesTable(const EditorMesh& model) : EditorMeshTable(model) { rows = initial.edges(); }

wxString EdgesTable::GetValue(int row, int col) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
        return wxString();
    const Edge& e = rows[static_cast<std::size_t>(row)];
    // Column 0 shows the end a; column 1, and any other index, shows b.
    return toWx(col == 0 ? e.a : e.b);
}

wxString EdgesTable::GetColLabelValue(int col) {
    // TRANSLATORS: column titles of the lines table: the two ends of a line
    return col == 0 ? _("From") : _("To");
}

// A new row is an empty line; its ends are typed in afterwards.
Edge EdgesTable::makeRow(std::size_t) { return Edge{}; }

bool EdgesTable::apply(EditorMesh& model, TableErrors& errors) { return applyEdgeRows(rows, model, errors); }

DeletionSummary EdgesTable::deletionSummary(const std::vector<std::size_t>& which) const {
    DeletionSummary s;
    s.lines = static_cast<unsigned>(which.size());
    return s;
}

bool EdgesTable::setCell(std::size_t row, unsigned col, const wxString& text) {
    // Only columns 0 and 1 exist.
    if (row >= rows.size() || col > 1)
        return false;
    (col == 0 ? rows[row].a : rows[row].b) = toUtf8(text);
    return true;
}

void EdgesTable::assignThickness(std::size_t row, std::optional<unsigned> thickness) {
    if (row < rows.size())
        rows[row].thickness = thickness;
}

void EdgesTable::clickLine(const std::string& start, const std::string& p) {
    // The selection is read before the rows change, so its flags still match the grid's rows.
    RowSelection selection = selectedRows();
    const LineClick c = clickLineEnd(rows, start, p);
    if (c.appended) {
        // The grid is told about the new row first, so its row count matches the rows again; the
        // grown selection then marks the new row, e.g. 3 rows become 4 with entry c.row set.
        notifyGrid(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, 1, 0);
        selection.resize(rows.size());
        selection[c.row] = true;
    } else {
        notifyGrid(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(c.row), 1);
        // Erasing the entry moves the flags of later rows up by one, in step with the rows that
        // moved up.
        if (c.row < selection.size())
            selection.erase(selection.begin() + static_cast<std::ptrdiff_t>(c.row));
    }
    setSelection(selection);
    if (c.appended)
        if (wxGrid* grid = GetView())
            grid->MakeCellVisible(static_cast<int>(c.row), 0);
    // clickLineEnd changes the rows outside setCell, so the dirty flag and revalidation that
    // SetValue would do are done here.
    dirty = true;
    revalidate();
}

void EdgesTable::toggleLineRow(const std::string& a, const std::string& b) {
    // A line matches in either direction.
    toggleRowsWhere([&](const Edge& e) { return (e.a == a && e.b == b) || (e.a == b && e.b == a); });
}

EdgesAction::EdgesAction(ActionHost* host, const EditorMesh& model)
    : TableAction(host, wxTRANSLATE("Lines"), "edges", host->settings()->edgeNormalColor, new EdgesTable(model)) {}

bool EdgesAction::onClick(const Project& project, float x, float y, bool) {
    const EditorMesh shown = result();
    if (const auto v = project.pickVertex(shown.vertices(), x, y)) {
        // A first click, or a click on the point already pending, sets the pending point; a click
        // on a different point completes the pair and clears it.
        if (!pending_ || *pending_ == v->id) {
            pending_ = v->id;
        } else {
            const std::string start = *pending_;
            pending_.reset();
            table()->clickLine(start, v->id);
        }
        change();
    } else if (const auto e = project.pickEdge(shown, x, y)) {
        table()->toggleLineRow(e->a, e->b);
    }
    return true;
}

void EdgesAction::draw(DrawCtx& ctx) {
    const EditorMesh mesh = result();
    const Settings& s = ctx.settings;
    std::set<std::pair<std::string, std::string>> selected;
    const RowSelection rows = table()->selectedRows();
    // Both sizes bound the loop, in case the selection and the rows differ in length.
    for (std::size_t i = 0; i < rows.size() && i < table()->rows.size(); ++i)
        if (rows[i])
            selected.insert({table()->rows[i].a, table()->rows[i].b});
    drawBackground(ctx, mesh);
    drawMeshWith(
        ctx, mesh,
        [&](const Vertex& v) {
            // The pending point is drawn in the selection colour so the user sees which end is
            // waiting.
            return pending_ && *pending_ == v.id ? s.vertexSelectColor : v.color.value_or(s.vertexNormalColor);
        },
        [&](const Edge& e) {
            return selected.contains({e.a, e.b}) ? s.edgeSelectColor : e.color.value_or(s.edgeNormalColor);
        },
        [&](const Dir& d) { return d.color.value_or(s.dirNormalColor); }, vertexPosition);
}

wxSizer* EdgesAction::buildExtraControls() {
    // The entries are no thickness, then 1 to 5.
    const std::vector<std::optional<unsigned>> entries{std::nullopt, 1u, 2u, 3u, 4u, 5u};
    // The control reads and writes thickness_, and its apply callback gives that value to every
    // selected row.
    return buildThicknessApplyInput(
        panel(), entries, [this] { return thickness_; },
        [this](const std::optional<unsigned>& t) { thickness_ = t; },
        [this] { table()->setRowsThickness(table()->selectedRowList(), thickness_); });
}

} // namespace zel
