#pragma once

#include "zel/model/editor_mesh.h"

namespace zel {

// The selection commands: each makes a new set of point names or direction numbers from a model.

NameSet allVertexNames(const EditorMesh& model);
IdSet allDirIds(const EditorMesh& model);
// The points that are not selected.
NameSet invertedVertexSelection(const EditorMesh& model);
// Every point reachable from a selected point along lines.
NameSet connectedVertexSelection(const EditorMesh& model);
// One step of growth: the selection and both ends of every line touching a selected point.
NameSet grownVertexSelection(const EditorMesh& model);
// One step of shrinking: the selected points all of whose lines end at selected points (a
// selected point without lines stays).
NameSet shrunkVertexSelection(const EditorMesh& model);

} // namespace zel
