#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "zel/measurement/plot_axes.h"

using namespace zel;

TEST(AxisTop, RoundsUpToTheNextNiceValue) {
    const struct {
        double max;
        double scale;
        double top;
    } cases[] = {
        {0.37, 1.0, 0.4},
        {0.4, 1.0, 0.5},   // strictly above: a value on a step takes the next one
        {0.0, 1.0, 1.0},   // nothing to show: the unit axis
        {1.0, 1.0, 1.5},
        {7.2, 1.0, 8.0},
        {9.0, 1.0, 10.0},
        {1000.0, 1.0, 1000.0}, // ln-based log10 falls just below 3, so no step qualifies
        {0.37, 1000.0, 0.4},   // 370 in the displayed unit -> 400, back in raw units
        {-2.0, 1.0, 1.0},      // a negative largest value shows the unit axis rather than a flipped one
        {std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0},
        {5.0, 0.0, 5.0},       // a unit that shows everything as 0 keeps the raw value
    };
    for (const auto& c : cases)
        EXPECT_NEAR(axisTopFor(c.max, c.scale), c.top, 1e-12 * c.top) << c.max << " scale " << c.scale;
}

TEST(AxisTop, LargestFiniteIgnoresInfinitiesAndNaN) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(largestFinite({1.0, inf, std::nan(""), 3.0, -5.0}), 3.0);
    EXPECT_EQ(largestFinite({}), 0.0);
}

TEST(Ticks, StepAndValues) {
    // 200 px high: n = 7, top/n = 0.057 -> s = 0.1, d = 0.1 / 0.4 * 200 = 50 px: step 0.1.
    EXPECT_NEAR(tickStep(0.4, 200), 0.1, 1e-15);
    // 600 px: n = 21, top/n = 0.019 -> s = 0.1 at 150 px: not above 150, so 0.5 s.
    EXPECT_NEAR(tickStep(0.4, 600), 0.05, 1e-15);
    // 1000 px: s = 0.1 at 250 px: 0.2 s.
    EXPECT_NEAR(tickStep(0.4, 1000), 0.02, 1e-15);

    const std::vector<double> t = tickValues(0.4, 0.1);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_NEAR(t.back(), 0.4, 1e-12);
    // The first tick stands even above the top; none at zero.
    EXPECT_EQ(tickValues(0.4, 0.5), std::vector<double>{0.5});
    // Numbers that would never end the loop give no ticks.
    EXPECT_TRUE(tickValues(0.0, 0.0).empty());
    EXPECT_TRUE(tickValues(std::numeric_limits<double>::infinity(), 1.0).empty());
    EXPECT_TRUE(tickValues(1.0, std::nan("")).empty());
}

TEST(DisplayUnit, ConvertsToThePreferredUnit) {
    Settings s;
    s.velocityUnit = VelocityUnit::MM_S;
    s.accelerationUnit = AccelerationUnit::G;
    const DisplayUnit v = displayUnit({AmplitudeType::VELOCITY, 1e-3, static_cast<std::uint8_t>(VelocityUnit::M_S)}, s);
    EXPECT_NEAR(v.scale, 1.0, 1e-12); // mm/s raw shown in mm/s
    EXPECT_EQ(v.unitName, "mm/s");
    const DisplayUnit a = displayUnit({AmplitudeType::ACCELERATION, 1.0, 0}, s);
    EXPECT_NEAR(a.scale, 1.0 / 9.80665, 1e-12);
}

TEST(FrequencyAxis, LabelsAreOneAndAHalfLabelWidthsApart) {
    // 1000 lines on 1000 px, labels 40 px wide: at least 60 px apart. s = 10^ceil(log10(60)) =
    // 100 lines = 100 px, not above 120: step 100.
    const auto full = frequencyLabelLines(fullView(1000), 1000, 1000, 40);
    EXPECT_EQ(full, (std::vector<std::size_t>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    // 10 px wide labels: s = 100 at 100 px, above 5 * 15: a fifth of it.
    const auto dense = frequencyLabelLines(fullView(1000), 1000, 1000, 10);
    EXPECT_EQ(dense.front(), 20u);
    EXPECT_EQ(dense.size(), 50u);
    // A zoomed view labels its own lines only.
    const LineView zoomed{500.0, 100.0};
    for (std::size_t l : frequencyLabelLines(zoomed, 1000, 1000, 40)) {
        EXPECT_GE(l, 500u);
        EXPECT_LE(l, 600u);
    }
    EXPECT_TRUE(frequencyLabelLines(fullView(0), 0, 1000, 40).empty());
    EXPECT_FALSE(frequencyLabelLines(fullView(1000), 1000, 1000, 0).empty());
    // Two lines on a wide plot: each label once.
    const auto few = frequencyLabelLines(fullView(2), 2, 1000, 40);
    EXPECT_EQ(few, (std::vector<std::size_t>{0, 1, 2}));
}

TEST(LineViews, ZoomKeepsTheLineUnderThePointerAndStaysInside) {
    const LineView full = fullView(1000);
    const LineView z = zoomView(full, 1000, 2.0, 0.25);
    EXPECT_DOUBLE_EQ(z.count, 500.0);
    EXPECT_DOUBLE_EQ(z.first + 0.25 * z.count, 250.0);
    // Zooming out past the whole spectrum shows the whole spectrum.
    const LineView out = zoomView(z, 1000, 0.1, 0.5);
    EXPECT_DOUBLE_EQ(out.first, 0.0);
    EXPECT_DOUBLE_EQ(out.count, 1000.0);
    // Never narrower than the least count.
    EXPECT_DOUBLE_EQ(zoomView(full, 1000, 1e9, 0.5).count, 4.0);
    // Panning stops at both ends.
    EXPECT_DOUBLE_EQ(panView(z, 1000, -1e6).first, 0.0);
    EXPECT_DOUBLE_EQ(panView(z, 1000, 1e6).first, 500.0);
    EXPECT_DOUBLE_EQ(panView(z, 1000, std::nan("")).first, z.first);
}

TEST(MagnitudeScales, LinearAndLogarithmic) {
    const MagnitudeScale lin{2.0, false, 4.0};
    EXPECT_DOUBLE_EQ(lin.fraction(1.0), 0.5);
    EXPECT_DOUBLE_EQ(lin.valueAt(0.25), 0.5);
    const MagnitudeScale log{10.0, true, 4.0};
    EXPECT_DOUBLE_EQ(log.bottom(), 1e-3);
    EXPECT_NEAR(log.fraction(1.0), 0.75, 1e-12);
    EXPECT_EQ(log.fraction(0.0), 0.0);
    EXPECT_EQ(log.fraction(1e-9), 0.0);
    EXPECT_NEAR(log.valueAt(0.5), 0.1, 1e-12);
    const std::vector<double> ticks = logTickValues(log, 1.0);
    ASSERT_EQ(ticks.size(), 5u); // 0.001, 0.01, 0.1, 1, 10
    EXPECT_NEAR(ticks.front(), 1e-3, 1e-15);
    EXPECT_NEAR(ticks.back(), 10.0, 1e-12);
}
