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

} // namespace zel
