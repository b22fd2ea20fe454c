#pragma once

#include <string>
#include <utility>
#include <vector>

#include "zel/model/editor_mesh.h"

namespace zel {

// How the angles of added directions are chosen.
enum class AddDirsMode { ABSOLUTE = 0, FROM_REF = 1, TO_REF = 2 };

// The six buttons that set absolute angles along the axes.
enum class AddDirsPreset { PLUS_X, MINUS_X, PLUS_Y, MINUS_Y, PLUS_Z, MINUS_Z };

struct AddDirsParams {
    std::vector<std::string> targets; // points that get a direction, in numbering order
    AddDirsMode mode = AddDirsMode::ABSOLUTE;
    Angle azim;
    Angle elev;
};

// The model with one new direction per listed point (numbered with the smallest free numbers in
// list order), the listed points selected and the added directions selected. A point that already
// has a direction with exactly these angles gets none and uses no number. With add false (the
// dark blink phase) nothing is added but the selection is set. Names that no longer name a point
// are skipped.
EditorMesh addDirsPreview(const EditorMesh& base, const AddDirsParams& p, bool add);

// The preset's azimuth and elevation, each converted from degrees into the unit the field has.
std::pair<Angle, Angle> presetAngles(AddDirsPreset preset, AngleUnit azimUnit, AngleUnit elevUnit);

// A click on a listed point takes it off the list; on another point appends it.
std::vector<std::string> toggleTarget(std::vector<std::string> targets, const std::string& name);

} // namespace zel
