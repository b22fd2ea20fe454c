#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "zel/display/gui/marker_sprites.h"

namespace zel {

// Draws held-back runs of lines and ellipses on an image in memory with both cores: the rows of
// the clipping are cut into two bands, the calling thread draws the upper, a worker thread the
// lower, each through a drawing context of its own on the image's pixels and each building its
// paths of only the elements that reach its rows. The pixels come out exactly as the toolkit's
// graphics context draws the whole runs with a solid pen of round caps and joins: every path is
// built and stroked or filled by the same operations, and the lower band is rasterised from the
// row above it (kept aside and dropped), so that its first row is covered as when the whole area
// is drawn at once.
// Only plain data and the drawing library cross to the worker thread, never a toolkit object.
class BandPainter {
public:
    struct Paint {
        double red = 0.0; // 0 … 1
        double green = 0.0;
        double blue = 0.0;
        double alpha = 1.0;
    };
    struct Pen {
        Paint paint;
        double width = 1.0;
        bool offset = false; // half a device pixel, as the graphics context shifts odd widths
    };

    // A painter for the drawing context (a cairo_t) of a graphics context, or null where two bands
    // do not pay: the context does not draw on an image in memory, or only one core is available.
    // contentScale is the graphics context's content scale factor.
    static std::unique_ptr<BandPainter> forContext(void* nativeContext, double contentScale);
    ~BandPainter();
    BandPainter(const BandPainter&) = delete;
    BandPainter& operator=(const BandPainter&) = delete;

    // The run being built, in the context's current coordinates: lines, or ellipses (in their
    // bounding boxes), not both.
    void addLine(double x1, double y1, double x2, double y2);
    void addEllipse(double x, double y, double w, double h);
    // Or ellipses copied from pictures: the ellipse's box, for telling which rows it reaches, and
    // its stamp, copied at device pixels. The run holds the pictures until it is drawn.
    void addStamp(double x, double y, double w, double h, const MarkerSprites::Stamp& stamp,
                  const std::shared_ptr<const MarkerSprites>& pictures);
    // Ends a run of stamps of ellipses outlined with the pen.
    void endStamps(const std::optional<Pen>& pen);
    // The lines are stroked with the pen (nothing without one), as one path.
    void stroke(const std::optional<Pen>& pen);
    // The ellipses, as one path, are filled by the nonzero rule with the brush, then stroked with
    // the pen.
    void fillAndStroke(const std::optional<Paint>& brush, const std::optional<Pen>& pen);
    // Draws what is held back, in the order it came, with the context's transformation and
    // clipping as they are now. The caller keeps them unchanged between the paths and this call.
    void paint();
    // How many times paint drew on two bands.
    std::size_t bandedPaints() const;
    // How many runs the worker drew whole while more were being recorded.
    std::size_t streamedRuns() const;
    // Waits until the worker has drawn every run finished so far, where it is drawing them (for
    // tests of runs drawn while others are recorded).
    void drainStream();

    struct Job;

private:
    struct Stream;
    BandPainter(void* context, double contentScale);
    void drawSerially();
    // Holds the run built back, to be drawn.
    void queue();
    // Hands the runs to the worker as they are finished, where it can draw them.
    void startStream();
    // Waits for the run the worker is drawing; the runs it has drawn are done with.
    void endStream();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace zel
