/*
 * Builds the real modal dialogs behind Prompts: a file chooser that returns the picked path, and a
 * three-button question for closing a modified model whose answer is the id of the button pressed.
 * Prompts::dialogs bundles the two free functions, so a caller holding a Prompts can swap them for
 * canned answers.
 */
#include "zel/shell/gui/prompts.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "zel/editing/gui/layout.h"

namespace zel {

Prompts Prompts::dialogs() {
    return {showFileDialog, showReallyCloseDialog};
}

std::optional<wxString> showFileDialog(wxWindow* parent, const FileRequest& r) {
    wxFileDialog dialog(parent, r.message, r.defaultDir, r.defaultFile, r.wildcard, r.style,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // Any result other than OK, a cancel included, gives nothing, so a cancel never looks like an
    // empty path.
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath();
}

int showReallyCloseDialog(wxWindow* parent) {
    wxDialog dialog(parent, wxID_ANY, _("Really close?"), wxDefaultPosition, wxDefaultSize,
                    wxDEFAULT_DIALOG_STYLE, "dialog");
    auto* panel = new wxPanel(&dialog);
    auto* text = new wxStaticText(panel, wxID_ANY,
                                  _("The file has unsaved changes. If you close it without "
                                    "saving, these changes will be lost."));
    text->Wrap(dialog.FromDIP(400));
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(text, wxSizerFlags(1).Expand().Border(wxALL));
    panel->SetSizer(content);

    auto* save = new wxButton(&dialog, wxID_YES, _("Save"));
    auto* discard = new wxButton(&dialog, wxID_NO, _("Do not save"));
    auto* cancel = new wxButton(&dialog, wxID_CANCEL, _("Cancel"));
    // Save and Do not save end the dialog with their own ids; Cancel is left to wxDialog's
    // standard handling of wxID_CANCEL, which ends it with that id.
    for (wxButton* b : {save, discard})
        b->Bind(wxEVT_BUTTON, [&dialog](wxCommandEvent& e) { dialog.EndModal(e.GetId()); });
    save->SetDefault();
    dialog.SetSizerAndFit(joinPanelAndButtons(panel, buildButtonBar({save, discard, cancel})));
    dialog.CentreOnParent();
    return dialog.ShowModal();
}

} // namespace zel
