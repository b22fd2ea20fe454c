#include "zel/display/gui/glyphs.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

namespace zel {

namespace {

constexpr int GLYPH_PEN_WIDTH = 2;
// The grid's lines are at most this far apart on the screen, and at least 40 % of it.
constexpr double GRID_MAX_SPACING = 100.0;
// How far the grid reaches, as a share of the larger side of the area, each way from the origin.
constexpr double GRID_REACH = 0.7;
// An axis seen nearly end-on (shorter than this share of the scale) has no ray: its direction on
// the screen would be noise.
constexpr double AXIS_RAY_MIN_SHARE = 0.15;
// How much nearer orientation-axis labels grow (and farther ones shrink).
constexpr double AXIS_LABEL_DEPTH_SCALING = 0.2;
constexpr float AXIS_LABEL_GAP = 2.0f;

const std::array<glm::vec3, 3> UNIT_AXES{glm::vec3(1, 0, 0), glm::vec3(0, 1, 0),
                                         glm::vec3(0, 0, 1)};

// A zoom of zero, below zero or not a number leaves nothing to lay a grid or axes out with.
bool usableScale(double scale) {
    return scale > 0.0 && std::isfinite(scale);
}

void drawLineBetween(DrawCtx& ctx, const glm::vec2& a, const glm::vec2& b) {
    ctx.drawLine(a.x, a.y, b.x, b.y);
}

// The axis ray from the origin o along v, cut at the border of the drawing area.
void drawAxisRay(DrawCtx& ctx, const glm::vec2& o, const glm::vec2& v) {
    float t0;
    float t1;
    if (std::abs(v.x) > std::abs(v.y)) {
        t0 = (0.0f - o.x) / v.x;
        t1 = (ctx.width - o.x) / v.x;
    } else {
        t0 = (0.0f - o.y) / v.y;
        t1 = (ctx.height - o.y) / v.y;
    }
    t0 = std::max(t0, 0.0f);
    t1 = std::max(t1, 0.0f);
    drawLineBetween(ctx, o + t0 * v, o + t1 * v);
}

} // namespace

void drawCircleMarker(DrawCtx& ctx, double size, float sx, float sy) {
    const float d = static_cast<float>(2.0 * size);
    ctx.drawEllipse(static_cast<float>(sx - (size - 0.5)), static_cast<float>(sy - (size - 0.5)), d,
                    d);
}

void drawCrossMarker(DrawCtx& ctx, double size, float sx, float sy) {
    const double d = size * std::sqrt(0.5);
    const float left = static_cast<float>(sx - d);
    const float right = static_cast<float>(sx + d);
    const float top = static_cast<float>(sy - d);
    const float bottom = static_cast<float>(sy + d);
    ctx.drawLine(left, top, right, bottom);
    ctx.drawLine(left, bottom, right, top);
}

void drawSquareMarker(DrawCtx& ctx, double size, float sx, float sy) {
    const float d = static_cast<float>(2.0 * size);
    ctx.drawRectangle(static_cast<float>(sx - size), static_cast<float>(sy - size), d, d);
}

void drawVertexGlyph(DrawCtx& ctx, const glm::vec3& p, Color color, bool left, double factor,
                     const wxString& label) {
    drawVertexGlyphAt(ctx, ctx.project(p), color, left, factor, label);
}

void drawVertexGlyphAt(DrawCtx& ctx, const glm::vec2& at, Color color, bool left, double factor,
                       const wxString& label) {
    ctx.setPen(color, GLYPH_PEN_WIDTH);
    ctx.setBrush(color);
    const double size = ctx.settings.vertexSize * 0.5 * factor;
    switch (ctx.settings.vertexStyle) {
    case Settings::VertexStyle::CIRCLE:
        drawCircleMarker(ctx, size, at.x, at.y);
        break;
    case Settings::VertexStyle::CROSS:
        drawCrossMarker(ctx, size, at.x, at.y);
        break;
    case Settings::VertexStyle::SQUARE:
        drawSquareMarker(ctx, size, at.x, at.y);
        break;
    }
    if (ctx.flags.showVertexLabels) {
        ctx.setTextColor(color);
        const glm::vec2 l = ctx.vertexLabelPosAt(at, factor, left);
        ctx.drawText(label, l.x, l.y);
    }
}

void drawDirGlyph(DrawCtx& ctx, const wxString& label, const glm::vec3& p, const glm::vec3& dir,
                  Color color) {
    drawDirGlyphAt(ctx, label, p, ctx.project(p), dir, color);
}

void drawDirGlyphAt(DrawCtx& ctx, const wxString& label, const glm::vec3& p, const glm::vec2& s,
                    const glm::vec3& dir, Color color) {
    const glm::vec2 t = ctx.dirTipBetween(s, ctx.project(p + dir));
    ctx.setPen(color, GLYPH_PEN_WIDTH);
    drawLineBetween(ctx, s, t);
    if (ctx.flags.showDirLabels) {
        ctx.setTextColor(color);
        const glm::vec2 l = ctx.dirLabelPosAt(t);
        ctx.drawText(label, l.x, l.y);
    }
}

void drawEdgeLine(DrawCtx& ctx, int width, const glm::vec3& a, const glm::vec3& b, Color color) {
    ctx.setPen(color, width);
    drawLineBetween(ctx, ctx.project(a), ctx.project(b));
}

void drawEdgeLineAt(DrawCtx& ctx, int width, const glm::vec2& a, const glm::vec2& b, Color color) {
    ctx.setPen(color, width);
    drawLineBetween(ctx, a, b);
}

void drawGrid(DrawCtx& ctx) {
    const double scale = ctx.camera.scale;
    if (!usableScale(scale))
        return;
    ctx.setPen(ctx.settings.gridColor, 1);

    // The largest of 1, 2 or 5 times a power of ten that stays below 100 pixels on the screen.
    const float metresPer100 = 100.0f / static_cast<float>(scale);
    double step = std::pow(10.0, std::floor(std::log(metresPer100) / std::log(10.0f)));
    if (step * scale * 5 < GRID_MAX_SPACING)
        step *= 5;
    else if (step * scale * 2 < GRID_MAX_SPACING)
        step *= 2;

    const double reach = std::max(ctx.width, ctx.height) / (step * scale) * GRID_REACH;
    // The spacing is at least 40 pixels, so a real drawing area never asks for a huge count.
    if (reach >= 0.0 && reach < 1e6) {
        const int n = static_cast<int>(reach);
        const float far = static_cast<float>(n * step);
        for (int i = -n; i <= n; ++i) {
            const float at = static_cast<float>(i * step);
            drawLineBetween(ctx, ctx.project(-far, at, 0.0f), ctx.project(far, at, 0.0f));
            drawLineBetween(ctx, ctx.project(at, -far, 0.0f), ctx.project(at, far, 0.0f));
        }
    }

    ctx.setPen(ctx.settings.axesColor, 1);
    const glm::vec2 o = ctx.project(0.0f, 0.0f, 0.0f);
    for (const glm::vec3& axis : UNIT_AXES) {
        const glm::vec2 v = ctx.project(axis) - o;
        if (glm::length(v) > AXIS_RAY_MIN_SHARE * scale && v != glm::vec2(0.0f))
            drawAxisRay(ctx, o, v);
    }
}

void drawOrientationAxes(DrawCtx& ctx) {
    const double scale = ctx.camera.scale;
    if (!usableScale(scale))
        return;
    const double length = ctx.settings.axesLength;
    const glm::vec2 centre(static_cast<float>(ctx.width - 1.5 * length),
                           static_cast<float>(1.5 * length));
    const double k = length / scale;
    const Color color = ctx.settings.axesColor;
    ctx.setPen(color, 1);

    // Axis names are symbols, the same in every language.
    static const wxString labels[3] = {"x", "y", "z"};
    const glm::vec3 o = ctx.projectWithDepth(glm::vec3(0.0f));
    for (std::size_t i = 0; i < UNIT_AXES.size(); ++i) {
        const glm::vec3 d = ctx.projectWithDepth(UNIT_AXES[i]) - o;
        const glm::vec2 end(static_cast<float>(centre.x + k * d.x),
                            static_cast<float>(centre.y + k * d.y));
        ctx.setScaledFont(color, 1.0 - d.z * AXIS_LABEL_DEPTH_SCALING / scale);
        drawLineBetween(ctx, centre, end);
        ctx.drawText(labels[i], end.x + AXIS_LABEL_GAP, end.y);
    }
}

} // namespace zel
