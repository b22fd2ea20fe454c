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

} // namespace zel::bench
