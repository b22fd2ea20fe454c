#pragma once

namespace zel {

// The remembered placement of a window: its normal (not maximised) rectangle and state.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;
    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

} // namespace zel
