#pragma once

#include <cstddef>

#include "zel/model/editor_mesh.h"

namespace zel::bench {

struct ModelSize {
    std::size_t vertices = 100000;
    std::size_t edges = 200000; // at most twice the points
    std::size_t dirs = 50000;   // at most the points
    std::size_t animFreqs = 20; // each with a phasor for every direction
};

// A model of the given size with a mix of units, colours, amplitude types and phases, the same
// on every call.
EditorMesh generateModel(const ModelSize& size = {});

// A measured structure of about the given size: points on a grid over a curved surface, lines
// joining neighbouring points, directions normal to the surface; the same animation as
// generateModel. Most of its lines are a few pixels long on the screen, as in a real mesh or scan.
EditorMesh generateMeshModel(const ModelSize& size = {});

} // namespace zel::bench
