#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "zel/editing/removal.h"
#include "zel/editing/table_rows.h"
#include "zel/model/editor_mesh.h"

namespace zel {

// One point in the points table. oldId is its name in the model the table started from (empty
// for a row inserted in the table), so renames reach the point's lines and directions.
struct VertexRow {
    std::string oldId;
    std::string id;
    Length x, y, z;
    std::optional<Color> color;
    unsigned order = 0; // place in the model's point order
};
using VertexRows = std::vector<VertexRow>;

enum class CoordSystem { CARTESIAN, SPHERICAL, CYLINDRICAL };
enum class VertexSort { KEEP_ORDER, BY_NAME };

// The rows of a model's points, in the model's order.
VertexRows vertexRows(const EditorMesh& model);

// The points table's validation: the rows written into model (the model the table started from),
// the messages appended to errors. False when the model must not be accepted; overlapping points
// are only warned about. Renamed points keep their lines and directions, deleted ones lose them
// with the phasors of their directions. The selected rows become the selected points.
bool applyVertexRows(const VertexRows& rows, const RowSelection& selected, EditorMesh& model, TableErrors& errors);

// The coordinates a row shows, about the ref point: (dx, dy, dz), (radius, elevation, azimuth)
// or (radius, azimuth, altitude), lengths in the length unit and angles in the angle unit.
std::array<double, 3> shownCoords(const VertexRow& row, const Pivot& ref, CoordSystem system, LengthUnit length,
                                  AngleUnit angle);
// One shown coordinate (1 to 3, as the table's columns) set to a typed value; the row's three
// coordinates are worked out again from the shown ones.
void setShownCoord(VertexRow& row, unsigned column, double value, const Pivot& ref, CoordSystem system,
                   LengthUnit length, AngleUnit angle);

// A strict order for the sort mode: ties of the name broken by the model order.
bool vertexRowLess(const VertexRow& a, const VertexRow& b, VertexSort sort);

// What deleting the rows removes from the working model: the points, and the lines and
// directions of the points they stood for.
DeletionSummary vertexRowsDeletion(const EditorMesh& working, const std::vector<const VertexRow*>& rows);

// A new row at pos: the first free point name (of the working model and of the rows), at the ref
// point; it takes the model position of the row it is inserted before.
VertexRow makeVertexRow(VertexRows& rows, std::size_t pos, const EditorMesh& working, const EditorMesh& initial);
// n new rows at once, with n different free names; the first takes the place makeVertexRow gives
// and the others follow it in the model's order.
VertexRows makeVertexRows(VertexRows& rows, std::size_t pos, std::size_t n, const EditorMesh& working,
                          const EditorMesh& initial);

} // namespace zel
