/*
 * Implements the ref-point actions. The two instant kinds compute their result straight from the
 * base model and the length unit in the host's settings. The dialog kinds build X, Y and Z rows
 * that write into the action's own Length members and call change() on each edit. Their result()
 * goes through newPivot(), which reads those members at the moment it is called.
 */
#include "zel/editing/gui/pivot_action.h"

#include <wx/intl.h>

#include "zel/editing/gui/action_host.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/pivot.h"

namespace zel {

PivotOriginAction::PivotOriginAction(ActionHost* host, const EditorMesh& base)
    : InstantAction(host, _("Ref to origin"), base) {}

// The length unit is read from the host's settings each time result() runs, not when the action is
// constructed.
EditorMesh PivotOriginAction::result() const {
    return base().pivot(originPivot(host()->settings()->lengthUnit));
}

PivotSelectionAction::PivotSelectionAction(ActionHost* host, const EditorMesh& base)
    : InstantAction(host, _("Ref to selection"), base) {}

EditorMesh PivotSelectionAction::result() const {
    // When selectionCentre gives an empty optional, the base model comes back unchanged.
    const auto centre = selectionCentre(base(), host()->settings()->lengthUnit);
    return centre ? base().pivot(*centre) : base();
}

wxSizer* PivotAction::buildXyz(Length& x, Length& y, Length& z) {
    wxPanel* p = panel();
    // The getter and setter capture value by reference, so each field reads and writes the
    // action's member directly; change() after every write refreshes the preview.
    const auto row = [this, p](const wxString& label, Length& value) {
        return buildLabelRow(p, label,
                             buildLengthInput(
                                 p, [&value] { return value; },
                                 [this, &value](const Length& l) {
                                     value = l;
                                     change();
                                 }));
    };
    // Rows are stacked in X, Y, Z order with the usual border below each.
    return stackRows({row(_("X"), x), row(_("Y"), y), row(_("Z"), z)});
}

// The fields start at the base model's current pivot coordinates.
PivotCoordsAction::PivotCoordsAction(ActionHost* host, const EditorMesh& base)
    : PivotAction(host, base, wxTRANSLATE("Set ref coordinates"), "pivot_coords"), x(base.pivot().x),
      y(base.pivot().y), z(base.pivot().z) {}

PivotMoveAction::PivotMoveAction(ActionHost* host, const EditorMesh& base)
    : PivotAction(host, base, wxTRANSLATE("Move ref"), "pivot_move") {
    // The offsets start at zero in the settings' current unit, so the preview first shows the ref
    // point where it was.
    dx = dy = dz = Length{0.0, host->settings()->lengthUnit};
}

// Offsets are always applied to the base model's pivot, never to an earlier preview, so each edit
// replaces the last one instead of adding to it.
Pivot PivotMoveAction::newPivot() const { return movedPivot(base().pivot(), dx, dy, dz); }

} // namespace zel
