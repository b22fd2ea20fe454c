/*
 * Builds the move, rotate, scale and mirror dialogs on one shared base. The action keeps a copy of
 * the model it started on, the set of target point names, the positions found for them, and a mode
 * of move or copy with three copy options. Every preview comes from result(), which passes all of
 * that to transformPreview along with the subclass's vertex and direction formulas. The input
 * setters made by store(), the mode buttons, clicks in the view and selection changes all end in
 * change(), so the preview follows each edit.
 */
#include "zel/editing/gui/transform_action.h"

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>

#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"

namespace zel {

// found_ is computed from base_ and targets_, so it relies on both being declared before it in the
// class; the header's member order (base_, targets_, found_) makes the initialiser list run in
// that order.
TransformAction::TransformAction(ActionHost* host, const EditorMesh& base, const wxString& title,
                                 const wxString& placementKey)
    : DialogAction(host, title, placementKey), base_(base), targets_(base.selectedVertices()),
      found_(findTargets(base_, targets_)) {
    // The panel exists from construction on, so doInitialize can focus it; buildInputs later gives
    // it the subclass's sizer.
    inputs_ = new wxPanel(panel(), wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
}

// The lambdas call the virtual formulas through this, so each concrete action's overrides are the
// ones used; RotateAction replaces this whole method.
EditorMesh TransformAction::result() const {
    return transformPreview(
        base_, targets_, found_, mode_, [this](const Pivot& p, const Vertex& v) { return transformVertex(p, v); },
        [this](const Dir& d) { return transformDir(d); });
}

// Picking runs on the shown preview rather than the base, so a click lands where the user sees the
// point. A point already in the group is taken out, because erase returns 1; otherwise it is
// added. Always returns true.
bool TransformAction::onClick(const Project& project, float x, float y, bool) {
    const EditorMesh shown = result();
    if (const auto v = project.pickVertex(shown.vertices(), x, y)) {
        NameSet targets = targets_;
        if (!targets.erase(v->id))
            targets.insert(v->id);
        setTargets(std::move(targets));
        change();
    }
    return true;
}

// In copy mode the call is ignored, so selection changes made elsewhere cannot alter what is being
// copied.
void TransformAction::setVertexSelection(const NameSet& names) {
    if (mode_.copy)
        return;
    setTargets(names);
    change();
}

// Every change of targets_ must go through here, or found_ would still describe the old group.
void TransformAction::setTargets(NameSet targets) {
    targets_ = std::move(targets);
    found_ = findTargets(base_, targets_);
}

void TransformAction::setCopy(bool copy) {
    mode_.copy = copy;
    refreshMode();
}

// The radio buttons stay null until buildInputs has run, and each check box is tested before use.
// The three options are enabled only while copying. The final change() redraws the preview under
// the new mode.
void TransformAction::refreshMode() {
    if (moveButton_) {
        moveButton_->SetValue(!mode_.copy);
        copyButton_->SetValue(mode_.copy);
    }
    for (wxCheckBox* check : checks_)
        if (check)
            check->Enable(mode_.copy);
    change();
}

void TransformAction::doInitialize() {
    DialogAction::doInitialize();
    // The keyboard starts in the first input of the transformation.
    inputs_->SetFocus();
}

// The subclass inputs sit on the left and grow with the dialog, and the move/copy column sits on
// the right. wxRB_GROUP on the move button starts the group, so the two buttons exclude each
// other.
wxSizer* TransformAction::buildInputs() {
    wxPanel* parent = panel();
    inputs_->SetSizer(buildTransformInputs(inputs_));

    moveButton_ = new wxRadioButton(parent, wxID_ANY, _("Move points"), wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP, wxDefaultValidator, "radioButton");
    copyButton_ = new wxRadioButton(parent, wxID_ANY, _("Copy points"), wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "radioButton");
    moveButton_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { setCopy(false); });
    copyButton_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { setCopy(true); });
    // Each option reads and writes its own flag of mode_; store() also refreshes the preview after
    // each tick.
    checks_[0] = buildCheckInput(
        parent, _("Connect with original"), [this] { return mode_.connect; }, store(mode_.connect));
    checks_[1] = buildCheckInput(
        parent, _("Copy lines"), [this] { return mode_.copyLines; }, store(mode_.copyLines));
    checks_[2] = buildCheckInput(
        parent, _("Copy directions"), [this] { return mode_.copyDirs; }, store(mode_.copyDirs));

    auto* checks = new wxBoxSizer(wxHORIZONTAL);
    // The options are set in by two default borders, beneath the copy button.
    checks->Add(stackTight({checks_[0], checks_[1], checks_[2]}),
                wxSizerFlags(1).Expand().Border(wxLEFT, 2 * wxSizerFlags::GetDefaultBorder()));
    auto* modes = stackRows({stackColumns({moveButton_}), stackColumns({copyButton_}), checks});

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(inputs_, wxSizerFlags(1).Expand().Border(wxALL));
    row->Add(modes, wxSizerFlags(0).Border(wxALL));
    // Run last, once the buttons exist, so their states and the enabled options match mode_.
    refreshMode();
    return row;
}

TranslateAction::TranslateAction(ActionHost* host, const EditorMesh& base)
    : TransformAction(host, base, wxTRANSLATE("Move/Copy"), "translate") {
    // All three offsets start at zero, in the length unit from the settings.
    x = y = z = Length{0.0, host->settings()->lengthUnit};
}

// A translation ignores the pivot, and it keeps the default transformDir, which returns directions
// unchanged.
Vertex TranslateAction::transformVertex(const Pivot&, const Vertex& v) const {
    return translateVertex(v, x, y, z);
}

wxSizer* TranslateAction::buildTransformInputs(wxPanel* p) {
    return stackRows({
        buildLabelRow(p, _("X"), buildLengthInput(p, [this] { return x; }, store(x))),
        buildLabelRow(p, _("Y"), buildLengthInput(p, [this] { return y; }, store(y))),
        buildLabelRow(p, _("Z"), buildLengthInput(p, [this] { return z; }, store(z))),
    });
}

RotateAction::RotateAction(ActionHost* host, const EditorMesh& base)
    : TransformAction(host, base, wxTRANSLATE("Rotate"), "rotate") {
    angle = Angle{0.0, host->settings()->angleUnit};
}

Vertex RotateAction::transformVertex(const Pivot& p, const Vertex& v) const {
    return rotateVertex(p, v, angle, axis);
}

Dir RotateAction::transformDir(const Dir& d) const { return rotateDir(d, angle, axis); }

// One Rotation is built from angle and axis, and both lambdas use it by reference. It lives until
// this call returns, which covers transformPreview.
EditorMesh RotateAction::result() const {
    // The same formulas, with the sine and cosine worked out once for the whole preview.
    const Rotation rotation(angle, axis);
    return transformPreview(
        base(), targets(), targetPositions(), mode(),
        [&rotation](const Pivot& p, const Vertex& v) { return rotation.vertex(p, v); },
        [&rotation](const Dir& d) { return rotation.dir(d); });
}

wxSizer* RotateAction::buildTransformInputs(wxPanel* p) {
    return stackRows({
        buildLabelRow(p, _("Angle"), buildAngleInput(p, [this] { return angle; }, store(angle))),
        buildLabelRow(p, _("Axis"), buildAxisInput(p, [this] { return axis; }, store(axis))),
    });
}

ScaleAction::ScaleAction(ActionHost* host, const EditorMesh& base)
    : TransformAction(host, base, wxTRANSLATE("Scale"), "scale") {
    scale = Ratio{1.0, RatioUnit::RATIO}.to(host->settings()->ratioUnit);
}

// Scaling keeps the default transformDir, so directions pass through unchanged.
Vertex ScaleAction::transformVertex(const Pivot& p, const Vertex& v) const { return scaleVertex(p, v, scale); }

wxSizer* ScaleAction::buildTransformInputs(wxPanel* p) {
    return stackRows({
        buildLabelRow(p, _("Scale"), buildRatioInput(p, [this] { return scale; }, store(scale))),
    });
}

MirrorAction::MirrorAction(ActionHost* host, const EditorMesh& base)
    : TransformAction(host, base, wxTRANSLATE("Mirror"), "mirror") {}

// The pivot and the axis are both handed to mirrorVertex, while directions are mirrored on the
// axis alone.
Vertex MirrorAction::transformVertex(const Pivot& p, const Vertex& v) const { return mirrorVertex(p, v, axis); }

Dir MirrorAction::transformDir(const Dir& d) const { return mirrorDir(d, axis); }

wxSizer* MirrorAction::buildTransformInputs(wxPanel* p) {
    return stackRows({
        buildLabelRow(p, _("Axis"), buildAxisInput(p, [this] { return axis; }, store(axis))),
    });
}

} // namespace zel
