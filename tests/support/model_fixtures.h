#pragma once

#include <filesystem>
#include <string>

#include "zel/model/camera.h"
#include "zel/model/editor_mesh.h"
#include "zel/model/window_rect.h"

namespace zel::test {

// A model that uses every feature of the file: colours, line widths, names out of order and
// beyond ASCII, every kind of unit, every amplitude type, an undefined amplitude, a phasor
// without phase and one for a direction that does not exist.
EditorMesh sampleModel();
Camera sampleCamera();
WindowRect sampleWindowRect();

std::filesystem::path modelDataDir();

} // namespace zel::test
