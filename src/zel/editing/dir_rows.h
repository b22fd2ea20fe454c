#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zel/editing/removal.h"
#include "zel/editing/table_rows.h"
#include "zel/model/editor_mesh.h"

namespace zel {

// One direction in the directions table.
struct DirRow {
    unsigned id = 0;
    std::string vert_id;
    Angle azim, elev;
    std::optional<Color> color;
    unsigned order = 0; // place in the model's direction order
};
using DirRows = std::vector<DirRow>;

enum class DirSort { KEEP_ORDER, BY_NUMBER, BY_POINT };

// The rows of a model's directions, in the model's order.
DirRows dirRows(const EditorMesh& model);

// The directions table's validation (see applyVertexRows). A phasor stays while its direction's
// number is in exactly one row, so a direction whose point is being retyped keeps its phasors.
bool applyDirRows(const DirRows& rows, const RowSelection& selected, EditorMesh& model, TableErrors& errors);

bool dirRowLess(const DirRow& a, const DirRow& b, DirSort sort);

// A new row at pos: the first free direction number, no point, zero angles in the angle unit.
DirRow makeDirRow(DirRows& rows, std::size_t pos, const EditorMesh& working, AngleUnit angle);

} // namespace zel
