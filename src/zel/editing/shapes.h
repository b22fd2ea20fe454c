#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "zel/model/editor_mesh.h"

namespace zel {

// A point of a shape, relative to the shape's centre.
struct ShapePoint {
    Length x, y, z;
};

// A ready-made group of points and the lines between them (as pairs of indices into points).
struct Shape {
    std::vector<ShapePoint> points;
    std::vector<std::pair<std::size_t, std::size_t>> links;
};

// The largest counts the shape dialogs take: points of a circle or a line, and points along each
// direction of a grid or a sphere.
constexpr unsigned MAX_CIRCLE_POINTS = 999;
constexpr unsigned MAX_LINE_POINTS = 999;
constexpr unsigned MAX_GRID_POINTS = 49;
constexpr unsigned MAX_SPHERE_POINTS = 49;

// An axis-aligned box of the given dimensions: the bottom square counter-clockwise seen from +Z,
// the top square above it, 12 edges.
Shape boxShape(Length xSize, Length ySize, Length zSize);
// A regular polygon in the XY plane, the first point on +Y, running towards +X. Fewer than two
// points make no shape.
Shape circleShape(Length radius, unsigned points);
// Points evenly spaced along X from -length/2 to +length/2, each joined to the next. A single
// point stands at the centre.
Shape lineShape(Length length, unsigned points);
// A grid in the XY plane, row by row, each point joined to its neighbours in -X and -Y. Along an
// axis with a single point, the points stand at the centre of that axis.
Shape gridShape(Length xLength, Length yLength, unsigned xPoints, unsigned yPoints);
// The two poles and latPoints - 2 rings of lonPoints points, each ring closed, the rings joined
// to each other and the outermost ones to their poles.
Shape sphereShape(Length radius, unsigned latPoints, unsigned lonPoints);

// The model with the shape added: its points named with the smallest free numbers, placed at the
// model's ref point plus the offset, its links as new lines (a link from a point to itself, or a
// repeated one, is left out), and the new points selected instead of the old selection.
EditorMesh addShapePreview(const EditorMesh& model, const Shape& shape, Length x, Length y, Length z);

} // namespace zel
