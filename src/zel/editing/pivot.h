#pragma once

#include <optional>

#include "zel/model/editor_mesh.h"

namespace zel {

// The ref point at the origin, each coordinate zero in the given unit.
Pivot originPivot(LengthUnit unit);

// The mean position of the selected points, summed in model order starting from zero in the given
// unit. Nothing when no point of the model is selected (selected names that name no point do not
// count).
std::optional<Pivot> selectionCentre(const EditorMesh& model, LengthUnit unit);

// The ref point moved by an offset.
Pivot movedPivot(const Pivot& p, const Length& dx, const Length& dy, const Length& dz);

} // namespace zel
