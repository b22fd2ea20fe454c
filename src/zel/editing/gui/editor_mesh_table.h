#pragma once

#include <algorithm>
#include <numeric>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <wx/grid.h>

#include "zel/editing/removal.h"
#include "zel/editing/table_rows.h"
#include "zel/model/editor_mesh.h"

namespace zel {

class TableActionBase;

// The data source of a table dialog's grid, apart from the type of its rows: the messages of the
// last validation, the model the dialog opened with and the one the rows make now. Every change of
// the rows is validated again at once; the hosting action shows the result and commits it.
class EditorMeshTableBase : public wxGridTableBase {
public:
    EditorMeshTableBase(TableActionBase* action, const EditorMesh& model);

    std::set<std::pair<unsigned, unsigned>> cellErrors; // (row, column) of the messages about a cell
    std::set<unsigned> rowErrors;                       // rows with a message
    TableErrors errors;                                 // of the last validation, in order
    bool dirty = false;                                 // edited since the last commit
    EditorMesh working;                                 // the model the rows make (the preview)
    const EditorMesh initial;                           // the model when the dialog opened
    TableActionBase* action;                            // null once the action has gone

    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    void SetValue(int row, int col, const wxString& value) override;
    bool InsertRows(size_t pos, size_t numRows) override;
    bool AppendRows(size_t numRows) override;
    bool DeleteRows(size_t pos, size_t numRows) override;
    wxGridCellAttr* GetAttr(int row, int col, wxGridCellAttr::wxAttrKind kind) override;

    // The rows written into the model; false when the model must not be accepted.
    virtual bool apply(EditorMesh& model, TableErrors& errors) = 0;
    virtual DeletionSummary deletionSummary(const std::vector<std::size_t>& rows) const = 0;
    // Column attributes: every column right-aligned and vertically centred.
    virtual void setupColumns();
    // The row's colour (none: the colour of the settings), validated at once.
    void setRowColor(std::size_t row, std::optional<Color> color) { setRowsColor({row}, color); }
    virtual std::optional<Color> rowColor(std::size_t row) const;
    void setRowThickness(std::size_t row, std::optional<unsigned> thickness) { setRowsThickness({row}, thickness); }
    // The same for many rows with one validation.
    void setRowsColor(const std::vector<std::size_t>& rows, std::optional<Color> color);
    void setRowsThickness(const std::vector<std::size_t>& rows, std::optional<unsigned> thickness);

    // The model again from the rows, the messages, the dialog's buttons and the view.
    void revalidate();
    // The rows selected in the grid.
    RowSelection selectedRows() const;
    std::vector<std::size_t> selectedRowList() const;
    // Tab-separated rows (as spreadsheets copy them) from the cell (row, col) on; rows past the
    // last are appended. One validation for the whole block.
    void paste(const wxString& text, std::size_t row, unsigned col);
    // Exactly these rows selected, without a validation per row.
    void setSelection(const RowSelection& selection);

protected:
    // The attribute the attribute provider has for the cell.
    wxGridCellAttr* baseAttr(int row, int col, wxGridCellAttr::wxAttrKind kind);
    // A row's colour or thickness, not validated yet; tables whose rows have none ignore them.
    virtual void assignColor(std::size_t row, std::optional<Color> color);
    virtual void assignThickness(std::size_t row, std::optional<unsigned> thickness);
    // The typed text of a cell taken into its row, without validating; false when it was refused.
    virtual bool setCell(std::size_t row, unsigned col, const wxString& text) = 0;
    // After an edit of the column is validated (the tables that sort by a column sort now).
    virtual void edited(unsigned col) { (void)col; }
    // New rows at pos, made for their places; the rows as they will stand, moved apart.
    virtual void insertNewRows(std::size_t pos, std::size_t n) = 0;
    virtual void eraseRows(std::size_t pos, std::size_t n) = 0;
    // The rows in the given order of their present indexes.
    virtual void reorderRows(const std::vector<std::size_t>& order) = 0;
    // Rows in this order from now on; the selection and the cursor go with their rows.
    void moveRows(const std::vector<std::size_t>& order);
    bool readOnlyColumn(unsigned col) const;
    void notifyGrid(int message, int a, int b);

private:
    bool selecting_ = false;
    friend class TableActionBase;
};

// The data source of a table dialog over rows of type Row, hosted by an action of type Action.
template <class Row, class Action> class EditorMeshTable : public EditorMeshTableBase {
public:
    // The hosting action attaches itself when it takes the table.
    explicit EditorMeshTable(const EditorMesh& model) : EditorMeshTableBase(nullptr, model) {}

    Action* hostAction() const { return static_cast<Action*>(action); }

    std::vector<Row> rows;

    int GetNumberRows() override { return static_cast<int>(rows.size()); }

    // A new row for position pos.
    virtual Row makeRow(std::size_t pos) = 0;

    std::optional<Color> rowColor(std::size_t row) const override {
        if constexpr (requires(Row r) { r.color; })
            return row < rows.size() ? rows[row].color : std::nullopt;
        else
            return (void)row, std::nullopt;
    }

    // Sorts the rows by less unless they are in order already.
    template <class Less> void sortRows(Less less) {
        if (std::is_sorted(rows.begin(), rows.end(), less))
            return;
        std::vector<std::size_t> order(rows.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return less(rows[a], rows[b]); });
        moveRows(order);
    }

    // Exactly the rows for which pred holds selected.
    template <class Pred> void selectRowsWhere(Pred pred) {
        RowSelection s(rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i)
            s[i] = pred(rows[i]);
        setSelection(s);
        revalidate();
    }

    // The rows for which pred holds change their selection and are scrolled into view; the
    // others keep theirs.
    template <class Pred> void toggleRowsWhere(Pred pred) {
        RowSelection s = selectedRows();
        s.resize(rows.size());
        std::optional<std::size_t> first;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (pred(rows[i])) {
                s[i] = !s[i];
                if (!first)
                    first = i;
            }
        setSelection(s);
        if (first)
            if (auto* grid = GetView())
                grid->MakeCellVisible(static_cast<int>(*first), 0);
        revalidate();
    }

protected:
    void assignColor(std::size_t row, std::optional<Color> color) override {
        if constexpr (requires(Row r) { r.color; }) {
            if (row < rows.size())
                rows[row].color = color;
        } else {
            (void)row;
            (void)color;
        }
    }
    void insertNewRows(std::size_t pos, std::size_t n) override {
        for (std::size_t k = 0; k < n; ++k) {
            Row row = makeRow(pos + k);
            rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(std::min(pos + k, rows.size())), std::move(row));
        }
    }
    void eraseRows(std::size_t pos, std::size_t n) override {
        pos = std::min(pos, rows.size());
        n = std::min(n, rows.size() - pos);
        rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(pos), rows.begin() + static_cast<std::ptrdiff_t>(pos + n));
    }
    void reorderRows(const std::vector<std::size_t>& order) override {
        std::vector<Row> sorted;
        sorted.reserve(rows.size());
        for (std::size_t i : order)
            sorted.push_back(std::move(rows[i]));
        rows = std::move(sorted);
    }
};

} // namespace zel
