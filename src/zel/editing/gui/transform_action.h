#pragma once

#include "zel/editing/bindings.h"
#include "zel/editing/gui/dialog_action.h"
#include "zel/editing/transform.h"

class wxCheckBox;
class wxPanel;
class wxRadioButton;

namespace zel {

// Moves a group of points, or adds transformed copies of them, about the ref point of the model
// it was started on. The group starts as the selected points; a click on a point in the view adds
// it or takes it out. Each concrete action gives its inputs and its two formulas.
class TransformAction : public DialogAction {
public:
    EditorMesh result() const override;
    bool onClick(const Project& project, float x, float y, bool ctrl) override;
    bool acceptsVertexSelection() const override { return true; }
    // Copies keep the points they were started with; a move takes the new set.
    void setVertexSelection(const NameSet& names) override;

    virtual Vertex transformVertex(const Pivot& p, const Vertex& v) const = 0;
    virtual Dir transformDir(const Dir& d) const { return d; }

    const EditorMesh& base() const { return base_; }
    const NameSet& targets() const { return targets_; }
    // The targets found in the base model, worked out again whenever they change.
    const TargetPositions& targetPositions() const { return found_; }
    const TransformMode& mode() const { return mode_; }
    // What the Move points and Copy points buttons do.
    void setCopy(bool copy);

protected:
    TransformAction(ActionHost* host, const EditorMesh& base, const wxString& title, const wxString& placementKey);

    // The concrete action's own inputs, on the inputs panel.
    virtual wxSizer* buildTransformInputs(wxPanel* inputs) = 0;
    wxSizer* buildInputs() override;
    void doInitialize() override;

    // A setter that stores the value and shows the new preview.
    template <class T> Setter<T> store(T& field) {
        return [this, &field](const T& v) {
            field = v;
            change();
        };
    }

private:
    void refreshMode();
    void setTargets(NameSet targets);

    EditorMesh base_;
    NameSet targets_;
    TargetPositions found_;
    TransformMode mode_;
    wxPanel* inputs_ = nullptr;
    wxRadioButton* moveButton_ = nullptr;
    wxRadioButton* copyButton_ = nullptr;
    wxCheckBox* checks_[3] = {};
};

class TranslateAction : public TransformAction {
public:
    TranslateAction(ActionHost* host, const EditorMesh& base);
    Vertex transformVertex(const Pivot& p, const Vertex& v) const override;
    Length x, y, z;

protected:
    wxSizer* buildTransformInputs(wxPanel* inputs) override;
};

class RotateAction : public TransformAction {
public:
    RotateAction(ActionHost* host, const EditorMesh& base);
    Vertex transformVertex(const Pivot& p, const Vertex& v) const override;
    Dir transformDir(const Dir& d) const override;
    EditorMesh result() const override;
    Angle angle;
    Axis axis = Axis::Z;

protected:
    wxSizer* buildTransformInputs(wxPanel* inputs) override;
};

class ScaleAction : public TransformAction {
public:
    ScaleAction(ActionHost* host, const EditorMesh& base);
    Vertex transformVertex(const Pivot& p, const Vertex& v) const override;
    Ratio scale;

protected:
    wxSizer* buildTransformInputs(wxPanel* inputs) override;
};

class MirrorAction : public TransformAction {
public:
    MirrorAction(ActionHost* host, const EditorMesh& base);
    Vertex transformVertex(const Pivot& p, const Vertex& v) const override;
    Dir transformDir(const Dir& d) const override;
    Axis axis = Axis::X;

protected:
    wxSizer* buildTransformInputs(wxPanel* inputs) override;
};

} // namespace zel
