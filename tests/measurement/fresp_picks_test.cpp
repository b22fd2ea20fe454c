#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "zel/measurement/fresp_picks.h"

using namespace zel;

namespace {

using Lines = std::vector<std::size_t>;

// 30 lines at 1, with a peak rising strictly from line 14 to 16 and falling to 18.
std::vector<double> peakAt16() {
    std::vector<double> m(30, 1.0);
    m[14] = 2;
    m[15] = 3;
    m[16] = 4;
    m[17] = 3;
    m[18] = 2;
    return m;
}

// A plot area of one pixel per line for 100 lines, 200 px high, at (50, 10).
const PlotRect RECT{50, 10, 100, 200};

} // namespace

TEST(LevelCandidates, PeaksOfTheWidthInsideTheRange) {
    const std::vector<double> m = peakAt16();
    const struct {
        std::size_t start, end;
        unsigned width;
        double level;
        Lines expected;
    } cases[] = {
        {10, 20, 3, 1.5, {16}},
        {10, 20, 5, 1.5, {16}},
        {10, 20, 7, 1.5, {16}},
        {10, 20, 9, 1.5, {}}, // 12 -> 13 is flat
        {10, 20, 3, 5.0, {}}, // below the level
        {10, 20, 1, 1.0, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}}, // both ends included
        {10, 20, 1, 2.5, {15, 16, 17}},
        {16, 20, 3, 1.5, {}}, // the peak needs one line before it inside the range
        {10, 16, 3, 1.5, {}}, // ...and one after it
        {15, 17, 3, 1.5, {16}},
        {25, 100, 1, 1.0, {25, 26, 27, 28, 29}}, // an end past the last line stops at it
        {20, 10, 1, 1.0, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(levelCandidates(m, c.start, c.end, c.width, c.level), c.expected)
            << c.start << ".." << c.end << " width " << c.width;
    // Equal neighbours never make a peak.
    EXPECT_TRUE(levelCandidates(std::vector<double>{1, 2, 2, 1}, 0, 3, 3, 0).empty());
    EXPECT_TRUE(levelCandidates(std::vector<double>{}, 0, 0, 1, 0).empty());
    // NaN is never at or above a level.
    EXPECT_TRUE(levelCandidates(std::vector<double>{std::nan("")}, 0, 0, 1, 0).empty());
}

TEST(FrespPicker, StartsAtTheGoldenSectionWithTheLevelAtHalfTheTop) {
    const FrespPicker p(1000, 0.4);
    EXPECT_EQ(p.cursor, 382u);
    EXPECT_DOUBLE_EQ(p.level, 0.2);
    EXPECT_EQ(p.rangeStart, 0u);
    EXPECT_EQ(p.rangeEnd, 999u);
    EXPECT_EQ(p.mode, PickMode::CURSOR);
    EXPECT_EQ(p.peakWidth, 3u);
}

TEST(FrespPicker, WithoutLinesNothingMovesAndAddPicksNothing) {
    FrespPicker p(0, 1.0);
    const std::vector<double> none;
    EXPECT_FALSE(p.pressLeft(RECT, fullView(0), MagnitudeScale{}, 60, 50));
    EXPECT_FALSE(p.dragTo(RECT, fullView(0), MagnitudeScale{}, 60, 50));
    EXPECT_FALSE(p.step(1));
    EXPECT_FALSE(p.typeFrequency(0.0, 1.0));
    p.add(none);
    p.setMode(PickMode::LEVEL);
    p.add(none);
    EXPECT_TRUE(p.picked.empty());
}

TEST(FrespPicker, CursorFollowsClicksDragsKeysAndTypedFrequencies) {
    FrespPicker p(100, 1.0);
    const LineView v = fullView(100);
    EXPECT_TRUE(p.pressLeft(RECT, v, MagnitudeScale{}, 50 + 12, 50));
    EXPECT_EQ(p.cursor, 12u);
    EXPECT_FALSE(p.pressLeft(RECT, v, MagnitudeScale{}, 20, 50)); // left of the area: level mode only
    EXPECT_FALSE(p.pressLeft(RECT, v, MagnitudeScale{}, 150, 50)); // right of the lines
    EXPECT_TRUE(p.dragTo(RECT, v, MagnitudeScale{}, 500, 50)); // dragged off the right: the last line
    EXPECT_EQ(p.cursor, 99u);
    EXPECT_TRUE(p.step(1));
    EXPECT_EQ(p.cursor, 99u);
    p.dragTo(RECT, v, MagnitudeScale{}, -500, 50);
    EXPECT_EQ(p.cursor, 0u);
    p.step(-1);
    EXPECT_EQ(p.cursor, 0u);

    const struct {
        double hz;
        bool moves;
        std::size_t cursor;
    } typed[] = {{12.5, true, 25}, {49.99, true, 99}, {50.0, false, 99}, {1e300, false, 99},
                 {-3.0, false, 99}, {std::nan(""), false, 99}, {0.2, true, 0}};
    for (const auto& t : typed) {
        EXPECT_EQ(p.typeFrequency(t.hz, 0.5), t.moves) << t.hz;
        EXPECT_EQ(p.cursor, t.cursor) << t.hz;
    }
    // By level the arrows do nothing.
    p.setMode(PickMode::LEVEL);
    EXPECT_FALSE(p.step(1));
}

TEST(FrespPicker, RangeEndsFollowTheCloserEndAndSwapWhenDraggedPast) {
    FrespPicker p(100, 1.0);
    const LineView v = fullView(100);
    p.setMode(PickMode::LEVEL);
    p.rangeStart = 20;
    p.rangeEnd = 60;
    // Line 45 is closer to the end: the end moves there.
    p.pressLeft(RECT, v, MagnitudeScale{}, 50 + 45, 50);
    EXPECT_EQ(p.rangeEnd, 45u);
    EXPECT_TRUE(p.draggingEnd);
    p.releaseLeft();
    EXPECT_FALSE(p.draggingEnd);
    // Exactly in the middle (20 .. 45 .. 70 after a move) the end wins too.
    p.rangeEnd = 70;
    p.pressLeft(RECT, v, MagnitudeScale{}, 50 + 45, 50);
    EXPECT_EQ(p.rangeEnd, 45u);
    p.releaseLeft();
    p.rangeEnd = 70;
    p.pressLeft(RECT, v, MagnitudeScale{}, 50 + 30, 50);
    EXPECT_EQ(p.rangeStart, 30u);
    EXPECT_TRUE(p.draggingStart);
    // Dragging the start beyond the end: the end follows the pointer, the start stays at the old end.
    p.dragTo(RECT, v, MagnitudeScale{}, 50 + 80, 50);
    EXPECT_EQ(p.rangeStart, 70u);
    EXPECT_EQ(p.rangeEnd, 80u);
    EXPECT_TRUE(p.draggingEnd);
    EXPECT_FALSE(p.draggingStart);
    p.dragTo(RECT, v, MagnitudeScale{}, 50 + 90, 50);
    EXPECT_EQ(p.rangeEnd, 90u);
    // And back below the start: the roles swap again.
    p.dragTo(RECT, v, MagnitudeScale{}, 50 + 10, 50);
    EXPECT_EQ(p.rangeStart, 10u);
    EXPECT_EQ(p.rangeEnd, 70u);
    EXPECT_TRUE(p.draggingStart);
    p.releaseLeft();
    // Left of the start: the start moves.
    p.pressLeft(RECT, v, MagnitudeScale{}, 50 + 5, 50);
    EXPECT_EQ(p.rangeStart, 5u);
}

TEST(FrespPicker, LevelIsDraggedLeftOfTheAreaAndNeverBelowZero) {
    FrespPicker p(100, 2.0);
    const LineView v = fullView(100);
    const MagnitudeScale scale{2.0, false, 4.0};
    p.setMode(PickMode::LEVEL);
    EXPECT_TRUE(p.pressLeft(RECT, v, scale, 10, 10 + 50)); // a quarter down the 200 px
    EXPECT_DOUBLE_EQ(p.level, 1.5);
    EXPECT_TRUE(p.draggingLevel);
    p.dragTo(RECT, v, scale, 10, -190); // above the top: no upper limit
    EXPECT_DOUBLE_EQ(p.level, 4.0);
    p.dragTo(RECT, v, scale, 10, 500);
    EXPECT_DOUBLE_EQ(p.level, 0.0);
    EXPECT_FALSE(p.nearRangeEnd(RECT, v, 50));
    p.releaseLeft();
    EXPECT_TRUE(p.nearRangeEnd(RECT, v, 50 + 19));
    EXPECT_FALSE(p.nearRangeEnd(RECT, v, 50 + 20));
    EXPECT_TRUE(p.nearRangeEnd(RECT, v, 50 + 99 - 19));
}

TEST(FrespPicker, AddPicksEachLineOnceAndDeleteRemovesThem) {
    const std::vector<double> m = peakAt16();
    FrespPicker p(m.size(), 4.0);
    p.cursor = 7;
    p.add(m);
    p.add(m);
    EXPECT_EQ(p.picked, (std::set<std::size_t>{7}));
    p.setMode(PickMode::LEVEL);
    p.level = 1.5;
    p.add(m);
    EXPECT_EQ(p.picked, (std::set<std::size_t>{7, 16}));
    p.remove({16, 3});
    EXPECT_EQ(p.picked, (std::set<std::size_t>{7}));
    p.clear();
    EXPECT_TRUE(p.picked.empty());
}

TEST(BarColumns, OneBarPerLineOrPerPixelColumn) {
    std::vector<double> m(10);
    for (std::size_t i = 0; i < m.size(); ++i)
        m[i] = double(i);
    // 10 lines on 100 px: a bar per line from line 1, 10.5 px wide.
    const auto wide = barColumns(m, fullView(10), 50, 100);
    ASSERT_EQ(wide.size(), 9u);
    EXPECT_EQ(wide.front().first, 1u);
    EXPECT_DOUBLE_EQ(wide.front().left, 60.0);
    EXPECT_DOUBLE_EQ(wide.front().width, 10.5);

    // 100,000 lines on 1000 px: one column each, as tall as its tallest line.
    std::vector<double> dense(100000, 1.0);
    dense[54321] = 7.0;
    const auto cols = barColumns(dense, fullView(dense.size()), 0, 1000);
    EXPECT_EQ(cols.size(), 1000u);
    std::size_t lines = 0;
    for (const BarColumn& c : cols)
        lines += c.last - c.first + 1;
    EXPECT_EQ(lines, dense.size() - 1);
    EXPECT_DOUBLE_EQ(cols[543].value, 7.0);
    EXPECT_LE(cols[543].first, 54321u);
    EXPECT_GE(cols[543].last, 54321u);

    // A zoomed view draws only its own lines.
    const auto z = barColumns(m, LineView{4.0, 2.0}, 0, 100);
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(z.front().first, 4u);
    EXPECT_DOUBLE_EQ(z.front().left, 0.0);
    EXPECT_TRUE(barColumns(std::vector<double>{5.0}, fullView(1), 0, 100).empty()); // line 0 only
}

TEST(CoherencePath, StartsAtTheCornerAndKeepsEveryColumnsExtremes) {
    const std::vector<double> c{0.0, 1.0, 0.5, 0.25};
    const auto path = coherencePath(c, fullView(4), PlotRect{0, 0, 40, 100});
    ASSERT_EQ(path.size(), 4u);
    EXPECT_DOUBLE_EQ(path[0].y, 100.0);
    EXPECT_DOUBLE_EQ(path[1].x, 15.0);
    EXPECT_DOUBLE_EQ(path[1].y, 0.0);
    EXPECT_DOUBLE_EQ(path[3].y, 75.0);

    std::vector<double> dense(10001, 0.5);
    dense[5000] = 1.0;
    dense[5003] = 0.0;
    const auto d = coherencePath(dense, fullView(dense.size()), PlotRect{0, 0, 100, 100});
    EXPECT_LE(d.size(), 2u * 100u + 1u);
    double top = 100;
    double bottom = 0;
    for (const PlotPoint& p : d) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    EXPECT_DOUBLE_EQ(top, 0.0);
    EXPECT_DOUBLE_EQ(bottom, 100.0);
    // A value that is not a number is drawn as 0.
    const auto nan = coherencePath(std::vector<double>{0, std::nan("")}, fullView(2), PlotRect{0, 0, 2, 10});
    EXPECT_DOUBLE_EQ(nan.back().y, 10.0);
}
