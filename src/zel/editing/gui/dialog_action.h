#pragma once

#include <wx/string.h>

#include "zel/editing/gui/action.h"

class wxCloseEvent;
class wxCommandEvent;
class wxKeyEvent;
class wxDialog;
class wxPanel;
class wxSizer;

namespace zel {

// An action with a modeless dialog: the user keeps working in the model window while it is open.
// The dialog exists from construction (hidden) so a subclass can build its inputs on the panel;
// it is shown when the action starts and destroyed when the action ends.
class DialogAction : public Action {
public:
    // The title is a catalogue key; it names the dialog and the history entry. The dialog's
    // placement is remembered under the placement key.
    DialogAction(ActionHost* host, const wxString& title, const wxString& placementKey);
    ~DialogAction() override;

    wxString changeName() const override { return changeName_; }

    wxDialog* dialog() const { return dialog_; }
    // The panel the inputs are built on.
    wxPanel* panel() const { return panel_; }

protected:
    virtual void onOk() { accept(); }
    // The dialog was closed, by its title bar, Escape or its close button.
    virtual void onCancel() { reject(); }
    virtual wxString okLabel() const;
    // The label of a button beside OK that closes the dialog; none when empty.
    virtual wxString closeLabel() const { return wxString(); }
    // The inputs, built on panel(); the returned sizer holds them.
    virtual wxSizer* buildInputs() = 0;

    void doInitialize() override;
    void doDeinitialize() override;

private:
    void onOkButton(wxCommandEvent& e);
    void onCloseButton(wxCommandEvent& e);
    void onClose(wxCloseEvent& e);
    void onCharHook(wxKeyEvent& e);
    void releaseDialog();

    wxString changeName_;
    wxString placementKey_;
    wxDialog* dialog_ = nullptr;
    wxPanel* panel_ = nullptr;
};

} // namespace zel
