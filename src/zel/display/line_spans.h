#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zel {

// A rectangle of pixels: left and top inclusive, right and bottom not.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

namespace line_spans_detail {

// The smallest whole number not below v (v is well within the int range here).
inline int ceilInt(double v) {
    const int i = static_cast<int>(v);
    return i + (v > i ? 1 : 0);
}

// One side of the rectangle as x = x0 + (y - y0) * step, crossing the middles of the rows
// first <= y < end (a middle on a corner counts for both sides that meet there).
struct Side {
    double x0, y0, step;
    int first, end;

    double at(double middle) const { return x0 + (middle - y0) * step; }
    // The first pixel whose middle is not left of the side in row y. Every operation on the way
    // rounds monotonically, so along the rows this never turns back: it only grows where the
    // side leans right going down, and only shrinks where it leans left.
    int pixel(int y) const { return ceilInt(at(y + 0.5) - 0.5); }
};

// A side's pixel over the rows of a band, with the row where it next changes. Near-upright
// sides change their pixel every few rows only: the row of the change is estimated from the
// side's equation and settled by the exact pixel on both sides of it.
class SideWalk {
public:
    SideWalk(const Side& side, int row, int end)
        : side_(side), end_(end), inverse_(side.step != 0.0 ? 1.0 / side.step : 0.0) {
        settle(row);
    }
    int pixel() const { return pixel_; }
    int nextChange() const { return next_; }
    // Moves to the row where the pixel changes.
    void advance() { settle(next_); }

private:
    void settle(int row) {
        pixel_ = side_.pixel(row);
        if (side_.step == 0.0 || row + 1 >= end_) {
            next_ = end_;
            return;
        }
        // The middle where the side crosses the middle between this pixel and the next one in
        // the direction it leans.
        const double edge = side_.step > 0.0 ? pixel_ + 0.5 : pixel_ - 0.5;
        const double estimate = (edge - side_.x0) * inverse_ + side_.y0 - 0.5;
        int at = end_;
        if (estimate <= row + 1)
            at = row + 1;
        else if (estimate < end_)
            at = static_cast<int>(estimate);
        while (at < end_ && side_.pixel(at) == pixel_)
            ++at;
        while (at - 1 > row && side_.pixel(at - 1) != pixel_)
            --at;
        next_ = at;
    }

    const Side& side_;
    int end_;
    double inverse_;
    int pixel_ = 0;
    int next_ = 0;
};

} // namespace line_spans_detail

// Rows are looked at in blocks of this many (aligned to multiples of it) when the caller can say
// that a block's pixels need no drawing, and in large blocks of several blocks before that.
inline constexpr int LINE_BLOCK_ROWS = 8;
inline constexpr int LINE_BLOCK_ROWS_PER_LARGE = 4;

// The pixels a line of the given width between two pixel positions covers when it is drawn
// without anti-aliasing, as the toolkit draws it: the rectangle around the segment with square
// ends flush with its ends (a line of odd width runs through the middle of its pixels), and every
// pixel whose middle lies inside, counting the left and top edges in and the right and bottom ones
// out. Calls run(yFrom, yTo, x0, x1) for runs of rows yFrom <= y < yTo, top to bottom, that each
// have the pixels x0 <= x < x1 inside the clip (no run is empty). A line whose ends are the same
// point, or with a width below 1, covers nothing.
//
// covered(yFrom, yTo, x0, x1) may answer true when drawing into that rectangle of pixels (inside
// the clip, not empty) would change nothing; the line's runs in those rows are then left out.
// Where many lines cross the same pixels, most of each line is found drawn already. It is asked
// about blocks of rows, with the box of the line's pixels there; coveredRoughly likewise, before
// that, about large blocks, with a box a little wider than the line's pixels (a cheap question
// that mostly answers where lines pile up). Bands of up to SHORT_BAND rows, as at a line's ends,
// are laid row by row without either question.
//
// Long lines are the common case in large models, so the work per row is kept small: the rows are
// split once into bands that cross the same sides of the rectangle; a row then looks only at the
// two sides that bound it, with the same arithmetic as if it crossed every side, and where both
// sides are near upright, their pixels are found only in the rows where they change.
inline constexpr int SHORT_BAND = 4;

template <class RunFn, class CoveredFn, class RoughFn>
void forEachLineRun(int x1, int y1, int x2, int y2, int width, const PixelRect& clip,
                    RunFn&& run, CoveredFn&& covered, RoughFn&& coveredRoughly) {
    using line_spans_detail::ceilInt;
    using line_spans_detail::Side;
    using line_spans_detail::SideWalk;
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
    // Rows whose middle y + 0.5 lies in [top, bottom).
    const int firstRow = std::max(clip.top, ceilInt(top - 0.5));
    const int endRow = std::min(clip.bottom, ceilInt(bottom - 0.5));
    if (firstRow >= endRow)
        return;

    // Pixels whose middle lies between the sides' crossings: the smaller pixel on, up to the
    // larger one.
    auto emit = [&](int yFrom, int yTo, int left, int right) {
        const int x0 = std::max(clip.left, left);
        const int xEnd = std::min(clip.right, right);
        if (x0 < xEnd)
            run(yFrom, yTo, x0, xEnd);
    };
    // Rows from..to between two sides, as the sides' pixels change or row by row.
    auto between = [&](const Side& p, const Side& q, int from, int to) {
        if (std::abs(p.step) < 0.5 && std::abs(q.step) < 0.5) {
            SideWalk wp(p, from, to);
            SideWalk wq(q, from, to);
            for (int y = from;;) {
                const int next = std::min(wp.nextChange(), wq.nextChange());
                emit(y, next, std::min(wp.pixel(), wq.pixel()), std::max(wp.pixel(), wq.pixel()));
                y = next;
                if (y == to)
                    break;
                if (wp.nextChange() == y)
                    wp.advance();
                if (wq.nextChange() == y)
                    wq.advance();
            }
            return;
        }
        for (int y = from; y < to; ++y) {
            const int xp = p.pixel(y);
            const int xq = q.pixel(y);
            emit(y, y + 1, std::min(xp, xq), std::max(xp, xq));
        }
    };
    // The rows from..to between two sides.
    auto twoSides = [&](const Side& p, const Side& q, int from, int to) {
        if (to - from <= SHORT_BAND) {
            // A band of a few rows (most often where a line's end crosses them): its rows are
            // laid row by row, which costs less than finding their blocks' boxes.
            for (int y = from; y < to; ++y) {
                const int xp = p.pixel(y);
                const int xq = q.pixel(y);
                emit(y, y + 1, std::min(xp, xq), std::max(xp, xq));
            }
            return;
        }
        // Where the caller may know the pixels drawn: large blocks, then blocks. Along each
        // side the pixel only moves one way, so a block's pixels lie between the sides'
        // pixels in its first and last rows. Those come from the sides' positions in fixed
        // point, found once per large block and then a step per row: they drift from the
        // exact ones by far less than 1/4096 of a pixel, so a position that is not that near
        // a pixel's edge gives its pixel, and only the others are worked out exactly. A large
        // block is first asked about roughly: from a pixel left of the least position to two
        // right of the most, which holds every pixel the exact positions could give.
        constexpr int FRACTION = 24;
        constexpr std::int64_t ONE = std::int64_t{1} << FRACTION;
        constexpr std::int64_t NEAR = ONE >> 12;
        // Near-level sides cross a row or two: their steps would not fit.
        const bool stepped = std::abs(p.step) < 65536.0 && std::abs(q.step) < 65536.0;
        const std::int64_t pStep = stepped ? static_cast<std::int64_t>(p.step * ONE) : 0;
        const std::int64_t qStep = stepped ? static_cast<std::int64_t>(q.step * ONE) : 0;
        auto position = [&](const Side& side, int y) {
            return static_cast<std::int64_t>((side.at(y + 0.5) - 0.5) * static_cast<double>(ONE));
        };
        // The pixel of a side in row y at the given position, which is the side's there.
        auto clearOfEdge = [](std::int64_t at) {
            const std::int64_t fraction = at & (ONE - 1);
            return fraction > NEAR && fraction < ONE - NEAR;
        };
        auto pixelAt = [&](const Side& side, std::int64_t at, int y) -> std::int64_t {
            if (clearOfEdge(at))
                return (at >> FRACTION) + 1;
            return side.pixel(y);
        };
        constexpr int LARGE = LINE_BLOCK_ROWS * LINE_BLOCK_ROWS_PER_LARGE;
        for (int large = from; large < to;) {
            const int largeEnd = std::min(to, (large & -LARGE) + LARGE);
            std::int64_t pAt = 0, qAt = 0;
            if (stepped) {
                pAt = position(p, large);
                qAt = position(q, large);
                if (largeEnd - large > LINE_BLOCK_ROWS) {
                    const std::int64_t pEnd = pAt + (largeEnd - large) * pStep;
                    const std::int64_t qEnd = qAt + (largeEnd - large) * qStep;
                    const std::int64_t least =
                        std::min(std::min(pAt, pEnd), std::min(qAt, qEnd)) >> FRACTION;
                    const std::int64_t most =
                        (std::max(std::max(pAt, pEnd), std::max(qAt, qEnd)) >> FRACTION) + 2;
                    const int x0 = static_cast<int>(std::max<std::int64_t>(clip.left, least));
                    const int xEnd = static_cast<int>(std::min<std::int64_t>(clip.right, most));
                    if (x0 >= xEnd || coveredRoughly(large, largeEnd, x0, xEnd)) {
                        large = largeEnd;
                        continue;
                    }
                }
            }
            for (int block = large; block < largeEnd;) {
                const int blockEnd =
                    std::min(largeEnd, (block & -LINE_BLOCK_ROWS) + LINE_BLOCK_ROWS);
                const int last = blockEnd - 1;
                std::int64_t left, right;
                if (stepped) {
                    const std::int64_t pLast = pAt + (last - block) * pStep;
                    const std::int64_t qLast = qAt + (last - block) * qStep;
                    // The least and most positions give the least and most pixels, unless
                    // one of them is near a pixel's edge, where the ones near it could
                    // fall either way.
                    const std::int64_t least =
                        std::min(std::min(pAt, pLast), std::min(qAt, qLast));
                    const std::int64_t most =
                        std::max(std::max(pAt, pLast), std::max(qAt, qLast));
                    if (clearOfEdge(least) && clearOfEdge(most)) {
                        left = (least >> FRACTION) + 1;
                        right = (most >> FRACTION) + 1;
                    } else {
                        const std::int64_t p0 = pixelAt(p, pAt, block);
                        const std::int64_t p1 = pixelAt(p, pLast, last);
                        const std::int64_t q0 = pixelAt(q, qAt, block);
                        const std::int64_t q1 = pixelAt(q, qLast, last);
                        left = std::min(std::min(p0, p1), std::min(q0, q1));
                        right = std::max(std::max(p0, p1), std::max(q0, q1));
                    }
                    pAt = pLast + pStep;
                    qAt = qLast + qStep;
                } else {
                    const std::int64_t p0 = p.pixel(block);
                    const std::int64_t p1 = p.pixel(last);
                    const std::int64_t q0 = q.pixel(block);
                    const std::int64_t q1 = q.pixel(last);
                    left = std::min(std::min(p0, p1), std::min(q0, q1));
                    right = std::max(std::max(p0, p1), std::max(q0, q1));
                }
                const int x0 = static_cast<int>(std::max<std::int64_t>(clip.left, left));
                const int xEnd = static_cast<int>(std::min<std::int64_t>(clip.right, right));
                if (x0 < xEnd && !covered(block, blockEnd, x0, xEnd))
                    between(p, q, block, blockEnd);
                block = blockEnd;
            }
            large = largeEnd;
        }
    };

    // Mostly no side is level and no row's middle falls on a corner: then the top corner's two
    // sides bound the rows down to the first of the corners beside it, and each side after such
    // a corner takes the place of the one before it.
    const bool level = cy[0] == cy[1] || cy[1] == cy[2] || cy[2] == cy[3] || cy[3] == cy[0];
    if (!level) {
        int t = 0;
        for (int k = 1; k < 4; ++k)
            if (cy[k] < cy[t])
                t = k;
        const int u = (t + 1) & 3, b = (t + 2) & 3, v = (t + 3) & 3;
        // The rows from which the sides after the corners beside the top one bound the line.
        const int uRow = ceilInt(cy[u] - 0.5);
        const int vRow = ceilInt(cy[v] - 0.5);
        if (uRow + 0.5 != cy[u] && vRow + 0.5 != cy[v]) {
            auto side = [&](int i) {
                const int j = (i + 1) & 3;
                return Side{cx[i], cy[i], (cx[j] - cx[i]) / (cy[j] - cy[i]), firstRow, endRow};
            };
            const Side tu = side(t), ub = side(u), bv = side(b), vt = side(v);
            const int uFrom = std::clamp(uRow, firstRow, endRow);
            const int vFrom = std::clamp(vRow, firstRow, endRow);
            const int upper = std::min(uFrom, vFrom);
            const int lower = std::max(uFrom, vFrom);
            if (firstRow < upper)
                twoSides(tu, vt, firstRow, upper);
            if (upper < lower)
                twoSides(uFrom < vFrom ? ub : tu, uFrom < vFrom ? vt : bv, upper, lower);
            if (lower < endRow)
                twoSides(ub, bv, lower, endRow);
            return;
        }
    }

    // Level sides cross no row middle that the others do not.
    Side sides[4];
    int sideCount = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        if (cy[i] == cy[j])
            continue;
        const double yFrom = std::min(cy[i], cy[j]);
        const double yTo = std::max(cy[i], cy[j]);
        // Rows with yFrom <= y + 0.5 <= yTo. Subtracting a half is exact at these magnitudes, so
        // the first is the least whole number not below yFrom - 0.5 and the end the least one
        // above yTo - 0.5.
        int first = ceilInt(yFrom - 0.5);
        int end = ceilInt(yTo - 0.5);
        if (end + 0.5 <= yTo)
            ++end;
        first = std::clamp(first, firstRow, endRow);
        end = std::clamp(end, first, endRow);
        if (first < end)
            sides[sideCount++] = {cx[i], cy[i], (cx[j] - cx[i]) / (cy[j] - cy[i]), first, end};
    }

    // Band by band: from each limit to the next one above it.
    for (int from = firstRow; from < endRow;) {
        int to = endRow;
        for (int k = 0; k < sideCount; ++k) {
            if (sides[k].first > from)
                to = std::min(to, sides[k].first);
            if (sides[k].end > from)
                to = std::min(to, sides[k].end);
        }
        const Side* active[4];
        int activeCount = 0;
        for (int k = 0; k < sideCount; ++k)
            if (sides[k].first <= from && to <= sides[k].end)
                active[activeCount++] = &sides[k];
        if (activeCount == 2) {
            twoSides(*active[0], *active[1], from, to);
        } else if (activeCount > 0) {
            for (int y = from; y < to; ++y) {
                int left = active[0]->pixel(y);
                int right = left;
                for (int k = 1; k < activeCount; ++k) {
                    const int x = active[k]->pixel(y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
                emit(y, y + 1, left, right);
            }
        }
        from = to;
    }
}

template <class RunFn>
void forEachLineRun(int x1, int y1, int x2, int y2, int width, const PixelRect& clip,
                    RunFn&& run) {
    auto no = [](int, int, int, int) { return false; };
    forEachLineRun(x1, y1, x2, y2, width, clip, run, no, no);
}

// The same pixels row by row: span(y, x0, x1) for each row, top to bottom.
template <class SpanFn>
void forEachLineSpan(int x1, int y1, int x2, int y2, int width, const PixelRect& clip,
                     SpanFn&& span) {
    forEachLineRun(x1, y1, x2, y2, width, clip, [&](int yFrom, int yTo, int x0, int xEnd) {
        for (int y = yFrom; y < yTo; ++y)
            span(y, x0, xEnd);
    });
}

} // namespace zel
