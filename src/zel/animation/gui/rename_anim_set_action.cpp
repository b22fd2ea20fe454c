/*
 * Renames an animation set through a dialog with two combo boxes, one for the original name and
 * one for the new name. Each edit re-enables or disables OK and reports a change, and result()
 * gives the renamed model as a preview. onOk asks for confirmation before the rename merges two
 * sets, then hands both names to the host and accepts.
 */
#include "zel/animation/gui/rename_anim_set_action.h"

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "zel/animation/anim_freq_rows.h"
#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"
#include "zel/model/strings.h"

namespace zel {

RenameAnimSetAction::RenameAnimSetAction(ActionHost* host, const EditorMesh& model, const std::string& original)
    : DialogAction(host, wxTRANSLATE("Rename animation set"), "rename_anim_set"), model_(model),
      original_(original) {}

EditorMesh RenameAnimSetAction::result() const {
    // A blank new name gives the model unchanged, so the preview renames nothing while the field
    // is empty.
    return newName_.empty() ? model_ : renameAnimSet(model_, original_, newName_);
}

void RenameAnimSetAction::setOriginal(const std::string& name) {
    original_ = name;
    // Both setters refresh the OK button from newName_ before reporting the change, so the button
    // always matches the current names.
    updateOk();
    change();
}

void RenameAnimSetAction::setNewName(const std::string& name) {
    newName_ = name;
    updateOk();
    change();
}

void RenameAnimSetAction::updateOk() {
    // A set without a name cannot be edited afterwards: the frequency dialog asks for one.
    if (wxDialog* d = dialog())
        if (wxWindow* ok = d->FindWindow(wxID_OK))
            ok->Enable(!newName_.empty());
}

void RenameAnimSetAction::onOk() {
    // A blank name never reaches the host, however OK was triggered.
    if (newName_.empty())
        return;
    // The question is asked only when the rename would merge into an existing set; Cancel returns
    // without accepting, so the dialog stays open.
    if (renameMerges(model_, original_, newName_)) {
        wxMessageDialog ask(dialog(),
                            wxString::Format(_("The animation set \"%s\" already exists. Do you want to merge the "
                                               "animation frequencies into this set?"),
                                             toWx(newName_)),
                            _("Merge animation set?"), wxOK | wxCANCEL | wxICON_QUESTION);
        ask.SetOKCancelLabels(_("Merge"), _("Cancel"));
        if (ask.ShowModal() != wxID_OK)
            return;
    }
    // The host hears of the rename before the action is accepted.
    host()->animationSetRenamed(original_, newName_);
    accept();
}

wxSizer* RenameAnimSetAction::buildInputs() {
    wxPanel* parent = panel();
    // Both boxes offer the existing set names, so choosing one as the new name leads to the merge
    // question.
    const std::vector<std::string> names = animSetNames(model_);
    auto* original = buildComboTextInput(
        parent, [this] { return original_; }, [this](const std::string& s) { setOriginal(s); }, names);
    auto* renamed = buildComboTextInput(
        parent, [this] { return newName_; }, [this](const std::string& s) { setNewName(s); }, names);
    wxSizer* sizer = stackRows({buildLabelRowStretched(parent, _("Original name"), original),
                                buildLabelRowStretched(parent, _("New name"), renamed)});
    sizer->SetMinSize(wxSize(parent->FromDIP(250), -1));
    return sizer;
}

void RenameAnimSetAction::doInitialize() {
    DialogAction::doInitialize();
    updateOk();
}

} // namespace zel
