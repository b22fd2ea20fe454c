#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "zel/display/painted_mask.h"

using namespace zel;

namespace {

// Marks and questions at random against a plain array of flags, across word borders, on an area
// that does not start at the origin, through forgetting and changes of value.
void checkAgainstFlags(const PixelRect& area) {
    const int w = area.right - area.left, h = area.bottom - area.top;
    PaintedMask mask;
    mask.reset(area);
    mask.setValue(1);
    std::vector<char> set(static_cast<std::size_t>(w * h), 0);
    std::mt19937 random(5);
    auto in = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    PixelRect lastMark;
    int answeredAll = 0;
    int answeredFull[2] = {0, 0};
    for (int i = 0; i < 20000; ++i) {
        int y0 = in(area.top, area.bottom - 1), y1 = in(y0 + 1, std::min(y0 + 9, area.bottom));
        int x0 = in(area.left, area.right - 1), x1 = in(x0 + 1, std::min(x0 + 140, area.right));
        const int what = in(0, 99);
        if (what == 0) {
            mask.forget();
            std::fill(set.begin(), set.end(), 0);
        } else if (what == 1) {
            mask.setValue(static_cast<std::uint32_t>(in(1, 2)));
            // Only a different value forgets; the test cannot tell which, so it forgets too
            // where the value may have changed.
            mask.forget();
            std::fill(set.begin(), set.end(), 0);
        } else if (what < 50) {
            if (what < 20) { // large marks, that fill whole tiles
                y0 = in(area.top, area.bottom - 1);
                y1 = in(y0 + 1, area.bottom);
            }
            mask.mark(y0, y1, x0, x1);
            lastMark = PixelRect{x0, y0, x1, y1};
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    set[static_cast<std::size_t>((y - area.top) * w + x - area.left)] = 1;
        } else {
            if (what < 62) {
                // Whole tile rows, as blocks of a line's rows ask.
                y0 = (in(area.top, area.bottom - 1) & -PaintedMask::TILE);
                y0 = std::max(y0, (area.top + PaintedMask::TILE - 1) & -PaintedMask::TILE);
                y1 = std::min(y0 + PaintedMask::TILE * in(1, 2), area.bottom & -PaintedMask::TILE);
                if (y1 <= y0)
                    continue;
            } else if (what < 75 && lastMark.right > lastMark.left) {
                // Inside the latest mark, or one pixel beyond it.
                y0 = in(lastMark.top, lastMark.bottom - 1);
                y1 = in(y0 + 1, std::min(lastMark.bottom + 1, area.bottom));
                x0 = in(std::max(lastMark.left - 1, area.left), lastMark.right - 1);
                x1 = in(x0 + 1, std::min(lastMark.right + 1, area.right));
            }
            bool all = true;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x)
                    all = all && set[static_cast<std::size_t>((y - area.top) * w + x - area.left)];
            answeredAll += all;
            ASSERT_EQ(mask.all(y0, y1, x0, x1), all)
                << "rows " << y0 << ".." << y1 << ", columns " << x0 << ".." << x1;
            // Every pixel of the tiles and of the blocks of tiles around the box: those outside
            // the area are never set.
            for (const int size : {PaintedMask::TILE, PaintedMask::BLOCK}) {
                bool full = true;
                for (int y = y0 & -size; y < ((y1 - 1) & -size) + size; ++y)
                    for (int x = x0 & -size; x < ((x1 - 1) & -size) + size; ++x)
                        full = full && y >= area.top && y < area.bottom && x >= area.left &&
                               x < area.right &&
                               set[static_cast<std::size_t>((y - area.top) * w + x - area.left)];
                answeredFull[size == PaintedMask::TILE ? 0 : 1] += full;
                ASSERT_EQ(size == PaintedMask::TILE ? mask.tilesFull(y0, y1, x0, x1)
                                                    : mask.blocksFull(y0, y1, x0, x1),
                          full)
                    << "size " << size << ", rows " << y0 << ".." << y1 << ", columns " << x0
                    << ".." << x1;
            }
        }
    }
    EXPECT_GT(answeredAll, 1000);
    EXPECT_GT(answeredFull[0], 100);
    // The short area has no whole block inside.
    if (area.bottom - area.top > 100) {
        EXPECT_GT(answeredFull[1], 10);
    }
}

} // namespace

TEST(PaintedMask, AnswersWhatWasMarkedSinceItLastForgot) {
    checkAgainstFlags(PixelRect{-7, 5, 150, 45});
}

// Over 64 rows of tiles: a column of tiles takes more than one word.
TEST(PaintedMask, AnswersWhatWasMarkedOnATallArea) {
    checkAgainstFlags(PixelRect{-3, -20, 90, 700});
}

TEST(PaintedMask, ForgetsWhenTheValueChanges) {
    PaintedMask mask;
    mask.reset(PixelRect{0, 0, 10, 10});
    mask.setValue(7);
    mask.mark(0, 10, 0, 10);
    mask.setValue(7);
    EXPECT_TRUE(mask.all(0, 10, 0, 10));
    mask.setValue(8);
    EXPECT_FALSE(mask.all(2, 3, 4, 5));
}
