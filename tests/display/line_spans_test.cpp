#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "zel/display/line_spans.h"

using namespace zel;

namespace {

using Pixels = std::set<std::pair<int, int>>; // (x, y)

Pixels pixelsOf(int x1, int y1, int x2, int y2, int width, PixelRect clip = {-100, -100, 100, 100}) {
    Pixels p;
    int lastRow = -1000;
    forEachLineSpan(x1, y1, x2, y2, width, clip, [&](int y, int x0, int xEnd) {
        EXPECT_GT(y, lastRow) << "rows come once each, top to bottom";
        EXPECT_LT(x0, xEnd);
        lastRow = y;
        for (int x = x0; x < xEnd; ++x)
            p.insert({x, y});
    });
    return p;
}

Pixels row(int y, int from, int to) { // from..to inclusive
    Pixels p;
    for (int x = from; x <= to; ++x)
        p.insert({x, y});
    return p;
}
Pixels column(int x, int from, int to) {
    Pixels p;
    for (int y = from; y <= to; ++y)
        p.insert({x, y});
    return p;
}
Pixels joined(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

struct SpanCase {
    std::string name;
    int x1, y1, x2, y2, width;
    Pixels want;
};
class LineSpans : public testing::TestWithParam<SpanCase> {};

} // namespace

// The pixels are those the toolkit sets for a line without anti-aliasing: a level or upright line
// covers its nearer end and not its farther one, whichever way it is drawn; a line of odd width
// runs through pixel middles and an even one between pixel rows.
TEST_P(LineSpans, CoverThePixelsWhoseMiddlesLieInTheLinesRectangle) {
    const SpanCase& c = GetParam();
    EXPECT_EQ(pixelsOf(c.x1, c.y1, c.x2, c.y2, c.width), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineSpans,
    testing::Values(
        SpanCase{"level", 2, 5, 8, 5, 1, row(5, 2, 7)},
        SpanCase{"level_backwards", 8, 5, 2, 5, 1, row(5, 2, 7)},
        SpanCase{"upright", 4, 1, 4, 6, 1, column(4, 1, 5)},
        SpanCase{"level_two_wide", 2, 5, 8, 5, 2, joined(row(4, 2, 7), row(5, 2, 7))},
        SpanCase{"level_three_wide", 2, 5, 8, 5, 3,
                 joined(joined(row(4, 2, 7), row(5, 2, 7)), row(6, 2, 7))},
        SpanCase{"diagonal", 0, 0, 4, 4, 1, Pixels{{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        SpanCase{"steep", 3, 0, 4, 7, 1, joined(column(3, 0, 3), column(4, 4, 6))},
        SpanCase{"same_point", 3, 3, 3, 3, 1, Pixels{}},
        SpanCase{"no_width", 2, 5, 8, 5, 0, Pixels{}}),
    [](const auto& info) { return info.param.name; });

TEST(LineSpans, StayInsideTheClipping) {
    const PixelRect clip{3, 2, 6, 4};
    const Pixels all = pixelsOf(0, 0, 9, 6, 3);
    const Pixels clipped = pixelsOf(0, 0, 9, 6, 3, clip);
    Pixels inside;
    for (const auto& [x, y] : all)
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            inside.insert({x, y});
    EXPECT_FALSE(clipped.empty());
    EXPECT_EQ(clipped, inside);
    EXPECT_TRUE(pixelsOf(0, 0, 9, 6, 3, PixelRect{20, 20, 30, 30}).empty());
    EXPECT_TRUE(pixelsOf(0, 0, 9, 6, 3, PixelRect{3, 2, 3, 4}).empty());
}
