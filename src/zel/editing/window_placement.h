#pragma once

#include <optional>
#include <vector>

#include "zel/model/window_rect.h"

namespace zel {

// A rectangle of the screen by its edges; right and bottom lie just outside it.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

// The monitor a remembered rectangle belongs to: the one it overlaps most, else the nearest one.
// Nothing when there is no monitor.
std::optional<std::size_t> nearestArea(const WindowRect& rect,
                                       const std::vector<ScreenArea>& areas);

// Where a remembered window goes on a work area: each edge is pulled in far enough that at least
// 100 pixels of the window stay on the monitor, so a window saved on a monitor that has gone
// is still reachable. Nothing for a rectangle without a size (an incomplete record).
std::optional<WindowRect> clampToWorkArea(const WindowRect& rect, const ScreenArea& area);

} // namespace zel
