#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "zel/model/color.h"
#include "zel/model/editor_mesh.h"
#include "zel/model/settings.h"

namespace zel {

// At most this many custom colours of the model enter the palette of an animated image, after
// the 15 colours of the settings.
constexpr std::size_t MAX_MODEL_COLORS = 240;

// The palette of an animated image of the model: the 15 colours of the settings that drawings
// use (the background first), then the distinct custom colours of the model's lines, directions
// and points in (red, green, blue) order, the 240 lowest of them.
std::vector<Color> capturePalette(const Settings& settings, const EditorMesh& model);

// Maps colours to their nearest palette entry (squared RGB distance, the first entry wins a
// tie). Every colour is looked up once and then cached, and a run of one colour costs no lookup
// at all: drawings are large areas of few colours.
class PaletteMapper {
public:
    explicit PaletteMapper(std::vector<Color> palette);

    const std::vector<Color>& palette() const { return palette_; }
    std::uint8_t indexOf(Color c);
    // Maps `pixels` pixels of 3 bytes (red, green, blue) into one index each.
    void map(const unsigned char* rgb, std::size_t pixels, std::uint8_t* out);

private:
    std::uint8_t nearest(Color c) const;

    std::vector<Color> palette_;
    std::unordered_map<std::uint32_t, std::uint8_t> cache_;
    // The colours met lately, by a hash of the colour: most are found here without the map.
    struct Recent {
        std::uint32_t key = 0xffffffffu; // no colour
        std::uint8_t index = 0;
    };
    std::array<Recent, 1024> recent_{};
};

// One captured frame as palette indices, one byte a pixel, row by row.
struct IndexedFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// The frame in the middle of a width x height area (offset by half the difference, rounded
// down) filled with the index `fill`; a frame of that size comes back as it is.
IndexedFrame centredFrame(IndexedFrame frame, int width, int height, std::uint8_t fill);

// An animated GIF (GIF89a, looping) of the frames, which must all have the same size, each
// shown for delayMs milliseconds, with the palette as the global colour table (at most 256).
// Frames are written one by one from their indices; nothing is expanded to RGB.
class GifWriter {
public:
    GifWriter(int width, int height, const std::vector<Color>& palette, int delayMs);
    void addFrame(const IndexedFrame& frame);
    // The whole file once the last frame is in.
    std::string finish();

private:
    void compress(const std::vector<std::uint8_t>& pixels);

    int width_;
    int height_;
    int delay_; // hundredths of a second
    std::string out_;
    // The compressor's dictionary: the code of (prefix code, next index) at prefix * 256 + index,
    // 0 for none; and the places set since it was last cleared, so clearing is cheap.
    std::vector<std::uint16_t> child_;
    std::vector<std::uint32_t> childSet_;
};

} // namespace zel
