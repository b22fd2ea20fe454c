#pragma once

#include <algorithm>
#include <cmath>

#include "zel/display/line_spans.h"

namespace zel::testing_ref {

// The rasteriser as it was first written: for every row it crosses every side of the line's
// rectangle. Slow but plain; the fast one must give exactly its pixels.
template <class SpanFn>
void forEachLineSpanByRows(int x1, int y1, int x2, int y2, int width, const PixelRect& clip,
                     SpanFn&& span) {
    if (width < 1 || (x1 == x2 && y1 == y2))
        return;
    const double shift = width % 2 == 1 ? 0.5 : 0.0;
    const double ax = x1 + shift, ay = y1 + shift;
    const double bx = x2 + shift, by = y2 + shift;
    const double dx = bx - ax, dy = by - ay;
    const double half = 0.5 * width / std::sqrt(dx * dx + dy * dy);
    const double nx = -dy * half, ny = dx * half;
    // The corners in order around the rectangle.
    const double cx[4] = {ax + nx, bx + nx, bx - nx, ax - nx};
    const double cy[4] = {ay + ny, by + ny, by - ny, ay - ny};
    const double top = std::min(std::min(cy[0], cy[1]), std::min(cy[2], cy[3]));
    const double bottom = std::max(std::max(cy[0], cy[1]), std::max(cy[2], cy[3]));
    // The smallest whole number not below v (v is well within the int range here).
    auto ceilInt = [](double v) {
        const int i = static_cast<int>(v);
        return i + (v > i ? 1 : 0);
    };
    // Each side as x = x0 + (y - y0) * step over [yFrom, yTo]; level sides cross no row middle
    // that the others do not.
    struct Side {
        double yFrom, yTo, x0, y0, step;
    };
    Side sides[4];
    int sideCount = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (cy[i] == cy[j])
            continue;
        sides[sideCount++] = {std::min(cy[i], cy[j]), std::max(cy[i], cy[j]), cx[i], cy[i],
                              (cx[j] - cx[i]) / (cy[j] - cy[i])};
    }
    // Rows whose middle y + 0.5 lies in [top, bottom).
    const int firstRow = std::max(clip.top, ceilInt(top - 0.5));
    const int endRow = std::min(clip.bottom, ceilInt(bottom - 0.5));
    for (int y = firstRow; y < endRow; ++y) {
        const double middle = y + 0.5;
        double left = 0.0, right = 0.0;
        bool crossed = false;
        for (int k = 0; k < sideCount; ++k) {
            const Side& side = sides[k];
            if (middle < side.yFrom || middle > side.yTo)
                continue;
            const double x = side.x0 + (middle - side.y0) * side.step;
            if (!crossed) {
                left = right = x;
                crossed = true;
            } else {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        if (!crossed)
            continue;
        // Pixels whose middle x + 0.5 lies in [left, right).
        const int x0 = std::max(clip.left, ceilInt(left - 0.5));
        const int xEnd = std::min(clip.right, ceilInt(right - 0.5));
        if (x0 < xEnd)
            span(y, x0, xEnd);
    }
}

} // namespace zel::testing_ref
