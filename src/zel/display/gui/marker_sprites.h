#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// The drawing library's own, declared as it declares them: its header stays with the sources.
typedef struct _cairo cairo_t;                 // NOLINT(modernize-use-using)
typedef struct _cairo_surface cairo_surface_t; // NOLINT(modernize-use-using)

namespace zel {

// Adds an ellipse in the box to the context's path, as the graphics context builds it: from the
// right end of its middle, one turn of a circle scaled to the box. Nothing for an empty box.
void addEllipsePath(cairo_t* cr, double x, double y, double w, double h);

// Pictures of one small ellipse, filled and outlined, at every position within a pixel to a
// MarkerSprites::STEPS-th of a pixel, each drawn once as the graphics context draws the ellipse
// and then copied wherever such an ellipse is drawn (as text is drawn from pictures of its
// glyphs). Thousands of point markers of one size and colour then cost a copy each instead of
// a rasterised fill and outline. An ellipse lands at most half a step from where it would be
// drawn; where markers of one run overlap on a pixel they cover in part, the copies cover it
// once each, as drawing them one by one does.
// The pictures are made on the thread that records the drawing and never change afterwards, so
// that other threads may copy them while more are made.
class MarkerSprites {
public:
    // Positions within a pixel each way.
    static constexpr int STEPS = 16;

    struct Rgba {
        double red = 0.0; // 0 … 1
        double green = 0.0;
        double blue = 0.0;
        double alpha = 1.0;
        bool operator==(const Rgba&) const = default;
    };

    // What a picture shows: the ellipse's box in device pixels, the brush filling it by the
    // nonzero rule and the pen outlining it, with round caps and joins.
    struct Shape {
        double width = 0.0;
        double height = 0.0;
        std::optional<Rgba> brush;
        std::optional<Rgba> pen;
        double penWidth = 0.0;
        int antialias = 0; // a cairo_antialias_t
        double tolerance = 0.1;
        bool operator==(const Shape&) const = default;
    };
    // One picture's pixels as two surfaces of the drawing library: one the band worker thread
    // copies (BandWorker), one any other thread. Copying a surface touches counts in it that are
    // not safe to share between threads drawing at once; so the program draws from one thread
    // besides the worker.
    struct Picture {
        cairo_surface_t* copies[2] = {nullptr, nullptr};
    };
    // A picture placed with its top left corner on the device pixel (x, y).
    struct Stamp {
        const Picture* picture = nullptr;
        int x = 0;
        int y = 0;
    };

    // Whether an ellipse of this box, outlined with a pen this wide (0 without a pen), is small
    // enough to be drawn from pictures.
    static bool suits(double width, double height, double penWidth);
    // The pictures of a shape, from those kept for the program (a few shapes, the ones used
    // last).
    static std::shared_ptr<MarkerSprites> of(const Shape& shape);
    // Copies the pictures on the context's target with its operator and clipping, at device
    // pixels whatever its transformation.
    static void paint(cairo_t* cr, const Stamp* stamps, std::size_t count);

    explicit MarkerSprites(const Shape& shape);
    ~MarkerSprites();
    MarkerSprites(const MarkerSprites&) = delete;
    MarkerSprites& operator=(const MarkerSprites&) = delete;

    const Shape& shape() const { return shape_; }
    // The stamp for the ellipse whose box has its top left corner at the device position (x, y),
    // drawing its picture first where it has not been drawn yet.
    Stamp stampAt(double x, double y);

private:
    Picture draw(int stepX, int stepY) const;

    Shape shape_;
    int pad_ = 0;   // pixels of the picture left of and above the ellipse's box
    int width_ = 0; // of a picture
    int height_ = 0;
    std::mutex mutex_;
    std::vector<Picture> pictures_; // STEPS x STEPS, empty until drawn; never moved
};

} // namespace zel
