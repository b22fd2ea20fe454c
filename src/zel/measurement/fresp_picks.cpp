/*
 * Picks lines of a spectrum and lays out its bars and coherence curve in pixels. FrespPicker keeps
 * the cursor, the level, the range, the drag flags and the picked set. pressLeft decides what a
 * drag moves and sets its flag, dragTo moves what that flag names, and releaseLeft ends the drag.
 * candidates gives the cursor's line or the level peaks, and add inserts them into picked. When
 * lines are narrower than a pixel, barColumns and coherencePath merge the lines that share a pixel
 * column.
 */
#include "zel/measurement/fresp_picks.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zel {

// A peak needs width / 2 lines on each side inside the range, so i runs from rangeStart + k while
// i + k <= end. With width 5 (k 2), line i counts when m[i-2] < m[i-1] < m[i] > m[i+1] > m[i+2].
// Width 4 also gives k 2. The negated level test skips NaN as well.
std::vector<std::size_t> levelCandidates(std::span<const double> magnitudes, std::size_t rangeStart,
                                         std::size_t rangeEnd, unsigned width, double level) {
    std::vector<std::size_t> out;
    if (magnitudes.empty())
        return out;
    const std::size_t end = std::min(rangeEnd, magnitudes.size() - 1);
    const std::size_t k = width / 2;
    for (std::size_t i = rangeStart + k; i + k <= end; ++i) {
        if (!(magnitudes[i] >= level))
            continue;
        bool peak = true;
        for (std::size_t j = 0; j < k && peak; ++j)
            peak = magnitudes[i - j] > magnitudes[i - j - 1] && magnitudes[i + j] > magnitudes[i + j + 1];
        if (peak)
            out.push_back(i);
    }
    return out;
}

FrespPicker::FrespPicker(std::size_t lines, double axisTop)
    : cursor(static_cast<std::size_t>(std::floor(0.382 * double(lines)))), level(axisTop * 0.5),
      rangeEnd(lines == 0 ? 0 : lines - 1), lines_(lines) {}

std::vector<std::size_t> FrespPicker::candidates(std::span<const double> magnitudes) const {
    if (lines_ == 0)
        return {};
    if (mode == PickMode::CURSOR)
        return {std::min(cursor, lines_ - 1)};
    return levelCandidates(magnitudes, rangeStart, rangeEnd, peakWidth, level);
}

std::optional<std::size_t> FrespPicker::lineAt(const PlotRect& r, const LineView& view, int px) const {
    const double line = std::floor(view.lineAt(px, r.x, r.width));
    if (!(line >= 0.0) || line >= double(lines_))
        return std::nullopt;
    return static_cast<std::size_t>(line);
}

namespace {

bool usableArea(const PlotRect& r, std::size_t lines) { return r.width > 0 && r.height > 0 && lines > 0; }

double levelAt(const PlotRect& r, const MagnitudeScale& scale, int py) {
    // A py at the area's top gives fraction 1 and one at its bottom gives 0. With y 10, height 200
    // and py 60 the fraction is 0.75. The level never goes below 0.
    return std::max(0.0, scale.valueAt(1.0 - double(py - r.y) / r.height));
}

} // namespace

bool FrespPicker::pressLeft(const PlotRect& r, const LineView& view, const MagnitudeScale& scale, int px, int py) {
    if (!usableArea(r, lines_))
        return false;
    if (px < r.x) {
        if (mode != PickMode::LEVEL)
            return false;
        draggingLevel = true;
        level = levelAt(r, scale, py);
        return true;
    }
    if (px >= r.x + r.width)
        return false;
    const std::optional<std::size_t> d = lineAt(r, view, px);
    if (!d)
        return false;
    if (mode == PickMode::CURSOR) {
        cursor = *d;
    } else if (*d < rangeStart) {
        rangeStart = *d;
        draggingStart = true;
    } else if (*d > rangeEnd || *d - rangeStart >= rangeEnd - *d) {
        rangeEnd = *d;
        draggingEnd = true;
    } else {
        rangeStart = *d;
        draggingStart = true;
    }
    return true;
}

bool FrespPicker::dragTo(const PlotRect& r, const LineView& view, const MagnitudeScale& scale, int px, int py) {
    if (!usableArea(r, lines_))
        return false;
    if (draggingLevel) {
        level = levelAt(r, scale, py);
        return true;
    }
    const double at = std::floor(view.lineAt(px, r.x, r.width));
    const std::size_t l =
        at <= 0.0 || std::isnan(at) ? 0 : std::min(lines_ - 1, static_cast<std::size_t>(std::min(at, 1e18)));
    if (mode == PickMode::CURSOR) {
        cursor = l;
        return true;
    }
    if (draggingStart) {
        // Dragging the start onto or past the end swaps roles, so rangeStart <= rangeEnd holds.
        // With range 100..200 and the start dragged to 250, the range becomes 200..250 and the end
        // is now the one dragged.
        if (l >= rangeEnd) {
            rangeStart = rangeEnd;
            rangeEnd = l;
            draggingStart = false;
            draggingEnd = true;
        } else {
            rangeStart = l;
        }
        return true;
    }
    if (draggingEnd) {
        if (l <= rangeStart) {
            rangeEnd = rangeStart;
            rangeStart = l;
            draggingEnd = false;
            draggingStart = true;
        } else {
            rangeEnd = l;
        }
        return true;
    }
    return false;
}

bool FrespPicker::releaseLeft() {
    // pressLeft sets these flags only in level mode. The result is always true, which asks for a
    // repaint.
    if (mode == PickMode::LEVEL)
        draggingLevel = draggingStart = draggingEnd = false;
    return true;
}

bool FrespPicker::nearRangeEnd(const PlotRect& r, const LineView& view, int px) const {
    if (mode != PickMode::LEVEL || draggingLevel || !usableArea(r, lines_))
        return false;
    if (draggingStart || draggingEnd)
        return true;
    const auto near = [&](std::size_t line) {
        return std::abs(px - view.toX(double(line), r.x, r.width)) < 20.0;
    };
    return near(rangeStart) || near(rangeEnd);
}

bool FrespPicker::step(int by) {
    // Only the sign of by counts, and the cursor stays within 0 ... lines - 1.
    if (mode != PickMode::CURSOR || lines_ == 0)
        return false;
    if (by < 0)
        cursor = cursor > 0 ? cursor - 1 : 0;
    else if (by > 0)
        cursor = std::min(cursor + 1, lines_ - 1);
    return true;
}

bool FrespPicker::typeFrequency(double hz, double lineSpacing) {
    const double line = std::trunc(hz / lineSpacing);
    if (!(line >= 0.0) || line >= double(lines_))
        return false;
    cursor = static_cast<std::size_t>(line);
    return true;
}

void FrespPicker::setMode(PickMode m) {
    mode = m;
    draggingLevel = draggingStart = draggingEnd = false;
}

void FrespPicker::add(std::span<const double> magnitudes) {
    // picked is a set, so a line added twice is kept once.
    for (std::size_t line : candidates(magnitudes))
        picked.insert(line);
}

void FrespPicker::remove(const std::vector<std::size_t>& lines) {
    for (std::size_t line : lines)
        picked.erase(line);
}

namespace {

// The visible lines from 1 on, as [first, end).
std::pair<std::size_t, std::size_t> visibleLines(std::size_t lines, const LineView& view) {
    if (lines < 2)
        return {1, 1};
    const double lo = std::max(1.0, std::floor(view.first));
    const double hi = std::min(double(lines), std::ceil(view.first + view.count));
    if (!(hi > lo))
        return {1, 1};
    return {static_cast<std::size_t>(lo), static_cast<std::size_t>(hi)};
}

} // namespace

std::vector<BarColumn> barColumns(std::span<const double> magnitudes, const LineView& view, double x,
                                  double width) {
    std::vector<BarColumn> out;
    const auto [first, end] = visibleLines(magnitudes.size(), view);
    if (first >= end || !(width > 0.0))
        return out;
    // A 500-pixel plot showing 2000 lines gives 0.25, about four lines per column.
    const double lineWidth = width / view.count;
    if (lineWidth >= 1.0) {
        out.reserve(end - first);
        for (std::size_t i = first; i < end; ++i)
            out.push_back({i, i, magnitudes[i], view.toX(double(i), x, width), lineWidth + 0.5});
        return out;
    }
    out.reserve(static_cast<std::size_t>(width) + 2);
    double column = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t i = first; i < end; ++i) {
        const double c = std::floor(view.toX(double(i), x, width));
        const double v = magnitudes[i];
        // A line joins only the column just before it. A NaN that opens a column counts as 0, and
        // a later NaN never wins the maximum.
        if (c != column) {
            column = c;
            out.push_back({i, i, std::isnan(v) ? 0.0 : v, c, 1.0});
            continue;
        }
        BarColumn& b = out.back();
        b.last = i;
        if (v > b.value)
            b.value = v;
    }
    return out;
}

std::vector<PlotPoint> coherencePath(std::span<const double> coherence, const LineView& view, const PlotRect& r) {
    std::vector<PlotPoint> out;
    out.push_back({double(r.x), double(r.y + r.height)});
    auto [first, end] = visibleLines(coherence.size(), view);
    if (first >= end)
        return out;
    // One line before the view so the curve enters it from the left.
    if (first > 1)
        --first;
    const auto yOf = [&](double c) {
        // Coherence 1 maps to the top and 0 to the bottom, clamped to [-1, 2], with non-finite
        // values at the bottom. With y 10 and height 200, coherence 0.75 gives 60.
        return r.y + (1.0 - (std::isfinite(c) ? std::clamp(c, -1.0, 2.0) : 0.0)) * r.height;
    };
    const double lineWidth = r.width / view.count;
    if (lineWidth >= 1.0) {
        out.reserve(end - first + 1);
        for (std::size_t i = first; i < end; ++i)
            out.push_back({view.toX(double(i) + 0.5, r.x, r.width), yOf(coherence[i])});
        return out;
    }
    out.reserve(2 * static_cast<std::size_t>(r.width) + 4);
    double column = std::numeric_limits<double>::quiet_NaN();
    // Within a column, lo is the line drawn lowest (largest y) and hi the one drawn highest. Ties
    // keep the earlier line.
    std::size_t lo = 0;
    std::size_t hi = 0;
    const auto flush = [&]() {
        // A column's one or two points sit at its middle in line order, so the polyline follows
        // the data.
        const double cx = column + 0.5;
        const double ylo = yOf(coherence[lo]);
        const double yhi = yOf(coherence[hi]);
        if (lo == hi) {
            out.push_back({cx, ylo});
        } else if (lo < hi) {
            out.push_back({cx, ylo});
            out.push_back({cx, yhi});
        } else {
            out.push_back({cx, yhi});
            out.push_back({cx, ylo});
        }
    };
    for (std::size_t i = first; i < end; ++i) {
        const double c = std::floor(view.toX(double(i) + 0.5, r.x, r.width));
        if (c != column) {
            if (!std::isnan(column))
                flush();
            column = c;
            lo = hi = i;
            continue;
        }
        if (yOf(coherence[i]) > yOf(coherence[lo]))
            lo = i;
        if (yOf(coherence[i]) < yOf(coherence[hi]))
            hi = i;
    }
    // The last column is still open after the loop.
    if (!std::isnan(column))
        flush();
    return out;
}

} // namespace zel
