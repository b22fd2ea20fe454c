#pragma once

#include <cairo.h>

namespace zel {

// The image in memory a cairo context draws on, when its pixels are 32-bit words that can be
// written directly; null when it draws elsewhere (a window's own surface) or in another format.
inline cairo_surface_t* cairoImageTarget(cairo_t* cr) {
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return nullptr;
    return target;
}

// How an image surface's device space lies over its pixels: cairo's device offset and scale.
struct CairoDevice {
    double offsetX = 0.0;
    double offsetY = 0.0;
    double scaleX = 1.0;
    double scaleY = 1.0;

    bool unscaled() const { return scaleX == 1.0 && scaleY == 1.0; }
};

inline CairoDevice cairoDeviceOf(cairo_surface_t* surface) {
    CairoDevice d;
    cairo_surface_get_device_offset(surface, &d.offsetX, &d.offsetY);
    cairo_surface_get_device_scale(surface, &d.scaleX, &d.scaleY);
    return d;
}

// Whether the context's user space is its device space moved only (no scaling or rotation);
// the matrix is given back either way.
inline bool cairoMatrixOnlyMoves(cairo_t* cr, cairo_matrix_t& m) {
    cairo_get_matrix(cr, &m);
    return m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0;
}

// Whether the context's clipping is whole device pixels (or there is none): what is copied on
// whole pixels is then cut as what is filled.
inline bool cairoClipInWholePixels(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool whole = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; whole && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        whole = r.x == static_cast<int>(r.x) && r.y == static_cast<int>(r.y) &&
                r.width == static_cast<int>(r.width) && r.height == static_cast<int>(r.height);
    }
    cairo_rectangle_list_destroy(list);
    return whole;
}

} // namespace zel
