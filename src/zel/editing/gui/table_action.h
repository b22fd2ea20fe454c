#pragma once

#include <optional>

#include "zel/editing/gui/dialog_action.h"
#include "zel/editing/gui/editor_mesh_table.h"

class wxGrid;
class wxListBox;

namespace zel {

// The dialog action that hosts a table: the grid over it, the buttons that insert and delete
// rows, the messages of the validation under the grid and the colour for the selected rows. The
// preview is the table's working model; every edit that leaves no message is committed at once.
class TableActionBase : public DialogAction {
public:
    // The table is owned by the grid once the dialog is built (by this action until then); it
    // reports to this action from now on.
    TableActionBase(ActionHost* host, const wxString& title, const wxString& storageKey, Color defaultColor,
                    EditorMeshTableBase* table);
    ~TableActionBase() override;

    EditorMesh result() const override;

    wxGrid* grid() const { return grid_; }
    wxListBox* errorList() const { return errorList_; }
    EditorMeshTableBase* tableBase() const { return table_; }
    const std::optional<Color>& colorChoice() const { return colorChoice_; }

    // The table has validated its rows: OK follows the result, the messages are shown, the view
    // redraws, and an edit that left no message at all enters the history.
    void validated(bool ok);
    // One row after the cursor's (the first row without a cursor), selected and opened for typing;
    // nothing while a row has a message.
    void insertRow();
    // The selected rows, after the question what goes with them.
    void deleteSelectedRows();
    // The grid's cursor to the row and cell of the message, and that row selected.
    void goToError(std::size_t index);
    // The clipboard's text into the grid from its cursor on.
    void pasteClipboard();
    // The colour choice onto every selected row.
    void applyColor();

protected:
    virtual void showErrors(const TableErrors& errors);
    // The concrete action's own controls, put between the row buttons and the colour.
    virtual wxSizer* buildExtraControls() { return nullptr; }
    virtual bool hasColorInput() const { return true; }
    // The grid over the table and the message list under it.
    wxSizer* buildGridArea();
    // "Insert" above "Delete".
    wxSizer* buildRowButtons();
    wxSizer* buildInputs() override;
    void doInitialize() override;
    void doDeinitialize() override;

    wxString storageKey_;
    std::optional<Color> colorChoice_;
    Color defaultColor_;

private:
    void detachTable();

    wxGrid* grid_ = nullptr;
    EditorMeshTableBase* table_;
    wxListBox* errorList_ = nullptr;
    TableErrors shownErrors_;
    bool tableOwnedByGrid_ = false;
};

// A table action over a table of type Table.
template <class Table> class TableAction : public TableActionBase {
public:
    TableAction(ActionHost* host, const wxString& title, const wxString& storageKey, Color defaultColor, Table* table)
        : TableActionBase(host, title, storageKey, defaultColor, table) {}

    Table* table() const { return static_cast<Table*>(tableBase()); }
};

} // namespace zel
