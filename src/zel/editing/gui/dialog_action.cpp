#include "zel/editing/gui/dialog_action.h"

#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/panel.h>

#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/gui/window_geometry.h"

namespace zel {

DialogAction::DialogAction(ActionHost* host, const wxString& title, const wxString& placementKey)
    : Action(host), changeName_(wxGetTranslation(title)), placementKey_(placementKey) {
    dialog_ = new wxDialog(host->dialogParent(), wxID_ANY, changeName_, wxDefaultPosition,
                           wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog");
    panel_ = new wxPanel(dialog_, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                         "panel");
}

DialogAction::~DialogAction() {
    wxASSERT_MSG(!dialog_, "DialogAction was not deinitialized");
    releaseDialog();
}

wxString DialogAction::okLabel() const { return _("OK"); }

void DialogAction::doInitialize() {
    panel_->SetSizer(buildInputs());
    auto* ok = new wxButton(dialog_, wxID_OK, okLabel(), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "button");
    // Return in a field confirms, as it does in every dialog.
    ok->SetDefault();
    std::vector<wxButton*> buttons{ok};
    if (const wxString label = closeLabel(); !label.empty()) {
        auto* close = new wxButton(dialog_, wxID_CANCEL, label, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "button");
        close->Bind(wxEVT_BUTTON, &DialogAction::onCloseButton, this);
        buttons.push_back(close);
    }
    dialog_->SetSizerAndFit(joinPanelAndButtons(panel_, buildButtonBar(buttons)));
    rememberWindowGeometry(placementKey_, dialog_);
    // Bound on the buttons themselves: the dialog's own handling would only hide a modeless dialog.
    ok->Bind(wxEVT_BUTTON, &DialogAction::onOkButton, this);
    dialog_->Bind(wxEVT_CLOSE_WINDOW, &DialogAction::onClose, this);
    // Escape cancels. Left to the toolkit, a dialog without a cancel button would take it for a
    // click on OK.
    dialog_->Bind(wxEVT_CHAR_HOOK, &DialogAction::onCharHook, this);
    dialog_->Show();
}

void DialogAction::doDeinitialize() {
    wxASSERT_MSG(dialog_, "DialogAction was deinitialized more than once");
    releaseDialog();
}

void DialogAction::releaseDialog() {
    if (!dialog_)
        return;
    // The dialog goes at the next idle time; until then nothing it sends may reach this action,
    // which may be gone by then.
    dialog_->Unbind(wxEVT_CLOSE_WINDOW, &DialogAction::onClose, this);
    dialog_->Unbind(wxEVT_CHAR_HOOK, &DialogAction::onCharHook, this);
    if (auto* ok = dialog_->FindWindow(wxID_OK))
        ok->Unbind(wxEVT_BUTTON, &DialogAction::onOkButton, this);
    if (auto* close = dialog_->FindWindow(wxID_CANCEL))
        close->Unbind(wxEVT_BUTTON, &DialogAction::onCloseButton, this);
    dialog_->Hide();
    dialog_->Destroy();
    dialog_ = nullptr;
    panel_ = nullptr;
}

void DialogAction::onOkButton(wxCommandEvent&) {
    // Accepting may release the last reference to this action; it stays alive until here.
    const auto keep = weak_from_this().lock();
    onOk();
}

void DialogAction::onCloseButton(wxCommandEvent&) {
    const auto keep = weak_from_this().lock();
    onCancel();
}

void DialogAction::onCharHook(wxKeyEvent& e) {
    if (e.GetKeyCode() != WXK_ESCAPE || e.HasAnyModifiers()) {
        e.Skip();
        return;
    }
    const auto keep = weak_from_this().lock();
    onCancel();
}

void DialogAction::onClose(wxCloseEvent& e) {
    // The dialog stays until the action lets it go.
    if (e.CanVeto())
        e.Veto();
    const auto keep = weak_from_this().lock();
    onCancel();
}

} // namespace zel
