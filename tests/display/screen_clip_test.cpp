/*
 * Checks the two screen-limit clipping helpers, which rewrite their coordinates in place and
 * return whether anything of the shape is left to draw. Segments go through a table of named,
 * parameterized cases, and rectangles go through one sequential test.
 */
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "zel/display/screen_clip.h"

using namespace zel;

namespace {
// The clip bound. The cases need it to lie between 799.9 and 1e9: 799.9 and L both pass unchanged,
// while -1e9 comes back as -L.
constexpr double L = SCREEN_LIMIT;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Endpoints are x1, y1, x2, y2. out is compared only when kept is true, so rejected cases leave it
// zeroed.
struct SegmentCase {
    std::string name;
    double in[4];
    bool kept;
    double out[4];
};
class ClipToScreenLimit : public testing::TestWithParam<SegmentCase> {};
} // namespace

TEST_P(ClipToScreenLimit, KeepsWhatIsInsideAndCutsTheRest) {
    const SegmentCase& c = GetParam();
    double x1 = c.in[0], y1 = c.in[1], x2 = c.in[2], y2 = c.in[3];
    ASSERT_EQ(clipToScreenLimit(x1, y1, x2, y2), c.kept);
    if (!c.kept)
        return;
    EXPECT_NEAR(x1, c.out[0], 1e-6);
    EXPECT_NEAR(y1, c.out[1], 1e-6);
    EXPECT_NEAR(x2, c.out[2], 1e-6);
    EXPECT_NEAR(y2, c.out[3], 1e-6);
}

// Worked case passes_by_a_corner: the line from (2L, 0) to (0, 2.5L) reaches x = L at y = 1.25L,
// which is past the bound, so it never enters the square and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipToScreenLimit,
    testing::Values(
        SegmentCase{"inside_untouched", {-0.3, 1.7, 799.9, L}, true, {-0.3, 1.7, 799.9, L}},
        SegmentCase{"level_far_ends", {-1e12, 20, 1e12, 20}, true, {-L, 20, L, 20}},
        SegmentCase{"one_end_out", {0, 0, 4 * L, 2 * L}, true, {0, 0, L, L / 2}},
        SegmentCase{"reversed", {4 * L, 2 * L, 0, 0}, true, {L, L / 2, 0, 0}},
        SegmentCase{"diagonal_through", {-4e9, -2e9, 4e9, 2e9}, true, {-L, -L / 2, L, L / 2}},
        SegmentCase{"wholly_outside", {2 * L, 0, 3 * L, 5}, false, {}},
        SegmentCase{"passes_by_a_corner", {2 * L, 0, 0, 2.5 * L}, false, {}},
        SegmentCase{"not_a_number", {NaN, 0, 1, 1}, false, {}},
        SegmentCase{"infinite", {-INF, 0, 1, 1}, false, {}}),
    [](const auto& info) { return info.param.name; });

TEST(ClipRectToScreenLimit, CutsOnlyRectanglesThatReachBeyond) {
    double x = -0.5, y = 3, w = 10.9, h = -4;
    ASSERT_TRUE(clipRectToScreenLimit(x, y, w, h));
    EXPECT_EQ(x, -0.5);
    EXPECT_EQ(w, 10.9);
    EXPECT_EQ(h, -4); // left as it is while inside

    // Only the axis that overshoots is cut: x = -1e9 becomes -L and the width shrinks to 2L, while
    // y and h keep their values.
    x = -1e9, y = 10, w = 2e9, h = 5;
    ASSERT_TRUE(clipRectToScreenLimit(x, y, w, h));
    EXPECT_EQ(x, -L);
    EXPECT_EQ(w, 2 * L);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(h, 5);

    x = 1e9, y = 1e9, w = -2e9, h = 10; // a negative size counts from the other corner
    // Its x span runs from -1e9 to 1e9, but y at 1e9 already lies past L, so the rectangle is
    // rejected.
    ASSERT_FALSE(clipRectToScreenLimit(x, y, w, h));
    x = 3 * L, y = 0, w = 1, h = 1;
    EXPECT_FALSE(clipRectToScreenLimit(x, y, w, h));
    x = NaN, y = 0, w = 1, h = 1;
    EXPECT_FALSE(clipRectToScreenLimit(x, y, w, h));
}
