/*
 * Checks the window-free helpers behind the GUI inputs. They read an unsigned number from field
 * text, map a value range onto slider positions 0 to 999 and back, and choose field colours. Each
 * test lists inputs beside their exact expected results, so the edge cases of each rule sit side
 * by side.
 */
#include <optional>

#include <gtest/gtest.h>

#include "zel/editing/input_values.h"

using namespace zel;

// Only a leading run of digits is read, after optional spaces and one plus sign; trailing text is
// dropped, so "12ab" is 12. A minus refuses every value except "-0", which gives 0. 2147483647 is
// the top accepted value; one more, or a longer run, is refused even though unsigned could hold
// it.
TEST(UnsignedField, ReadsALeadingDecimalIntegerAndRefusesNegativesAndOverflow) {
    const struct {
        const char* text;
        std::optional<unsigned> value;
    } cases[] = {
        {"12", 12u},          {"  +7", 7u},        {"12ab", 12u},          {"0", 0u},
        {"-0", 0u},           {"2147483647", 2147483647u},                 {"-5", std::nullopt},
        {"abc", std::nullopt}, {"", std::nullopt}, {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},    {"-2147483648", std::nullopt},
        {"+", std::nullopt},  {"- 5", std::nullopt}, {"x12", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseUnsignedField(wxString::FromUTF8(c.text)), c.value) << c.text;
}

TEST(Slider, MapsTheRangeOntoPositionsZeroTo999) {
    // Position is (v − min) / (max − min) × 1000, cut toward zero and clamped to 0..999. 10 in [0,
    // 10] gives 1000, clamped to 999; −1 gives −100, clamped to 0.
    EXPECT_EQ(sliderPosition(5.0, 0.0, 10.0), 500);
    EXPECT_EQ(sliderPosition(0.0, 0.0, 10.0), 0);
    EXPECT_EQ(sliderPosition(10.0, 0.0, 10.0), 999);
    EXPECT_EQ(sliderPosition(-1.0, 0.0, 10.0), 0);
    EXPECT_EQ(sliderPosition(0.123456, 0.0, 1.0), 123); // truncated, not rounded
    EXPECT_EQ(sliderPosition(1.5, 2.0, 1.0), 500);       // a range running downwards
    EXPECT_EQ(sliderPosition(1.0, 1.0, 1.0), 0);         // an empty range gives no position
    // sliderValue reverses the mapping without clamping: min + pos / 1000 × (max − min). So 250
    // over [−1, 1] is −1 + 0.25 × 2 = −0.5.
    EXPECT_DOUBLE_EQ(sliderValue(999, 0.0, 10.0), 9.99);
    EXPECT_DOUBLE_EQ(sliderValue(0, -1.0, 1.0), -1.0);
    EXPECT_DOUBLE_EQ(sliderValue(250, -1.0, 1.0), -0.5);
}

TEST(InputColors, LightenTheErrorColourAndPickReadableText) {
    EXPECT_EQ(invalidFieldBackground(), (Color{247, 147, 130}));
    // The trailing numbers are channel sums: a sum of 300 and above gets black text, 299 and below
    // gets white.
    EXPECT_EQ(contrastColor(Color{100, 100, 100}), (Color{0, 0, 0}));       // 300
    EXPECT_EQ(contrastColor(Color{100, 100, 99}), (Color{255, 255, 255}));  // 299
    EXPECT_EQ(contrastColor(Color{255, 255, 255}), (Color{0, 0, 0}));
    EXPECT_EQ(contrastColor(Color{0, 0, 0}), (Color{255, 255, 255}));
}
