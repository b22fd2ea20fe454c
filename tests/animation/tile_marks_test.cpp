#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/animation/tile_marks.h"

using namespace zel;
using namespace zel::test;

TEST(TileMarks, CaptionNamesTheSetAndItsShownFrequenciesInModelOrder) {
    const EditorMesh model = EditorMesh().animFreqs({
        {1, "A", {12.5, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {}},
        {2, "B", {3, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {}},
        {3, "A", {600, FrequencyUnit::RPM}, AmplitudeType::VELOCITY, {}},
    });
    EXPECT_EQ(tileCaption(model, Tile{"A", {3, 1}}), "A (12.5 Hz, 600 RPM)");
    // Ticks of another set, and nothing ticked: the name alone.
    EXPECT_EQ(tileCaption(model, Tile{"A", {2}}), "A");
    EXPECT_EQ(tileCaption(model, Tile{}), "");
}

TEST(TileMarks, ALongCaptionIsCutWhereTheDotsStillFit) {
    struct Case {
        std::vector<float> extents;
        float available;
        std::optional<std::size_t> keep;
    };
    const std::vector<float> five = {5, 10, 15, 20, 25};
    const Case cases[] = {
        {five, 25, std::nullopt}, // fits exactly
        {five, 100, std::nullopt},
        {{}, 0, std::nullopt},    // nothing to draw
        {{20}, 10, 0},            // one character: only the dots
        {five, 16, 1},            // 1 character + dots = 13 fit, 3 + dots = 18 do not
        {five, 23, 3},            // the search stops one short: 4 characters + dots would fit
        {five, 2, 0},             // not even the dots fit
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionCut(c.extents, 3.0f, c.available), c.keep) << c.available << " of " << c.extents.size();
}

TEST(TileMarks, TheRulerIsOneTwoOrFiveTimesAPowerOfTenBetween20And100Pixels) {
    struct Case {
        double unit, scale, pixelsPerMetre;
        double value, length;
    };
    const Case cases[] = {
        {1, 1, 1, 100, 100},     // d = 100 exactly
        {1, 1, 3, 20, 60},       // d = 33: 10 units are 30 px, doubled
        {1, 1, 7, 10, 70},       // d = 14: 10 units are 70 px
        {1, 1, 1.5, 50, 75},     // d = 67: 10 units are 15 px, five times
        {0.001, 1000, 1, 100, 100}, // mm/s: the units cancel
    };
    for (const Case& c : cases) {
        const auto r = scaleRuler(c.unit, c.scale, c.pixelsPerMetre);
        ASSERT_TRUE(r) << c.pixelsPerMetre;
        EXPECT_NEAR(r->value, c.value, 1e-9 * c.value);
        EXPECT_NEAR(r->length, c.length, 1e-9 * c.length);
    }
    // Nothing moves, or no zoom at all: no ruler.
    EXPECT_FALSE(scaleRuler(1, 0, 1));
    EXPECT_FALSE(scaleRuler(1, 1, 0));
}

TEST(TileMarks, AnImageMadeFrameByFrameCoversOnePeriodAtTheCaptureRate) {
    struct Case {
        double periodSeconds;
        int fps, captureFps;
        int frames;
    };
    const Case cases[] = {
        {1.0, 30, 10, 10},  // the defaults: 10 frames of 100 ms
        {2.5, 30, 10, 25},
        {1.0, 30, 30, 30},  // 33 ms a frame
        {1.0, 30, 0, 1},    // the capture framerate kept at 1: one frame a second
        {0.0, 30, 10, 1},   // a period of 0 is 10 ms: less than one frame, still one
        {1.0, 30, 50, 30},  // the capture framerate kept at the framerate
    };
    for (const Case& c : cases) {
        Settings s;
        s.animationPeriod = Time{c.periodSeconds, TimeUnit::S};
        s.animationFps = c.fps;
        s.captureFps = c.captureFps;
        EXPECT_EQ(cycleFrameCount(s), c.frames) << c.periodSeconds << " s, " << c.captureFps << " fps";
    }
    // Frame i is i capture delays of wall-clock time into the animation.
    const Settings defaults;
    EXPECT_DOUBLE_EQ(captureFrameTime(0, 0.1, defaults), 0.0);
    EXPECT_DOUBLE_EQ(captureFrameTime(3, 0.1, defaults), 0.03);
}
