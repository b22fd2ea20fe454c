// Labels, lines and markers written straight into a memory DC's image must look as the toolkit
// would have drawn them.
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "display/display_fixtures.h"
#include "support/gui/bitmap_surface.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/fast_draw_ctx.h"
#include "zel/display/gui/image_target.h"
#include "zel/display/gui/label_compositor.h"
#include "zel/display/line_spans.h"

using namespace zel;
using namespace zel::test;

namespace {

// Pixels that differ in any channel (alpha included where both have it).
int differingPixels(const wxImage& a, const wxImage& b) {
    int n = 0;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            n += a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
                 a.GetBlue(x, y) != b.GetBlue(x, y) ||
                 (a.HasAlpha() && b.HasAlpha() && a.GetAlpha(x, y) != b.GetAlpha(x, y));
    return n;
}

struct LabelCase {
    std::string name;
    std::string text; // UTF-8
    bool composited;  // false: the compositor leaves it to the toolkit
};
class Labels : public testing::TestWithParam<LabelCase> {};
void PrintTo(const LabelCase& c, std::ostream* os) {
    *os << c.name;
}

} // namespace

// Each label at places inside, across every border and inside a clipping rectangle, on an image
// with and without alpha and a DC whose origin is moved: pixel for pixel what the toolkit draws,
// kerned and overlapping characters included.
TEST_P(Labels, ComeOutAsTheToolkitDrawsThemOrAreLeftToIt) {
    const LabelCase& c = GetParam();
    const wxString text = wxString::FromUTF8(c.text);
    const wxFont font = labelFontOf(Settings{});
    const wxColour colour(200, 30, 30);
    struct At {
        int x, y;
    };
    const std::vector<At> places{{5, 5}, {-7, 20}, {60, -6}, {100, 50}, {50, 68}};
    for (int depth : {24, 32}) {
        SCOPED_TRACE(depth);
        BitmapSurface direct(120, 80, depth);
        BitmapSurface toolkit(120, 80, depth);
        for (BitmapSurface* s : {&direct, &toolkit}) {
            s->dc.SetDeviceOrigin(3, 2);
            s->dc.SetClippingRegion(-3, -2, 120, 80);
        }
        LabelCompositor labels;
        {
            auto target = ImageTarget::forGraphicsContext(direct.dc.GetGraphicsContext());
            ASSERT_TRUE(target);
            for (const At& at : places)
                EXPECT_EQ(labels.draw(*target, text, at.x, at.y, font, colour), c.composited);
        }
        wxGraphicsContext* gc = toolkit.dc.GetGraphicsContext();
        gc->SetFont(font, colour);
        for (const At& at : places)
            if (c.composited)
                gc->DrawText(text, at.x, at.y);
        // Inside a clipping rectangle.
        for (BitmapSurface* s : {&direct, &toolkit})
            s->dc.SetClippingRegion(20, 35, 30, 8);
        {
            auto target = ImageTarget::forGraphicsContext(direct.dc.GetGraphicsContext());
            ASSERT_TRUE(target);
            labels.draw(*target, text, 18, 33, font, colour);
        }
        if (c.composited)
            gc->DrawText(text, 18, 33);

        const wxImage got = direct.image();
        const wxImage want = toolkit.image();
        EXPECT_EQ(differingPixels(got, want), 0);
        if (c.composited)
            EXPECT_GT(inkedPixels(got), 40);
        else
            EXPECT_EQ(inkedPixels(got), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Labels,
    testing::Values(LabelCase{"point", "P1", true}, LabelCase{"long_number", "1234567890", true},
                    LabelCase{"kerned", "AVATAR To Wa", true},
                    LabelCase{"overlapping", "ťf' j", true},
                    LabelCase{"czech", "Žluťoučký kůň", true},
                    LabelCase{"greek_cyrillic", "αβγ Жж", true},
                    // A pair the font draws as one shape is not put together from two.
                    LabelCase{"ligature", "ffi fl", false},
                    LabelCase{"combining_mark", "e\xcc\x81", false},
                    LabelCase{"other_script", "\xe4\xb8\xad\xe6\x96\x87", false},
                    LabelCase{"control_character", "a\tb", false}),
    [](const auto& info) { return info.param.name; });

TEST(ImageTarget, IsOnlyMadeForAnImageReachedAtWholePixels) {
    BitmapSurface plain(40, 30, 24);
    plain.dc.SetDeviceOrigin(4, 3);
    plain.dc.SetClippingRegion(1, 2, 10, 5);
    auto target = ImageTarget::forGraphicsContext(plain.dc.GetGraphicsContext());
    ASSERT_TRUE(target);
    EXPECT_EQ(target->offsetX(), 4);
    EXPECT_EQ(target->offsetY(), 3);
    EXPECT_EQ(target->clipLeft(), 5);
    EXPECT_EQ(target->clipTop(), 5);
    EXPECT_EQ(target->clipRight(), 15);
    EXPECT_EQ(target->clipBottom(), 10);
    target.reset();

    BitmapSurface scaled(40, 30, 24);
    scaled.dc.SetUserScale(2.0, 2.0);
    EXPECT_FALSE(ImageTarget::forGraphicsContext(scaled.dc.GetGraphicsContext()));
    EXPECT_FALSE(ImageTarget::forGraphicsContext(nullptr));
}

// Lines are laid into the image by the context itself: the same lines as the toolkit draws
// without anti-aliasing, up to a pixel where a line's edge passes exactly through pixel middles.
TEST(FastDrawCtx, DrawsLinesAsTheToolkitDoesWithoutAntiAliasing) {
    std::mt19937 random(3);
    std::uniform_int_distribution<int> coordinate(-20, 220);
    std::uniform_int_distribution<int> nearby(-5, 5);
    struct Line {
        int x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    for (int i = 0; i < 150; ++i)
        lines.push_back({coordinate(random), coordinate(random), coordinate(random),
                         coordinate(random)});
    for (int i = 0; i < 150; ++i) {
        const int x = coordinate(random), y = coordinate(random);
        lines.push_back({x, y, x + nearby(random), y + nearby(random)});
    }
    for (int width : {1, 2, 3}) {
        SCOPED_TRACE(width);
        BitmapSurface direct(200, 200, 24);
        BitmapSurface toolkit(200, 200, 24);
        {
            FastDrawCtx ctx(projectOf(EditorMesh(), Camera{}), *wxNORMAL_FONT, &direct.dc);
            ctx.setPen(Color{0, 0, 0}, width);
            for (const Line& l : lines)
                ctx.drawLine(l.x1, l.y1, l.x2, l.y2);
            // Inside a clipping rectangle too.
            ctx.pushState();
            ctx.clip(50, 60, 40, 30);
            ctx.drawLine(0, 0, 200, 170);
            ctx.popState();
        }
        toolkit.dc.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
        wxPen pen(*wxBLACK, width);
        pen.SetCap(wxCAP_BUTT);
        toolkit.dc.SetPen(pen);
        for (const Line& l : lines)
            toolkit.dc.DrawLine(l.x1, l.y1, l.x2, l.y2);
        toolkit.dc.SetClippingRegion(50, 60, 40, 30);
        toolkit.dc.DrawLine(0, 0, 200, 170);
        toolkit.dc.DestroyClippingRegion();

        const wxImage got = direct.image();
        const wxImage want = toolkit.image();
        const int ink = inkedPixels(want);
        EXPECT_GT(ink, 5000);
        EXPECT_NEAR(inkedPixels(got), ink, ink / 100);
        EXPECT_LT(differingPixels(got, want), ink / 50);
    }
}

// Lines piled many deep are mostly found drawn already and left out: what comes out must be
// exactly what laying every line in turn gives, through changes of colour and width, other
// drawing between the lines and a change of clipping.
namespace {

// Lines piled up in two colours and widths, with boxes and clipping between them, against each
// line's pixels laid in turn.
void checkPiledLines(const int W, const int H) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> x(-10, W + 10), y(-10, H + 10), pick(0, 99);
    const Color colours[] = {{0, 0, 0}, {200, 20, 20}};
    std::vector<std::uint32_t> want(W * H, 0xffffffffu);
    constexpr std::uint32_t UNKNOWN = 0;
    auto lay = [&](int x1, int y1, int x2, int y2, int width, Color c, const PixelRect& clip) {
        const std::uint32_t pixel = 0xff000000u | (std::uint32_t{c.r} << 16) |
                                    (std::uint32_t{c.g} << 8) | c.b;
        forEachLineSpan(x1, y1, x2, y2, width, clip, [&](int row, int x0, int xEnd) {
            std::fill(want.begin() + row * W + x0, want.begin() + row * W + xEnd, pixel);
        });
    };
    BitmapSurface direct(W, H, 24);
    {
        FastDrawCtx ctx(projectOf(EditorMesh(), Camera{}), *wxNORMAL_FONT, &direct.dc);
        Color colour = colours[0];
        int width = 1;
        const PixelRect whole{0, 0, W, H};
        PixelRect clip = whole;
        for (int i = 0; i < 3000; ++i) {
            const int what = pick(random);
            if (what < 3) {
                colour = colours[pick(random) % 2];
            } else if (what < 5) {
                width = 1 + pick(random) % 3;
            } else if (what < 6) {
                // A white box across the lines drawn so far, drawn by the DC inside the clipping.
                // Where exactly its edges fall is the DC's business: those pixels count again once
                // a line covers them.
                const int bx = x(random), by = y(random);
                ctx.clearPen();
                ctx.setBrush(Color{255, 255, 255});
                ctx.drawRectangle(bx, by, 30, 20);
                for (int row = std::max(by - 1, clip.top); row < std::min(by + 21, clip.bottom);
                     ++row)
                    for (int col = std::max(bx - 1, clip.left);
                         col < std::min(bx + 31, clip.right); ++col) {
                        const bool edge = row < by + 1 || row >= by + 19 || col < bx + 1 ||
                                          col >= bx + 29;
                        want[row * W + col] = edge ? UNKNOWN : 0xffffffffu;
                    }
            } else if (what < 7) {
                if (clip.right == W) {
                    ctx.pushState();
                    ctx.clip(20, 15, 100, 70);
                    clip = PixelRect{20, 15, 120, 85};
                } else {
                    ctx.popState();
                    clip = whole;
                }
            }
            const int x1 = x(random), y1 = y(random), x2 = x(random), y2 = y(random);
            ctx.setPen(colour, width);
            ctx.drawLine(x1, y1, x2, y2);
            lay(x1, y1, x2, y2, width, colour, clip);
        }
        if (clip.right != W)
            ctx.popState();
    }
    const wxImage got = direct.image();
    int differing = 0;
    for (int row = 0; row < H; ++row)
        for (int col = 0; col < W; ++col) {
            const std::uint32_t p = want[row * W + col];
            if (p == UNKNOWN)
                continue;
            differing += got.GetRed(col, row) != ((p >> 16) & 0xff) ||
                         got.GetGreen(col, row) != ((p >> 8) & 0xff) ||
                         got.GetBlue(col, row) != (p & 0xff);
        }
    EXPECT_EQ(differing, 0);
}

} // namespace

TEST(FastDrawCtx, LeavesOutOnlyLinesThatAreDrawnAlready) {
    checkPiledLines(160, 120);
}

// Tall enough for two bands of rows, the lower one drawn by a second thread.
TEST(FastDrawCtx, DrawsTheSamePixelsOnTwoBandsOfRows) {
    checkPiledLines(160, 300);
}

TEST(LabelCompositor, LeavesVeryLargeFontsToTheToolkit) {
    BitmapSurface surface(60, 40, 24);
    auto target = ImageTarget::forGraphicsContext(surface.dc.GetGraphicsContext());
    ASSERT_TRUE(target);
    LabelCompositor labels;
    EXPECT_FALSE(labels.draw(*target, "P1", 0, 0, wxFont(wxFontInfo(200)), *wxBLACK));
    EXPECT_TRUE(labels.draw(*target, "P1", 0, 0, wxFont(wxFontInfo(9)), *wxBLACK));
}
