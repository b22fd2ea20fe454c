/*
 * Grid-table base shared by the model tables. It keeps the model as first given (initial) and the
 * model built from the rows (working). Each row change runs the same steps: mark dirty, rebuild
 * working by applying the rows to a fresh copy of initial, record errors per row and per cell,
 * tell the action, and refresh the grid. Insertions, deletions and moves are reported to the grid
 * through table messages so that its row count stays in step. GetAttr colours rows by their own
 * colour and by their errors, and while any cell is in error it makes every other row read-only.
 */
#include "zel/editing/gui/editor_mesh_table.h"

#include <wx/arrstr.h>

#include "zel/display/gui/colour.h"
#include "zel/editing/gui/table_action.h"
#include "zel/editing/input_values.h"

namespace zel {

namespace {
// The error colour at 80 % of each channel, for the text of rows with a message.
constexpr Color errorTextColor() {
    // Each channel is scaled by 0.8 and truncated, e.g. 200 becomes 160 and 255 becomes 204.
    const auto dark = [](std::uint8_t c) { return static_cast<std::uint8_t>(c * 0.8); };
    return {dark(ERROR_COLOR.r), dark(ERROR_COLOR.g), dark(ERROR_COLOR.b)};
}
} // namespace

EditorMeshTableBase::EditorMeshTableBase(TableActionBase* action, const EditorMesh& model)
    : working(model), initial(model), action(action) {
    // The provider holds the column attributes set by setupColumns, which readOnlyColumn reads
    // back.
    SetAttrProvider(new wxGridCellAttrProvider);
}

wxString EditorMeshTableBase::GetTypeName(int, int) { return wxGRID_VALUE_STRING; }

bool EditorMeshTableBase::CanGetValueAs(int, int, const wxString& typeName) {
    return typeName == wxGRID_VALUE_STRING;
}

bool EditorMeshTableBase::CanSetValueAs(int, int, const wxString& typeName) {
    return typeName == wxGRID_VALUE_STRING;
}

void EditorMeshTableBase::SetValue(int row, int col, const wxString& value) {
    // Negative or out-of-range positions are ignored.
    if (row < 0 || col < 0 || row >= GetNumberRows())
        return;
    // Refused text leaves everything as it was: no dirty flag, no revalidation and no edited call.
    if (!setCell(static_cast<std::size_t>(row), static_cast<unsigned>(col), value))
        return;
    dirty = true;
    revalidate();
    // edited runs last, once working and the error sets are up to date.
    edited(static_cast<unsigned>(col));
}

void EditorMeshTableBase::notifyGrid(int message, int a, int b) {
    // Without a view there is no grid to tell, and the message is dropped.
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage msg(this, message, a, b);
        grid->ProcessTableMessage(msg);
    }
}

bool EditorMeshTableBase::InsertRows(size_t pos, size_t numRows) {
    // A position past the end is clamped, so inserting beyond the last row appends.
    pos = std::min(pos, static_cast<size_t>(GetNumberRows()));
    insertNewRows(pos, numRows);
    notifyGrid(wxGRIDTABLE_NOTIFY_ROWS_INSERTED, static_cast<int>(pos), static_cast<int>(numRows));
    dirty = true;
    revalidate();
    return true;
}

bool EditorMeshTableBase::AppendRows(size_t numRows) {
    insertNewRows(static_cast<size_t>(GetNumberRows()), numRows);
    // For appends the grid message takes the count as its first argument, whereas inserts and
    // deletes take the position first and then the count.
    notifyGrid(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(numRows), 0);
    dirty = true;
    revalidate();
    return true;
}

bool EditorMeshTableBase::DeleteRows(size_t pos, size_t numRows) {
    const auto count = static_cast<size_t>(GetNumberRows());
    // Deleting at or past the end changes nothing and returns false; a count that runs past the
    // end is cut, e.g. 5 rows at position 8 of 10 removes 2.
    if (pos >= count)
        return false;
    numRows = std::min(numRows, count - pos);
    eraseRows(pos, numRows);
    notifyGrid(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(pos), static_cast<int>(numRows));
    dirty = true;
    revalidate();
    return true;
}

wxGridCellAttr* EditorMeshTableBase::baseAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) {
    return wxGridTableBase::GetAttr(row, col, kind);
}

wxGridCellAttr* EditorMeshTableBase::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) {
    wxGridCellAttr* base = baseAttr(row, col, kind);
    // The provider's attribute may be the whole column's: the row's colours go on a copy.
    wxGridCellAttr* attr = base ? base->Clone() : new wxGridCellAttr;
    if (base)
        base->DecRef();
    // Requests with a negative row get no row colouring.
    if (row < 0)
        return attr;
    const auto r = static_cast<unsigned>(row);
    if (const auto color = rowColor(r)) {
        attr->SetBackgroundColour(toWxColour(*color));
        // The text takes a colour that contrasts with the row's background.
        attr->SetTextColour(toWxColour(contrastColor(*color)));
    }
    // Error colours are set after the row's own colour, so they win.
    if (rowErrors.contains(r)) {
        attr->SetTextColour(toWxColour(errorTextColor()));
        attr->SetBackgroundColour(toWxColour(invalidFieldBackground()));
    } else if (!cellErrors.empty()) {
        // While a cell is in error, only the rows with messages can be edited.
        attr->SetReadOnly(true);
    }
    return attr;
}

void EditorMeshTableBase::setupColumns() {
    // Every column starts right-aligned; a subclass replaces columns after calling this, as
    // DirsTable does with column 0.
    for (int col = 0; col < GetNumberCols(); ++col) {
        auto* attr = new wxGridCellAttr;
        attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        SetColAttr(attr, col);
    }
}

bool EditorMeshTableBase::readOnlyColumn(unsigned col) const {
    wxGridCellAttrProvider* provider = GetAttrProvider();
    if (!provider)
        return false;
    // Asking with the Col kind returns only the column's attribute, so any row-specific settings
    // play no part.
    wxGridCellAttr* attr = provider->GetAttr(0, static_cast<int>(col), wxGridCellAttr::Col);
    const bool readOnly = attr && attr->IsReadOnly();
    if (attr)
        attr->DecRef();
    return readOnly;
}

// The defaults give no row colour and ignore colour and thickness changes; subclasses override the
// ones they support.
std::optional<Color> EditorMeshTableBase::rowColor(std::size_t) const { return std::nullopt; }
void EditorMeshTableBase::assignColor(std::size_t, std::optional<Color>) {}
void EditorMeshTableBase::assignThickness(std::size_t, std::optional<unsigned>) {}

void EditorMeshTableBase::setRowsColor(const std::vector<std::size_t>& rows, std::optional<Color> color) {
    for (std::size_t r : rows)
        assignColor(r, color);
    dirty = true;
    revalidate();
}

void EditorMeshTableBase::setRowsThickness(const std::vector<std::size_t>& rows, std::optional<unsigned> thickness) {
    for (std::size_t r : rows)
        assignThickness(r, thickness);
    dirty = true;
    revalidate();
}

void EditorMeshTableBase::revalidate() {
    // The rows are always applied to a fresh copy of initial, so nothing from an earlier apply
    // carries over.
    EditorMesh m = initial;
    TableErrors found;
    const bool ok = apply(m, found);
    // working is replaced even when apply reports failure.
    working = std::move(m);
    errors = std::move(found);
    cellErrors.clear();
    rowErrors.clear();
    for (const TableError& e : errors) {
        // Errors without a row stay in errors but mark no row.
        if (!e.row)
            continue;
        rowErrors.insert(*e.row);
        if (e.column)
            cellErrors.insert({*e.row, *e.column});
    }
    // action may be null, in which case no one is told the outcome.
    if (action)
        action->validated(ok);
    if (wxGrid* grid = GetView())
        grid->ForceRefresh();
}

RowSelection EditorMeshTableBase::selectedRows() const {
    // The toolkit's row count is not const.
    const int count = const_cast<EditorMeshTableBase*>(this)->GetNumberRows();
    RowSelection s(static_cast<std::size_t>(count), false);
    const wxGrid* grid = GetView();
    if (!grid)
        return s;
    for (const wxGridBlockCoords& b : grid->GetSelectedRowBlocks())
        for (int r = std::max(0, b.GetTopRow()); r <= b.GetBottomRow() && r < count; ++r)
            s[static_cast<std::size_t>(r)] = true;
    return s;
}

std::vector<std::size_t> EditorMeshTableBase::selectedRowList() const {
    const RowSelection s = selectedRows();
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i])
            out.push_back(i);
    return out;
}

void EditorMeshTableBase::setSelection(const RowSelection& selection) {
    wxGrid* grid = GetView();
    if (!grid)
        return;
    selecting_ = true;
    grid->ClearSelection();
    const int cols = std::max(1, GetNumberCols());
    // Each run of selected rows becomes one block across all columns, e.g. the flags 0,1,1,0,1
    // give one block for rows 1–2 and one for row 4.
    for (std::size_t i = 0; i < selection.size();) {
        if (!selection[i]) {
            ++i;
            continue;
        }
        std::size_t e = i;
        while (e + 1 < selection.size() && selection[e + 1])
            ++e;
        grid->SelectBlock(static_cast<int>(i), 0, static_cast<int>(e), cols - 1, true);
        i = e + 1;
    }
    selecting_ = false;
}

void EditorMeshTableBase::moveRows(const std::vector<std::size_t>& order) {
    // order[i] is the old index of the row that ends up at position i; the selection and the
    // cursor are read before the rows move.
    const RowSelection before = selectedRows();
    wxGrid* grid = GetView();
    const int cursor = grid ? grid->GetGridCursorRow() : -1;
    reorderRows(order);
    if (!grid)
        return;
    RowSelection after(order.size());
    int newCursor = -1;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // For example, with order {2,0,1} new row 0 is old row 2, so it is selected if old row 2
        // was, and a cursor on old row 2 moves to row 0.
        after[i] = isRowSelected(before, order[i]);
        if (static_cast<int>(order[i]) == cursor)
            newCursor = static_cast<int>(i);
    }
    setSelection(after);
    // The cursor is moved, and scrolled into view, only when its row changed.
    if (newCursor >= 0 && newCursor != cursor) {
        grid->SetGridCursor(newCursor, std::max(0, grid->GetGridCursorCol()));
        grid->MakeCellVisible(newCursor, std::max(0, grid->GetGridCursorCol()));
    }
    grid->ForceRefresh();
}

void EditorMeshTableBase::paste(const wxString& text, std::size_t row, unsigned col) {
    // Pasting is refused while a cell is in error, matching the read-only rows shown by GetAttr.
    if (!cellErrors.empty())
        return;
    wxString t = text;
    t.Replace("\r\n", "\n");
    t.Replace("\r", "\n");
    // After the line endings are unified, one trailing newline is dropped so that it does not
    // become an empty last row.
    if (t.EndsWith("\n"))
        t.RemoveLast();
    if (t.empty())
        return;
    // The '\0' escape character turns escaping off, so backslashes are pasted as they are.
    const wxArrayString lines = wxSplit(t, '\n', '\0');
    const auto count = static_cast<std::size_t>(GetNumberRows());
    if (row > count)
        row = count;
    // Missing rows are appended first, e.g. pasting 4 lines at row 8 of 10 appends 2 rows.
    if (row + lines.size() > count) {
        const std::size_t more = row + lines.size() - count;
        insertNewRows(count, more);
        notifyGrid(wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(more), 0);
    }
    std::set<unsigned> columns;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const wxArrayString cells = wxSplit(lines[i], '\t', '\0');
        for (std::size_t j = 0; j < cells.size(); ++j) {
            const auto c = static_cast<unsigned>(col + j);
            // Cells beyond the last column or in read-only columns are skipped; the rest of the
            // line still goes on.
            if (c >= static_cast<unsigned>(GetNumberCols()) || readOnlyColumn(c))
                continue;
            // Cells are trimmed at both ends before setCell; only the columns that took a value
            // are remembered.
            if (setCell(row + i, c, cells[j].Strip(wxString::both)))
                columns.insert(c);
        }
    }
    dirty = true;
    revalidate();
    // edited is called once for each column that took a value, after a single revalidation for the
    // whole paste.
    for (unsigned c : columns)
        edited(c);
}

} // namespace zel
