#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "zel/display/line_spans.h"

namespace zel {

// The pixels of an image in memory: 0xAARRGGBB words, rows stride bytes apart, and the rectangle
// of them that may be drawn.
struct PixelImage {
    unsigned char* data = nullptr;
    std::ptrdiff_t stride = 0;
    PixelRect clip;

    std::uint32_t* row(int y) const {
        return reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    }
};

// Sets the pixels x0 <= x < x1 (at least one) of the rows yFrom <= y < yTo. Most rows of a long
// line are one or two pixels wide: those are set without a loop.
inline void fillRows(const PixelImage& image, int yFrom, int yTo, int x0, int x1,
                     std::uint32_t pixel) {
    const int n = x1 - x0;
    if (n <= 2) {
        for (int y = yFrom; y < yTo; ++y) {
            std::uint32_t* row = image.row(y);
            row[x0] = pixel;
            row[x1 - 1] = pixel;
        }
        return;
    }
    for (int y = yFrom; y < yTo; ++y)
        std::fill_n(image.row(y) + x0, n, pixel);
}

// A marker's pixels from the top-left corner of its stamp: runs of the pen's or the brush's
// colour, row by row, top to bottom.
struct StampRun {
    int row;
    int column;
    int length;
    bool brush;
};

// Lays lines (forEachLineRun's pixels) and marker stamps into an image in memory, in the order
// they come, with what each one leaves in the image exactly as if each were drawn when it came.
//
// Where there is a second core and the clipping is tall enough, a long run of them is drawn on
// two bands of rows at once: the calling thread keeps drawing the upper rows as the elements
// come, the band worker draws the same elements on the lower rows as they are handed over (in
// blocks, so it works while the caller is still computing the next elements), and finish() waits
// for it. Each band draws every element in the same order, clipped to its rows, so each pixel
// ends as on one band. How many rows the worker takes follows the times of the last runs, so that
// both threads are done at about the same moment.
//
// Each band keeps a PaintedMask of the pixels its lines set in their latest colour, and leaves
// out the blocks of a line's rows that are set already; where lines seldom cross, the mask is
// asked less (see the source). Before that, a line with the same ends (either way round) and
// width as one laid in lately is left out whole, where every element since was a line of the same
// pixel value: it would set no pixel the first did not (a mesh's shared sides, or lines to and
// from the same points, repeat so). On two bands, the lines of the run that repeat one further
// back are left out too, looked up a block at a time before the block is handed over.
class LineRaster {
public:
    struct Options {
        // Whether the lower rows may go to the band worker at all.
        bool twoBands = true;
        // A run goes to two bands from this many elements on; the first ones are drawn on one.
        std::size_t startAfter = 64;
        // ... and only if those first ones reach over this many rows on average: short lines
        // and markers (a mesh of neighbouring points) are drawn faster by one thread than set
        // up twice, once on each band.
        int minAverageRows = 32;
        // The first row of the lower band; none: chosen from the times of the last runs.
        std::optional<int> split;
        // At most this many elements wait for the worker; a longer run is finished there and
        // begun again.
        std::size_t longestRun = std::size_t{1} << 20;
    };

    // The image must stay while the raster lives.
    LineRaster(const PixelImage& image, const Options& options);
    explicit LineRaster(const PixelImage& image) : LineRaster(image, Options{}) {}
    ~LineRaster();
    LineRaster(const LineRaster&) = delete;
    LineRaster& operator=(const LineRaster&) = delete;

    // A line of the given width (at least 1) in one pixel value.
    void line(int x1, int y1, int x2, int y2, int width, std::uint32_t pixel) {
        if (width >= 1)
            add(Op{nullptr, x1, y1, x2, y2, pixel, static_cast<std::uint32_t>(width)});
    }
    // A marker: the runs (which must stay until finish) from the corner (left, top).
    void stamp(const StampRun* runs, std::size_t count, int left, int top, std::uint32_t penPixel,
               std::uint32_t brushPixel);
    // Everything laid in so far is in the image. Call before anything else reads or draws on the
    // image's pixels.
    void finish();

    // How many runs were drawn on two bands.
    std::size_t bandedRuns() const { return bandedRuns_; }
    // How many lines were left out as repeats.
    std::size_t linesLeftOut() const { return leftOut_; }

    // One element as laid in: a line or a marker stamp.
    struct Op {
        const StampRun* runs;    // null for a line
        std::int32_t a, b, c, d; // a line's x1 y1 x2 y2; a stamp's left, top, run count, height
        std::uint32_t pixel;     // the line's, or the stamp's pen's
        std::uint32_t other;     // the line's width, or the stamp's brush's pixel
    };
    class Band;
    class RecentLines;
    class EarlierLines;

private:
    void add(const Op& op);
    void tryStart();
    void publish(bool closed);
    void drawUpperUpTo(std::size_t end);
    // The worker's part: the lower band of the elements as they are handed over.
    void drawLower();
    const Op& op(std::size_t i) const;

    PixelImage image_;
    Options options_;
    std::unique_ptr<Band> upper_; // the calling thread's: the whole clipping outside a banded run
    std::unique_ptr<Band> lower_; // the worker's
    std::unique_ptr<RecentLines> recent_;
    std::size_t sinceFinish_ = 0;
    std::int64_t rowsSinceFinish_ = 0; // the rows those elements reach over
    bool startTried_ = false;

    // A banded run: its elements in blocks of a fixed size (so the worker can read earlier blocks
    // while later ones are added), how many are handed over, and the timing.
    bool banded_ = false;
    int split_ = 0;
    std::unique_lock<std::mutex> worker_;
    std::unique_ptr<std::unique_ptr<Op[]>[]> blocks_;
    std::size_t maxBlocks_ = 0;
    std::size_t blockCount_ = 0; // allocated
    std::size_t count_ = 0;      // added in this run
    std::size_t upperDone_ = 0;  // drawn on the upper band
    std::atomic<std::uint32_t> handedOver_{0}; // count << 1, | 1 once the run is closed
    double startTime_ = 0.0;
    double upperSeconds_ = 0.0;
    double lowerSeconds_ = 0.0; // the worker's, without its waits; read after it is done
    std::size_t bandedRuns_ = 0;
    std::size_t leftOut_ = 0;
};

} // namespace zel
