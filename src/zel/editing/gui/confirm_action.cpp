/*
 * Runs a yes/no confirmation before an action applies. doInitialize asks the subclass for a
 * question, and when there is none it accepts at once without building any window. Otherwise it
 * builds a modeless dialog with the message and OK and Cancel buttons: OK leads to accept, while
 * Cancel or closing from the title bar leads to reject. releaseDialog is called from both
 * doDeinitialize and the destructor; it unbinds every handler before the dialog is destroyed and
 * returns early once dialog_ is null, so a second call does nothing.
 */
#include "zel/editing/gui/confirm_action.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>

#include "zel/editing/gui/layout.h"

namespace zel {

ConfirmAction::ConfirmAction(ActionHost* host, wxWindow* parent, const wxString& changeName,
                             const wxString& title)
    : Action(host), parent_(parent), changeName_(changeName), title_(title) {}

ConfirmAction::~ConfirmAction() { releaseDialog(); }

void ConfirmAction::doInitialize() {
    const std::optional<wxString> text = question();
    // On this path no dialog is created, so dialog() stays null and releaseDialog later has
    // nothing to release.
    if (!text) {
        accept();
        return;
    }
    dialog_ = new wxDialog(parent_, wxID_ANY, title_, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                           "dialog");
    auto* message = new wxStaticText(dialog_, wxID_ANY, *text);
    auto* ok = new wxButton(dialog_, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                            "button");
    auto* cancel = new wxButton(dialog_, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    dialog_->SetSizerAndFit(joinPanelAndButtons(message, buildButtonBar({ok, cancel})));
    ok->Bind(wxEVT_BUTTON, &ConfirmAction::onOk, this);
    cancel->Bind(wxEVT_BUTTON, &ConfirmAction::onCancel, this);
    dialog_->Bind(wxEVT_CLOSE_WINDOW, &ConfirmAction::onClose, this);
    ok->SetDefault();
    dialog_->CentreOnParent();
    dialog_->Show();
}

void ConfirmAction::doDeinitialize() { releaseDialog(); }

void ConfirmAction::releaseDialog() {
    if (!dialog_)
        return;
    // The dialog goes at the next idle time; nothing it sends until then may reach this action.
    dialog_->Unbind(wxEVT_CLOSE_WINDOW, &ConfirmAction::onClose, this);
    if (auto* ok = dialog_->FindWindow(wxID_OK))
        ok->Unbind(wxEVT_BUTTON, &ConfirmAction::onOk, this);
    if (auto* cancel = dialog_->FindWindow(wxID_CANCEL))
        cancel->Unbind(wxEVT_BUTTON, &ConfirmAction::onCancel, this);
    dialog_->Hide();
    dialog_->Destroy();
    dialog_ = nullptr;
}

void ConfirmAction::onOk(wxCommandEvent&) {
    // Accepting may drop the last owner of this action; the locked pointer keeps it alive until
    // the handler returns.
    const auto keep = weak_from_this().lock();
    accept();
}

void ConfirmAction::onCancel(wxCommandEvent&) {
    const auto keep = weak_from_this().lock();
    reject();
}

void ConfirmAction::onClose(wxCloseEvent& e) {
    // Vetoing stops the toolkit from closing the dialog on its own, so the dialog is removed only
    // through releaseDialog.
    if (e.CanVeto())
        e.Veto();
    const auto keep = weak_from_this().lock();
    reject();
}

} // namespace zel
