/*
 * Implements the dialog action around an editable wxGrid. The action builds the grid with its
 * error list, the row buttons, any extra controls and the colour input. Each revalidate of the
 * table ends in validated(), which drives the OK button, the message list, the preview and the
 * commits. Ownership of the table passes from the action to the grid in buildGridArea, and
 * tableOwnedByGrid_ records that. The table's back-pointer to the action is cleared on
 * deinitialize and on destruction.
 */
#include "zel/editing/gui/table_action.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "zel/display/gui/colour.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/gui/window_geometry.h"
#include "zel/editing/input_values.h"

namespace zel {

TableActionBase::TableActionBase(ActionHost* host, const wxString& title, const wxString& storageKey,
                                 Color defaultColor, EditorMeshTableBase* table)
    : DialogAction(host, title, storageKey), storageKey_(storageKey), colorChoice_(defaultColor),
      defaultColor_(defaultColor), table_(table) {
    // The table reports to this action through this pointer until detachTable clears it.
    table_->action = this;
}

TableActionBase::~TableActionBase() {
    detachTable();
    // Until buildGridArea hands the table to the grid, the action owns it and deletes it here;
    // after that the grid deletes it.
    if (!tableOwnedByGrid_)
        delete table_;
}

void TableActionBase::detachTable() {
    if (table_)
        table_->action = nullptr;
}

// The preview and the final result are both the table's working model as it stands.
EditorMesh TableActionBase::result() const { return table_->working; }

void TableActionBase::validated(bool ok) {
    // The OK button is looked up on each call; without a dialog or button this step is skipped.
    if (wxDialog* d = dialog())
        if (wxWindow* okButton = d->FindWindow(wxID_OK))
            okButton->Enable(ok);
    showErrors(table_->errors);
    // The OK state and messages update in any state, but the preview and the history only while
    // the action is active.
    if (state() != State::ACTIVE)
        return;
    change();
    // dirty is cleared before the commit, so a later validation of the same state commits nothing
    // again.
    if (table_->errors.empty() && table_->dirty) {
        table_->dirty = false;
        commit();
    }
}

void TableActionBase::showErrors(const TableErrors& errors) {
    // The errors are stored even without a list, so goToError indexes the same messages the user
    // sees.
    shownErrors_ = errors;
    if (!errorList_)
        return;
    wxArrayString items;
    items.reserve(errors.size());
    for (const TableError& e : errors)
        items.Add(e.message);
    // Freeze and Thaw keep the list from repainting while all of its items are replaced.
    errorList_->Freeze();
    errorList_->Set(items);
    errorList_->Thaw();
    errorList_->SetForegroundColour(toWxColour(Color{192, 31, 4}));
    // Only a change between no messages and some messages shows or hides the list, and only then
    // are the dialog and panel laid out again.
    if (errorList_->IsShown() != !errors.empty()) {
        errorList_->Show(!errors.empty());
        if (wxDialog* d = dialog())
            d->Layout();
        panel()->Layout();
    }
}

wxSizer* TableActionBase::buildGridArea() {
    wxPanel* parent = panel();
    grid_ = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "grid");
    // Passing true hands ownership to the grid; the flag tells the destructor not to delete the
    // table as well.
    grid_->SetTable(table_, true, wxGrid::wxGridSelectRows);
    tableOwnedByGrid_ = true;
    grid_->SetRowLabelSize(0);
    grid_->SetColLabelSize(grid_->GetColLabelSize() + parent->FromDIP(10));
    grid_->AutoSizeColumns(false);
    // After autosizing to their content, columns get at least 80 DIP each.
    for (int col = 0; col < grid_->GetNumberCols(); ++col)
        grid_->SetColSize(col, std::max(grid_->GetColSize(col), parent->FromDIP(80)));
    // The minimum width is the grid's best width plus 20 DIP, and the minimum height is 200 DIP.
    grid_->SetMinSize(wxSize(grid_->GetBestSize().x + parent->FromDIP(20), parent->FromDIP(200)));
    rememberColumnWidths(storageKey_, grid_);

    errorList_ = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                               wxDefaultValidator, "listBox");
    // The list is capped at 100 DIP high and stays hidden until showErrors has messages.
    errorList_->SetMaxSize(wxSize(-1, parent->FromDIP(100)));
    errorList_->Hide();

    grid_->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        // Holds a strong reference for as long as the handler runs, in case what it triggers drops
        // the others.
        const auto keep = weak_from_this().lock();
        // Insert and Delete act only with no modifiers and V only with Ctrl alone; every other key
        // is skipped on to the grid.
        if (e.GetKeyCode() == WXK_INSERT && !e.HasAnyModifiers())
            insertRow();
        else if (e.GetKeyCode() == WXK_DELETE && !e.HasAnyModifiers())
            deleteSelectedRows();
        else if (e.GetKeyCode() == 'V' && e.GetModifiers() == wxMOD_CONTROL)
            pasteClipboard();
        else
            e.Skip();
    });
    grid_->Bind(wxEVT_GRID_RANGE_SELECTED, [this](wxGridRangeSelectEvent& e) {
        // Skipped first so the grid still handles the selection itself.
        e.Skip();
        // Selections that the table makes itself (selecting_ set) do not start another validation.
        if (!table_->selecting_)
            table_->revalidate();
    });
    errorList_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent& e) {
        // A negative selection, as on deselection, is ignored.
        if (e.GetSelection() >= 0)
            goToError(static_cast<std::size_t>(e.GetSelection()));
    });

    auto* area = new wxBoxSizer(wxVERTICAL);
    area->Add(grid_, wxSizerFlags(1).Expand());
    area->Add(errorList_, wxSizerFlags(0).Expand());
    return area;
}

wxSizer* TableActionBase::buildRowButtons() {
    wxPanel* parent = panel();
    auto* insert = new wxButton(parent, wxID_ANY, _("Insert"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "insertButton");
    auto* remove = new wxButton(parent, wxID_ANY, _("Delete"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "deleteButton");
    insert->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const auto keep = weak_from_this().lock();
        insertRow();
    });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const auto keep = weak_from_this().lock();
        deleteSelectedRows();
    });
    return stackTight({insert, remove});
}

wxSizer* TableActionBase::buildInputs() {
    wxPanel* parent = panel();
    wxSizer* area = buildGridArea();
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(buildRowButtons(), wxSizerFlags(0).Expand());
    // Both gaps are added even when there are no extra controls.
    right->Add(buildGap(), wxSizerFlags(0));
    if (wxSizer* extra = buildExtraControls())
        right->Add(extra, wxSizerFlags(0).Expand());
    right->Add(buildGap(), wxSizerFlags(0));
    if (hasColorInput())
        right->Add(buildOptionalColorInput(
                       parent, defaultColor_, [this] { return colorChoice_; },
                       [this](const std::optional<Color>& c) { colorChoice_ = c; }, [this] { applyColor(); }),
                   wxSizerFlags(0).Expand());
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(area, wxSizerFlags(1).Expand().Border(wxALL));
    sizer->Add(right, wxSizerFlags(0).Border(wxTOP | wxBOTTOM | wxRIGHT));
    // Columns are set up and validated once the grid exists; the OK button is not there yet, so
    // doInitialize validates again.
    table_->setupColumns();
    table_->revalidate();
    return sizer;
}

void TableActionBase::doInitialize() {
    DialogAction::doInitialize();
    // While a cell is being edited, Escape gives up the edit and leaves the dialog open.
    dialog()->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE && grid_ && grid_->IsCellEditControlShown()) {
            // GetCellEditor returns a reference-counted editor, which DecRef releases; Reset
            // restores the cell's value from before the edit.
            const int row = grid_->GetGridCursorRow(), col = grid_->GetGridCursorCol();
            if (wxGridCellEditor* editor = grid_->GetCellEditor(row, col)) {
                editor->Reset();
                editor->DecRef();
            }
            grid_->DisableCellEditControl();
            // Returning without Skip swallows the key.
            return;
        }
        e.Skip();
    });
    // The OK button exists only now.
    table_->revalidate();
}

// Clearing these pointers makes every method that checks grid_ do nothing once the dialog is gone.
void TableActionBase::doDeinitialize() {
    detachTable();
    grid_ = nullptr;
    errorList_ = nullptr;
    DialogAction::doDeinitialize();
}

void TableActionBase::insertRow() {
    // Refused while any row carries its own messages.
    if (!grid_ || !table_->rowErrors.empty())
        return;
    const int cursor = grid_->GetGridCursorRow();
    // For example, a cursor on row 3 of 10 inserts at 4, and no cursor (-1) inserts at 0; the min
    // keeps pos within the row count.
    const int pos = cursor < 0 ? 0 : std::min(cursor + 1, grid_->GetNumberRows());
    grid_->InsertRows(pos, 1);
    // Sized to the new row count, with only the new row selected.
    RowSelection only(static_cast<std::size_t>(grid_->GetNumberRows()));
    only[static_cast<std::size_t>(pos)] = true;
    table_->setSelection(only);
    grid_->SetGridCursor(pos, 0);
    grid_->MakeCellVisible(pos, 0);
    table_->revalidate();
    grid_->SetFocus();
    grid_->EnableCellEditControl();
}

void TableActionBase::deleteSelectedRows() {
    if (!grid_)
        return;
    const std::vector<std::size_t> rows = table_->selectedRowList();
    if (rows.empty())
        return;
    // The question lists what deleting these rows would take with them.
    const wxString text = deletionQuestion(table_->deletionSummary(rows));
    wxMessageDialog ask(dialog(), text, _("Confirm deletion"), wxOK | wxCANCEL | wxICON_QUESTION);
    ask.SetOKCancelLabels(_("Delete"), _("Do not delete"));
    // Any answer but OK, closing the box included, deletes nothing.
    if (ask.ShowModal() != wxID_OK)
        return;
    // Ascending, each at its index less the rows already gone; one validation for all of them.
    wxGridUpdateLocker lock(grid_);
    std::size_t gone = 0;
    std::size_t i = 0;
    // Runs of consecutive indices are erased together. For example, rows {2,3,4,7} erase 3 rows at
    // 2, then 1 row at 7-3=4.
    while (i < rows.size()) {
        std::size_t e = i;
        while (e + 1 < rows.size() && rows[e + 1] == rows[e] + 1)
            ++e;
        table_->eraseRows(rows[i] - gone, e - i + 1);
        table_->notifyGrid(wxGRIDTABLE_NOTIFY_ROWS_DELETED, static_cast<int>(rows[i] - gone), static_cast<int>(e - i + 1));
        gone += e - i + 1;
        i = e + 1;
    }
    // The selection is cleared because the indices have shifted; dirty lets the following
    // validation commit.
    table_->setSelection({});
    table_->dirty = true;
    table_->revalidate();
}

void TableActionBase::goToError(std::size_t index) {
    if (!grid_ || index >= shownErrors_.size())
        return;
    const TableError e = shownErrors_[index];
    // A message without a row, or whose row no longer exists, leaves the cursor where it is.
    if (!e.row || *e.row >= static_cast<unsigned>(grid_->GetNumberRows()))
        return;
    const int row = static_cast<int>(*e.row);
    // A message without a column goes to column 0.
    const int col = static_cast<int>(e.column.value_or(0));
    grid_->SetFocus();
    grid_->SetGridCursor(row, col);
    grid_->MakeCellVisible(row, col);
    RowSelection only(static_cast<std::size_t>(grid_->GetNumberRows()));
    only[*e.row] = true;
    table_->setSelection(only);
    table_->revalidate();
}

void TableActionBase::pasteClipboard() {
    if (!grid_)
        return;
    wxString text;
    // A clipboard that cannot be opened or holds no Unicode text leaves text empty, and paste is
    // still called with it.
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) {
            wxTextDataObject data;
            wxTheClipboard->GetData(data);
            text = data.GetText();
        }
        wxTheClipboard->Close();
    }
    // A missing cursor (-1) counts as row or column 0.
    const int row = std::max(0, grid_->GetGridCursorRow());
    const int col = std::max(0, grid_->GetGridCursorCol());
    table_->paste(text, static_cast<std::size_t>(row), static_cast<unsigned>(col));
}

void TableActionBase::applyColor() {
    // An empty choice (nullopt) is passed on unchanged.
    table_->setRowsColor(table_->selectedRowList(), colorChoice_);
}

} // namespace zel
