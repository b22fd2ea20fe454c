#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxButton;
class wxListCtrl;

namespace zel {

// The offer of the work that a program which ended without saving left in recovery files: one
// row per model with its title, its file and the time of the last autosave. The user restores or
// discards the selected rows, which then leave the list; the dialog ends when none is left, or
// when the user keeps the rest for the next start ("Keep for later", Escape).
class RecoveryDialog : public wxDialog {
public:
    struct Row {
        wxString title;
        wxString file; // empty for a model that was never saved
        wxDateTime time;
    };

    RecoveryDialog(wxWindow* parent, const std::vector<Row>& rows);

    // Called with a row's index among the rows given, as the user restores or discards it.
    std::function<void(std::size_t)> onRestore;
    std::function<void(std::size_t)> onDiscard;

    wxListCtrl* list() const { return list_; }
    wxButton* restoreButton() const { return restore_; }
    wxButton* discardButton() const { return discard_; }
    // The indices of the rows still listed, top to bottom.
    const std::vector<std::size_t>& rowsLeft() const { return rows_; }

private:
    // Restores or discards the selected rows (or the one given), top to bottom.
    void act(bool restore, long only = -1);
    void finish(int code);
    // Restore and Discard need a selected row.
    void updateButtons();

    wxListCtrl* list_ = nullptr;
    wxButton* restore_ = nullptr;
    wxButton* discard_ = nullptr;
    std::vector<std::size_t> rows_;
};

} // namespace zel
