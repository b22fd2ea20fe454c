#pragma once

#include "zel/editing/edge_rows.h"
#include "zel/editing/gui/editor_mesh_table.h"
#include "zel/editing/gui/table_action.h"

namespace zel {

class EdgesAction;

// The lines of a model as rows: the names of their two ends.
class EdgesTable : public EditorMeshTable<Edge, EdgesAction> {
public:
    explicit EdgesTable(const EditorMesh& model);

    int GetNumberCols() override { return 2; }
    wxString GetValue(int row, int col) override;
    wxString GetColLabelValue(int col) override;
    Edge makeRow(std::size_t pos) override;
    bool apply(EditorMesh& model, TableErrors& errors) override;
    DeletionSummary deletionSummary(const std::vector<std::size_t>& rows) const override;

    // A click on point p while start is pending: the line between them goes or comes (selected).
    void clickLine(const std::string& start, const std::string& p);
    // The row of the line between a and b (in either order) changes its selection.
    void toggleLineRow(const std::string& a, const std::string& b);

protected:
    bool setCell(std::size_t row, unsigned col, const wxString& text) override;
    void assignThickness(std::size_t row, std::optional<unsigned> thickness) override;
};

// The "Lines" dialog. Clicking two points adds the line between them, or removes it.
class EdgesAction : public TableAction<EdgesTable> {
public:
    EdgesAction(ActionHost* host, const EditorMesh& model);

    bool onClick(const Project& project, float x, float y, bool ctrl) override;
    void draw(DrawCtx& ctx) override;

    const std::optional<std::string>& pendingStart() const { return pending_; }

protected:
    wxSizer* buildExtraControls() override;

private:
    std::optional<std::string> pending_;
    std::optional<unsigned> thickness_;
};

} // namespace zel
