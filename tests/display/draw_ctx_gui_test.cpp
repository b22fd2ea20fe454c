#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "display/display_fixtures.h"
#include "support/assert_capture.h"
#include "support/gui/bitmap_surface.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/fast_draw_ctx.h"
#include "zel/display/gui/nice_draw_ctx.h"
#include "zel/display/gui/scene.h"
#include "zel/shell/gui/app.h"

using namespace zel;
using namespace zel::test;

namespace {

// "p<i>_<j>", appended piece by piece: GCC 12's Release build takes `"p" + std::string` for an
// out-of-bounds copy and warns (-Warray-bounds).
std::string gridPointName(int i, int j) {
    std::string name = "p";
    name += std::to_string(i);
    name += '_';
    name += std::to_string(j);
    return name;
}

constexpr Color BLACK{0, 0, 0};

// Puts a settings record in force for one test.
class SettingsInForce {
public:
    explicit SettingsInForce(const Settings& s) : previous_(*App::get().settings()) {
        App::get().setSettings(s);
    }
    ~SettingsInForce() { App::get().setSettings(previous_); }
    SettingsInForce(const SettingsInForce&) = delete;
    SettingsInForce& operator=(const SettingsInForce&) = delete;

private:
    Settings previous_;
};

bool isBlack(const wxImage& img, int x, int y) {
    return img.GetRed(x, y) == 0 && img.GetGreen(x, y) == 0 && img.GetBlue(x, y) == 0;
}

EditorMesh sampleModel() {
    VertexList points;
    EdgeList lines;
    DirList dirs;
    unsigned dirId = 1;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            const std::string name = gridPointName(i, j);
            points.push_back(point(name, i, j, 0.1 * i * j));
            if (i > 0)
                lines.push_back(Edge{gridPointName(i - 1, j), name, {}, {}});
            dirs.push_back(direction(dirId++, name, 30.0 * j, 10.0 * i));
        }
    return meshOf(points, lines, dirs).selectedVertices({"p0_0", "p1_0"});
}

ViewFlags everything() {
    ViewFlags f;
    f.showVertices = f.showEdges = f.showDirs = f.showVertexLabels = f.showDirLabels = true;
    f.showGrid = f.showAxes = f.showPivot = true;
    return f;
}

struct ChoiceCase {
    std::string name;
    Settings::RenderStyle style;
    bool niceAllowed;
    std::string kind; // "nice", "fast" or "none"
};
class MakeDrawCtx : public testing::TestWithParam<ChoiceCase> {};

std::string kindOf(const DrawCtx* ctx) {
    if (!ctx)
        return "none";
    if (dynamic_cast<const NiceDrawCtx*>(ctx))
        return "nice";
    if (dynamic_cast<const FastDrawCtx*>(ctx))
        return "fast";
    return "other";
}

// The largest difference of one colour channel between two images at a pixel.
int channelDifference(const wxImage& got, const wxImage& want, int x, int y) {
    return std::max({std::abs(got.GetRed(x, y) - want.GetRed(x, y)),
                     std::abs(got.GetGreen(x, y) - want.GetGreen(x, y)),
                     std::abs(got.GetBlue(x, y) - want.GetBlue(x, y))});
}

// How two images of one size differ: pixels that differ at all and by more than `much` in a
// channel, the largest difference, and the largest where either image shows the background.
struct ImageDifference {
    int differing = 0;
    int differingMuch = 0;
    int worst = 0;
    int worstOnBackground = 0;
};

ImageDifference compareImages(const wxImage& got, const wxImage& want, int much) {
    ImageDifference r;
    for (int y = 0; y < got.GetHeight(); ++y) {
        for (int x = 0; x < got.GetWidth(); ++x) {
            const int d = channelDifference(got, want, x, y);
            if (d == 0)
                continue;
            ++r.differing;
            r.differingMuch += d > much ? 1 : 0;
            r.worst = std::max(r.worst, d);
            if (isWhite(want, x, y) || isWhite(got, x, y))
                r.worstOnBackground = std::max(r.worstOnBackground, d);
        }
    }
    return r;
}

} // namespace

TEST_P(MakeDrawCtx, ChoosesTheContextByRenderStyleAndCopiesWhatItReads) {
    const ChoiceCase& c = GetParam();
    Settings s;
    s.renderStyle = c.style;
    s.labelFontSize = 17;
    s.vertexSize = 9.0;
    SettingsInForce inForce(s);
    Camera camera;
    camera.scale = 33.0;
    ViewFlags flags;
    flags.showGrid = true;
    const EditorMesh mesh = sampleModel();

    BitmapSurface canvas(120, 90);
    {
        const std::shared_ptr<DrawCtx> ctx =
            makeDrawCtx(canvas.dc, c.niceAllowed, camera, mesh, flags, wxSize(300, 200));
        EXPECT_EQ(kindOf(ctx.get()), c.kind);
        if (!ctx)
            return;
        // The size given, not the bitmap's: the canvas passes its client size.
        EXPECT_EQ(ctx->width, 300.0f);
        EXPECT_EQ(ctx->height, 200.0f);
        EXPECT_EQ(ctx->camera, camera);
        EXPECT_EQ(ctx->flags, flags);
        EXPECT_EQ(ctx->matrix, computeViewMatrix(camera, mesh));
        EXPECT_EQ(ctx->settings.vertexSize, 9.0);
        EXPECT_EQ(ctx->labelFont.GetPointSize(), 17);
        EXPECT_EQ(ctx->labelFont.GetFamily(), wxFONTFAMILY_SWISS);
        // A later change of the settings does not reach a context already made.
        App::get().setSettings(Settings{});
        EXPECT_EQ(ctx->settings.vertexSize, 9.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakeDrawCtx,
    testing::Values(ChoiceCase{"nice", Settings::RenderStyle::NICE, true, "nice"},
                    // Screenshots do not allow the nice context.
                    ChoiceCase{"nice_not_allowed", Settings::RenderStyle::NICE, false, "fast"},
                    ChoiceCase{"fast", Settings::RenderStyle::FAST, true, "fast"},
                    ChoiceCase{"fast_not_allowed", Settings::RenderStyle::FAST, false, "fast"},
                    // A style this program does not know draws nothing.
                    ChoiceCase{"unknown", static_cast<Settings::RenderStyle>(5), true, "none"}),
    [](const auto& info) { return info.param.name; });

// A label font scaled by depth (the orientation axes' names) is drawn at the factor in steps of a
// twentieth, so a turn asks the toolkit for the same few sizes again instead of a new one in
// every paint.
TEST(FastDrawCtx, ScalesLabelFontsInStepsOfATwentieth) {
    BitmapSurface canvas(40, 40);
    const wxFont font(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
    FastDrawCtx ctx(projectOf(EditorMesh(), Camera{}), font, &canvas.dc);
    for (const auto& [factor, drawn] : std::vector<std::pair<double, double>>{
             {1.0, 1.0}, {0.8, 0.8}, {0.8137, 0.8}, {0.8262, 0.85}, {1.149, 1.15}, {0.974, 0.95}}) {
        ctx.setScaledFont(BLACK, factor);
        EXPECT_NEAR(canvas.dc.GetFont().GetFractionalPointSize(), 10.0 * drawn, 1e-4) << factor;
    }
}

TEST(FastDrawCtx, TruncatesTowardZeroAfterTheOriginAndClipsWithoutIt) {
    BitmapSurface canvas(40, 40);
    {
        FastDrawCtx ctx(projectOf(EditorMesh(), Camera{}), *wxNORMAL_FONT, &canvas.dc);
        ctx.clearPen();
        ctx.setBrush(BLACK);
        // (-0.9, 2.5) truncates to (0, 2), not down to (-1, 2); the size 3.9 x 2.9 to 3 x 2.
        ctx.drawRectangle(-0.9f, 2.5f, 3.9f, 2.9f);
        // The origin is added before truncating: 10.6 + 0.5 lands on 11.
        ctx.translate(10.6f, 0.0f);
        ctx.drawRectangle(0.5f, 10.0f, 2.0f, 2.0f);
        // The clip rectangle is in device pixels whatever the origin.
        ctx.pushState();
        ctx.clip(20.0f, 20.0f, 5.0f, 5.0f);
        ctx.drawRectangle(5.0f, 15.0f, 20.0f, 20.0f);
        ctx.translate(100.0f, 0.0f);
        // popState brings the origin back and lifts the clipping.
        ctx.popState();
        ctx.drawRectangle(20.0f, 30.0f, 2.0f, 2.0f);
        {
            ExpectAssertions expected;
            ctx.popState();
            EXPECT_EQ(expected.seen().size(), 1u);
        }
    }
    const wxImage img = canvas.image();
    EXPECT_TRUE(isBlack(img, 0, 2));
    EXPECT_TRUE(isBlack(img, 2, 3));
    EXPECT_TRUE(isWhite(img, 3, 2));
    EXPECT_TRUE(isWhite(img, 0, 4));
    EXPECT_TRUE(isWhite(img, 0, 1));

    EXPECT_TRUE(isBlack(img, 11, 10));
    EXPECT_TRUE(isBlack(img, 12, 11));
    EXPECT_TRUE(isWhite(img, 10, 10));
    EXPECT_TRUE(isWhite(img, 13, 10));

    EXPECT_TRUE(isBlack(img, 20, 20));
    EXPECT_TRUE(isBlack(img, 24, 24));
    EXPECT_TRUE(isWhite(img, 19, 22));
    EXPECT_TRUE(isWhite(img, 25, 22));
    EXPECT_TRUE(isWhite(img, 22, 19));
    EXPECT_TRUE(isWhite(img, 16, 16));

    EXPECT_TRUE(isBlack(img, 30, 30));
    EXPECT_TRUE(isBlack(img, 31, 31));
    EXPECT_TRUE(isWhite(img, 32, 30));
}

// Markers are copied from stamps: they must come out exactly as the DC draws them (away from the
// DC's border, where the rasteriser cuts shapes its own way).
TEST(FastDrawCtx, DrawsEllipsesAsThePlainDcDoesWithoutAntiAliasing) {
    struct Ellipse {
        float x, y, w, h;
        int pen; // 0: no pen
        bool brush;
        Color color;
        Color fill{20, 40, 220};
    };
    const Color red{200, 30, 30};
    std::vector<Ellipse> ellipses{
        {3.7f, 4.2f, 4, 4, 2, true, red},         {20, 3, 8, 8, 2, true, red},
        {40, 2.5f, 6.9f, 9, 1, true, red},        {3, 30, 12, 6, 0, true, red},
        {25, 30, 10, 10, 3, false, red},          {45, 30, 100, 8, 1, true, red},
        {60.5f, 45.9f, 5.5f, 5.5f, 2, true, red}, {70, 45, 4, 4, 2, true, red},
        // As the one before, then without the brush, then with it again: a marker like the last
        // is laid in from what the last one found, one that differs only in the brush is not.
        {80, 45, 4, 4, 2, true, red},             {90, 45, 4, 4, 2, false, red},
        {100, 45, 4, 4, 2, true, red},            {110, 45, 4, 4, 1, true, red}};
    // Points in colours of their own, outline and fill, more than are ever stamped: each is laid
    // in from the last one's stamp in its own colours.
    for (int i = 0; i < 100; ++i)
        ellipses.push_back({5.0f + 8 * (i % 20), 60.0f + 8 * (i / 20), 4, 4, 2, true,
                            Color{static_cast<std::uint8_t>(i), 100, 50},
                            Color{50, static_cast<std::uint8_t>(2 * i), 100}});
    BitmapSurface viaContext(170, 105);
    BitmapSurface reference(170, 105);
    {
        FastDrawCtx ctx(projectOf(EditorMesh(), Camera{}), *wxNORMAL_FONT, &viaContext.dc);
        reference.dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
        for (const Ellipse& e : ellipses) {
            const wxColour penColour(e.color.r, e.color.g, e.color.b);
            if (e.pen) {
                ctx.setPen(e.color, e.pen);
                reference.dc.SetPen(wxPen(penColour, e.pen));
            } else {
                ctx.clearPen();
                reference.dc.SetPen(*wxTRANSPARENT_PEN);
            }
            if (e.brush) {
                ctx.setBrush(e.fill);
                reference.dc.SetBrush(wxBrush(wxColour(e.fill.r, e.fill.g, e.fill.b)));
            } else {
                ctx.clearBrush();
                reference.dc.SetBrush(*wxTRANSPARENT_BRUSH);
            }
            ctx.drawEllipse(e.x, e.y, e.w, e.h);
            reference.dc.DrawEllipse(static_cast<int>(e.x), static_cast<int>(e.y),
                                     static_cast<int>(e.w), static_cast<int>(e.h));
        }
    }
    const wxImage got = viaContext.image();
    const wxImage want = reference.image();
    int differing = 0;
    for (int y = 0; y < got.GetHeight(); ++y)
        for (int x = 0; x < got.GetWidth(); ++x)
            differing += got.GetRed(x, y) != want.GetRed(x, y) ||
                         got.GetGreen(x, y) != want.GetGreen(x, y) ||
                         got.GetBlue(x, y) != want.GetBlue(x, y);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inkedPixels(got), 1500);
}

namespace {
class BothContexts : public testing::TestWithParam<Settings::RenderStyle> {};
} // namespace

TEST_P(BothContexts, DrawAWholeModelIntoABitmap) {
    Settings s;
    s.renderStyle = GetParam();
    SettingsInForce inForce(s);
    const EditorMesh mesh = sampleModel();
    const Camera camera = autoscale(Camera{}, mesh, 400, 300);
    BitmapSurface canvas(400, 300);
    int labelPixels = 0;
    {
        const std::shared_ptr<DrawCtx> ctx =
            makeDrawCtx(canvas.dc, true, camera, mesh, everything(), wxSize(400, 300));
        ASSERT_TRUE(ctx);
        drawBackground(*ctx, mesh);
        drawMeshStandard(*ctx, mesh, vertexPosition);
        labelPixels = static_cast<int>(ctx->partialTextExtents("p4_4").back());
    }
    const wxImage img = canvas.image();
    EXPECT_GT(labelPixels, 10);
    EXPECT_GT(inkedPixels(img), 4000);
    // The middle of a point's marker is in the point's colour.
    const Project p = projectOf(mesh, camera, everything(), s, 400, 300);
    const glm::vec2 at = p.project(2, 3, 0.6f);
    const Color normal = s.vertexNormalColor;
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    EXPECT_NEAR(img.GetRed(x, y), normal.r, 40);
    EXPECT_NEAR(img.GetGreen(x, y), normal.g, 40);
    EXPECT_NEAR(img.GetBlue(x, y), normal.b, 40);
}

TEST_P(BothContexts, MakeAContextOfTheSameKindForAnotherBitmap) {
    Settings s;
    s.renderStyle = GetParam();
    SettingsInForce inForce(s);
    BitmapSurface first(50, 50);
    BitmapSurface second(30, 30);
    {
        const std::shared_ptr<DrawCtx> ctx =
            makeDrawCtx(first.dc, true, Camera{}, EditorMesh(), ViewFlags{}, wxSize(50, 50));
        ASSERT_TRUE(ctx);
        const std::shared_ptr<DrawCtx> other = ctx->createForDc(second.dc);
        ASSERT_TRUE(other);
        EXPECT_EQ(kindOf(other.get()), kindOf(ctx.get()));
        EXPECT_EQ(other->matrix, ctx->matrix);
        EXPECT_EQ(other->width, 50.0f);
        EXPECT_EQ(other->labelFont, ctx->labelFont);
        other->clearPen();
        other->setBrush(BLACK);
        other->drawRectangle(5, 5, 10, 10);

        // Extents grow character by character and end near the width of the whole text.
        const std::vector<float> w = other->partialTextExtents("abc");
        ASSERT_EQ(w.size(), 3u);
        EXPECT_GT(w[0], 0.0f);
        EXPECT_LT(w[0], w[1]);
        EXPECT_LT(w[1], w[2]);
    }
    const wxImage untouched = first.image();
    const wxImage drawn = second.image();
    EXPECT_EQ(inkedPixels(untouched), 0);
    EXPECT_TRUE(isBlack(drawn, 10, 10));
}

TEST_P(BothContexts, DrawTheVisiblePartOfLinesWithFarOffEnds) {
    Settings s;
    s.renderStyle = GetParam();
    SettingsInForce inForce(s);
    BitmapSurface canvas(40, 40);
    {
        const std::shared_ptr<DrawCtx> made =
            makeDrawCtx(canvas.dc, true, Camera{}, EditorMesh(), ViewFlags{}, wxSize(40, 40));
        ASSERT_TRUE(made);
        DrawCtx& ctx = *made;
        ctx.setPen(BLACK, 1);
        // Ends far beyond what integers or the rasteriser hold (a point just behind a deep
        // zoom): the visible part must still be where the line runs.
        ctx.drawLine(-1e12f, 20.0f, 1e12f, 20.0f);
        ctx.drawLine(10.0f, -1e10f, 10.0f, 1e10f);
        ctx.drawLine(-4294967296.0f, -2147483648.0f, 4294967296.0f, 2147483648.0f); // y = x / 2
        ctx.drawLine(std::numeric_limits<float>::quiet_NaN(), 0.0f, 5.0f, 5.0f);
    }
    const wxImage img = canvas.image();
    for (int x : {0, 5, 39}) {
        SCOPED_TRACE(x);
        EXPECT_FALSE(isWhite(img, x, 20));
        EXPECT_TRUE(isWhite(img, x, 22));
    }
    EXPECT_FALSE(isWhite(img, 10, 0));
    EXPECT_FALSE(isWhite(img, 10, 39));
    EXPECT_FALSE(isWhite(img, 20, 10));
    EXPECT_FALSE(isWhite(img, 36, 18));
    EXPECT_TRUE(isWhite(img, 20, 14));
}

INSTANTIATE_TEST_SUITE_P(Styles, BothContexts,
                         testing::Values(Settings::RenderStyle::NICE, Settings::RenderStyle::FAST),
                         [](const auto& info) {
                             return info.param == Settings::RenderStyle::NICE ? "nice" : "fast";
                         });

namespace {

// The anti-aliased drawing one graphics-context call per element, as the nice context drew before
// it held runs of lines and ellipses back: the reference its pixels are compared with.
class OneCallPerElement : public DrawCtx {
public:
    OneCallPerElement(Project project, wxFont font, wxGraphicsContext* gc)
        : DrawCtx(std::move(project), std::move(font)), gc_(gc) {}
    void setPen(Color c) override { setPen(c, 1); }
    void setPen(Color c, int width) override {
        gc_->SetPen(wxPen(wxColour(c.r, c.g, c.b), width, wxPENSTYLE_SOLID));
    }
    void clearPen() override { gc_->SetPen(wxNullPen); }
    void setBrush(Color c) override { gc_->SetBrush(wxBrush(wxColour(c.r, c.g, c.b))); }
    void clearBrush() override { gc_->SetBrush(wxNullBrush); }
    void setTextColor(Color c) override { gc_->SetFont(labelFont, wxColour(c.r, c.g, c.b)); }
    void setScaledFont(Color c, double factor) override {
        gc_->SetFont(labelFont.Scaled(static_cast<float>(factor)), wxColour(c.r, c.g, c.b));
    }
    void drawLine(float x1, float y1, float x2, float y2) override { gc_->StrokeLine(x1, y1, x2, y2); }
    void drawEllipse(float x, float y, float w, float h) override { gc_->DrawEllipse(x, y, w, h); }
    void drawText(const wxString& text, float x, float y) override { gc_->DrawText(text, x, y); }
    void drawRectangle(float x, float y, float w, float h) override { gc_->DrawRectangle(x, y, w, h); }
    void drawBitmap(const wxBitmap& b, float x, float y) override {
        gc_->DrawBitmap(b, x, y, b.GetWidth(), b.GetHeight());
    }
    std::shared_ptr<DrawCtx> createForDc(wxMemoryDC&) const override { return nullptr; }
    void pushState() override { gc_->PushState(); }
    void popState() override { gc_->PopState(); }
    void clip(float x, float y, float w, float h) override { gc_->Clip(x, y, w, h); }
    void translate(float dx, float dy) override { gc_->Translate(dx, dy); }
    std::vector<float> partialTextExtents(const wxString&) override { return {}; }

private:
    wxGraphicsContext* gc_;
};

// A small model whose lines cross one another away from the points, in two colours and widths,
// with directions, a selection and two points drawn over each other, drawn in two tiles as the animation window draws them.
EditorMesh crossingModel(int n = 6) {
    VertexList points;
    EdgeList lines;
    DirList dirs;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const std::string name = gridPointName(i, j);
            points.push_back(point(name, i, j, 0.15 * i * j));
            dirs.push_back(direction(static_cast<unsigned>(dirs.size() + 1), name, 40.0 * i, 15.0 * j));
            if (i > 0 && j > 0) {
                // The two diagonals of each cell cross in its middle.
                lines.push_back(Edge{gridPointName(i - 1, j - 1), name, {}, {}});
                lines.push_back(Edge{gridPointName(i - 1, j), gridPointName(i, j - 1), Color{200, 30, 30}, 3u});
            }
        }
    }
    // Two markers that overlap.
    points.push_back(point("q1", -0.8, 2.5, 0.0));
    points.push_back(point("q2", -0.79, 2.5, 0.0));
    return meshOf(points, lines, dirs).selectedVertices({"p1_1", "p2_2"});
}

void drawTwoTiles(DrawCtx& ctx, const EditorMesh& mesh) {
    const float w = ctx.width / 2.0f;
    for (int tile = 0; tile < 2; ++tile) {
        ctx.pushState();
        ctx.clip(static_cast<float>(tile) * w, 0.0f, w, ctx.height);
        ctx.translate(static_cast<float>(tile) * w, 0.0f);
        drawBackground(ctx, mesh);
        drawMeshStandard(ctx, mesh, vertexPosition);
        ctx.popState();
    }
}

} // namespace

// The nice context hands runs of lines and of ellipses to the graphics context as one path. Each
// pixel comes out as drawn one element at a time, except where two elements of one run overlap on
// a pixel they cover only in part: the path covers such a pixel once, the elements one by one
// twice, so it is a little lighter there (line crossings, ends meeting at a point, markers
// touching). Nowhere else may a pixel differ.
TEST(NiceDrawCtx, DrawsAsOneCallPerElementDoesExceptWhereRunsOverlapInPart) {
    Settings s;
    s.renderStyle = Settings::RenderStyle::NICE;
    SettingsInForce inForce(s);
    ViewFlags flags = everything();
    flags.showVertexLabels = flags.showDirLabels = false; // labels are drawn one by one anyway
    const EditorMesh mesh = crossingModel();
    const Camera camera = autoscale(Camera{}, mesh, 400, 300);

    BitmapSurface batched(800, 300);
    {
        const std::shared_ptr<DrawCtx> ctx =
            makeDrawCtx(batched.dc, true, camera, mesh, flags, wxSize(800, 300));
        ASSERT_EQ(kindOf(ctx.get()), "nice");
        drawTwoTiles(*ctx, mesh);
    }
    BitmapSurface single(800, 300);
    {
        std::unique_ptr<wxGraphicsContext> gc(
            wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromUnknownDC(single.dc));
        ASSERT_TRUE(gc);
        OneCallPerElement ctx(projectOf(mesh, camera, flags, s, 800, 300), labelFontOf(s), gc.get());
        drawTwoTiles(ctx, mesh);
    }
    const wxImage got = batched.image();
    const wxImage want = single.image();
    ASSERT_EQ(got.GetSize(), want.GetSize());

    // A pixel the elements cover in part only twice is lighter by the part they cover both. Where
    // that part is tiny, one drawing may round it to the background and the other not.
    const ImageDifference d = compareImages(got, want, 0);
    const int inked = inkedPixels(want);
    EXPECT_GT(inked, 5000);
    EXPECT_LE(d.worstOnBackground, 4) << "a pixel drawn on in one drawing only";
    EXPECT_LT(d.differing * 10, inked) << d.differing << " of " << inked << " inked pixels differ";
    EXPECT_LE(d.worst, 40) << "a pixel differs by more than a partly covered overlap explains";
}

// On an image in memory the nice context draws its runs on two bands of rows at once. The pixels
// must be exactly those of the graphics context drawing the same runs itself: lines crossing in
// two colours and widths, markers over one another, directions, labels in between, in two tiles
// clipped and translated, and a tile whose clipping is too short to split. The model is dense,
// so that many lines and markers cross the rows where the bands meet.
TEST(NiceDrawCtx, DrawsTheSamePixelsOnTwoBandsAsInOne) {
    Settings s;
    s.renderStyle = Settings::RenderStyle::NICE;
    SettingsInForce inForce(s);
    const ViewFlags flags = everything();
    const EditorMesh mesh = crossingModel(24);
    const Camera camera = autoscale(Camera{}, mesh, 400, 300);

    const auto draw = [&](BitmapSurface& surface, bool twoBands) {
        std::shared_ptr<wxGraphicsContext> gc(
            wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromUnknownDC(surface.dc));
        NiceDrawCtx ctx(projectOf(mesh, camera, flags, s, 800, 300), labelFontOf(s), gc,
                        twoBands);
        EXPECT_EQ(ctx.drawsInBands(), twoBands);
        drawTwoTiles(ctx, mesh);
        // Over the tiles, shifted by a fraction of a pixel, in a strip of few rows.
        ctx.pushState();
        ctx.clip(100.0f, 120.0f, 600.0f, 40.0f);
        ctx.translate(0.25f, 0.5f);
        drawMeshStandard(ctx, mesh, vertexPosition);
        ctx.popState();
        // And all over again, unclipped, at other scales, so that elements lie at many places
        // about the row where the bands meet.
        for (int k = 1; k <= 6; ++k) {
            Camera zoomed = camera;
            zoomed.scale *= 1.0 + 0.037 * k;
            NiceDrawCtx again(projectOf(mesh, zoomed, flags, s, 800, 300), labelFontOf(s), gc,
                              twoBands);
            again.translate(3.0f * static_cast<float>(k), 1.7f * static_cast<float>(k));
            drawMeshStandard(again, mesh, vertexPosition);
            again.pushState(); // draws what is held back
            // The worker drew runs whole while others were recorded, or a band, or both.
            EXPECT_EQ(again.bandedPaints() + again.streamedRuns() > 0, twoBands);
            again.popState();
        }
        // Short lines and markers at every few tenths of a pixel down the image, in runs of
        // three pens: some begin or end near the row where the bands meet, whatever row it is.
        {
            NiceDrawCtx strokes(projectOf(mesh, camera, flags, s, 800, 300), labelFontOf(s), gc,
                                twoBands);
            const Color colours[] = {Color{20, 20, 200}, Color{0, 150, 0}, Color{220, 120, 0}};
            for (int run = 0; run < 3; ++run) {
                strokes.setPen(colours[run], run + 1);
                strokes.setBrush(colours[(run + 1) % 3]);
                for (int i = 0; i < 400; ++i) {
                    const float x = 20.0f + 1.9f * static_cast<float>(i);
                    const float y = 20.0f + 0.65f * static_cast<float>(i) + 0.13f * run;
                    strokes.drawLine(x, y, x + 12.0f + 3.0f * run, y + 2.0f * run);
                }
                for (int i = 0; i < 400; ++i) {
                    const float x = 30.0f + 1.9f * static_cast<float>(i);
                    const float y = 260.0f - 0.6f * static_cast<float>(i) - 0.21f * run;
                    strokes.drawEllipse(x, y, 5.0f + run, 4.0f + run);
                }
            }
            strokes.pushState();
            EXPECT_LE(strokes.bandedPaints(), 1u);
            EXPECT_EQ(strokes.bandedPaints() + strokes.streamedRuns() > 0, twoBands);
            strokes.popState();
        }
        ctx.pushState();
        EXPECT_EQ(ctx.bandedPaints() + ctx.streamedRuns() >= 2, twoBands) << ctx.bandedPaints();
        ctx.popState();
    };
    BitmapSurface bands(800, 300);
    draw(bands, true);
    BitmapSurface serial(800, 300);
    draw(serial, false);
    const wxImage got = bands.image();
    const wxImage want = serial.image();
    ASSERT_EQ(got.GetSize(), want.GetSize());
    EXPECT_GT(inkedPixels(want), 5000);
    int differing = 0;
    int firstRow = -1;
    for (int y = 0; y < got.GetHeight(); ++y)
        for (int x = 0; x < got.GetWidth(); ++x)
            if (got.GetRed(x, y) != want.GetRed(x, y) ||
                got.GetGreen(x, y) != want.GetGreen(x, y) ||
                got.GetBlue(x, y) != want.GetBlue(x, y)) {
                ++differing;
                if (firstRow < 0)
                    firstRow = y;
            }
    EXPECT_EQ(differing, 0) << "first in row " << firstRow;
}

namespace {

// How many pixels of two images differ.
int differingPixels(const wxImage& got, const wxImage& want) {
    int differing = 0;
    for (int y = 0; y < got.GetHeight(); ++y)
        for (int x = 0; x < got.GetWidth(); ++x)
            if (got.GetRed(x, y) != want.GetRed(x, y) ||
                got.GetGreen(x, y) != want.GetGreen(x, y) ||
                got.GetBlue(x, y) != want.GetBlue(x, y))
                ++differing;
    return differing;
}

} // namespace

// With two bands, the worker thread draws the runs finished so far, whole, while the calling
// thread records more; what it has not taken when something else is to be drawn goes on two
// bands. Whatever it took, the pixels are those of one thread: runs drawn whole while others are
// recorded, lines that span the rows where the bands meet, a second context that draws and
// paints on another image while the first one streams (it has to do without the worker, and
// must not wait for it), labels in between, and a clipping that is not whole pixels, where all
// stays on one thread.
TEST(NiceDrawCtx, DrawsRunsWhileOthersAreRecordedAsOneThreadDoes) {
    Settings s;
    s.renderStyle = Settings::RenderStyle::NICE;
    SettingsInForce inForce(s);
    const ViewFlags flags = everything();
    const EditorMesh mesh = crossingModel(16);
    const Camera camera = autoscale(Camera{}, mesh, 400, 300);
    const Color colours[] = {Color{20, 20, 200}, Color{0, 150, 0}, Color{220, 120, 0}};
    // A run of 300 lines, half of them from the top of the image to the bottom.
    const auto lines = [&](NiceDrawCtx& ctx, int run) {
        ctx.setPen(colours[run % 3], 1 + run % 3);
        for (int i = 0; i < 300; ++i) {
            const float x = 10.0f + 2.6f * static_cast<float>(i) + 0.3f * static_cast<float>(run);
            const float y = 5.0f + 0.9f * static_cast<float>(i % 150);
            ctx.drawLine(x, y, x + 9.0f, i % 2 ? y + 7.0f : 295.0f - y);
        }
    };
    struct Counts {
        std::size_t streamed = 0;
        std::size_t secondBanded = 0;
        std::size_t streamedInStrip = 0;
    };
    const auto draw = [&](BitmapSurface& surface, BitmapSurface& other, bool twoBands) {
        Counts counts;
        std::shared_ptr<wxGraphicsContext> gc(
            wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromUnknownDC(surface.dc));
        NiceDrawCtx ctx(projectOf(mesh, camera, flags, s, 800, 300), labelFontOf(s), gc,
                        twoBands);
        lines(ctx, 0);
        ctx.drainBands(); // the worker has drawn these
        lines(ctx, 1);    // and may or may not have taken these
        {
            std::shared_ptr<wxGraphicsContext> gc2(
                wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromUnknownDC(other.dc));
            NiceDrawCtx second(projectOf(mesh, camera, flags, s, 800, 300), labelFontOf(s), gc2,
                               twoBands);
            lines(second, 2);
            drawMeshStandard(second, mesh, vertexPosition);
            second.pushState(); // draws what is held back
            counts.secondBanded = second.bandedPaints();
            second.popState();
        }
        lines(ctx, 2);
        drawMeshStandard(ctx, mesh, vertexPosition); // with labels
        ctx.pushState();
        counts.streamed = ctx.streamedRuns();
        ctx.clip(10.5f, 20.25f, 700.0f, 250.0f);
        lines(ctx, 3);
        ctx.drainBands();
        ctx.popState();
        counts.streamedInStrip = ctx.streamedRuns() - counts.streamed;
        return counts;
    };
    BitmapSurface bands(800, 300);
    BitmapSurface bandsOther(800, 300);
    const Counts withBands = draw(bands, bandsOther, true);
    BitmapSurface serial(800, 300);
    BitmapSurface serialOther(800, 300);
    const Counts oneThread = draw(serial, serialOther, false);

    EXPECT_GE(withBands.streamed, 1u) << "the first run is drawn while the second is recorded";
    EXPECT_GE(withBands.secondBanded, 1u) << "the second context still cuts its rows in two";
    EXPECT_EQ(withBands.streamedInStrip, 0u) << "a clipping not in whole pixels";
    EXPECT_EQ(oneThread.streamed + oneThread.secondBanded, 0u);
    const wxImage got = bands.image();
    const wxImage want = serial.image();
    EXPECT_GT(inkedPixels(want), 5000);
    EXPECT_EQ(differingPixels(got, want), 0);
    const wxImage gotOther = bandsOther.image();
    const wxImage wantOther = serialOther.image();
    EXPECT_GT(inkedPixels(wantOther), 5000);
    EXPECT_EQ(differingPixels(gotOther, wantOther), 0);
}

namespace {

// Draws runs of small markers apart from one another, at positions spread over the fractions of
// a pixel, in three pens and brushes (one pen an odd number of pixels wide, one shape not
// round): over the upper half unclipped; over the lower half twice more, shifted by a fraction of
// a pixel, in a clipping of whole pixels and in one of fractions of pixels, both cutting markers.
template <class Ctx> void drawMarkerGrid(Ctx& ctx) {
    struct Run {
        Color pen;
        int width;
        Color brush;
        float w;
        float h;
    };
    const Run runs[] = {{Color{20, 20, 200}, 2, Color{250, 200, 0}, 4.0f, 4.0f},
                        {Color{0, 150, 0}, 1, Color{0, 150, 0}, 6.0f, 6.0f},
                        {Color{200, 30, 30}, 3, Color{40, 40, 40}, 7.0f, 5.0f}};
    const auto grid = [&] {
        for (int run = 0; run < 3; ++run) {
            ctx.setPen(runs[run].pen, runs[run].width);
            ctx.setBrush(runs[run].brush);
            for (int r = run; 6.0f + 14.23f * static_cast<float>(r) < 290.0f; r += 3)
                for (int c = 0; c < 32; ++c)
                    ctx.drawEllipse(
                        10.0f + 24.0f * static_cast<float>(c) + 0.13f * static_cast<float>(r) +
                            0.071f * static_cast<float>(c),
                        6.0f + 14.23f * static_cast<float>(r) + 0.057f * static_cast<float>(c),
                        runs[run].w, runs[run].h);
        }
    };
    grid();
    const float clips[2][4] = {{101.0f, 330.0f, 303.0f, 131.0f}, {450.5f, 380.25f, 310.0f, 180.5f}};
    for (const auto& c : clips) {
        ctx.pushState();
        ctx.clip(c[0], c[1], c[2], c[3]);
        ctx.translate(0.25f, 300.5f);
        grid();
        ctx.popState();
    }
}

// The graphics context's own calls, one per marker, for drawMarkerGrid.
class GraphicsCalls {
public:
    explicit GraphicsCalls(wxGraphicsContext& gc) : gc_(gc) {}
    void setPen(Color c, int width) {
        gc_.SetPen(wxPen(wxColour(c.r, c.g, c.b), width, wxPENSTYLE_SOLID));
    }
    void setBrush(Color c) { gc_.SetBrush(wxBrush(wxColour(c.r, c.g, c.b))); }
    void drawEllipse(float x, float y, float w, float h) { gc_.DrawEllipse(x, y, w, h); }
    void pushState() { gc_.PushState(); }
    void popState() { gc_.PopState(); }
    void clip(float x, float y, float w, float h) { gc_.Clip(x, y, w, h); }
    void translate(float dx, float dy) { gc_.Translate(dx, dy); }

private:
    wxGraphicsContext& gc_;
};

} // namespace

// Small markers are copied from pictures drawn once for each sixteenth of a pixel they may be
// placed at. They come out where the graphics context draws them but for that sixteenth, also
// where the rows of two bands meet in them and where a clipping cuts them.
TEST(NiceDrawCtx, CopiesSmallMarkersCloseToDrawingEachOne) {
    Settings s;
    s.renderStyle = Settings::RenderStyle::NICE;
    SettingsInForce inForce(s);
    const EditorMesh mesh = crossingModel(2);
    const Camera camera = autoscale(Camera{}, mesh, 800, 600);

    BitmapSurface copied(800, 600);
    {
        std::shared_ptr<wxGraphicsContext> gc(
            wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromUnknownDC(copied.dc));
        NiceDrawCtx ctx(projectOf(mesh, camera, everything(), s, 800, 600), labelFontOf(s), gc);
        ASSERT_TRUE(ctx.drawsInBands());
        drawMarkerGrid(ctx);
        ctx.pushState(); // draws what is held back
        EXPECT_GT(ctx.bandedPaints() + ctx.streamedRuns(), 0u);
        ctx.popState();
    }
    BitmapSurface each(800, 600);
    {
        std::unique_ptr<wxGraphicsContext> gc(
            wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromUnknownDC(each.dc));
        ASSERT_TRUE(gc);
        GraphicsCalls calls(*gc);
        drawMarkerGrid(calls);
    }
    const wxImage got = copied.image();
    const wxImage want = each.image();
    // Moved by at most a 32nd of a pixel, an edge's pixels change by a few levels; copying a
    // picture instead of filling and outlining in place rounds some by one more. Measured with
    // this cairo: 45 % of the inked pixels differ, 2.6 % by more than 8 levels, none by more
    // than 16, and no pixel of the background by more than 6.
    const ImageDifference d = compareImages(got, want, 8);
    const int inked = inkedPixels(want);
    EXPECT_GT(inked, 15000);
    EXPECT_LT(d.differingMuch * 20, inked) << d.differingMuch << " of " << inked << " inked pixels";
    EXPECT_LE(d.worst, 20) << "a marker drawn farther off than a step explains";
    EXPECT_LE(d.worstOnBackground, 8) << "a pixel drawn on in one drawing only";
}
