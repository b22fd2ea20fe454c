#pragma once

#include <cstddef>

#include "zel/model/editor_mesh.h"

namespace zel::bench {

// A square grid of points 5 cm apart on a gently curved surface, lines between grid neighbours
// (then diagonals) up to the number asked for, and directions at the points in turn.
EditorMesh gridModel(std::size_t points, std::size_t lines, std::size_t dirs);

} // namespace zel::bench
