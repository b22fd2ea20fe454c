#pragma once

namespace zel {

// Screen coordinates are handed to the rasteriser only within +-SCREEN_LIMIT pixels: it works
// in fixed point and draws long segments wrongly (a line beyond about 2^17 pixels in length comes
// out shifted or not at all), and a float beyond the int range cannot even be truncated. No drawing
// area is this large, so nothing visible is lost.
inline constexpr double SCREEN_LIMIT = 32768.0;

inline bool withinScreenLimit(double v) { return v >= -SCREEN_LIMIT && v <= SCREEN_LIMIT; }

// Cuts the segment to the square of +-SCREEN_LIMIT. Returns false when none of it is inside, or a
// coordinate is not a number. Segments already inside are left exactly as they are.
bool clipToScreenLimit(double& x1, double& y1, double& x2, double& y2);

// Cuts the rectangle (x, y, w, h) to that square the same way; a negative size counts from the
// other corner. Returns false when none of it is inside.
bool clipRectToScreenLimit(double& x, double& y, double& w, double& h);

} // namespace zel
