/*
 * The common part of dialogs that add a generated shape around a centre point. Each shape subclass
 * provides generate() and buildShapeInputs(). AddShapeAction lays the shape's fields out on the
 * left and the centre's X, Y and Z on the right. result() hands the generated shape and the centre
 * to addShapePreview over base_. Every field writes straight into a member of the action and asks
 * the host for a redraw.
 */
#include "zel/editing/gui/add_shape_action.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"

namespace zel {

AddShapeAction::AddShapeAction(ActionHost* host, const EditorMesh& base, const wxString& title,
                               const wxString& placementKey)
    : DialogAction(host, title, placementKey), base_(base) {
    // The centre starts at the origin, in the settings' length unit.
    const LengthUnit unit = host->settings()->lengthUnit;
    x = y = z = Length{0.0, unit};
}

// generate() runs on each call, so every edit yields a fresh shape.
EditorMesh AddShapeAction::result() const { return addShapePreview(base_, generate(), x, y, z); }

Length AddShapeAction::unitLength() const { return Length{1.0, host()->settings()->lengthUnit}; }

// The input holds a reference to value, so value must live as long as the input; callers pass
// members of this action.
wxSizer* AddShapeAction::lengthRow(wxPanel* parent, const wxString& label, Length& value) {
    return buildLabelRow(parent, label,
                         buildLengthInput(
                             parent, [&value] { return value; },
                             [this, &value](const Length& l) {
                                 value = l;
                                 change();
                             }));
}

// A count above limit is refused with false: the field shows the refusal and value keeps its old
// number. A count equal to limit is accepted.
wxSizer* AddShapeAction::countRow(wxPanel* parent, const wxString& label, unsigned& value, unsigned limit) {
    return buildLabelRow(parent, label,
                         buildUnsignedInput(
                             parent, [&value] { return value; },
                             [this, &value, limit](const unsigned& n) {
                                 if (n > limit)
                                     return false;
                                 value = n;
                                 change();
                                 return true;
                             }));
}

// shapePanel_ is set only in buildInputs, so it must already exist when this focus call runs.
void AddShapeAction::doInitialize() {
    DialogAction::doInitialize();
    // The keyboard starts in the shape's first field, not in the centre's.
    shapePanel_->SetFocus();
}

wxSizer* AddShapeAction::buildInputs() {
    wxPanel* parent = panel();
    // The shape's fields get a panel of their own, so focus can be given to them as a group.
    shapePanel_ = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    shapePanel_->SetSizer(buildShapeInputs(shapePanel_));
    auto* centre = stackRows({
        lengthRow(parent, _("X"), x),
        lengthRow(parent, _("Y"), y),
        lengthRow(parent, _("Z"), z),
    });
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(shapePanel_, wxSizerFlags(1).Expand());
    row->Add(centre, wxSizerFlags(0).Expand());
    return row;
}

AddBoxAction::AddBoxAction(ActionHost* host, const EditorMesh& base)
    : AddShapeAction(host, base, wxTRANSLATE("Add box"), "add_box") {
    // Every size starts at one unit of the settings' length unit, like the other shapes' sizes.
    xSize = ySize = zSize = unitLength();
}

wxSizer* AddBoxAction::buildShapeInputs(wxPanel* p) {
    return stackRows({lengthRow(p, _("X dimension"), xSize), lengthRow(p, _("Y dimension"), ySize),
                      lengthRow(p, _("Z dimension"), zSize)});
}

AddCircleAction::AddCircleAction(ActionHost* host, const EditorMesh& base)
    : AddShapeAction(host, base, wxTRANSLATE("Add circle/polygon"), "add_circle") {
    radius = unitLength();
}

wxSizer* AddCircleAction::buildShapeInputs(wxPanel* p) {
    return stackRows({lengthRow(p, _("Radius"), radius), countRow(p, _("Points"), points, MAX_CIRCLE_POINTS)});
}

AddLineAction::AddLineAction(ActionHost* host, const EditorMesh& base)
    : AddShapeAction(host, base, wxTRANSLATE("Add line"), "add_line") {
    length = unitLength();
}

wxSizer* AddLineAction::buildShapeInputs(wxPanel* p) {
    return stackRows({lengthRow(p, _("Length"), length), countRow(p, _("Points"), points, MAX_LINE_POINTS)});
}

AddGridAction::AddGridAction(ActionHost* host, const EditorMesh& base)
    : AddShapeAction(host, base, wxTRANSLATE("Add grid"), "add_grid") {
    xLength = yLength = unitLength();
}

wxSizer* AddGridAction::buildShapeInputs(wxPanel* p) {
    return stackRows({lengthRow(p, _("X length"), xLength), lengthRow(p, _("Y length"), yLength),
                      countRow(p, _("X points"), xPoints, MAX_GRID_POINTS),
                      countRow(p, _("Y points"), yPoints, MAX_GRID_POINTS)});
}

AddSphereAction::AddSphereAction(ActionHost* host, const EditorMesh& base)
    : AddShapeAction(host, base, wxTRANSLATE("Add sphere"), "add_sphere") {
    radius = unitLength();
}

wxSizer* AddSphereAction::buildShapeInputs(wxPanel* p) {
    return stackRows({lengthRow(p, _("Radius"), radius),
                      countRow(p, _("Latitude points"), latPoints, MAX_SPHERE_POINTS),
                      countRow(p, _("Longitude points"), lonPoints, MAX_SPHERE_POINTS)});
}

} // namespace zel
