#pragma once

#include "zel/editing/gui/editor_mesh_table.h"
#include "zel/editing/gui/table_action.h"
#include "zel/editing/vertex_rows.h"

namespace zel {

class VerticesAction;

// The points of a model as rows: name and three coordinates about the ref point.
class VerticesTable : public EditorMeshTable<VertexRow, VerticesAction> {
public:
    VerticesTable(const EditorMesh& model, LengthUnit lengthUnit, AngleUnit angleUnit);

    int GetNumberCols() override { return 4; }
    wxString GetValue(int row, int col) override;
    wxString GetColLabelValue(int col) override;
    VertexRow makeRow(std::size_t pos) override;
    bool apply(EditorMesh& model, TableErrors& errors) override;
    DeletionSummary deletionSummary(const std::vector<std::size_t>& rows) const override;

    // Exactly the rows of these names selected.
    void selectRowsByKey(const NameSet& names);
    // The rows of this name change their selection.
    void toggleRowsByKey(const std::string& name);
    void sortRows();

    // How the rows are shown and ordered; the units come from the settings when the dialog opens.
    LengthUnit lengthUnit;
    AngleUnit angleUnit;
    CoordSystem coordSystem = CoordSystem::CARTESIAN;
    VertexSort sortMode = VertexSort::BY_NAME;

protected:
    bool setCell(std::size_t row, unsigned col, const wxString& text) override;
    void edited(unsigned col) override;
    void insertNewRows(std::size_t pos, std::size_t n) override;
};

// The "Points" dialog.
class VerticesAction : public TableAction<VerticesTable> {
public:
    VerticesAction(ActionHost* host, const EditorMesh& model);

    bool onClick(const Project& project, float x, float y, bool ctrl) override;
    bool acceptsVertexSelection() const override { return true; }
    void setVertexSelection(const NameSet& names) override;

    void setCoordSystem(CoordSystem system);
    void setSortMode(VertexSort mode);

protected:
    wxSizer* buildExtraControls() override;
};

} // namespace zel
