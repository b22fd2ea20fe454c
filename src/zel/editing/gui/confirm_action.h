#pragma once

#include <optional>

#include <wx/string.h>

#include "zel/editing/gui/action.h"

class wxCloseEvent;
class wxCommandEvent;
class wxDialog;
class wxWindow;

namespace zel {

// An action that asks a yes/no question before it applies. Without a question it applies at once.
class ConfirmAction : public Action {
public:
    // The change name and the title are shown as given (already translated).
    ConfirmAction(ActionHost* host, wxWindow* parent, const wxString& changeName,
                  const wxString& title);
    ~ConfirmAction() override;

    wxString changeName() const override { return changeName_; }

    // Nothing when there is nothing to ask.
    virtual std::optional<wxString> question() const = 0;

    // The open confirmation, null while none.
    wxDialog* dialog() const { return dialog_; }

protected:
    void doInitialize() override;
    void doDeinitialize() override;

private:
    void onOk(wxCommandEvent& e);
    void onCancel(wxCommandEvent& e);
    void onClose(wxCloseEvent& e);
    void releaseDialog();

    wxWindow* parent_;
    wxDialog* dialog_ = nullptr;
    wxString changeName_;
    wxString title_;
};

} // namespace zel
