// The animated image's own compressor read back by the toolkit's decoder, which the GUI tests
// link.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <wx/gifdecod.h>
#include <wx/mstream.h>

#include "zel/animation/gif_capture.h"

using namespace zel;

TEST(GifWriter, FramesThatFillTheDictionaryAndFramesOfOneColourReadBackExactly) {
    std::vector<Color> palette;
    // Red equals the index, so all 256 colours are distinct and any wrong index decodes to a
    // visibly wrong colour.
    for (int i = 0; i < 256; ++i)
        palette.push_back(Color{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                static_cast<std::uint8_t>(i * 7)});
    const int width = 257;
    const int height = 131;
    const std::size_t size = std::size_t{width} * height;
    // A fixed seed makes the noise frames the same on every run.
    std::mt19937 random(42);
    auto noise = [&](unsigned colours) {
        IndexedFrame f{width, height, std::vector<std::uint8_t>(size)};
        for (std::uint8_t& p : f.pixels)
            p = static_cast<std::uint8_t>(random() % colours);
        return f;
    };
    // Noise fills the dictionary many times within a frame; one colour makes the longest
    // strings; each frame must start from an empty dictionary.
    const std::vector<IndexedFrame> frames{noise(256), IndexedFrame{width, height, std::vector<std::uint8_t>(size, 7)},
                                           noise(3), noise(256)};
    GifWriter writer(width, height, palette, 100);
    for (const IndexedFrame& f : frames)
        writer.addFrame(f);
    // finish returns the whole encoded file as a byte string, which is decoded below straight from
    // memory.
    const std::string bytes = writer.finish();

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxGIFDecoder decoder;
    ASSERT_EQ(decoder.LoadGIF(in), wxGIF_OK);
    ASSERT_EQ(decoder.GetFrameCount(), frames.size());
    for (unsigned i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        wxImage image;
        ASSERT_TRUE(decoder.ConvertToImage(i, &image));
        ASSERT_EQ(image.GetWidth(), width);
        ASSERT_EQ(image.GetHeight(), height);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The expected colour is the palette entry of the index written at this pixel of
                // the source frame.
                const Color want = palette[frames[i].pixels[std::size_t(y) * width + x]];
                wrong += image.GetRed(x, y) != want.r || image.GetGreen(x, y) != want.g ||
                         image.GetBlue(x, y) != want.b;
            }
        }
        // Mismatches are counted, so a failure reports one number per frame rather than one line
        // per pixel.
        EXPECT_EQ(wrong, 0);
    }
}
