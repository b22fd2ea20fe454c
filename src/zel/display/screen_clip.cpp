/*
 * Clips segments and rectangles in screen pixels to the square of plus or minus SCREEN_LIMIT,
 * returning coordinates that each already lie within it unchanged.
 */
#include "zel/display/screen_clip.h"

#include <algorithm>
#include <cmath>

namespace zel {

bool clipToScreenLimit(double& x1, double& y1, double& x2, double& y2) {
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2))
        return false;
    if (withinScreenLimit(x1) && withinScreenLimit(y1) && withinScreenLimit(x2) &&
        withinScreenLimit(y2))
        return true;

    // Liang-Barsky on the parameter t of x1 + t * dx.
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    // Ends near the opposite limits of the double range can overflow the difference.
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    double t0 = 0.0;
    double t1 = 1.0;
    // Edge i keeps the points with p[i] * t <= q[i]. A zero p[i] means the segment runs parallel
    // to that edge and lies wholly outside when q[i] is negative. For example, x1 -40000 and x2 0
    // give t0 = 7232 / 40000, which moves x1 to -32768.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + SCREEN_LIMIT, SCREEN_LIMIT - x1, y1 + SCREEN_LIMIT,
                         SCREEN_LIMIT - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    // Ends that far out carry little precision; holding the result to the square keeps it safe.
    auto held = [](double v) { return std::clamp(v, -SCREEN_LIMIT, SCREEN_LIMIT); };
    // The start is copied because x1 and y1 are overwritten before the second end is computed from
    // them.
    const double ax = x1;
    const double ay = y1;
    x1 = held(ax + t0 * dx);
    y1 = held(ay + t0 * dy);
    x2 = held(ax + t1 * dx);
    y2 = held(ay + t1 * dy);
    return true;
}

bool clipRectToScreenLimit(double& x, double& y, double& w, double& h) {
    if (withinScreenLimit(x) && withinScreenLimit(y) && withinScreenLimit(w) && withinScreenLimit(h))
        return true;
    auto cut = [](double& at, double& size) {
        // Taking the min and max first turns a negative size into the same span counted from the
        // lower corner. For example, at -40000 with size 50000 becomes at -32768 with size 42768.
        const double lo = std::max(std::min(at, at + size), -SCREEN_LIMIT);
        const double hi = std::min(std::max(at, at + size), SCREEN_LIMIT);
        if (!(lo <= hi)) // also when a value is not a number
            return false;
        at = lo;
        size = hi - lo;
        return true;
    };
    // The y axis is not cut when the x axis already fails.
    return cut(x, w) && cut(y, h);
}

} // namespace zel
