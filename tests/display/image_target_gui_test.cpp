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

TEST(LabelCompositor, LeavesVeryLargeFontsToTheToolkit) {
    BitmapSurface surface(60, 40, 24);
    auto target = ImageTarget::forGraphicsContext(surface.dc.GetGraphicsContext());
    ASSERT_TRUE(target);
    LabelCompositor labels;
    EXPECT_FALSE(labels.draw(*target, "P1", 0, 0, wxFont(wxFontInfo(200)), *wxBLACK));
    EXPECT_TRUE(labels.draw(*target, "P1", 0, 0, wxFont(wxFontInfo(9)), *wxBLACK));
}
