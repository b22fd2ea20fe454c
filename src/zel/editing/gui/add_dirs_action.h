#pragma once

#include <array>

#include "zel/editing/add_dirs.h"
#include "zel/editing/gui/dialog_action.h"

class wxRadioButton;

namespace zel {

// Gives every listed point one new direction, at typed angles or along the line to the ref point.
// It stays open after each "Add", so several batches can go in a row, each one a history step.
class AddDirsAction : public DialogAction {
public:
    AddDirsAction(ActionHost* host, const EditorMesh& base);

    EditorMesh result() const override;
    bool onClick(const Project& project, float x, float y, bool ctrl) override;
    void draw(DrawCtx& ctx) override;
    bool wantsBlinking() const override { return true; }
    void drawBlinking(DrawCtx& ctx, bool phase) override;
    bool acceptsVertexSelection() const override { return true; }
    void setVertexSelection(const NameSet& names) override;

    const AddDirsParams& params() const { return params_; }
    const EditorMesh& base() const { return base_; }

    // What the dialog's buttons do.
    void setMode(AddDirsMode mode);
    void applyPreset(AddDirsPreset preset);
    void selectAll();
    void selectNone();

protected:
    void onOk() override;
    wxString okLabel() const override;
    wxString closeLabel() const override;
    wxSizer* buildInputs() override;

private:
    void drawPreview(DrawCtx& ctx, bool add);
    void buildAngles();
    void refreshMode();

    EditorMesh base_;
    AddDirsParams params_;
    wxPanel* anglesPanel_ = nullptr;
    std::array<wxRadioButton*, 3> modeButtons_{};
};

} // namespace zel
