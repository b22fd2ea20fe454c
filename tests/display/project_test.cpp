#include <cmath>
#include <numbers>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "display/display_fixtures.h"
#include "zel/display/project.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr double PI = std::numbers::pi;

Camera panned(Camera c, double shiftX, double shiftY) {
    c.shiftX = shiftX;
    c.shiftY = shiftY;
    return c;
}

struct CentreCase {
    std::string name;
    VertexList points;
    Camera camera;
    glm::vec3 centre; // the model point that must land in the middle of the area (less the pan)
};

class ViewMatrixCentre : public testing::TestWithParam<CentreCase> {};

} // namespace

TEST_P(ViewMatrixCentre, PutsTheMiddleOfTheBoxWithTheOriginInTheMiddleOfTheArea) {
    const CentreCase& c = GetParam();
    const Project p = projectOf(meshOf(c.points), c.camera, {}, {}, 800.0f, 600.0f);
    const glm::vec2 s = p.project(c.centre);
    EXPECT_NEAR(s.x, 400.0 - c.camera.shiftX, 1e-3);
    EXPECT_NEAR(s.y, 300.0 - c.camera.shiftY, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewMatrixCentre,
    testing::Values(
        // Points at x 10..20 m: the box reaches back to the origin, so its middle is x = 10.
        CentreCase{"far_from_origin",
                   {point("a", 10, 1, 0), point("b", 20, 3, 0)},
                   Camera{},
                   {10, 1.5f, 0}},
        CentreCase{"empty_model", {}, Camera{}, {0, 0, 0}},
        CentreCase{"all_negative",
                   {point("a", -4, -2, -6), point("b", -2, -1, -1)},
                   fromBelow(),
                   {-2, -1, -3}},
        CentreCase{
            "millimetres", {point("a", 1000, 0, -400, LengthUnit::MM)}, Camera{}, {0.5f, 0, -0.2f}},
        CentreCase{"panned",
                   {point("a", 10, 1, 0), point("b", 20, 3, 0)},
                   panned(Camera{}, 7, -3),
                   {10, 1.5f, 0}}),
    [](const auto& info) { return info.param.name; });

// A window keeps its model's view centre between paints: another model, or the same one with a
// point moved, is centred anew, and a copy of the same model keeps the centre.
TEST(ViewCentreCache, FindsTheCentreAgainOnlyForOtherPoints) {
    const EditorMesh first = meshOf({point("a", 10, 1, 0), point("b", 20, 3, 0)});
    ViewCentreCache cache;
    EXPECT_EQ(cache.of(first), glm::vec3(10, 1.5f, 0));
    const EditorMesh copy = first;
    EXPECT_EQ(cache.of(copy), glm::vec3(10, 1.5f, 0));
    const EditorMesh moved = meshOf({point("a", 10, 1, 0), point("b", 40, 3, 0)});
    EXPECT_EQ(cache.of(moved), glm::vec3(20, 1.5f, 0));
    EXPECT_EQ(cache.of(EditorMesh()), glm::vec3(0, 0, 0));
    EXPECT_EQ(cache.of(first), glm::vec3(10, 1.5f, 0));
}

namespace {
struct OrientationCase {
    std::string name;
    double azimuth;
    double elevation;
    glm::vec3 axis;
    glm::vec2 screen; // where the unit axis goes on the screen, in units of the scale
};
class ViewOrientation : public testing::TestWithParam<OrientationCase> {};
} // namespace

TEST_P(ViewOrientation, TurnsTheModelByAzimuthThenTiltsItByElevation) {
    const OrientationCase& c = GetParam();
    Camera camera;
    camera.azimuth = c.azimuth;
    camera.elevation = c.elevation;
    camera.scale = 50.0;
    const Project p = projectOf(EditorMesh(), camera);
    const glm::vec2 d = p.project(c.axis) - p.project(glm::vec3(0.0f));
    EXPECT_NEAR(d.x, 50.0 * c.screen.x, 1e-4 * 50.0);
    EXPECT_NEAR(d.y, 50.0 * c.screen.y, 1e-4 * 50.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewOrientation,
    testing::Values(
        // Elevation 0 looks from below, pi/2 from the side with z up the screen, pi from above.
        OrientationCase{"below_x", 0, 0, {1, 0, 0}, {1, 0}},
        OrientationCase{"below_y", 0, 0, {0, 1, 0}, {0, 1}},
        OrientationCase{"below_z_end_on", 0, 0, {0, 0, 1}, {0, 0}},
        OrientationCase{"side_z_up", 0, PI / 2, {0, 0, 1}, {0, -1}},
        OrientationCase{"side_y_end_on", 0, PI / 2, {0, 1, 0}, {0, 0}},
        OrientationCase{"above_y_up", 0, PI, {0, 1, 0}, {0, -1}},
        OrientationCase{"above_turned_x_up", PI / 2, PI, {1, 0, 0}, {0, -1}},
        // The default view: 207 degrees around z, tilted 118.8 degrees.
        OrientationCase{
            "default_x", Camera{}.azimuth, Camera{}.elevation, {1, 0, 0}, {-0.891007f, 0.218712f}},
        OrientationCase{
            "default_y", Camera{}.azimuth, Camera{}.elevation, {0, 1, 0}, {0.453990f, 0.429246f}},
        OrientationCase{
            "default_z", Camera{}.azimuth, Camera{}.elevation, {0, 0, 1}, {0, -0.876307f}}),
    [](const auto& info) { return info.param.name; });

TEST(Camera, DefaultsToTheUsualThreeQuarterView) {
    const Camera c;
    EXPECT_DOUBLE_EQ(c.azimuth, 1.15 * PI);
    EXPECT_DOUBLE_EQ(c.elevation, 0.66 * PI);
    EXPECT_EQ(c.scale, 20.0);
    EXPECT_EQ(c.shiftX, 0.0);
    EXPECT_EQ(c.shiftY, 0.0);
}

namespace {
struct AutoscaleCase {
    std::string name;
    VertexList points;
    int width;
    int height;
    double scale;
};
class Autoscale : public testing::TestWithParam<AutoscaleCase> {};
} // namespace

TEST_P(Autoscale, FitsTheModelAndResetsThePanOnly) {
    const AutoscaleCase& c = GetParam();
    Camera before;
    before.azimuth = 1.0;
    before.elevation = 2.0;
    before.scale = 7.0;
    before.shiftX = 30;
    before.shiftY = -40;
    const Camera after = autoscale(before, meshOf(c.points), c.width, c.height);
    EXPECT_DOUBLE_EQ(after.scale, c.scale);
    EXPECT_EQ(after.shiftX, 0.0);
    EXPECT_EQ(after.shiftY, 0.0);
    EXPECT_EQ(after.azimuth, 1.0);
    EXPECT_EQ(after.elevation, 2.0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Autoscale,
    testing::Values(
        // min(401/2, 1000/2) = 200 in whole pixels; no points: radius taken as 0.00001 m.
        AutoscaleCase{"empty_model", {}, 401, 1000, 200 * 0.9 / 0.00001},
        // Mean (1, 0, 0), farthest point 1 m from it.
        AutoscaleCase{
            "two_points", {point("a", 0, 0, 0), point("b", 2, 0, 0)}, 400, 301, 150 * 0.9},
        // From the middle of the box the drawing is centred on, not from the mean: points at 0,
        // 0, 0 and 4 have their middle at 2 (the mean 1 would give 3 and leave room unused).
        AutoscaleCase{
            "box_middle_not_mean",
            {point("a", 0, 0, 0), point("b", 0, 0, 0), point("c", 0, 0, 0), point("d", 4, 0, 0)},
            300,
            300,
            150 * 0.9 / 2},
        // The box holds the origin: one point away from it is fitted at the edge, not zoomed off
        // the screen about itself.
        AutoscaleCase{"one_point_off_the_origin",
                      {point("a", 5, 5, 5)},
                      200,
                      200,
                      100 * 0.9 / static_cast<double>(std::sqrt(18.75f))},
        // Off the origin: the box from 0 to 3 has its middle at 1.5, the farthest point (3, 1).
        AutoscaleCase{
            "off_the_origin",
            {point("a", 1, -1, 0), point("b", 3, -1, 0), point("c", 3, 1, 0), point("d", 1, 1, 0)},
            400,
            400,
            200 * 0.9 / static_cast<double>(std::sqrt(3.25f))},
        // No area to fit into: the zoom stays, or no wheel could ever bring it back from zero.
        AutoscaleCase{"no_area", {point("a", 0, 0, 0), point("b", 2, 0, 0)}, 0, 0, 7.0}),
    [](const auto& info) { return info.param.name; });

namespace {
struct DirVectorCase {
    std::string name;
    Angle azimuth;
    Angle elevation;
    glm::vec3 vector;
};
class DirVector : public testing::TestWithParam<DirVectorCase> {};
} // namespace

TEST_P(DirVector, IsTheUnitVectorOfAzimuthAndElevation) {
    const DirVectorCase& c = GetParam();
    const glm::vec3 v = dirVector(Dir{1, "a", c.azimuth, c.elevation, std::nullopt});
    EXPECT_NEAR(v.x, c.vector.x, 1e-6);
    EXPECT_NEAR(v.y, c.vector.y, 1e-6);
    EXPECT_NEAR(v.z, c.vector.z, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DirVector,
    testing::Values(
        DirVectorCase{"x", Angle(0, AngleUnit::DEG), Angle(0, AngleUnit::DEG), {1, 0, 0}},
        DirVectorCase{"y", Angle(90, AngleUnit::DEG), Angle(0, AngleUnit::DEG), {0, 1, 0}},
        DirVectorCase{"up", Angle(37, AngleUnit::DEG), Angle(90, AngleUnit::DEG), {0, 0, 1}},
        DirVectorCase{"back_down",
                      Angle(180, AngleUnit::DEG),
                      Angle(-45, AngleUnit::DEG),
                      {-0.70710678f, 0, -0.70710678f}},
        DirVectorCase{"grads", Angle(100, AngleUnit::GRAD), Angle(0, AngleUnit::GRAD), {0, 1, 0}},
        DirVectorCase{"radians",
                      Angle(PI, AngleUnit::RAD),
                      Angle(PI / 6, AngleUnit::RAD),
                      {-0.8660254f, 0, 0.5f}}),
    [](const auto& info) { return info.param.name; });

TEST(Project, DrawsDirectionsWithTheSettingsLengthInPixelsAtAnyZoom) {
    const EditorMesh mesh = meshOf({point("a", 1, 2, 0)});
    for (double scale : {5.0, 20.0, 400.0}) {
        SCOPED_TRACE(scale);
        const Project p = projectOf(mesh, fromBelow(scale));
        const glm::vec3 at(1, 2, 0);
        const glm::vec2 s = p.project(at);
        const glm::vec2 flat = p.projectDirTip(at, {1, 0, 0});
        EXPECT_NEAR(flat.x - s.x, 25.0, 1e-3);
        EXPECT_NEAR(flat.y - s.y, 0.0, 1e-3);
        // Tilted 60 degrees towards the viewer's axis: foreshortened to half.
        const glm::vec2 tilted = p.projectDirTip(at, {0.5f, 0, 0.8660254f});
        EXPECT_NEAR(tilted.x - s.x, 12.5, 1e-3);
        // Seen end-on the direction has no length.
        const glm::vec2 endOn = p.projectDirTip(at, {0, 0, 1});
        EXPECT_NEAR(glm::length(endOn - s), 0.0, 1e-3);

        const glm::vec2 label = p.dirLabelPos(at, {1, 0, 0});
        EXPECT_NEAR(label.x, flat.x + 3, 1e-3);
        EXPECT_NEAR(label.y, flat.y + 3, 1e-3);
    }
}

TEST(Project, PlacesPointLabelsRightOrUpperLeftOfTheMarker) {
    Settings settings;
    settings.vertexSize = 6.0;
    const Project p = projectOf(meshOf({point("a", 1, 1, 1)}), fromBelow(), {}, settings);
    const glm::vec2 s = p.project(1, 1, 1);
    const glm::vec2 right = p.vertexLabelPos(1.0, 1, 1, 1, false);
    EXPECT_FLOAT_EQ(right.x, s.x + 3);
    EXPECT_FLOAT_EQ(right.y, s.y);
    // The ref's label: a marker twice the size, label to the upper left.
    const glm::vec2 left = p.vertexLabelPos(2.0, 1, 1, 1, true);
    EXPECT_FLOAT_EQ(left.x, s.x - 6 - 15);
    EXPECT_FLOAT_EQ(left.y, s.y - 15);
}

namespace {

struct PickCase {
    std::string name;
    bool labels;
    double vertexSize;
    glm::vec2 mouse; // relative to where point "a" lands
    std::optional<std::string> picked;
};
class PickVertex : public testing::TestWithParam<PickCase> {};

} // namespace

TEST_P(PickVertex, TakesTheNearestWithinTheLimitAndTheFirstOfEqualOnes) {
    const PickCase& c = GetParam();
    // "c" lands on the same pixel as "a" (it is only farther away); "b" is 20 pixels right.
    const EditorMesh mesh = meshOf({point("a", 0, 0, 0), point("b", 1, 0, 0), point("c", 0, 0, 5)});
    ViewFlags flags;
    flags.showVertexLabels = c.labels;
    Settings settings;
    settings.vertexSize = c.vertexSize;
    const Project p = projectOf(mesh, fromBelow(20.0), flags, settings);
    const glm::vec2 m = p.project(0, 0, 0) + c.mouse;
    const std::optional<Vertex> v = p.pickVertex(mesh.vertices(), m.x, m.y);
    if (c.picked) {
        ASSERT_TRUE(v);
        EXPECT_EQ(v->id, *c.picked);
    } else {
        EXPECT_FALSE(v) << v->id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickVertex,
    testing::Values(
        PickCase{"equal_first_wins", false, 4, {0, 0}, "a"},
        // The limit is half the point size plus 12 pixels, and it is strict.
        PickCase{"inside_limit", false, 4, {0, 13.9f}, "a"},
        PickCase{"at_limit", false, 4, {0, 14}, std::nullopt},
        PickCase{"larger_points", false, 10, {0, 16.9f}, "a"},
        PickCase{"later_but_nearer", false, 4, {11, 0}, "b"},
        // The label begins 2 pixels right of the point: near it, but not near the point.
        PickCase{"label_hidden", false, 4, {2, -13.9f}, std::nullopt},
        PickCase{"label_shown", true, 4, {2, -13.9f}, "a"}),
    [](const auto& info) { return info.param.name; });

namespace {
struct EdgePickCase {
    std::string name;
    glm::vec2 mouse; // relative to where "a" lands
    std::optional<std::pair<std::string, std::string>> picked;
};
class PickEdge : public testing::TestWithParam<EdgePickCase> {};
} // namespace

TEST_P(PickEdge, MeasuresToTheSegmentOnlyAndSkipsLinesOnOnePixel) {
    const EdgePickCase& c = GetParam();
    // From below at 20 px/m: a-b runs 100 px to the right, c-d crosses it 40 px right of a from
    // 60 px above to 60 px below, and e-f points straight away from the viewer.
    const EditorMesh mesh =
        meshOf({point("a", 0, 0, 0), point("b", 5, 0, 0), point("c", 2, -3, 0), point("d", 2, 3, 0),
                point("e", 1, 1, 0), point("f", 1, 1, 4)},
               {Edge{"e", "f", {}, {}}, Edge{"a", "b", {}, {}}, Edge{"c", "d", {}, {}}});
    const Project p = projectOf(mesh, fromBelow(20.0));
    const glm::vec2 m = p.project(0, 0, 0) + c.mouse;
    const std::optional<Edge> e = p.pickEdge(mesh, m.x, m.y);
    if (c.picked) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->a, c.picked->first);
        EXPECT_EQ(e->b, c.picked->second);
    } else {
        EXPECT_FALSE(e) << e->a << "-" << e->b;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickEdge,
    testing::Values(EdgePickCase{"crossing_first_wins", {40, 0}, std::pair{"a", "b"}},
                    EdgePickCase{"inside_limit", {70, 14.9f}, std::pair{"a", "b"}},
                    EdgePickCase{"at_limit", {70, 15}, std::nullopt},
                    EdgePickCase{"nearer_later", {40, 50}, std::pair{"c", "d"}},
                    EdgePickCase{"beyond_the_end", {105, 0}, std::nullopt},
                    EdgePickCase{"before_the_start", {-5, 0}, std::nullopt},
                    EdgePickCase{"on_a_collapsed_line", {20, 20}, std::nullopt}),
    [](const auto& info) { return info.param.name; });

namespace {
struct DirPickCase {
    std::string name;
    bool labels;
    glm::vec2 mouse; // relative to where "p" lands
    unsigned picked; // 0: none
};
class PickDir : public testing::TestWithParam<DirPickCase> {};
} // namespace

TEST_P(PickDir, UsesTheTipAndWithLabelsTheLabelToo) {
    const DirPickCase& c = GetParam();
    // Directions 1 and 2 are the same: tip 25 px right of p. Direction 3 at q (60 px right of p)
    // points at the viewer, so its tip is q itself.
    const EditorMesh mesh =
        meshOf({point("p", 0, 0, 0), point("q", 3, 0, 0)}, {},
               {direction(1, "p", 0, 0), direction(2, "p", 0, 0), direction(3, "q", 0, 90)});
    ViewFlags flags;
    flags.showDirLabels = c.labels;
    const Project p = projectOf(mesh, fromBelow(20.0), flags);
    const glm::vec2 m = p.project(0, 0, 0) + c.mouse;
    const std::optional<Dir> d = p.pickDir(mesh, m.x, m.y);
    if (c.picked) {
        ASSERT_TRUE(d);
        EXPECT_EQ(d->id, c.picked);
    } else {
        EXPECT_FALSE(d) << d->id;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickDir,
    testing::Values(DirPickCase{"tip_first_wins", false, {25, 0}, 1},
                    DirPickCase{"inside_10", false, {25, 9.9f}, 1},
                    DirPickCase{"at_10_without_labels", false, {25, 10}, 0},
                    DirPickCase{"at_10_with_labels", true, {25, 10}, 1},
                    DirPickCase{"at_20_with_labels", true, {25, -20}, 0},
                    // 17 px from the label at tip + (3, 3), 21 px from the tip.
                    DirPickCase{"near_label_only_hidden", false, {40, 15}, 0},
                    DirPickCase{"near_label_only_shown", true, {40, 15}, 1},
                    DirPickCase{"end_on_direction", false, {60, 5}, 3}),
    [](const auto& info) { return info.param.name; });

TEST(Project, PicksNothingInAnEmptyModel) {
    const EditorMesh mesh;
    ViewFlags flags;
    flags.showVertexLabels = flags.showDirLabels = true;
    const Project p = projectOf(mesh, Camera{}, flags);
    EXPECT_FALSE(p.pickVertex(mesh.vertices(), 400, 300));
    EXPECT_FALSE(p.pickEdge(mesh, 400, 300));
    EXPECT_FALSE(p.pickDir(mesh, 400, 300));
}
