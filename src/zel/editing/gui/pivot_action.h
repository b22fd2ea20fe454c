#pragma once

#include "zel/editing/gui/dialog_action.h"
#include "zel/editing/gui/instant_action.h"

namespace zel {

// The ref point to the origin, at once.
class PivotOriginAction : public InstantAction {
public:
    PivotOriginAction(ActionHost* host, const EditorMesh& base);
    EditorMesh result() const override;
};

// The ref point to the centre of the selected points, at once; nothing changes without them.
class PivotSelectionAction : public InstantAction {
public:
    PivotSelectionAction(ActionHost* host, const EditorMesh& base);
    EditorMesh result() const override;
};

// The ref point placed through a dialog; the view shows it at its new place while the user types.
class PivotAction : public DialogAction {
public:
    EditorMesh result() const override { return base_.pivot(newPivot()); }
    virtual Pivot newPivot() const = 0;

protected:
    PivotAction(ActionHost* host, const EditorMesh& base, const wxString& title, const wxString& placementKey)
        : DialogAction(host, title, placementKey), base_(base) {}
    // Three length fields, X, Y and Z, in one column.
    wxSizer* buildXyz(Length& x, Length& y, Length& z);

    const EditorMesh& base() const { return base_; }

private:
    EditorMesh base_;
};

// Typed coordinates, starting at the current ones.
class PivotCoordsAction : public PivotAction {
public:
    PivotCoordsAction(ActionHost* host, const EditorMesh& base);
    Pivot newPivot() const override { return Pivot{x, y, z}; }
    Length x, y, z;

protected:
    wxSizer* buildInputs() override { return buildXyz(x, y, z); }
};

// A typed offset from where the ref point was.
class PivotMoveAction : public PivotAction {
public:
    PivotMoveAction(ActionHost* host, const EditorMesh& base);
    Pivot newPivot() const override;
    Length dx, dy, dz;

protected:
    wxSizer* buildInputs() override { return buildXyz(dx, dy, dz); }
};

} // namespace zel
