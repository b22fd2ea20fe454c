/*
 * Tests the pure placement helpers. clampToWorkArea moves a stored rect and resizes it so that
 * part of it stays on a given screen area, and it rejects rects without a positive size.
 * nearestArea picks the index of the area a rect belongs to.
 */
#include <gtest/gtest.h>

#include "zel/editing/window_placement.h"

using namespace zel;

namespace {
const ScreenArea screen{0, 0, 1280, 1024};
}

TEST(ClampToWorkArea, KeepsAHundredPixelsOfTheWindowOnTheMonitor) {
    struct Case {
        WindowRect stored;
        WindowRect expected;
    };
    // Each case pairs a stored rect with its clamped result. For example, {1200,10,400,300} hangs
    // past 1280, so it becomes x 1280-100 = 1180 with width 100. {10,20,30,40} grows to width 90
    // and height 80, so its right and bottom edges reach 100 px into the area; the flag in the
    // fifth field is kept.
    const Case cases[] = {
        {{100, 50, 640, 480, false}, {100, 50, 640, 480, false}},      // fits: unchanged
        {{-500, -40, 300, 200, true}, {0, 0, 100, 160, true}},         // off to the upper left
        {{2000, 1500, 300, 200, false}, {1180, 924, 100, 100, false}}, // off to the lower right
        {{1200, 10, 400, 300, false}, {1180, 10, 100, 300, false}},    // hangs over the right edge
        {{-10, -10, 2000, 2000, false}, {0, 0, 1280, 1024, false}},    // larger than the screen
        {{10, 20, 30, 40, false}, {10, 20, 90, 80, false}},     // edges reach 100 px into the area
        {{500, 500, 30, 40, false}, {500, 500, 30, 40, false}}, // small windows stay small
    };
    for (const auto& c : cases)
        EXPECT_EQ(clampToWorkArea(c.stored, screen), c.expected) << c.stored.x << "," << c.stored.y;
}

TEST(ClampToWorkArea, IgnoresRecordsWithoutASize) {
    // A width or height of zero or below yields no rect at all rather than a clamped one.
    EXPECT_FALSE(clampToWorkArea({-1, -1, -1, -1, false}, screen));
    EXPECT_FALSE(clampToWorkArea({10, 10, 0, 100, false}, screen));
}

TEST(ClampToWorkArea, OnASecondMonitorUsesItsOwnEdges) {
    const ScreenArea right{1280, 0, 2560, 1000};
    EXPECT_EQ(clampToWorkArea({1200, 100, 500, 400, false}, right),
              (WindowRect{1280, 100, 420, 400, false}));
}

TEST(NearestArea, PrefersTheLargestOverlapThenTheClosestMonitor) {
    const std::vector<ScreenArea> two{{0, 0, 1280, 1024}, {1280, 0, 2560, 1024}};
    // The rect at 1200..1600 overlaps the first area by 80 px and the second by 320, giving index
    // 1; 1000..1400 gives 280 against 120, so index 0.
    EXPECT_EQ(nearestArea({1200, 0, 400, 300, false}, two), 1u);
    EXPECT_EQ(nearestArea({1000, 0, 400, 300, false}, two), 0u);
    // Rects that overlap neither area go to the closer one, and an empty list yields no index.
    EXPECT_EQ(nearestArea({5000, 100, 400, 300, false}, two), 1u);
    EXPECT_EQ(nearestArea({-5000, 100, 400, 300, false}, two), 0u);
    EXPECT_FALSE(nearestArea({0, 0, 10, 10, false}, {}));
}
