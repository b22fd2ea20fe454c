/*
 * Builds a grid model with no randomness, with points named P1, P2, ... so that lines and
 * directions refer to them by name.
 */
#include "bench_models.h"

#include <cmath>
#include <string>

namespace zel::bench {

EditorMesh gridModel(std::size_t points, std::size_t lines, std::size_t dirs) {
    // The grid is side points wide and filled row by row, so the last row may be short: 100,000
    // points give side 317 and a last row of 145.
    const std::size_t side = static_cast<std::size_t>(std::ceil(std::sqrt(double(points))));
    auto name = [](std::size_t i) { return "P" + std::to_string(i + 1); };
    VertexList vertices;
    vertices.reserve(points);
    for (std::size_t i = 0; i < points; ++i) {
        const double x = 0.05 * double(i % side);
        const double y = 0.05 * double(i / side);
        const double z = 0.2 * std::sin(x) * std::cos(y);
        vertices.push_back(Vertex{name(i), Length(x * 1000, LengthUnit::MM),
                                  Length(y * 1000, LengthUnit::MM),
                                  Length(z * 1000, LengthUnit::MM), std::nullopt});
    }

    EdgeList edges;
    edges.reserve(lines);
    auto add = [&](std::size_t a, std::size_t b) {
        // Lines past the count asked for, or to a point beyond the last, are dropped; near the end
        // of the grid i + side often is beyond it.
        if (edges.size() < lines && a < points && b < points)
            edges.push_back(Edge{name(a), name(b), std::nullopt, std::nullopt});
    };
    for (std::size_t i = 0; i < points && edges.size() < lines; ++i) {
        if (i % side + 1 < side)
            add(i, i + 1);
        add(i, i + side);
    }
    for (std::size_t i = 0; i < points && edges.size() < lines; ++i)
        if (i % side + 1 < side)
            add(i, i + side + 1);

    DirList directions;
    directions.reserve(dirs);
    // Directions cycle through the points when they outnumber them; with no points there are none.
    for (std::size_t i = 0; i < dirs && points > 0; ++i)
        directions.push_back(Dir{static_cast<unsigned>(i + 1), name(i % points),
                                 Angle(double((i * 37) % 360), AngleUnit::DEG),
                                 Angle(double((i * 11) % 180) - 90.0, AngleUnit::DEG),
                                 std::nullopt});

    return EditorMesh().vertices(std::move(vertices)).edges(std::move(edges)).dirs(std::move(directions));
}

} // namespace zel::bench
