/*
 * Checks the glyph drawing functions against a RecordingDrawCtx, which keeps each draw call with
 * its op name, float arguments, pen, brush and text. Each test builds a fresh context through
 * recorder from a mesh, camera, view flags and settings, and projects world points through that
 * same context to get expected screen positions. It then calls one drawing function and compares
 * the recorded calls in order. Parameterised suites cover the vertex styles, a range of zoom
 * scales for grid spacing, and camera angles for the axis rays on an 800 x 600 area.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "display/display_fixtures.h"
#include "support/gui/recording_draw_ctx.h"
#include "zel/display/gui/glyphs.h"

using namespace zel;
using namespace zel::test;

namespace {

constexpr Color RED{200, 10, 10};

// Settings is taken by value and moved on, so callers may pass a temporary or a named copy.
RecordingDrawCtx recorder(const EditorMesh& mesh, const Camera& camera, ViewFlags flags = {},
                          Settings settings = {}) {
    return RecordingDrawCtx(projectOf(mesh, camera, flags, std::move(settings)));
}

// A count mismatch stops only this helper, not the calling test; each argument is then checked
// within the tolerance and tagged with the op and index.
void expectArgs(const DrawCall& call, std::vector<float> args, double tolerance = 1e-4) {
    ASSERT_EQ(call.args.size(), args.size()) << call.op;
    for (std::size_t i = 0; i < args.size(); ++i)
        EXPECT_NEAR(call.args[i], args[i], tolerance) << call.op << " argument " << i;
}

struct Expected {
    std::string op;
    std::vector<float> args;
};

struct MarkerCase {
    std::string name;
    Settings::VertexStyle style;
    // What the marker of a point at (sx, sy) with radius 3 draws.
    std::function<std::vector<Expected>(float sx, float sy)> marker;
};
// Parameterised by MarkerCase; the instantiation names each case by its name field.
class VertexGlyph : public testing::TestWithParam<MarkerCase> {};

} // namespace

// vertexSize 6 gives the radius 3 the marker lambdas assume, and the label sits 3 pixels right of
// the point, e.g. at sx + 3.
TEST_P(VertexGlyph, DrawsTheMarkerOfTheStyleAndTheLabelOnlyWhenShown) {
    const MarkerCase& c = GetParam();
    Settings settings;
    settings.vertexSize = 6.0;
    settings.vertexStyle = c.style;
    const EditorMesh mesh = meshOf({point("a", 1, 2, 0)});
    // A fresh context per pass keeps the hidden-label drawings from mixing with the shown-label
    // ones.
    for (bool labels : {false, true}) {
        SCOPED_TRACE(labels ? "labels shown" : "labels hidden");
        ViewFlags flags;
        flags.showVertexLabels = labels;
        RecordingDrawCtx ctx = recorder(mesh, fromBelow(), flags, settings);
        const glm::vec2 s = ctx.project(1, 2, 0);
        drawVertexGlyph(ctx, {1, 2, 0}, RED, false, 1.0, "a");

        std::vector<Expected> expected = c.marker(s.x, s.y);
        // The label follows the marker, so for the unknown style it is the only call.
        if (labels)
            expected.push_back({"drawText", {s.x + 3, s.y}});
        const std::vector<DrawCall> drawn = ctx.drawings();
        ASSERT_EQ(drawn.size(), expected.size());
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].op, expected[i].op);
            expectArgs(drawn[i], expected[i].args);
            EXPECT_EQ(drawn[i].pen, RED);
            // Every call, label included, must carry the red pen of width 2 and the red brush.
            EXPECT_EQ(drawn[i].penWidth, 2);
            EXPECT_EQ(drawn[i].brush, RED);
        }
        if (labels) {
            EXPECT_EQ(drawn.back().text, "a");
            EXPECT_EQ(drawn.back().textColor, RED);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, VertexGlyph,
    testing::Values(
        MarkerCase{"circle", Settings::VertexStyle::CIRCLE,
                   [](float sx, float sy) {
                       return std::vector<Expected>{{"drawEllipse", {sx - 2.5f, sy - 2.5f, 6, 6}}};
                   }},
        MarkerCase{"cross", Settings::VertexStyle::CROSS,
                   [](float sx, float sy) {
                       // Each diagonal reaches radius 3 from the centre, so each half-offset is 3
                       // × √0.5 ≈ 2.1213 on both axes.
                       const float d = 3.0f * std::sqrt(0.5f);
                       return std::vector<Expected>{{"drawLine", {sx - d, sy - d, sx + d, sy + d}},
                                                    {"drawLine", {sx - d, sy + d, sx + d, sy - d}}};
                   }},
        MarkerCase{"square", Settings::VertexStyle::SQUARE,
                   [](float sx, float sy) {
                       return std::vector<Expected>{{"drawRectangle", {sx - 3, sy - 3, 6, 6}}};
                   }},
        // A style this program does not know (from a hand-edited settings file) draws no marker.
        MarkerCase{"unknown", static_cast<Settings::VertexStyle>(7),
                   [](float, float) { return std::vector<Expected>{}; }}),
    [](const auto& info) { return info.param.name; });

TEST(DirGlyph, DrawsALineToTheTipAndItsLabelOnlyWhenShown) {
    const EditorMesh mesh = meshOf({point("a", 0, 0, 0)});
    for (bool labels : {false, true}) {
        SCOPED_TRACE(labels ? "labels shown" : "labels hidden");
        ViewFlags flags;
        flags.showDirLabels = labels;
        RecordingDrawCtx ctx = recorder(mesh, fromBelow(), flags);
        const glm::vec3 at(0, 0, 0);
        const glm::vec3 dir(0, 1, 0);
        // The tip comes from the context's own projectDirTip, so the check holds for any camera.
        drawDirGlyph(ctx, "7", at, dir, RED);

        const glm::vec2 s = ctx.project(at);
        const glm::vec2 tip = ctx.projectDirTip(at, dir);
        const std::vector<DrawCall> drawn = ctx.drawings();
        ASSERT_EQ(drawn.size(), labels ? 2u : 1u);
        EXPECT_EQ(drawn[0].op, "drawLine");
        expectArgs(drawn[0], {s.x, s.y, tip.x, tip.y});
        EXPECT_EQ(drawn[0].pen, RED);
        EXPECT_EQ(drawn[0].penWidth, 2);
        if (labels) {
            EXPECT_EQ(drawn[1].op, "drawText");
            EXPECT_EQ(drawn[1].text, "7");
            // The label is offset 3 pixels right and down from the projected tip.
            expectArgs(drawn[1], {tip.x + 3, tip.y + 3});
            EXPECT_EQ(drawn[1].textColor, RED);
        }
    }
}

TEST(EdgeLine, DrawsBetweenTheProjectedEndsWithTheGivenWidth) {
    RecordingDrawCtx ctx = recorder(meshOf({point("a", 0, 0, 0)}), Camera{});
    // The width 3 must reach the pen unchanged.
    drawEdgeLine(ctx, 3, {1, 0, 0}, {0, 2, 1}, RED);
    const glm::vec2 a = ctx.project(1, 0, 0);
    const glm::vec2 b = ctx.project(0, 2, 1);
    const std::vector<DrawCall> drawn = ctx.drawings();
    ASSERT_EQ(drawn.size(), 1u);
    expectArgs(drawn[0], {a.x, a.y, b.x, b.y});
    EXPECT_EQ(drawn[0].pen, RED);
    EXPECT_EQ(drawn[0].penWidth, 3);
}

namespace {
// The parameter is the camera scale in pixels per world unit; spacing divided by it gives the
// world step.
class GridSpacing : public testing::TestWithParam<double> {};

// Keeps only the line calls drawn in one pen colour, so grid lines and axis rays can be told
// apart.
std::vector<DrawCall> linesIn(const RecordingDrawCtx& ctx, Color pen) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : ctx.callsOf("drawLine"))
        if (c.pen == pen)
            out.push_back(c);
    return out;
}
} // namespace

TEST_P(GridSpacing, IsOneTwoOrFiveTimesAPowerOfTenBetween40And100Pixels) {
    const double scale = GetParam();
    const Settings settings;
    RecordingDrawCtx ctx = recorder(EditorMesh(), fromBelow(scale), {}, settings);
    drawGrid(ctx);

    // Seen from below the grid's lines are level or upright on the screen.
    std::set<float> rows;
    std::set<float> columns;
    // Exact float equality is used because from below the projected ends of a level or upright
    // line match exactly.
    for (const DrawCall& c : linesIn(ctx, settings.gridColor)) {
        EXPECT_EQ(c.penWidth, 1);
        if (c.args[1] == c.args[3])
            rows.insert(c.args[1]);
        else if (c.args[0] == c.args[2])
            columns.insert(c.args[0]);
        else
            ADD_FAILURE() << "slanted grid line";
    }
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.size(), columns.size());
    // std::set sorts the rows, so the first two give the smallest gap.
    const double spacing = *std::next(rows.begin()) - *rows.begin();
    EXPECT_GE(spacing, 40.0 * (1 - 1e-5));
    EXPECT_LE(spacing, 100.0 * (1 + 1e-5));
    for (auto i = rows.begin(), j = std::next(rows.begin()); j != rows.end(); ++i, ++j)
        EXPECT_NEAR(*j - *i, spacing, 1e-3 * spacing);

    const double step = spacing / scale;
    // Divides by the power of ten at or below the step; the 1e-5 keeps an exact power such as 1.0
    // from falling a decade low through rounding in log10. For a step of 5, log10 is about 0.699,
    // the floor is 0 and the mantissa is 5.
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-5));
    EXPECT_TRUE(std::abs(mantissa - 1) < 1e-4 || std::abs(mantissa - 2) < 1e-4 ||
                std::abs(mantissa - 5) < 1e-4)
        << "step " << step;
    // From -n to n steps, n covering 0.7 of the larger side each way.
    const int n = static_cast<int>(800.0 / spacing * 0.7 + 1e-6);
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(2 * n + 1));
}

// The scales run from below 1 to 1e6 so the power of ten chosen spans many decades.
INSTANTIATE_TEST_SUITE_P(Scales, GridSpacing,
                         testing::Values(0.37, 1.0, 2.5, 20.0, 41.0, 99.9, 100.0, 1234.5, 1e6));

namespace {
struct RayCase {
    std::string name;
    Camera camera;
    std::vector<std::vector<float>> rays; // x1, y1, x2, y2 of each axis ray, in order
};
class AxisRays : public testing::TestWithParam<RayCase> {};

// shiftX defaults to 0, so a case that gives no shift also clears any shift the camera had.
Camera turned(Camera c, double azimuth, double elevation, double shiftX = 0.0) {
    c.azimuth = azimuth;
    c.elevation = elevation;
    c.shiftX = shiftX;
    return c;
}
} // namespace

// The rays are the grid's lines drawn in axesColor, compared in drawing order within 1e-3 pixels.
TEST_P(AxisRays, RunFromTheOriginToTheBorderOfTheArea) {
    const RayCase& c = GetParam();
    const Settings settings;
    RecordingDrawCtx ctx = recorder(EditorMesh(), c.camera, {}, settings);
    drawGrid(ctx);
    const std::vector<DrawCall> rays = linesIn(ctx, settings.axesColor);
    ASSERT_EQ(rays.size(), c.rays.size());
    for (std::size_t i = 0; i < rays.size(); ++i) {
        SCOPED_TRACE(i);
        expectArgs(rays[i], c.rays[i], 1e-3);
    }
}

constexpr double PI = std::numbers::pi;

// In the turned case the x ray has slope tan 30° ≈ 0.5774, so over 400 pixels to the right border
// it drops 230.94 to y 530.94; the y ray leans left by 300 × 0.5774 ≈ 173.21 to x 226.79 at the
// bottom. With shiftX 500 the origin lands at x −100. The z threshold at scale 20 is 0.15 × 20 = 3
// pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisRays,
    testing::Values(
        // From below: x to the right, y down, z seen end-on has no ray. The origin is at the
        // centre of the 800 x 600 area.
        RayCase{"from_below", fromBelow(20.0), {{400, 300, 800, 300}, {400, 300, 400, 600}}},
        // The origin panned off the left edge: the x ray starts at the border.
        RayCase{"origin_off_screen",
                turned(fromBelow(20.0), 0, 0, 500),
                {{0, 300, 800, 300}, {-100, 300, -100, 600}}},
        // Turned 30 degrees: x is cut at the right border, y at the bottom.
        RayCase{"turned",
                turned(fromBelow(20.0), PI / 6, 0),
                {{400, 300, 800, 530.940108f}, {400, 300, 226.794919f, 600}}},
        // z tilted by 0.1 rad is shorter than 0.15 of the scale on the screen: no ray; at 0.2 rad
        // it is drawn, up the screen: from the top border down to the origin.
        RayCase{"z_nearly_end_on",
                turned(fromBelow(20.0), 0, 0.1),
                {{400, 300, 800, 300}, {400, 300, 400, 600}}},
        RayCase{"z_tilted",
                turned(fromBelow(20.0), 0, 0.2),
                {{400, 300, 800, 300}, {400, 300, 400, 600}, {400, 0, 400, 300}}}),
    [](const auto& info) { return info.param.name; });

// With axesLength 30 the centre is at (800 − 45, 45) = (755, 45); each line runs 30 pixels, and z,
// seen end-on, is a zero-length line at the centre.
TEST(OrientationAxes, DrawInTheTopRightCornerWithLabelsScaledByDepth) {
    Settings settings;
    settings.axesLength = 30.0;
    RecordingDrawCtx ctx = recorder(EditorMesh(), fromBelow(20.0), {}, settings);
    drawOrientationAxes(ctx);

    // Centre 1.5 lengths in from the right and top; z points away from the viewer, so its label
    // is smaller.
    const std::vector<DrawCall> lines = ctx.callsOf("drawLine");
    const std::vector<DrawCall> texts = ctx.callsOf("drawText");
    const std::vector<DrawCall> fonts = ctx.callsOf("setScaledFont");
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_EQ(fonts.size(), 3u);
    expectArgs(lines[0], {755, 45, 785, 45});
    expectArgs(lines[1], {755, 45, 755, 75});
    expectArgs(lines[2], {755, 45, 755, 45});
    // Each label sits 2 pixels right of its line's end.
    expectArgs(texts[0], {787, 45});
    expectArgs(texts[1], {757, 75});
    expectArgs(texts[2], {757, 45});
    EXPECT_EQ(texts[0].text, "x");
    EXPECT_EQ(texts[1].text, "y");
    EXPECT_EQ(texts[2].text, "z");
    // setScaledFont is called once per label; the z label is scaled to 0.8 because z points away
    // from the viewer.
    EXPECT_NEAR(fonts[0].factor, 1.0, 1e-6);
    EXPECT_NEAR(fonts[1].factor, 1.0, 1e-6);
    EXPECT_NEAR(fonts[2].factor, 0.8, 1e-6);
    for (const DrawCall& c : lines) {
        EXPECT_EQ(c.pen, settings.axesColor);
        EXPECT_EQ(c.penWidth, 1);
    }
    for (const DrawCall& c : texts)
        EXPECT_EQ(c.textColor, settings.axesColor);
}

// At zoom 0, neither the grid nor the orientation axes may draw anything at all.
TEST(Grid, DrawsNothingForAZoomOfZero) {
    Camera c = fromBelow(0.0);
    RecordingDrawCtx ctx = recorder(EditorMesh(), c);
    drawGrid(ctx);
    drawOrientationAxes(ctx);
    EXPECT_TRUE(ctx.drawings().empty());
}
