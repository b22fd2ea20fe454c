#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <vector>

#include "zel/measurement/plot_axes.h"

namespace zel {

// The lines of [rangeStart, rangeEnd] (both included, the end limited to the last line) at or
// above level that rise strictly over the width / 2 lines before them and fall strictly over as
// many after them. With width 1 every line of the range at or above the level is one.
std::vector<std::size_t> levelCandidates(std::span<const double> magnitudes, std::size_t rangeStart,
                                         std::size_t rangeEnd, unsigned width, double level);

// The area of a plot window the spectrum is drawn in, in pixels.
struct PlotRect {
    int x = 0;
    int y = 0;
    int width = 1;
    int height = 1;
};

enum class PickMode { CURSOR = 0, LEVEL = 1 };

// What the user has picked on a spectrum of lines lines and how: one line under a cursor, or the
// peaks above a level inside a range. The plot window turns its mouse and keyboard events into
// these calls and paints what they leave.
class FrespPicker {
public:
    // The cursor starts at 38.2 % of the lines, the level at half the top, the range over all.
    FrespPicker(std::size_t lines, double axisTop);

    std::size_t lines() const { return lines_; }
    PickMode mode = PickMode::CURSOR;
    std::size_t cursor = 0;
    unsigned peakWidth = 3;
    double level = 0.0;
    bool draggingLevel = false;
    bool draggingStart = false;
    bool draggingEnd = false;
    std::size_t rangeStart = 0;
    std::size_t rangeEnd = 0;
    std::set<std::size_t> picked;

    // The lines "Add" picks: the cursor's line, or the level candidates.
    std::vector<std::size_t> candidates(std::span<const double> magnitudes) const;

    // The left button went down at (px, py) on a plot area showing view on magnitude scale.
    // False when it changed nothing to be repainted.
    bool pressLeft(const PlotRect& r, const LineView& view, const MagnitudeScale& scale, int px, int py);
    // The pointer moved to (px, py) with the left button held.
    bool dragTo(const PlotRect& r, const LineView& view, const MagnitudeScale& scale, int px, int py);
    // The left button came up.
    bool releaseLeft();
    // Whether the pointer at px shows the horizontal-resize shape: by level, while a range end is
    // dragged or within 20 pixels of one.
    bool nearRangeEnd(const PlotRect& r, const LineView& view, int px) const;

    // The arrow keys and buttons: one line left or right, by cursor only.
    bool step(int by);
    // A typed frequency: the cursor moves to its line when it is one of the spectrum's.
    bool typeFrequency(double hz, double lineSpacing);
    void setMode(PickMode m);

    void add(std::span<const double> magnitudes);
    void remove(const std::vector<std::size_t>& lines);
    void clear() { picked.clear(); }

private:
    // The line under px, or none left or right of the spectrum shown.
    std::optional<std::size_t> lineAt(const PlotRect& r, const LineView& view, int px) const;
    std::size_t lines_;
};

// One pixel column of bars: the lines first ... last share it, and the tallest of them is drawn.
struct BarColumn {
    std::size_t first = 0;
    std::size_t last = 0;
    double value = 0.0;
    double left = 0.0;
    double width = 0.0;
};

// The bars of lines 1 ... lines - 1 (line 0 is never drawn) on a plot area of width pixels at x
// showing view: one bar per line where lines are wider than a pixel, else one per pixel column
// with the largest magnitude of its lines.
std::vector<BarColumn> barColumns(std::span<const double> magnitudes, const LineView& view, double x,
                                  double width);

// The coherence curve from the lower-left corner of the plot area through the middle of every
// line from 1 on (coherence 1 at the top); where lines are denser than pixels, the lowest and
// highest point of every pixel column in the order they come.
struct PlotPoint {
    double x = 0.0;
    double y = 0.0;
};
std::vector<PlotPoint> coherencePath(std::span<const double> coherence, const LineView& view, const PlotRect& r);

} // namespace zel
