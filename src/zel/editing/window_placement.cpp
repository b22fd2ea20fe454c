/*
 * Puts a remembered window rectangle back on the screen. nearestArea picks a monitor by the
 * largest overlap, or else by the squared distance of the window's centre. clampToWorkArea then
 * clips the rectangle to that monitor's work area. Sums of a position and a size are taken in 64
 * bits, so large saved values cannot overflow int.
 */
#include "zel/editing/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zel {

namespace {
// Bounds in the order lower, upper; the lower bound wins when the two cross.
int clampLowerWins(std::int64_t v, int lower, int upper) {
    // The lower bound is checked first, so when lower exceeds upper the lower bound is returned.
    if (v < lower)
        return lower;
    if (v > upper)
        return upper;
    return static_cast<int>(v);
}

std::int64_t overlap(const WindowRect& r, const ScreenArea& a) {
    const std::int64_t w = std::min<std::int64_t>(std::int64_t(r.x) + r.width, a.right) -
                           std::max<std::int64_t>(r.x, a.left);
    const std::int64_t h = std::min<std::int64_t>(std::int64_t(r.y) + r.height, a.bottom) -
                           std::max<std::int64_t>(r.y, a.top);
    // Rectangles that only touch or lie apart give 0.
    return w > 0 && h > 0 ? w * h : 0;
}

std::int64_t distanceSquared(const WindowRect& r, const ScreenArea& a) {
    const std::int64_t cx = std::int64_t(r.x) + std::max(r.width, 0) / 2;
    const std::int64_t cy = std::int64_t(r.y) + std::max(r.height, 0) / 2;
    // This measures to the nearest pixel inside, since right and bottom are one past it. Example:
    // for an area from 0 to 1920, a centre at 2000 gives dx 81. A negative size counts as zero.
    const std::int64_t dx = cx < a.left ? a.left - cx : (cx >= a.right ? cx - a.right + 1 : 0);
    const std::int64_t dy = cy < a.top ? a.top - cy : (cy >= a.bottom ? cy - a.bottom + 1 : 0);
    return dx * dx + dy * dy;
}
} // namespace

std::optional<std::size_t> nearestArea(const WindowRect& rect,
                                       const std::vector<ScreenArea>& areas) {
    if (areas.empty())
        return std::nullopt;
    std::size_t best = 0;
    // Starting below zero lets the first area win even with no overlap; ties go to the lower
    // index.
    std::int64_t bestOverlap = -1;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const std::int64_t o = overlap(rect, areas[i]);
        if (o > bestOverlap) {
            bestOverlap = o;
            best = i;
        }
    }
    if (bestOverlap > 0)
        return best;
    // When no area overlaps, the area nearest the centre wins, with ties going to the lower index.
    std::int64_t bestDistance = std::numeric_limits<std::int64_t>::max();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const std::int64_t d = distanceSquared(rect, areas[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::optional<WindowRect> clampToWorkArea(const WindowRect& rect, const ScreenArea& area) {
    if (rect.width <= 0 || rect.height <= 0)
        return std::nullopt;
    // Example: for an area from 0 to 1920, a rect at x 1900 with width 800 gets left 1820 and
    // right 1920, so width 100. One at x -500 with width 800 gets left 0 and right 300.
    const int left = clampLowerWins(rect.x, area.left, area.right - 100);
    const int top = clampLowerWins(rect.y, area.top, area.bottom - 100);
    const int right =
        clampLowerWins(std::int64_t(rect.x) + rect.width, area.left + 100, area.right);
    const int bottom =
        clampLowerWins(std::int64_t(rect.y) + rect.height, area.top + 100, area.bottom);
    WindowRect out = rect;
    out.x = left;
    out.y = top;
    out.width = right - left;
    out.height = bottom - top;
    // Only on a monitor narrower than 100 pixels can the edges cross.
    if (out.width <= 0 || out.height <= 0)
        return std::nullopt;
    return out;
}

} // namespace zel
