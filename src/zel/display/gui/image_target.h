#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "zel/display/line_raster.h"
#include "zel/display/line_spans.h"

class wxGraphicsContext;

namespace zel {

// The pixels a graphics context draws on, where they can be written directly: an image in memory
// (a memory DC's bitmap, the buffer of a buffered paint) that the context reaches at whole-pixel
// offsets through at most one clipping rectangle. The fast context copies labels and lays lines
// into it itself, which costs a fraction of the toolkit's calls for each.
//
// Made for the clipping in force: make it again when the clipping changes. Other drawing on the
// context may go on while it lives; the image learns of the changes when it is released.
class ImageTarget {
public:
    // Null unless the context draws into such an image.
    static std::unique_ptr<ImageTarget> forGraphicsContext(wxGraphicsContext* gc);
    ~ImageTarget();
    ImageTarget(const ImageTarget&) = delete;
    ImageTarget& operator=(const ImageTarget&) = delete;

    // Pixels are 0xAARRGGBB words (the alpha is ignored where the image has none).
    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(data_ + static_cast<std::ptrdiff_t>(y) * stride_);
    }
    // Context coordinates plus these are pixels of the image.
    int offsetX() const { return offsetX_; }
    int offsetY() const { return offsetY_; }
    // What may be drawn, in pixels of the image: left and top inclusive, right and bottom not.
    int clipLeft() const { return clipLeft_; }
    int clipTop() const { return clipTop_; }
    int clipRight() const { return clipRight_; }
    int clipBottom() const { return clipBottom_; }
    PixelRect clip() const { return {clipLeft_, clipTop_, clipRight_, clipBottom_}; }
    // The pixels, for drawing into them directly.
    PixelImage pixels() const { return {data_, stride_, clip()}; }

private:
    ImageTarget() = default;

    void* surface_ = nullptr; // referenced while this lives
    unsigned char* data_ = nullptr;
    int stride_ = 0;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int clipLeft_ = 0;
    int clipTop_ = 0;
    int clipRight_ = 0;
    int clipBottom_ = 0;
};

// Every channel of the pixel times the coverage m / 255, rounded as the toolkit's compositing
// rounds it; two channels at a time.
inline std::uint32_t mulPixel(std::uint32_t p, unsigned m) {
    std::uint32_t rb = (p & 0x00ff00ffu) * m + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    std::uint32_t ag = ((p >> 8) & 0x00ff00ffu) * m + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

} // namespace zel
