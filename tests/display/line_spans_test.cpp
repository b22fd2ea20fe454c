/*
 * Checks forEachLineSpan, which reports a line of given width as one horizontal span per row, as
 * (y, x0, xEnd) with xEnd exclusive, kept inside a clip rectangle. Fixed cases compare the pixels
 * covered against sets built from rows and columns. One test checks that clipping keeps exactly
 * the unclipped pixels inside the clip. Random lines of several kinds must give span lists equal
 * to those of testing_ref::forEachLineSpanByRows and to those of the same line drawn from the
 * other end.
 */
#include <functional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "display/line_spans_reference.h"
#include "zel/display/line_spans.h"

using namespace zel;

namespace {

using Pixels = std::set<std::pair<int, int>>; // (x, y)

// Collects the pixels of one line as a set, so overlaps and order do not matter for the
// comparison. The default clip of -100..100 both ways leaves every fixed case unclipped.
Pixels pixelsOf(int x1, int y1, int x2, int y2, int width, PixelRect clip = {-100, -100, 100, 100}) {
    Pixels p;
    // Starts below every row the callers here can reach, so the first row always passes the
    // ordering check.
    int lastRow = -1000;
    forEachLineSpan(x1, y1, x2, y2, width, clip, [&](int y, int x0, int xEnd) {
        // Strictly greater: a row reported twice, or rows out of order, fail here even when the
        // pixel set would still match.
        EXPECT_GT(y, lastRow) << "rows come once each, top to bottom";
        // An empty or reversed span would add no pixels and go unseen by the set comparison, so it
        // is rejected here.
        EXPECT_LT(x0, xEnd);
        lastRow = y;
        // xEnd is one past the last pixel of the span.
        for (int x = x0; x < xEnd; ++x)
            p.insert({x, y});
    });
    return p;
}

// Both ends inclusive, unlike a span's xEnd; row(5, 2, 7) is the six pixels x = 2..7 on row 5.
Pixels row(int y, int from, int to) { // from..to inclusive
    Pixels p;
    for (int x = from; x <= to; ++x)
        p.insert({x, y});
    return p;
}
// Both ends inclusive, as in row.
Pixels column(int x, int from, int to) {
    Pixels p;
    for (int y = from; y <= to; ++y)
        p.insert({x, y});
    return p;
}
// Takes a by value so the union can be returned without changing the caller's set.
Pixels joined(Pixels a, const Pixels& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// name becomes the test's suffix through the naming lambda; want is the exact pixel set expected.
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

// Worked against the rule above: "level" from x 2 to 8 covers x 2..7 and leaves out the end at 8,
// and drawn backwards it covers the same pixels. Width 2 takes rows 4 and 5 around y 5, and width
// 3 takes rows 4..6. "steep" from (3, 0) to (4, 7) switches column halfway and leaves out row 7. A
// single point and width 0 cover nothing.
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

// Clip fields are left, top, right, bottom, with right and bottom exclusive.
TEST(LineSpans, StayInsideTheClipping) {
    const PixelRect clip{3, 2, 6, 4};
    const Pixels all = pixelsOf(0, 0, 9, 6, 3);
    const Pixels clipped = pixelsOf(0, 0, 9, 6, 3, clip);
    Pixels inside;
    // Keeps the unclipped pixels with left <= x < right and top <= y < bottom, the set the clipped
    // call must give exactly.
    for (const auto& [x, y] : all)
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
            inside.insert({x, y});
    // Guards against a vacuous pass where both sets are empty.
    EXPECT_FALSE(clipped.empty());
    EXPECT_EQ(clipped, inside);
    // A clip wholly beyond the line gives no spans.
    EXPECT_TRUE(pixelsOf(0, 0, 9, 6, 3, PixelRect{20, 20, 30, 30}).empty());
    // A clip with left equal to right has no columns, so it gives nothing even though the line
    // crosses its rows.
    EXPECT_TRUE(pixelsOf(0, 0, 9, 6, 3, PixelRect{3, 2, 3, 4}).empty());
}

namespace {

using Spans = std::vector<std::tuple<int, int, int>>; // (y, x0, xEnd)

// One random case: end points, width and the clip to use.
struct Line {
    int x1, y1, x2, y2, width;
    PixelRect clip;
};

// Random lines of one kind, drawn from the generator.
struct LineKind {
    std::string name;
    // Draws every coordinate from the shared generator, so each call gives the next line of the
    // sequence.
    std::function<Line(std::mt19937&)> make;
};
class LineSpansAgainstRowByRow : public testing::TestWithParam<LineKind> {};

// Both bounds inclusive, as uniform_int_distribution takes them.
int uniform(std::mt19937& rng, int from, int to) { // from..to inclusive
    return std::uniform_int_distribution<int>(from, to)(rng);
}

// A 1100 by 800 area from the origin, used as the clip by most kinds.
const PixelRect VIEW{0, 0, 1100, 800};

} // namespace

// The rasteriser that splits the rows into bands must set exactly the pixels of the plain one
// that crosses every side of the rectangle in every row, in the same order; and the same from
// either end, as the raster leaves out a line laid in before the other way round.
TEST_P(LineSpansAgainstRowByRow, GiveTheSameSpans) {
    // A fixed seed, so a failing line comes back on every run; each kind draws 20000 lines.
    std::mt19937 rng(20261213);
    for (int n = 0; n < 20000; ++n) {
        const Line l = GetParam().make(rng);
        Spans fast, plain, back;
        forEachLineSpan(l.x1, l.y1, l.x2, l.y2, l.width, l.clip,
                        [&](int y, int x0, int xEnd) { fast.emplace_back(y, x0, xEnd); });
        testing_ref::forEachLineSpanByRows(
            l.x1, l.y1, l.x2, l.y2, l.width, l.clip,
            [&](int y, int x0, int xEnd) { plain.emplace_back(y, x0, xEnd); });
        // End points swapped: the spans must come out the same, in the same top-to-bottom order.
        forEachLineSpan(l.x2, l.y2, l.x1, l.y1, l.width, l.clip,
                        [&](int y, int x0, int xEnd) { back.emplace_back(y, x0, xEnd); });
        // ASSERT stops at the first mismatch and prints the whole line and clip, so it can be
        // replayed as a fixed case.
        ASSERT_EQ(fast, plain) << "line (" << l.x1 << ", " << l.y1 << ") to (" << l.x2 << ", "
                               << l.y2 << "), width " << l.width << ", clip " << l.clip.left
                               << " " << l.clip.top << " " << l.clip.right << " "
                               << l.clip.bottom;
        ASSERT_EQ(fast, back) << "the other way round";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Random, LineSpansAgainstRowByRow,
    testing::Values(
        LineKind{"short",
                 [](std::mt19937& r) {
                     // Short lines in every direction, wholly inside their clip, widths 1..6.
                     return Line{uniform(r, -20, 20), uniform(r, -20, 20), uniform(r, -20, 20),
                                 uniform(r, -20, 20), uniform(r, 1, 6), {-100, -100, 100, 100}};
                 }},
        LineKind{"across_the_view",
                 [](std::mt19937& r) {
                     // Both ends inside VIEW, so every line crosses much of the view.
                     return Line{uniform(r, 0, 1099), uniform(r, 0, 799), uniform(r, 0, 1099),
                                 uniform(r, 0, 799), uniform(r, 1, 3), VIEW};
                 }},
        LineKind{"steep",
                 [](std::mt19937& r) {
                     // x moves at most 8 while y runs from -50 to 850, beyond VIEW above and
                     // below.
                     const int x = uniform(r, 0, 1099);
                     return Line{x, uniform(r, -50, 850), x + uniform(r, -8, 8),
                                 uniform(r, -50, 850), uniform(r, 1, 4), VIEW};
                 }},
        LineKind{"shallow",
                 [](std::mt19937& r) {
                     // The shallow counterpart: y moves at most 8 while x runs past both sides of
                     // VIEW.
                     const int y = uniform(r, 0, 799);
                     return Line{uniform(r, -50, 1150), y, uniform(r, -50, 1150),
                                 y + uniform(r, -8, 8), uniform(r, 1, 4), VIEW};
                 }},
        LineKind{"level_upright_and_diagonal",
                 [](std::mt19937& r) {
                     const int x = uniform(r, 0, 60), y = uniform(r, 0, 60);
                     const int d = uniform(r, -40, 40);
                     // Offsets for level, upright and the two diagonals; k picks one, and d of 0
                     // turns each into a single point.
                     const int dx[] = {d, 0, d, d};
                     const int dy[] = {0, d, d, -d};
                     const int k = uniform(r, 0, 3);
                     return Line{x, y, x + dx[k], y + dy[k], uniform(r, 1, 7), {0, 0, 64, 64}};
                 }},
        LineKind{"clipped",
                 [](std::mt19937& r) {
                     const int left = uniform(r, -30, 30), top = uniform(r, -30, 30);
                     // Width and height may come out 0, giving an empty clip.
                     const PixelRect clip{left, top, left + uniform(r, 0, 40),
                                          top + uniform(r, 0, 40)};
                     return Line{uniform(r, -80, 80), uniform(r, -80, 80), uniform(r, -80, 80),
                                 uniform(r, -80, 80), uniform(r, 1, 9), clip};
                 }},
        LineKind{"far_beyond_the_view",
                 [](std::mt19937& r) {
                     // Coordinates reach 64 beyond ±32768, far outside VIEW.
                     const int limit = 32768 + 64;
                     return Line{uniform(r, -limit, limit), uniform(r, -limit, limit),
                                 uniform(r, -limit, limit), uniform(r, -limit, limit),
                                 uniform(r, 1, 3), VIEW};
                 }},
        LineKind{"degenerate",
                 [](std::mt19937& r) {
                     const int x = uniform(r, -5, 5), y = uniform(r, -5, 5);
                     const bool samePoint = uniform(r, 0, 1) == 1;
                     // Ends equal or one pixel apart, with widths -1..2 so zero and negative
                     // widths are covered.
                     return Line{x, y, samePoint ? x : x + uniform(r, -1, 1),
                                 samePoint ? y : y + uniform(r, -1, 1), uniform(r, -1, 2),
                                 {-10, -10, 10, 10}};
                 }}),
    [](const auto& info) { return info.param.name; });
