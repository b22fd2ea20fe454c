/*
 * Lets pixels behind a wx graphics context be written directly, which is possible only in GTK3
 * builds, where the context is Cairo; elsewhere the factory returns null. forGraphicsContext
 * accepts only an unscaled image surface reached at whole-pixel offsets through at most one clip
 * rectangle, then records the offsets and clip bounds and holds a surface reference. The
 * destructor marks the surface dirty and drops that reference.
 */
#include "zel/display/gui/image_target.h"

#include <algorithm>
#include <cmath>

#include <wx/graphics.h>

#ifdef __WXGTK3__
#include "zel/display/gui/cairo_image.h"
#endif

namespace zel {

std::unique_ptr<ImageTarget> ImageTarget::forGraphicsContext(wxGraphicsContext* gc) {
#ifdef __WXGTK3__
    if (!gc)
        return nullptr;
    auto* cr = static_cast<cairo_t*>(gc->GetNativeContext());
    cairo_surface_t* target = cairoImageTarget(cr);
    if (!target)
        return nullptr;
    const CairoDevice device = cairoDeviceOf(target);
    if (!device.unscaled())
        return nullptr;

    // Only a move by whole pixels keeps what is drawn here as the context would draw it.
    cairo_matrix_t m;
    const bool onlyMoves = cairoMatrixOnlyMoves(cr, m);
    // The image pixel is the context coordinate plus the matrix translation plus the device
    // offset, e.g. x0 = 10 and offsetX = -3 give 7.
    const double moveX = m.x0 + device.offsetX;
    const double moveY = m.y0 + device.offsetY;
    if (!onlyMoves || moveX != std::trunc(moveX) || moveY != std::trunc(moveY) ||
        std::abs(moveX) > 1e6 || std::abs(moveY) > 1e6)
        return nullptr;

    std::unique_ptr<ImageTarget> t(new ImageTarget);
    t->offsetX_ = static_cast<int>(moveX);
    t->offsetY_ = static_cast<int>(moveY);
    t->clipRight_ = cairo_image_surface_get_width(target);
    t->clipBottom_ = cairo_image_surface_get_height(target);

    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(cr);
    // Several rectangles cannot be held as one clip, so the context is refused.
    const bool representable = clips->status == CAIRO_STATUS_SUCCESS && clips->num_rectangles <= 1;
    if (representable) {
        if (clips->num_rectangles == 0) {
            t->clipRight_ = t->clipLeft_; // everything is clipped away
        } else {
            const cairo_rectangle_t& r = clips->rectangles[0];
            // The ceil and floor calls pull fractional edges inward, so only whole pixels inside
            // the clip are written; r.x = 2.5 gives left 3.
            t->clipLeft_ = std::max(t->clipLeft_, static_cast<int>(std::ceil(r.x + moveX)));
            t->clipTop_ = std::max(t->clipTop_, static_cast<int>(std::ceil(r.y + moveY)));
            t->clipRight_ =
                std::min(t->clipRight_, static_cast<int>(std::floor(r.x + r.width + moveX)));
            t->clipBottom_ =
                std::min(t->clipBottom_, static_cast<int>(std::floor(r.y + r.height + moveY)));
        }
    }
    // The list is freed before the early return, so it does not leak.
    cairo_rectangle_list_destroy(clips);
    if (!representable)
        return nullptr;

    // Pending Cairo drawing must reach memory before direct writes.
    cairo_surface_flush(target);
    t->data_ = cairo_image_surface_get_data(target);
    if (!t->data_)
        return nullptr;
    t->surface_ = cairo_surface_reference(target);
    t->stride_ = cairo_image_surface_get_stride(target);
    return t;
#else
    (void)gc;
    return nullptr;
#endif
}

ImageTarget::~ImageTarget() {
#ifdef __WXGTK3__
    if (surface_) {
        auto* target = static_cast<cairo_surface_t*>(surface_);
        // Tells Cairo that the memory changed outside its own calls.
        cairo_surface_mark_dirty(target);
        cairo_surface_destroy(target);
    }
#endif
}

} // namespace zel
