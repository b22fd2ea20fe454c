/*
 * Builds ready-made shapes as points relative to their centre, in the units of the given lengths,
 * plus index pairs for their links. addShapePreview then names the points, places them and joins
 * them in a model. The generators may emit self-links or repeated links, such as a two-point
 * circle or a one-point ring. addShapePreview drops those, along with indices past the named
 * points.
 */
#include "zel/editing/shapes.h"

#include <cmath>
#include <numbers>
#include <set>

namespace zel {

namespace {

// Keeps the unit of l, so all three coordinates of a point share units.
Length zeroIn(const Length& l) { return Length{0.0, l.unit}; }

// The position of point i of n spread evenly from -length/2 to +length/2; the centre when n is 1
// (a spacing of length / 0 would not place it anywhere).
Length spread(const Length& length, unsigned i, unsigned n) {
    if (n < 2)
        return zeroIn(length);
    // For length 10 and n 3, i = 0, 1 and 2 give -5, 0 and 5.
    return length * (static_cast<double>(i) / static_cast<double>(n - 1) - 0.5);
}

} // namespace

Shape boxShape(Length xSize, Length ySize, Length zSize) {
    // The signs of the eight corners: the bottom square, then the top one.
    constexpr int sign[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    Shape s;
    for (const auto& c : sign)
        s.points.push_back({xSize * (0.5 * c[0]), ySize * (0.5 * c[1]), zSize * (0.5 * c[2])});
    // For each side j, the bottom edge, the top edge above it and the upright joining them: 3 × 4
    // = 12 lines.
    for (std::size_t j = 0; j < 4; ++j) {
        s.links.emplace_back(j, (j + 1) % 4);
        s.links.emplace_back(j + 4, (j + 1) % 4 + 4);
        s.links.emplace_back(j, j + 4);
    }
    return s;
}

Shape circleShape(Length radius, unsigned points) {
    Shape s;
    if (points < 2)
        return s;
    for (unsigned i = 0; i < points; ++i) {
        // The angle is measured from +Y, with sin taken for x and cos for y. With 4 points, i = 0
        // lies at (0, r) and i = 1 at (r, 0).
        const double a = 2.0 * std::numbers::pi * i / points;
        s.points.push_back({radius * std::sin(a), radius * std::cos(a), zeroIn(radius)});
    }
    for (std::size_t i = 1; i < points; ++i)
        s.links.emplace_back(i - 1, i);
    // Closes the polygon. With 2 points this repeats link (0, 1), which addShapePreview drops.
    s.links.emplace_back(0, points - 1);
    return s;
}

Shape lineShape(Length length, unsigned points) {
    Shape s;
    // Zero points give an empty shape, because neither loop runs.
    for (unsigned i = 0; i < points; ++i)
        s.points.push_back({spread(length, i, points), zeroIn(length), zeroIn(length)});
    for (std::size_t i = 1; i < points; ++i)
        s.links.emplace_back(i - 1, i);
    return s;
}

Shape gridShape(Length xLength, Length yLength, unsigned xPoints, unsigned yPoints) {
    Shape s;
    if (xPoints < 1 || yPoints < 1)
        return s;
    for (unsigned b = 0; b < yPoints; ++b) {
        for (unsigned i = 0; i < xPoints; ++i) {
            // Points are numbered row by row. With xPoints 3, point i = 1 of row b = 2 is index 7,
            // linked to 6 on its left and 4 below.
            const std::size_t h = i + static_cast<std::size_t>(xPoints) * b;
            // The grid lies flat at z zero, in xLength's unit.
            s.points.push_back({spread(xLength, i, xPoints), spread(yLength, b, yPoints), zeroIn(xLength)});
            if (i > 0)
                s.links.emplace_back(h, h - 1);
            if (b > 0)
                s.links.emplace_back(h, h - xPoints);
        }
    }
    return s;
}

Shape sphereShape(Length radius, unsigned latPoints, unsigned lonPoints) {
    Shape s;
    const Length zero = zeroIn(radius);
    // The +Z pole is index 0 and the -Z pole index 1; the rings follow from index 2.
    s.points.push_back({zero, zero, radius});
    s.points.push_back({zero, zero, -radius});
    // The rings are k = 1 to latPoints - 2, and below 3 only the two unlinked poles remain. For
    // latPoints 4, phi is -π/8 for k = 1 and π/8 for k = 2.
    for (unsigned k = 1; k + 2 <= latPoints; ++k) {
        const double phi = ((k + 0.5) / latPoints - 0.5) * std::numbers::pi;
        for (unsigned j = 0; j < lonPoints; ++j) {
            const double lambda = 2.0 * std::numbers::pi * j / lonPoints;
            const std::size_t v = j + static_cast<std::size_t>(lonPoints) * (k - 1) + 2;
            s.points.push_back({radius * (std::cos(lambda) * std::cos(phi)),
                                radius * (std::sin(lambda) * std::cos(phi)), radius * std::sin(phi)});
            // Ring 1 has the most negative latitude, so it joins the -Z pole at index 1. The last
            // ring joins the +Z pole at index 0.
            if (k == 1)
                s.links.emplace_back(1, v);
            if (k == latPoints - 2)
                s.links.emplace_back(0, v);
            if (k > 1)
                s.links.emplace_back(v, v - lonPoints);
            // The first point of a ring links to the ring's last point, closing it. With lonPoints
            // 1 this is a self-link, later dropped.
            if (j > 0)
                s.links.emplace_back(v, v - 1);
            else
                s.links.emplace_back(v, v + lonPoints - 1);
        }
    }
    return s;
}

EditorMesh addShapePreview(const EditorMesh& model, const Shape& shape, Length x, Length y, Length z) {
    // Point k of the shape takes names[k], and the links refer to points through these same
    // indices.
    const std::vector<std::string> names = model.freeVertexIds(shape.points.size());
    const Pivot& ref = model.pivot();
    // The shape's centre is the model's ref point shifted by the offset.
    const Length cx = ref.x + x, cy = ref.y + y, cz = ref.z + z;

    VertexList vertices = model.vertices();
    vertices.reserve(vertices.size() + shape.points.size());
    NameSet selected;
    for (std::size_t k = 0; k < shape.points.size(); ++k) {
        const ShapePoint& p = shape.points[k];
        vertices.push_back(Vertex{names[k], cx + p.x, cy + p.y, cz + p.z, std::nullopt});
        selected.insert(names[k]);
    }

    EdgeList edges = model.edges();
    // Pairs are stored smaller index first, so (0, 1) and (1, 0) count as one line.
    std::set<std::pair<std::size_t, std::size_t>> taken;
    for (const auto& [first, second] : shape.links) {
        if (first == second || first >= names.size() || second >= names.size())
            continue;
        if (!taken.insert({std::min(first, second), std::max(first, second)}).second)
            continue;
        edges.push_back(Edge{names[first], names[second], std::nullopt, std::nullopt});
    }
    // Only the new points end up selected.
    return model.vertices(std::move(vertices)).edges(std::move(edges)).selectedVertices(std::move(selected));
}

} // namespace zel
