#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "zel/animation/motion.h"

namespace zel {

// The caption of a tile: the name of its set and, when it shows any of them, its frequencies in
// model order ("Run-up (10 Hz, 20 Hz)").
wxString tileCaption(const EditorMesh& model, const Tile& tile);

// How many characters of a caption are kept before "..." so that it fits into `available`
// pixels: extents[i] is the width of its first i + 1 characters, dots the width of "...".
// Nothing when the whole caption fits.
std::optional<std::size_t> captionCut(const std::vector<float>& extents, float dots, float available);

// The scale ruler of a tile: a bar of `length` pixels that stands for a swing of `value` display
// units, 1, 2 or 5 times a power of ten, so that the bar is between 20 and 100 pixels long.
struct ScaleRuler {
    double value;
    double length;
};
// unitSize: one display unit of the quantity shown in SI units; scale: the vibration scale
// factor; pixelsPerMetre: the camera's scale. Nothing when nothing moves.
std::optional<ScaleRuler> scaleRuler(double unitSize, double scale, double pixelsPerMetre);

// The display unit of the quantity t in the settings: its size in SI units and its name.
double displayUnitSize(AmplitudeType t, const Settings& s);
wxString displayUnitName(AmplitudeType t, const Settings& s);

} // namespace zel
