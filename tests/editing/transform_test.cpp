/*
 * Checks the point and direction formulas for rotating, scaling, mirroring and moving, and
 * transformPreview, which applies them to a set of target points. Depending on the mode, the
 * targets are moved in place or copied under fresh names in front of their originals, optionally
 * with lines, connecting lines and directions. Results are compared by point names, lines written
 * as a-b and directions written as number@point. Round-trip cases check that four quarter turns
 * and two mirrorings bring a model back.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/editing/transform.h"

using namespace zel;

namespace {

using test::deg;
using test::m;

const Color RED{255, 0, 0};

// Point names in model order, which shows where copies are placed.
std::vector<std::string> pointNames(const EditorMesh& model) {
    std::vector<std::string> out;
    for (const Vertex& v : model.vertices())
        out.push_back(v.id);
    return out;
}

std::vector<std::string> lineNames(const EditorMesh& model) {
    std::vector<std::string> out;
    for (const Edge& e : model.edges())
        out.push_back(e.a + "-" + e.b);
    return out;
}

// Directions as "number@point".
std::vector<std::string> dirNames(const EditorMesh& model) {
    std::vector<std::string> out;
    for (const Dir& d : model.dirs())
        out.push_back(std::to_string(d.id) + "@" + d.vert_id);
    return out;
}

// Points 1, 2, 3 (1 red), a line 1-2 and a line 2-3, directions 5 and 6 at point 1.
EditorMesh threePoints() {
    return EditorMesh()
        .vertices({{"1", m(1), m(0), m(0), RED}, {"2", m(2), m(0), m(0), {}}, {"3", m(3), m(0), m(0), {}}})
        .edges({{"1", "2", {}, {}}, {"2", "3", {}, {}}})
        .dirs({{5, "1", deg(0), deg(0), {}}, {6, "1", deg(90), deg(0), {}}});
}

// Ignores the ref point and adds 10 m to x.
const VertexTransform shiftX = [](const Pivot&, const Vertex& v) { return translateVertex(v, m(10), m(0), m(0)); };
// Turns a direction a quarter turn about Z.
const DirTransform turnZ = [](const Dir& d) { return rotateDir(d, deg(90), Axis::Z); };

// Compares in the base unit, metres, so a unit change alone does not fail the check.
void expectAt(const Vertex& v, double x, double y, double z, double tolerance = 1e-12) {
    EXPECT_NEAR(v.x.toBase(), x, tolerance) << v.id;
    EXPECT_NEAR(v.y.toBase(), y, tolerance) << v.id;
    EXPECT_NEAR(v.z.toBase(), z, tolerance) << v.id;
}

} // namespace

// The target gone names no point, so only point 1 moves. The selection is replaced by the targets
// as given, gone included.
TEST(Transform, MoveReplacesTheTargetsInPlaceAndSelectsThem) {
    const EditorMesh base = threePoints().selectedVertices({"3"});
    const EditorMesh moved = transformPreview(base, {"1", "gone"}, {}, shiftX, turnZ);
    EXPECT_EQ(pointNames(moved), pointNames(base));
    expectAt(moved.vertices()[0], 11, 0, 0);
    expectAt(moved.vertices()[1], 2, 0, 0);
    // Directions 5 and 6 sit at point 1 and turn with it: 0 goes to 90 and 90 goes to 180.
    EXPECT_EQ(moved.dirs()[0].azim, deg(90));
    EXPECT_EQ(moved.dirs()[1].azim, deg(180));
    EXPECT_EQ(moved.edges().size(), 2u);
    EXPECT_EQ(moved.selectedVertices(), (NameSet{"1", "gone"}));
}

TEST(Transform, NothingToMoveLeavesTheModel) {
    const EditorMesh base = threePoints();
    // With no targets the result equals the base, selection included.
    EXPECT_EQ(transformPreview(base, {}, {}, shiftX, turnZ), base);
}

// Copy mode with every flag combination that changes the outcome.
TEST(Transform, CopiesStandBeforeTheirOriginalsWithFreshNames) {
    // The mode's four flags, as the case names show, are copy, connect, lines and directions.
    struct Case {
        const char* what;
        TransformMode mode;
        NameSet targets;
        std::vector<std::string> points;
        std::vector<std::string> lines;
        std::vector<std::string> dirs;
    };
    // Copies of 1 and 2 are named 4 and 5 and stand before their originals. With lines, 1-2 also
    // gives 4-5. With directions, copies of 5 and 6 at point 4 get numbers 1 and 2, each placed
    // before its original. Connecting adds 1-4 and 2-5.
    const Case cases[] = {
        {"copy only", {true, false, false, false}, {"1", "2"}, {"4", "1", "5", "2", "3"}, {"1-2", "2-3"}, {"5@1", "6@1"}},
        {"with lines and directions", {true, false, true, true}, {"1", "2"}, {"4", "1", "5", "2", "3"},
         {"1-2", "2-3", "4-5"}, {"1@4", "5@1", "2@4", "6@1"}},
        {"connected, with lines", {true, true, true, false}, {"1", "2"}, {"4", "1", "5", "2", "3"},
         {"1-2", "2-3", "1-4", "2-5", "4-5"}, {"5@1", "6@1"}},
        {"a line to a point that is not copied stays behind", {true, false, true, false}, {"2"},
         {"1", "4", "2", "3"}, {"1-2", "2-3"}, {"5@1", "6@1"}},
        {"names of no point still use up a name", {true, false, false, false}, {"0", "3"},
         {"1", "2", "4", "3"}, {"1-2", "2-3"}, {"5@1", "6@1"}},
        {"the flags do nothing when moving", {false, true, true, true}, {"1", "2"}, {"1", "2", "3"},
         {"1-2", "2-3"}, {"5@1", "6@1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditorMesh result = transformPreview(threePoints(), c.targets, c.mode, shiftX, turnZ);
        EXPECT_EQ(pointNames(result), c.points);
        EXPECT_EQ(lineNames(result), c.lines);
        EXPECT_EQ(dirNames(result), c.dirs);
    }
}

// The copy of point 1 (point 4) is shifted to 11 and keeps red, while point 1 stays at 1. The copy
// of direction 5 is turned to 90 and the original stays at 0.
TEST(Transform, CopiesAreTransformedAndSelectedAndTheOriginalsStay) {
    const EditorMesh base = threePoints();
    const EditorMesh result = transformPreview(base, {"1", "2"}, {true, false, false, true}, shiftX, turnZ);
    EXPECT_EQ(result.selectedVertices(), (NameSet{"4", "5"}));
    expectAt(result.vertices()[0], 11, 0, 0);
    EXPECT_EQ(result.vertices()[0].color, RED);
    expectAt(result.vertices()[1], 1, 0, 0);
    EXPECT_EQ(result.dirs()[0].azim, deg(90));
    EXPECT_EQ(result.dirs()[1].azim, deg(0));
}

TEST(Transform, PointFormulas) {
    const Pivot origin{m(0), m(0), m(0)};
    const Pivot one{m(1), m(1), m(1)};
    const Vertex p{"P", m(1), m(0), m(0), RED};
    struct Case {
        const char* what;
        Vertex result;
        double x, y, z;
    };
    // Traced about the ref (1, 1, 1): scaling (3, 0, 1) by 2 gives 1 + 2 * 2 = 5 and 1 - 2 = -1.
    // Scaling by -100 percent gives 1 - 2 = -1 and 1 + 1 = 2. Mirroring x = 3 gives 2 * 1 - 3 =
    // -1.
    const Case cases[] = {
        {"rotate 90 deg about Z", rotateVertex(origin, p, deg(90), Axis::Z), 0, 1, 0},
        {"rotate 90 deg about Y", rotateVertex(origin, p, deg(90), Axis::Y), 0, 0, 1},
        {"rotate 90 deg about X turns +Y to +Z", rotateVertex(origin, {"P", m(0), m(1), m(0), RED}, deg(90), Axis::X), 0, 0, 1},
        {"rotate pi/2 rad about Z", rotateVertex(origin, p, {std::numbers::pi / 2, AngleUnit::RAD}, Axis::Z), 0, 1, 0},
        {"rotate 100 grad about Z", rotateVertex(origin, p, {100, AngleUnit::GRAD}, Axis::Z), 0, 1, 0},
        {"rotate about the ref point", rotateVertex(one, {"P", m(2), m(1), m(1), RED}, deg(180), Axis::Z), 0, 1, 1},
        {"scale 50 percent", scaleVertex(one, {"P", m(3), m(1), m(1), RED}, {50, RatioUnit::PERCENT}), 2, 1, 1},
        {"scale by the plain ratio 2", scaleVertex(one, {"P", m(3), m(0), m(1), RED}, {2, RatioUnit::RATIO}), 5, -1, 1},
        {"scale 0 collapses onto the ref point", scaleVertex(one, {"P", m(3), m(7), m(-4), RED}, {0, RatioUnit::PERCENT}), 1, 1, 1},
        {"scale -100 percent reflects through the ref point", scaleVertex(one, {"P", m(3), m(0), m(1), RED}, {-100, RatioUnit::PERCENT}), -1, 2, 1},
        {"mirror in X", mirrorVertex(one, {"P", m(3), m(5), m(5), RED}, Axis::X), -1, 5, 5},
        {"mirror in Y", mirrorVertex(one, {"P", m(3), m(5), m(5), RED}, Axis::Y), 3, -3, 5},
        {"mirror in Z", mirrorVertex(one, {"P", m(3), m(5), m(5), RED}, Axis::Z), 3, 5, -3},
        {"translate", translateVertex(p, m(1), m(-2), m(3)), 2, -2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectAt(c.result, c.x, c.y, c.z);
        EXPECT_EQ(c.result.id, "P");
        EXPECT_EQ(c.result.color, RED);
    }
}

// 500 mm plus 1 m is stored as 1.5 m: M is the lower-numbered of the two units.
TEST(Transform, SumsTakeTheLowerNumberedUnit) {
    const Vertex v{"P", {500, LengthUnit::MM}, m(0), m(0), {}};
    const Vertex moved = translateVertex(v, m(1), m(0), m(0));
    EXPECT_EQ(moved.x.unit, LengthUnit::M);
    EXPECT_DOUBLE_EQ(moved.x.value, 1.5);
}

TEST(Transform, DirectionFormulas) {
    struct Case {
        const char* what;
        Dir result;
        Angle azim, elev;
    };
    const Dir d{7, "P", deg(30), deg(10), RED};
    // Mirroring in X maps azimuth a to a half turn minus a in the azimuth's own unit: 180 - 30 =
    // 150 deg, 200 - 50 = 150 grad, pi - 1 rad.
    const Case cases[] = {
        {"rotate about Z adds to the azimuth in its unit", rotateDir({7, "P", deg(0), deg(0), RED}, deg(90), Axis::Z), deg(90), deg(0)},
        {"mirror in X: a half turn minus the azimuth", mirrorDir(d, Axis::X), deg(150), deg(10)},
        {"mirror in X in grad", mirrorDir({7, "P", {50, AngleUnit::GRAD}, deg(0), RED}, Axis::X), {150, AngleUnit::GRAD}, deg(0)},
        {"mirror in X in rad", mirrorDir({7, "P", {1, AngleUnit::RAD}, deg(0), RED}, Axis::X), {std::numbers::pi - 1, AngleUnit::RAD}, deg(0)},
        {"mirror in Y negates the azimuth", mirrorDir(d, Axis::Y), deg(-30), deg(10)},
        {"mirror in Z negates the elevation", mirrorDir(d, Axis::Z), deg(30), deg(-10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.result.azim, c.azim);
        EXPECT_EQ(c.result.elev, c.elev);
        EXPECT_EQ(c.result.id, 7u);
        EXPECT_EQ(c.result.vert_id, "P");
        EXPECT_EQ(c.result.color, RED);
    }
}

// Rotating about X or Y goes through the direction's vector, so the result comes back in radians,
// rounded to single precision.
TEST(Transform, RotatingADirectionAboutXOrYTurnsItsVectorAndGivesRadians) {
    struct Case {
        const char* what;
        Dir before;
        Angle angle;
        Axis axis;
        glm::vec3 after;
    };
    // The last case gives the elevation as 100 grad, which is straight up, to show that input
    // units are converted first.
    const Case cases[] = {
        {"+Y about X to +Z", {1, "P", deg(90), deg(0), {}}, deg(90), Axis::X, {0, 0, 1}},
        {"+X about Y to +Z", {1, "P", deg(0), deg(0), {}}, deg(90), Axis::Y, {0, 0, 1}},
        {"+Z about Y to -X", {1, "P", deg(0), deg(90), {}}, deg(90), Axis::Y, {-1, 0, 0}},
        {"+Z about X to -Y, from grad", {1, "P", {0, AngleUnit::GRAD}, {100, AngleUnit::GRAD}, {}}, deg(90), Axis::X, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Dir r = rotateDir(c.before, c.angle, c.axis);
        EXPECT_EQ(r.azim.unit, AngleUnit::RAD);
        EXPECT_EQ(r.elev.unit, AngleUnit::RAD);
        const glm::vec3 v = dirVector(r);
        EXPECT_NEAR(v.x, c.after.x, 1e-6);
        EXPECT_NEAR(v.y, c.after.y, 1e-6);
        EXPECT_NEAR(v.z, c.after.z, 1e-6);
        // Rounded to single precision.
        EXPECT_EQ(r.azim.value, static_cast<double>(static_cast<float>(r.azim.value)));
    }
}

// A full turn in four quarter steps, about each axis, brings points and directions back.
TEST(Transform, AFullTurnReturnsThePointsAndDirections) {
    // Coordinates with fractions, about an off-origin ref, so that rounding errors from the four
    // steps would show.
    const Pivot p{m(0.5), m(-1), m(2)};
    const Vertex v{"P", m(1.25), m(3), m(-0.5), {}};
    const Dir d{1, "P", deg(37), deg(-21), {}};
    for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
        SCOPED_TRACE(static_cast<int>(axis));
        Vertex w = v;
        Dir e = d;
        for (int i = 0; i < 4; ++i) {
            w = rotateVertex(p, w, deg(90), axis);
            e = rotateDir(e, deg(90), axis);
        }
        expectAt(w, 1.25, 3, -0.5, 1e-12);
        // Directions are compared as vectors, since angles can come back in another unit or range.
        const glm::vec3 a = dirVector(d), b = dirVector(e);
        EXPECT_NEAR(a.x, b.x, 1e-6);
        EXPECT_NEAR(a.y, b.y, 1e-6);
        EXPECT_NEAR(a.z, b.z, 1e-6);
    }
}

TEST(Transform, MirroringTwiceReturnsTheModel) {
    // The ref is off the origin and mixes mm with m, so the mirror is taken about a plane that
    // does not pass through the origin.
    const EditorMesh base = threePoints().pivot({m(0.25), m(-3), {7, LengthUnit::MM}});
    for (Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
        SCOPED_TRACE(static_cast<int>(axis));
        const VertexTransform mv = [axis](const Pivot& p, const Vertex& v) { return mirrorVertex(p, v, axis); };
        const DirTransform md = [axis](const Dir& d) { return mirrorDir(d, axis); };
        const NameSet all{"1", "2", "3"};
        const EditorMesh once = transformPreview(base, all, {}, mv, md);
        // transformPreview selects the targets, so both results are compared with the base with
        // all three points selected.
        EXPECT_FALSE(once == base.selectedVertices(all));
        EXPECT_EQ(transformPreview(once, all, {}, mv, md), base.selectedVertices(all));
    }
}
