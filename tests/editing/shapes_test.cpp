/*
 * Tests the shape generators by passing each shape to addShapePreview and reading the resulting
 * model back. addShapePreview adds the shape's vertices and lines around the model's pivot plus an
 * offset, names the points with free numbers and makes them the selection. Local helpers flatten
 * lines and points to name strings and compare coordinates in base units with a small tolerance.
 * The tests check counts, line order and positions.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/editing/shapes.h"

using namespace zel;

namespace {

using test::m;

// Writes each line as "a-b" in model order, so the expected lists also fix the order and direction
// of the lines.
std::vector<std::string> lineNames(const EditorMesh& model) {
    std::vector<std::string> out;
    for (const Edge& e : model.edges())
        out.push_back(e.a + "-" + e.b);
    return out;
}

std::vector<std::string> pointNames(const EditorMesh& model) {
    std::vector<std::string> out;
    for (const Vertex& v : model.vertices())
        out.push_back(v.id);
    return out;
}

// Coordinates are compared in base units with a tolerance of 1e-9, since trigonometric placements
// are not exact.
void expectAt(const Vertex& v, double x, double y, double z) {
    EXPECT_NEAR(v.x.toBase(), x, 1e-9) << v.id;
    EXPECT_NEAR(v.y.toBase(), y, 1e-9) << v.id;
    EXPECT_NEAR(v.z.toBase(), z, 1e-9) << v.id;
}

} // namespace

// Every shape and the counts at its edges: how many points and lines it adds to an empty model,
// and the lines of the small ones.
TEST(Shapes, PointsAndLinesOfEachShape) {
    struct Case {
        const char* what;
        Shape shape;
        std::size_t points;
        std::vector<std::string> lines; // checked when the count is small enough to list
        std::size_t lineCount;
    };
    // A circle closes with a line back to its first point, except at two points where that line
    // would repeat 1-2; below two points it adds nothing. A line of n points has n − 1 lines, and
    // an a × b grid has a·(b − 1) + b·(a − 1) lines (24 for 4 × 4). A sphere of n by k has two
    // poles and n − 2 rings of k points (none below 3), so 6 by 12 gives 2 + 4 × 12 = 50.
    const Case cases[] = {
        {"box", boxShape(m(1), m(1), m(1)), 8,
         {"1-2", "5-6", "1-5", "2-3", "6-7", "2-6", "3-4", "7-8", "3-7", "4-1", "8-5", "4-8"}, 12},
        {"circle of 12", circleShape(m(1), 12), 12, {}, 12},
        {"circle of 3", circleShape(m(1), 3), 3, {"1-2", "2-3", "1-3"}, 3},
        {"circle of 2: the closing line repeats the first", circleShape(m(1), 2), 2, {"1-2"}, 1},
        {"circle of 1", circleShape(m(1), 1), 0, {}, 0},
        {"circle of 0", circleShape(m(1), 0), 0, {}, 0},
        {"line of 4", lineShape(m(1), 4), 4, {"1-2", "2-3", "3-4"}, 3},
        {"line of 1", lineShape(m(1), 1), 1, {}, 0},
        {"line of 0", lineShape(m(1), 0), 0, {}, 0},
        {"grid 4 by 4", gridShape(m(1), m(1), 4, 4), 16, {}, 24},
        {"grid 2 by 2", gridShape(m(1), m(1), 2, 2), 4, {"2-1", "3-1", "4-3", "4-2"}, 4},
        {"grid 1 by 3", gridShape(m(1), m(1), 1, 3), 3, {"2-1", "3-2"}, 2},
        {"grid 3 by 1", gridShape(m(1), m(1), 3, 1), 3, {"2-1", "3-2"}, 2},
        {"grid 1 by 1", gridShape(m(1), m(1), 1, 1), 1, {}, 0},
        {"grid 0 by 4", gridShape(m(1), m(1), 0, 4), 0, {}, 0},
        {"grid 4 by 0", gridShape(m(1), m(1), 4, 0), 0, {}, 0},
        // Four rings of twelve: each ring closed, three steps between rings, two poles' fans.
        {"sphere 6 by 12", sphereShape(m(1), 6, 12), 50, {}, 4 * 12 + 3 * 12 + 2 * 12},
        {"sphere 3 by 4: one ring at the equator", sphereShape(m(1), 3, 4), 6,
         {"2-3", "1-3", "3-6", "2-4", "1-4", "4-3", "2-5", "1-5", "5-4", "2-6", "1-6", "6-5"}, 12},
        {"sphere 2 by 12: the poles only", sphereShape(m(1), 2, 12), 2, {}, 0},
        {"sphere 0 by 12", sphereShape(m(1), 0, 12), 2, {}, 0},
        {"sphere 3 by 1: a ring point joined to itself is left out", sphereShape(m(1), 3, 1), 3,
         {"2-3", "1-3"}, 2},
        {"sphere 4 by 0", sphereShape(m(1), 4, 0), 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty model with a zero offset, so names start at 1 and the
        // counts are the shape's own.
        const EditorMesh model = addShapePreview(EditorMesh(), c.shape, m(0), m(0), m(0));
        EXPECT_EQ(model.vertices().size(), c.points);
        EXPECT_EQ(model.edges().size(), c.lineCount);
        // An empty expected list means only the count is checked.
        if (!c.lines.empty()) {
            EXPECT_EQ(lineNames(model), c.lines);
        }
    }
}

TEST(Shapes, NewPointsTakeTheFreeNumbersAndBecomeTheSelection) {
    const EditorMesh base = EditorMesh()
                                .vertices({{"1", m(0), m(0), m(0), {}}, {"2", m(0), m(0), m(0), {}},
                                           {"5", m(0), m(0), m(0), {}}})
                                .selectedVertices({"1"});
    // Box corners take the lowest free names in turn: 3 and 4, then 6 to 11, skipping the existing
    // 5. The old selection {"1"} is replaced by the eight new names.
    const EditorMesh model = addShapePreview(base, boxShape(m(1), m(1), m(1)), m(0), m(0), m(0));
    EXPECT_EQ(pointNames(model),
              (std::vector<std::string>{"1", "2", "5", "3", "4", "6", "7", "8", "9", "10", "11"}));
    EXPECT_EQ(model.selectedVertices(), (NameSet{"3", "4", "6", "7", "8", "9", "10", "11"}));
    for (std::size_t i = 3; i < 11; ++i) {
        const Vertex& v = model.vertices()[i];
        // A 1 × 1 × 1 box centred on the origin puts each coordinate at ±0.5, and the new points
        // carry no colour.
        EXPECT_EQ(std::abs(v.x.toBase()), 0.5);
        EXPECT_EQ(std::abs(v.y.toBase()), 0.5);
        EXPECT_EQ(std::abs(v.z.toBase()), 0.5);
        EXPECT_FALSE(v.color);
    }
}

TEST(Shapes, PointsAreThePlacesTheShapeNames) {
    {
        SCOPED_TRACE("circle: first on +Y, then towards +X");
        const EditorMesh model = addShapePreview(EditorMesh(), circleShape(m(1), 12), m(0), m(0), m(0));
        expectAt(model.vertices()[0], 0, 1, 0);
        // Twelve points are 30° apart, so the second lies at (sin 30°, cos 30°) = (0.5, √3/2).
        expectAt(model.vertices()[1], 0.5, std::sqrt(3.0) / 2, 0);
    }
    {
        SCOPED_TRACE("box corners: bottom square counter-clockwise from +Z");
        // Box sides 2, 4 and 6 give half-sizes of 1, 2 and 3.
        const EditorMesh model = addShapePreview(EditorMesh(), boxShape(m(2), m(4), m(6)), m(0), m(0), m(0));
        expectAt(model.vertices()[0], -1, -2, -3);
        expectAt(model.vertices()[2], 1, 2, -3);
        expectAt(model.vertices()[7], -1, 2, 3);
    }
    {
        SCOPED_TRACE("line from -L/2 to +L/2");
        // Four points over a length of 3 are spaced 3 / 3 = 1 apart, starting at −1.5.
        const EditorMesh model = addShapePreview(EditorMesh(), lineShape(m(3), 4), m(0), m(0), m(0));
        expectAt(model.vertices()[0], -1.5, 0, 0);
        expectAt(model.vertices()[1], -0.5, 0, 0);
        expectAt(model.vertices()[3], 1.5, 0, 0);
    }
    {
        SCOPED_TRACE("a line of one point stands at the centre");
        const EditorMesh model = addShapePreview(EditorMesh(), lineShape(m(3), 1), m(0), m(0), m(0));
        expectAt(model.vertices()[0], 0, 0, 0);
    }
    {
        SCOPED_TRACE("a grid of one point along X stands at the centre of X");
        // With a single column the X position is 0, and Y spans −1 to +1 across the three points.
        const EditorMesh model = addShapePreview(EditorMesh(), gridShape(m(2), m(2), 1, 3), m(0), m(0), m(0));
        expectAt(model.vertices()[0], 0, -1, 0);
        expectAt(model.vertices()[2], 0, 1, 0);
    }
    {
        SCOPED_TRACE("sphere: poles, then the lowest ring at -45 degrees");
        // Poles come first, +Z then −Z; the point at −45° lies at (cos 45°, 0, −sin 45°) = (√0.5,
        // 0, −√0.5).
        const EditorMesh model = addShapePreview(EditorMesh(), sphereShape(m(1), 6, 12), m(0), m(0), m(0));
        expectAt(model.vertices()[0], 0, 0, 1);
        expectAt(model.vertices()[1], 0, 0, -1);
        expectAt(model.vertices()[2], std::sqrt(0.5), 0, -std::sqrt(0.5));
    }
    {
        SCOPED_TRACE("a negative length mirrors the shape");
        // A length of −2 over two points starts at +1 instead of −1.
        const EditorMesh model = addShapePreview(EditorMesh(), lineShape(m(-2), 2), m(0), m(0), m(0));
        expectAt(model.vertices()[0], 1, 0, 0);
    }
}

// The centre is the ref point plus the offset; each sum takes the lower-numbered unit.
TEST(Shapes, CentreIsTheRefPointPlusTheOffset) {
    const EditorMesh base = EditorMesh().pivot({m(1), m(2), m(3)});
    const Length mm500{500, LengthUnit::MM};
    // The pivot's x of 1 m plus the 500 mm offset gives 1.5 m. A line of one point sits at the
    // centre, so the vertex lands exactly at (1.5, 2, 3).
    const EditorMesh model = addShapePreview(base, lineShape(mm500, 1), mm500, m(0), m(0));
    const Vertex& v = model.vertices()[0];
    EXPECT_EQ(v.x.unit, LengthUnit::M);
    expectAt(v, 1.5, 2, 3);
}
