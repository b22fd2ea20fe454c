/*
 * Declares the directions table and its dialog. DirsTable answers the grid's questions about
 * cells, types and column titles over DirRow rows and takes edits back. DirsAction owns one of
 * these tables, passes clicks in the view and outside direction selections to it, and adds the
 * sort controls.
 */
#pragma once

#include "zel/editing/dir_rows.h"
#include "zel/editing/gui/editor_mesh_table.h"
#include "zel/editing/gui/table_action.h"

namespace zel {

// The forward declaration is needed because DirsTable names its action as a template argument
// before DirsAction is defined.
class DirsAction;

// The directions of a model as rows: number (read-only), point and two angles.
class DirsTable : public EditorMeshTable<DirRow, DirsAction> {
public:
    DirsTable(const EditorMesh& model, AngleUnit angleUnit);

    // There are four columns: the number, the point, the azimuth and the elevation.
    int GetNumberCols() override { return 4; }
    wxString GetValue(int row, int col) override;
    wxString GetColLabelValue(int col) override;
    wxString GetTypeName(int row, int col) override;
    bool CanGetValueAs(int row, int col, const wxString& typeName) override;
    bool CanSetValueAs(int row, int col, const wxString& typeName) override;
    long GetValueAsLong(int row, int col) override;
    DirRow makeRow(std::size_t pos) override;
    bool apply(EditorMesh& model, TableErrors& errors) override;
    DeletionSummary deletionSummary(const std::vector<std::size_t>& rows) const override;
    void setupColumns() override;

    void selectRowsByKey(const IdSet& ids);
    void toggleRowsByKey(unsigned id);
    void sortRows();

    // This is the unit angles are shown and parsed in; DirsAction sets it from the settings at
    // construction.
    AngleUnit angleUnit;
    // Rows keep their original order until setSortMode changes this and resorts.
    DirSort sortMode = DirSort::KEEP_ORDER;

protected:
    bool setCell(std::size_t row, unsigned col, const wxString& text) override;
    void edited(unsigned col) override;
};

// The "Directions" dialog.
class DirsAction : public TableAction<DirsTable> {
public:
    DirsAction(ActionHost* host, const EditorMesh& model);

    bool onClick(const Project& project, float x, float y, bool ctrl) override;
    // This action takes part in direction selection, which is delivered through setDirSelection.
    bool acceptsDirSelection() const override { return true; }
    void setDirSelection(const IdSet& ids) override;
    void setSortMode(DirSort mode);

protected:
    wxSizer* buildExtraControls() override;
};

} // namespace zel
