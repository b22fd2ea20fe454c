#pragma once

#include <functional>
#include <vector>

#include "zel/editing/axis.h"
#include "zel/model/editor_mesh.h"

namespace zel {

// What a transformation does with its points: move them, or leave them and add transformed
// copies (optionally joined to their originals, with copies of their lines and directions).
struct TransformMode {
    bool copy = false;
    bool connect = false;
    bool copyLines = false;
    bool copyDirs = false;
};

// Where a point goes, given the ref point; and how a direction at a moved point turns.
using VertexTransform = std::function<Vertex(const Pivot&, const Vertex&)>;
using DirTransform = std::function<Dir(const Dir&)>;

// The targets of a transformation found in its base model by position: which points are targets,
// and which directions hang on one. An action works them out again only when its targets change,
// so the preview it draws again and again finds no names.
struct TargetPositions {
    std::vector<char> vertices; // by point position
    std::vector<char> dirs;     // by direction position
};
TargetPositions findTargets(const EditorMesh& base, const NameSet& targets);

// The model with the target points transformed about the base model's ref point. Moving replaces
// the targets and their directions in place and leaves the targets selected. Copying puts each
// copy (named with the smallest free numbers) directly before the point it was made from, and
// selects the copies; connecting lines come before the copied lines, after the existing ones;
// copied directions take the smallest free numbers and stand before their originals. Targets that
// name no point are left out.
EditorMesh transformPreview(const EditorMesh& base, const NameSet& targets, const TransformMode& mode,
                            const VertexTransform& vertex, const DirTransform& dir);
// The same with the targets already found (findTargets of the same base and targets).
EditorMesh transformPreview(const EditorMesh& base, const NameSet& targets, const TargetPositions& found,
                            const TransformMode& mode, const VertexTransform& vertex, const DirTransform& dir);

// The point formulas. Each result keeps the point's name and colour; every sum and difference of
// two lengths is in the lower-numbered of their units.
Vertex translateVertex(const Vertex& v, const Length& dx, const Length& dy, const Length& dz);
// About the axis through the ref point: a positive angle turns +Y towards +Z about X, +X towards
// +Z about Y and +X towards +Y about Z.
Vertex rotateVertex(const Pivot& p, const Vertex& v, const Angle& angle, Axis axis);
// The distance from the ref point times the factor (percent counts as hundredths).
Vertex scaleVertex(const Pivot& p, const Vertex& v, const Ratio& scale);
// In the plane through the ref point across the axis.
Vertex mirrorVertex(const Pivot& p, const Vertex& v, Axis axis);

// A rotation with its sine and cosine worked out once, for the many points of one preview.
class Rotation {
public:
    Rotation(const Angle& angle, Axis axis);
    Vertex vertex(const Pivot& p, const Vertex& v) const;
    Dir dir(const Dir& d) const;

private:
    Angle angle_;
    Axis axis_;
    double c_, s_;   // of the angle in double precision, for points
    float cf_, sf_;  // in single precision, for directions
};

// The direction formulas; each keeps the number, the point and the colour. About Z only the
// azimuth turns (in its own unit); about X or Y both angles are worked out again from the turned
// vector in single precision and come out in radians.
Dir rotateDir(const Dir& d, const Angle& angle, Axis axis);
Dir mirrorDir(const Dir& d, Axis axis);

} // namespace zel
