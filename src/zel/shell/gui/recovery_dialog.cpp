/*
 * Lists the recovery rows in a report list and lets the user restore or discard the selected ones.
 * rows_ maps each list position to the row's index in the caller's vector. act removes the chosen
 * items from the list and from rows_ in step, so the two stay aligned, and then passes the
 * original indices to onRestore or onDiscard. updateButtons follows every change of the selection,
 * and finish closes the dialog once rows_ is empty.
 */
#include "zel/shell/gui/recovery_dialog.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "zel/editing/gui/layout.h"

namespace zel {

RecoveryDialog::RecoveryDialog(wxWindow* parent, const std::vector<Row>& rows)
    : wxDialog(parent, wxID_ANY, _("Recover unsaved models"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog") {
    auto* panel = new wxPanel(this);
    auto* text = new wxStaticText(
        panel, wxID_ANY,
        _("ZEL ended before these models were saved. Restore a model to go on where you left "
          "off: it opens as it was, with its changes not yet saved. Discard a model to throw its "
          "changes away."));
    text->Wrap(FromDIP(480));
    list_ = new wxListCtrl(panel, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(560, 160)),
                           wxLC_REPORT | wxBORDER_SUNKEN, wxDefaultValidator, "list");
    list_->AppendColumn(_("Model"), wxLIST_FORMAT_LEFT, FromDIP(140));
    list_->AppendColumn(_("File"), wxLIST_FORMAT_LEFT, FromDIP(270));
    list_->AppendColumn(_("Autosaved"), wxLIST_FORMAT_LEFT, FromDIP(140));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const long item = list_->InsertItem(static_cast<long>(i), rows[i].title);
        // An empty file means a model that was never saved, so the cell shows a placeholder
        // instead of staying blank.
        list_->SetItem(item, 1, rows[i].file.empty() ? _("(never saved)") : rows[i].file);
        // An invalid time leaves the cell empty; %x %X is the locale's date and time.
        list_->SetItem(item, 2, rows[i].time.IsValid() ? rows[i].time.Format("%x %X") : wxString());
        // At first, list position i holds row i; act keeps this mapping as items are removed.
        rows_.push_back(i);
    }
    // The time takes what its header or its text needs, whichever is wider.
    list_->SetColumnWidth(2, wxLIST_AUTOSIZE_USEHEADER);
    // The first row starts selected and focused, so Return or Restore acts on it without a click.
    if (!rows.empty())
        list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);

    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(text, wxSizerFlags().Expand().Border(wxALL));
    content->Add(list_, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM));
    panel->SetSizer(content);

    restore_ = new wxButton(this, wxID_ANY, _("&Restore"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    discard_ = new wxButton(this, wxID_ANY, _("&Discard"), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    auto* later = new wxButton(this, wxID_CANCEL, _("Keep for later"), wxDefaultPosition,
                               wxDefaultSize, 0, wxDefaultValidator, "button");
    restore_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(true); });
    discard_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(false); });
    // A double click or Return on a row restores it.
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& e) { act(true, e.GetIndex()); });
    const auto enable = [this](wxListEvent& e) {
        // Skip lets the list control go on with its own handling of the event.
        e.Skip();
        updateButtons();
    };
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, enable);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, enable);
    restore_->SetDefault();
    // Escape ends the dialog like Keep for later, and the remaining rows go to no handler.
    SetEscapeId(wxID_CANCEL);

    SetSizerAndFit(joinPanelAndButtons(panel, buildButtonBar({restore_, discard_, later})));
    CentreOnParent();
    list_->SetFocus();
}

void RecoveryDialog::act(bool restore, long only) {
    std::vector<long> items;
    // Only row activation passes an item; the buttons pass -1 and take the whole selection.
    if (only >= 0) {
        items.push_back(only);
    } else {
        // GetNextItem walks the selected items in ascending order, so items is sorted top to
        // bottom.
        for (long i = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); i >= 0;
             i = list_->GetNextItem(i, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
            items.push_back(i);
    }
    // The items go from the bottom up, so the items above keep their positions; the handlers
    // then take the rows top to bottom.
    std::vector<std::size_t> chosen;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const auto item = static_cast<std::size_t>(*it);
        // A position with no entry in rows_ is skipped rather than indexed.
        if (item >= rows_.size())
            continue;
        // Walking backwards and inserting at the front gives top-to-bottom order: with items 1 and
        // 3 selected, item 3's row goes in first, then item 1's row is put before it.
        chosen.insert(chosen.begin(), rows_[item]);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(item));
        list_->DeleteItem(*it);
    }
    // The handlers run only after every removal; with no handler set, the rows just leave the
    // list.
    const auto& handler = restore ? onRestore : onDiscard;
    for (const std::size_t row : chosen)
        if (handler)
            handler(row);
    // Once the last row is gone, the dialog ends with wxID_OK, unlike the wxID_CANCEL of Keep for
    // later.
    if (rows_.empty()) {
        finish(wxID_OK);
        return;
    }
    // The keyboard goes on at the top row when the selected ones have gone.
    if (list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) < 0)
        list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    updateButtons();
}

void RecoveryDialog::updateButtons() {
    const bool any = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED) >= 0;
    restore_->Enable(any);
    discard_->Enable(any);
}

void RecoveryDialog::finish(int code) {
    // A dialog shown without ShowModal cannot use EndModal, so it hides instead.
    if (IsModal())
        EndModal(code);
    else
        Hide();
}

} // namespace zel
