/*
 * Checks drawMeshStandard and drawBackground through RecordingDrawCtx, which records each draw
 * call with its pen, width, brush and text and also projects points as the Project it was built
 * from does. The mesh tests fix the order of drawing (lines, then points, then directions) and
 * which colour wins (selected over own over normal). They also check positions from a caller's
 * position function and labels. A MeshTopology kept across successive models must draw exactly
 * what a fresh draw with vertexPosition draws. The background tests cover the pivot marker and the
 * grid and axes switches.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "display/display_fixtures.h"
#include "support/gui/recording_draw_ctx.h"
#include "zel/display/gui/scene.h"
#include "zel/model/strings.h"

using namespace zel;
using namespace zel::test;

namespace {

// Own colours of elements; the pen checks below tell them from the settings' colours by value.
constexpr Color OWN_POINT{1, 2, 3};
constexpr Color OWN_SELECTED_POINT{9, 9, 9};
constexpr Color OWN_LINE{4, 5, 6};
constexpr Color OWN_SELECTED_LINE{7, 7, 7};
constexpr Color OWN_DIR{5, 5, 5};

// Returns a copy of the point with the given own colour.
Vertex coloured(Vertex v, Color c) {
    v.color = c;
    return v;
}

// With no colour or thickness the edge falls back to the settings, as the width check below shows
// with edgeThickness.
Edge line(std::string a, std::string b, std::optional<Color> c = {},
          std::optional<unsigned> thickness = {}) {
    return Edge{std::move(a), std::move(b), c, thickness};
}

// a, d and e are selected (e has its own colour too), b has its own colour, c is plain.
EditorMesh colourModel() {
    // Direction 2 on b gets an own colour; 1 and 3 keep the normal one.
    Dir own = direction(2, "b", 0, 0);
    own.color = OWN_DIR;
    // The selection also names a point and a direction (99) that do not exist; drawing must pass
    // over them, since exactly 13 calls are expected.
    return meshOf({point("a", 0, 0, 0), coloured(point("b", 1, 0, 0), OWN_POINT),
                   point("c", 0, 1, 0), point("d", 1, 1, 0),
                   coloured(point("e", 2, 2, 0), OWN_SELECTED_POINT)},
                  {line("a", "d"), line("a", "c"), line("b", "c", OWN_LINE, 3u), line("a", "b"),
                   line("e", "a", OWN_SELECTED_LINE)},
                  {direction(1, "a", 0, 0), own, direction(3, "c", 90, 0)})
        .selectedVertices({"a", "d", "e", "not-a-point"})
        .selectedDirs({1, 99});
}

ViewFlags allShown() {
    ViewFlags f;
    f.showVertices = f.showEdges = f.showDirs = true;
    f.showVertexLabels = f.showDirLabels = true;
    f.showGrid = f.showAxes = f.showPivot = true;
    return f;
}

// Keeps the order of the calls, so a list comparison checks each element's colour in turn.
std::vector<Color> pensOf(const std::vector<DrawCall>& calls) {
    std::vector<Color> out;
    for (const DrawCall& c : calls)
        out.push_back(c.pen);
    return out;
}

// Filters by the recorded operation name, keeping order.
std::vector<DrawCall> only(const std::vector<DrawCall>& calls, const std::string& op) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

// A paint with a kept topology draws exactly what one without it draws.
void expectKeptDrawsAsFresh(const EditorMesh& mesh, MeshTopology& topology, const Camera& camera,
                            const ViewFlags& flags, const Settings& settings) {
    // The same camera, flags and settings for both, so any difference comes from the kept topology
    // alone.
    RecordingDrawCtx kept(projectOf(mesh, camera, flags, settings));
    drawMeshStandard(kept, mesh, topology);
    RecordingDrawCtx fresh(projectOf(mesh, camera, flags, settings));
    drawMeshStandard(fresh, mesh, vertexPosition);
    const std::vector<DrawCall> a = kept.drawings();
    const std::vector<DrawCall> b = fresh.drawings();
    // Sizes first, so the loop below pairs each kept call with the fresh call at the same index.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].op, b[i].op) << i;
        EXPECT_EQ(a[i].args, b[i].args) << i;
        EXPECT_EQ(a[i].pen, b[i].pen) << i;
        EXPECT_EQ(a[i].penWidth, b[i].penWidth) << i;
        EXPECT_EQ(a[i].brush, b[i].brush) << i;
    }
}

} // namespace

TEST(Scene, ColoursSelectedThenOwnThenNormal) {
    Settings settings;
    settings.edgeThickness = 2;
    ViewFlags flags = allShown();
    // Labels off, so only lines, points and directions are recorded.
    flags.showVertexLabels = flags.showDirLabels = false;
    const EditorMesh mesh = colourModel();
    RecordingDrawCtx ctx(projectOf(mesh, Camera{}, flags, settings));
    drawMeshStandard(ctx, mesh, vertexPosition);

    // Lines first, then points, then directions.
    const std::vector<DrawCall> drawn = ctx.drawings();
    // One call per element: 5 lines, 5 points and 3 directions, and none for the unknown ids in
    // the selection.
    ASSERT_EQ(drawn.size(), 5u + 5u + 3u);
    // Lines in model order: a-d (both selected), a-c (c not selected), b-c (own), a-b (b not
    // selected) and e-a (both selected, which beats its own colour).
    const std::vector<DrawCall> lines(drawn.begin(), drawn.begin() + 5);
    const std::vector<DrawCall> points(drawn.begin() + 5, drawn.begin() + 10);
    const std::vector<DrawCall> dirs(drawn.begin() + 10, drawn.end());

    // A line is selected only when both its points are: a-c is in its normal colour.
    EXPECT_EQ(pensOf(lines),
              (std::vector<Color>{settings.edgeSelectColor, settings.edgeNormalColor, OWN_LINE,
                                  settings.edgeNormalColor, settings.edgeSelectColor}));
    // a-d has no own thickness, so it takes settings.edgeThickness.
    EXPECT_EQ(lines[0].penWidth, 2);
    // b-c has its own thickness 3, which overrides the setting.
    EXPECT_EQ(lines[2].penWidth, 3);
    // Points a, b, c, d and e; e is selected, so its own colour is not used.
    EXPECT_EQ(pensOf(points),
              (std::vector<Color>{settings.vertexSelectColor, OWN_POINT, settings.vertexNormalColor,
                                  settings.vertexSelectColor, settings.vertexSelectColor}));
    // Direction 1 is selected, 2 has its own colour, 3 is plain; 99 in the selection matches
    // nothing.
    EXPECT_EQ(pensOf(dirs),
              (std::vector<Color>{settings.dirSelectColor, OWN_DIR, settings.dirNormalColor}));
    for (const DrawCall& c : points)
        EXPECT_EQ(c.op, "drawEllipse");
    for (const DrawCall& c : dirs)
        EXPECT_EQ(c.op, "drawLine");
}

TEST(Scene, HiddenLinesLeaveNoTraceButPointsAndDirectionsStay) {
    ViewFlags flags = allShown();
    flags.showEdges = false;
    flags.showVertexLabels = flags.showDirLabels = false;
    const Settings settings;
    const EditorMesh mesh = colourModel();
    RecordingDrawCtx ctx(projectOf(mesh, Camera{}, flags, settings));
    drawMeshStandard(ctx, mesh, vertexPosition);

    const std::vector<DrawCall> drawn = ctx.drawings();
    // Only the 5 points and 3 directions remain.
    ASSERT_EQ(drawn.size(), 5u + 3u);
    EXPECT_EQ(only(drawn, "drawEllipse").size(), 5u);
    // What is left under drawLine are the directions; a width of 1 is taken here as the sign of an
    // edge pen.
    for (const DrawCall& c : only(drawn, "drawLine"))
        EXPECT_NE(c.penWidth, 1) << "a line in an edge pen";
    // No pen is ever set to an edge colour, so hidden lines do not reach the pen state either.
    for (const DrawCall& c : ctx.callsOf("setPen")) {
        EXPECT_NE(c.color, settings.edgeSelectColor);
        EXPECT_NE(c.color, settings.edgeNormalColor);
        EXPECT_NE(c.color, OWN_LINE);
    }
}

TEST(Scene, DrawsAtThePositionsGivenButDirectionsKeepTheirAngles) {
    ViewFlags flags = allShown();
    flags.showVertexLabels = flags.showDirLabels = false;
    const EditorMesh mesh = meshOf({point("a", 0, 0, 0), point("b", 1, 0, 0)}, {line("a", "b")},
                                   {direction(1, "b", 90, 0)});
    RecordingDrawCtx ctx(projectOf(mesh, fromBelow(), flags));
    const glm::vec3 shift(0.5f, 0.25f, 0.0f);
    // Every point moves by shift; directions must still use their own azimuth and elevation, not
    // anything from the move.
    drawMeshStandard(ctx, mesh, [&](const Vertex& v) { return vertexPosition(v) + shift; });

    const glm::vec2 a = ctx.project(shift);
    const glm::vec2 b = ctx.project(glm::vec3(1, 0, 0) + shift);
    // The expected tip starts from the shifted b and uses the unchanged direction vector.
    const glm::vec2 tip = ctx.projectDirTip(glm::vec3(1, 0, 0) + shift, dirVector(mesh.dirs()[0]));
    const std::vector<DrawCall> lines = ctx.callsOf("drawLine");
    const std::vector<DrawCall> points = ctx.callsOf("drawEllipse");
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(points.size(), 2u);
    // The edge joins the two shifted points.
    EXPECT_EQ(lines[0].args, (std::vector<float>{a.x, a.y, b.x, b.y}));
    EXPECT_FLOAT_EQ(points[1].args[0], b.x - 1.5f); // radius 2 less the half pixel
    // The direction is drawn from the shifted b to its tip.
    EXPECT_EQ(lines[1].args, (std::vector<float>{b.x, b.y, tip.x, tip.y}));
}

// A window keeps one topology for the models it shows one after another: a model whose points
// moved or whose directions turned is drawn as it is now, exactly as without a kept topology.
TEST(Scene, KeptTopologyFollowsMovedPoints) {
    ViewFlags flags = allShown();
    flags.showVertexLabels = flags.showDirLabels = false;
    const EditorMesh before = colourModel();
    std::vector<Vertex> moved(before.vertices().begin(), before.vertices().end());
    // Moves d (index 3) to x 0.25 m; it keeps y 1 m.
    moved[3].x = Length(250, LengthUnit::MM);
    const EditorMesh after = before.vertices(VertexList(moved.begin(), moved.end()));
    std::vector<Dir> dirs(after.dirs().begin(), after.dirs().end());
    // Turns direction 3 so the kept topology has to pick up the new angles too.
    dirs[2].azim = Angle(30, AngleUnit::DEG);
    dirs[2].elev = Angle(-20, AngleUnit::DEG);
    const EditorMesh turned = after.dirs(DirList(dirs.begin(), dirs.end()));
    MeshTopology topology;
    // after is drawn twice, so an unchanged model following itself is checked as well as a changed
    // one.
    for (const EditorMesh* mesh : {&before, &after, &after, &turned})
        expectKeptDrawsAsFresh(*mesh, topology, fromBelow(), flags, Settings{});
    RecordingDrawCtx ctx(projectOf(turned, fromBelow(), flags));
    drawMeshStandard(ctx, turned, topology);
    const glm::vec2 d = ctx.project(glm::vec3(0.25f, 1.0f, 0.0f));
    // The fourth ellipse is d, which must be drawn at its new position.
    EXPECT_FLOAT_EQ(ctx.callsOf("drawEllipse")[3].args[0], d.x - 1.5f);
}

// With nothing selected a kept topology gives the elements' own colours and widths from what it
// keeps: they must follow every change of them, and a selection made and cleared again.
TEST(Scene, KeptTopologyFollowsOwnColoursAndSelection) {
    ViewFlags flags = allShown();
    flags.showVertexLabels = flags.showDirLabels = false;
    Settings settings;
    settings.edgeThickness = 2;
    const EditorMesh plain = colourModel().selectedVertices({}).selectedDirs({});
    std::vector<Vertex> vertices(plain.vertices().begin(), plain.vertices().end());
    // b loses its own colour, c gains one.
    vertices[1].color.reset();
    vertices[2].color = OWN_SELECTED_POINT;
    std::vector<Edge> edges(plain.edges().begin(), plain.edges().end());
    // b-c loses its own thickness and falls back to the setting of 2; a-c gains a colour and a
    // thickness of 5.
    edges[2].thickness.reset();
    edges[1].color = OWN_SELECTED_LINE;
    edges[1].thickness = 5u;
    std::vector<Dir> dirs(plain.dirs().begin(), plain.dirs().end());
    // Direction 2 loses its own colour and 3 gains one.
    dirs[1].color.reset();
    dirs[2].color = OWN_DIR;
    const EditorMesh recoloured = plain.vertices(VertexList(vertices.begin(), vertices.end()))
                                      .edges(EdgeList(edges.begin(), edges.end()))
                                      .dirs(DirList(dirs.begin(), dirs.end()));
    const EditorMesh selected = recoloured.selectedVertices({"b", "c"}).selectedDirs({3});
    MeshTopology topology;
    // Goes plain, recoloured, selected and back, so a colour or selection kept from an earlier
    // model would show as a difference.
    for (const EditorMesh* mesh : {&plain, &recoloured, &selected, &recoloured, &plain})
        expectKeptDrawsAsFresh(*mesh, topology, Camera{}, flags, settings);
    // The widths and colours the loop compared are the ones wanted.
    RecordingDrawCtx ctx(projectOf(recoloured, Camera{}, flags, settings));
    drawMeshStandard(ctx, recoloured, topology);
    const std::vector<DrawCall> lines = ctx.callsOf("drawLine");
    // a-c with the own colour and width it gained.
    EXPECT_EQ(lines[1].pen, OWN_SELECTED_LINE);
    EXPECT_EQ(lines[1].penWidth, 5);
    // b-c keeps its own colour but now takes the width from the settings.
    EXPECT_EQ(lines[2].pen, OWN_LINE);
    EXPECT_EQ(lines[2].penWidth, 2);
    // b without an own colour is drawn normal, c in the colour it gained.
    EXPECT_EQ(ctx.callsOf("drawEllipse")[1].pen, settings.vertexNormalColor);
    EXPECT_EQ(ctx.callsOf("drawEllipse")[2].pen, OWN_SELECTED_POINT);
}

TEST(Scene, LabelsPointsByNameAndDirectionsByNumberWhenShown) {
    const EditorMesh mesh =
        meshOf({point("Bod \xC5\xBE", 0, 0, 0)}, {}, {direction(12, "Bod \xC5\xBE", 0, 0)});
    for (bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        ViewFlags flags = allShown();
        flags.showVertexLabels = flags.showDirLabels = shown;
        RecordingDrawCtx ctx(projectOf(mesh, Camera{}, flags));
        drawMeshStandard(ctx, mesh, vertexPosition);
        const std::vector<DrawCall> texts = ctx.callsOf("drawText");
        if (!shown) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0].text, toWx("Bod \xC5\xBE"));
        // Directions are labelled by their number.
        EXPECT_EQ(texts[1].text, "12");
    }
}

TEST(Background, DrawsTheRefTwiceThePointSizeWithItsLabelUpperLeftOnlyWithPointLabels) {
    Settings settings;
    settings.vertexSize = 4.0;
    // The pivot at x 0.5 m, given in millimetres.
    const EditorMesh mesh = EditorMesh().pivot(
        Pivot{Length(500, LengthUnit::MM), Length(0, LengthUnit::M), Length(0, LengthUnit::M)});
    for (bool labels : {false, true}) {
        SCOPED_TRACE(labels);
        ViewFlags flags;
        flags.showGrid = flags.showAxes = false;
        flags.showPivot = true;
        flags.showVertexLabels = labels;
        RecordingDrawCtx ctx(projectOf(mesh, fromBelow(), flags, settings));
        drawBackground(ctx, mesh);

        const glm::vec2 s = ctx.project(0.5f, 0, 0);
        const std::vector<DrawCall> drawn = ctx.drawings();
        // The marker alone, or the marker and its "R" label when point labels are shown.
        ASSERT_EQ(drawn.size(), labels ? 2u : 1u);
        EXPECT_EQ(drawn[0].op, "drawEllipse");
        // Size 4 doubled to 8; the ellipse's left and top are its radius 4 less half a pixel from
        // the centre.
        EXPECT_EQ(drawn[0].args, (std::vector<float>{s.x - 3.5f, s.y - 3.5f, 8, 8}));
        EXPECT_EQ(drawn[0].pen, settings.pivotColor);
        if (labels) {
            EXPECT_EQ(drawn[1].text, "R");
            // The label sits upper left: the marker size 4 plus 15 to the left, and 15 up.
            EXPECT_EQ(drawn[1].args, (std::vector<float>{s.x - 4 - 15, s.y - 15}));
            EXPECT_EQ(drawn[1].textColor, settings.pivotColor);
        }
    }
}

TEST(Background, DrawsGridAndAxesOnlyWhenShown) {
    const Settings settings;
    // Bit 0 switches the grid, bit 1 the axes, so all four combinations are drawn.
    for (int mask = 0; mask < 4; ++mask) {
        SCOPED_TRACE(mask);
        ViewFlags flags;
        flags.showGrid = mask & 1;
        flags.showAxes = mask & 2;
        // Pivot off, so with grid and axes off as well nothing at all may be drawn.
        flags.showPivot = false;
        RecordingDrawCtx ctx(projectOf(EditorMesh(), fromBelow(), flags, settings));
        drawBackground(ctx, EditorMesh());
        bool grid = false;
        // The grid is recognised by any line drawn in the grid colour.
        for (const DrawCall& c : ctx.callsOf("drawLine"))
            grid = grid || c.pen == settings.gridColor;
        EXPECT_EQ(grid, flags.showGrid);
        // The axes set a scaled font three times; nothing else here does.
        EXPECT_EQ(ctx.callsOf("setScaledFont").size(), flags.showAxes ? 3u : 0u);
        if (!flags.showGrid && !flags.showAxes) {
            EXPECT_TRUE(ctx.drawings().empty());
        }
    }
}
