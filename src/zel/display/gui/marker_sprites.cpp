#include "zel/display/gui/marker_sprites.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>

#include "zel/display/band_worker.h"

namespace zel {

namespace {

// Larger ellipses are few and their pictures large: they are drawn as paths.
constexpr double MAX_SIZE = 24.0;
constexpr double MAX_PEN_WIDTH = 8.0;
// Shapes kept for the program, the ones used last: a model's colours and sizes, the selection
// and the pivot, at most about 2 MB of pictures each.
constexpr std::size_t KEPT_SHAPES = 16;

// The picture's column (or row) of a position, and its step within the pixel: to the nearest
// step, a whole pixel of steps carried into the column.
std::pair<std::int64_t, int> splitPosition(double v) {
    const auto steps = static_cast<std::int64_t>(std::floor(v * MarkerSprites::STEPS + 0.5));
    std::int64_t whole = steps / MarkerSprites::STEPS;
    std::int64_t part = steps % MarkerSprites::STEPS;
    if (part < 0) {
        part += MarkerSprites::STEPS;
        --whole;
    }
    return {whole, static_cast<int>(part)};
}

struct Kept {
    std::mutex mutex;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<MarkerSprites>>> shapes; // last use
    std::uint64_t uses = 0;
};

Kept& kept() {
    static Kept k;
    return k;
}

} // namespace

void addEllipsePath(cairo_t* cr, double x, double y, double w, double h) {
    if (w <= 0 || h <= 0)
        return;
    cairo_move_to(cr, x + w, y + h / 2.0);
    w /= 2.0;
    h /= 2.0;
    cairo_save(cr);
    cairo_translate(cr, x + w, y + h);
    cairo_scale(cr, w, h);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

bool MarkerSprites::suits(double width, double height, double penWidth) {
    return width > 0.0 && height > 0.0 && width <= MAX_SIZE && height <= MAX_SIZE &&
           penWidth >= 0.0 && penWidth <= MAX_PEN_WIDTH;
}

std::shared_ptr<MarkerSprites> MarkerSprites::of(const Shape& shape) {
    Kept& k = kept();
    const std::lock_guard lock(k.mutex);
    ++k.uses;
    for (auto& [used, sprites] : k.shapes) {
        if (sprites->shape() == shape) {
            used = k.uses;
            return sprites;
        }
    }
    if (k.shapes.size() >= KEPT_SHAPES) {
        // Whoever still draws from the oldest keeps it until done.
        k.shapes.erase(
            std::min_element(k.shapes.begin(), k.shapes.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));
    }
    k.shapes.emplace_back(k.uses, std::make_shared<MarkerSprites>(shape));
    return k.shapes.back().second;
}

MarkerSprites::MarkerSprites(const Shape& shape)
    : shape_(shape), pictures_(static_cast<std::size_t>(STEPS) * static_cast<std::size_t>(STEPS)) {
    // Half the pen and the anti-aliased edge around the box; one more pixel for the step.
    pad_ = static_cast<int>(std::ceil(shape.pen ? shape.penWidth / 2.0 : 0.0)) + 2;
    width_ = static_cast<int>(std::ceil(shape.width)) + 2 * pad_ + 1;
    height_ = static_cast<int>(std::ceil(shape.height)) + 2 * pad_ + 1;
}

MarkerSprites::~MarkerSprites() {
    for (const Picture& picture : pictures_) {
        // The second shares the first one's pixels.
        if (picture.copies[1])
            cairo_surface_destroy(picture.copies[1]);
        if (picture.copies[0])
            cairo_surface_destroy(picture.copies[0]);
    }
}

// Fills and outlines the ellipse as the graphics context does, on a picture of its own, the box
// placed the given steps to the right of and below the pad.
MarkerSprites::Picture MarkerSprites::draw(int stepX, int stepY) const {
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_);
    cairo_t* cr = cairo_create(picture);
    cairo_set_antialias(cr, static_cast<cairo_antialias_t>(shape_.antialias));
    cairo_set_tolerance(cr, shape_.tolerance);
    addEllipsePath(cr, pad_ + static_cast<double>(stepX) / STEPS,
                   pad_ + static_cast<double>(stepY) / STEPS, shape_.width, shape_.height);
    if (shape_.brush) {
        const Rgba& b = *shape_.brush;
        cairo_set_source_rgba(cr, b.red, b.green, b.blue, b.alpha);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill_preserve(cr);
    }
    if (shape_.pen) {
        const Rgba& p = *shape_.pen;
        cairo_set_source_rgba(cr, p.red, p.green, p.blue, p.alpha);
        cairo_set_line_width(cr, shape_.penWidth > 0 ? shape_.penWidth : 1.0);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    cairo_surface_flush(picture);
    Picture both;
    both.copies[0] = picture;
    both.copies[1] = cairo_image_surface_create_for_data(cairo_image_surface_get_data(picture),
                                                         CAIRO_FORMAT_ARGB32, width_, height_,
                                                         cairo_image_surface_get_stride(picture));
    return both;
}

MarkerSprites::Stamp MarkerSprites::stampAt(double x, double y) {
    const auto [column, stepX] = splitPosition(x);
    const auto [row, stepY] = splitPosition(y);
    const Picture* picture = nullptr;
    {
        const std::lock_guard lock(mutex_);
        Picture& slot =
            pictures_[static_cast<std::size_t>(stepY) * STEPS + static_cast<std::size_t>(stepX)];
        if (!slot.copies[0])
            slot = draw(stepX, stepY);
        picture = &slot;
    }
    return Stamp{picture, static_cast<int>(column) - pad_, static_cast<int>(row) - pad_};
}

void MarkerSprites::paint(cairo_t* cr, const Stamp* stamps, std::size_t count) {
    if (count == 0)
        return;
    const int copy = BandWorker::onWorkerThread() ? 1 : 0;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    for (std::size_t i = 0; i < count; ++i) {
        cairo_set_source_surface(cr, stamps[i].picture->copies[copy], stamps[i].x, stamps[i].y);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

} // namespace zel
