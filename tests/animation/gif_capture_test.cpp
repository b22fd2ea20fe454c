/*
 * Checks how rendered colours become indexed frames: the capture palette, the nearest-colour
 * mapper and centring a small frame on a larger fill. capturePalette is checked for its leading
 * block of setting colours and its capped, sorted run of model colours. PaletteMapper is checked
 * both by single lookups and by mapping a whole run of pixels. centredFrame is checked for its
 * offset and for leaving a frame of the target size unchanged.
 */
#include <tuple>

#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/animation/gif_capture.h"

using namespace zel;
using namespace zel::test;

TEST(GifCapture, PaletteHoldsTheSettingColoursThenAtMost240ModelColoursInOrder) {
    Settings s;
    s.backgroundColor = {1, 2, 3};
    s.rulerColor = {4, 5, 6};
    // 300 distinct colours on points, in descending order, and one on a line.
    VertexList vertices;
    // Index 255 gives green 0, so (0, 0, 7) is the smallest point colour. From index 256 on, red
    // is 1 and those colours sort after every red-0 colour. With 301 distinct model colours, the
    // cap of 240 drops them together with the highest greens.
    for (int i = 0; i < 300; ++i)
        vertices.push_back({"P" + std::to_string(i), m(i), m(0), m(0),
                            Color{static_cast<std::uint8_t>(i / 256), static_cast<std::uint8_t>(255 - i % 256), 7}});
    EditorMesh mesh = EditorMesh().vertices(vertices);
    mesh = mesh.edges({{"P0", "P1", Color{0, 0, 0}, {}}});

    const std::vector<Color> palette = capturePalette(s, mesh);
    ASSERT_EQ(palette.size(), 15u + 240u);
    EXPECT_EQ(palette[0], (Color{1, 2, 3}));
    EXPECT_EQ(palette[14], (Color{4, 5, 6}));
    // The lowest in (red, green, blue) order: black first, then red 0 by rising green.
    EXPECT_EQ(palette[15], (Color{0, 0, 0}));
    EXPECT_EQ(palette[16], (Color{0, 0, 7}));
    // Only red and green are compared because every point colour shares blue 7, and black sits at
    // index 15 before the loop starts. A strict less-than also proves there are no duplicates.
    for (std::size_t i = 17; i < palette.size(); ++i)
        EXPECT_LT(std::tie(palette[i - 1].r, palette[i - 1].g), std::tie(palette[i].r, palette[i].g));

    // Without custom colours only the 15.
    EXPECT_EQ(capturePalette(s, EditorMesh()).size(), 15u);
}

TEST(GifCapture, PixelsMapToTheNearestColourAndTheFirstWinsATie) {
    // Black appears at index 1 and again at 3, so the later copy never wins. (5, 5, 5) is equally
    // far from index 1 and index 2, and the tie goes to the lower index.
    PaletteMapper mapper({{255, 255, 255}, {0, 0, 0}, {10, 10, 10}, {0, 0, 0}, {200, 0, 0}});
    struct Case {
        Color c;
        std::uint8_t index;
    };
    const Case cases[] = {
        {{255, 255, 255}, 0}, {{0, 0, 0}, 1},  {{4, 4, 4}, 1},   {{6, 6, 6}, 2},
        {{5, 5, 5}, 1},       {{250, 10, 10}, 4}, {{200, 200, 200}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mapper.indexOf(c.c), c.index) << int(c.c.r) << "," << int(c.c.g) << "," << int(c.c.b);

    // Runs and repeats come out the same as one lookup each.
    const unsigned char rgb[] = {255, 255, 255, 255, 255, 255, 6, 6, 6, 6, 6, 6, 0, 0, 0, 255, 255, 255};
    std::uint8_t out[6] = {};
    // map reads 6 packed RGB triples from rgb and writes one palette index per pixel into out.
    mapper.map(rgb, 6, out);
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 6), (std::vector<std::uint8_t>{0, 0, 2, 2, 1, 0}));
}

TEST(GifCapture, SmallerFramesAreCentredOnTheFill) {
    const IndexedFrame small{2, 1, {7, 8}};
    // The last argument is the fill index that every pixel outside the copied frame gets.
    const IndexedFrame big = centredFrame(small, 5, 3, 0);
    EXPECT_EQ(big.width, 5);
    EXPECT_EQ(big.height, 3);
    // Offset ((5 - 2) / 2, (3 - 1) / 2) = (1, 1).
    EXPECT_EQ(big.pixels, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 7, 8, 0, 0, 0, 0, 0, 0, 0}));
    // When the target size equals the frame's size, the offset is (0, 0) and the pixels come back
    // unchanged.
    EXPECT_EQ(centredFrame(small, 2, 1, 0).pixels, small.pixels);
}
