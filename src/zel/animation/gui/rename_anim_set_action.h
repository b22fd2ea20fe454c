#pragma once

#include <string>

#include "zel/editing/gui/dialog_action.h"

namespace zel {

// Moves every frequency of one animation set to another name; into a set that exists, after
// asking, the two sets merge.
class RenameAnimSetAction : public DialogAction {
public:
    RenameAnimSetAction(ActionHost* host, const EditorMesh& model, const std::string& original);

    EditorMesh result() const override;

    const std::string& original() const { return original_; }
    const std::string& newName() const { return newName_; }
    void setOriginal(const std::string& name);
    void setNewName(const std::string& name);

protected:
    void onOk() override;
    wxSizer* buildInputs() override;
    void doInitialize() override;

private:
    void updateOk();

    EditorMesh model_;
    std::string original_;
    std::string newName_;
};

} // namespace zel
