#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <wx/string.h>

#include "zel/display/gui/draw_ctx.h"

namespace zel {

// Point markers around (sx, sy); size is the radius in pixels.
void drawCircleMarker(DrawCtx& ctx, double size, float sx, float sy);
void drawCrossMarker(DrawCtx& ctx, double size, float sx, float sy);
void drawSquareMarker(DrawCtx& ctx, double size, float sx, float sy);

// A point: the marker of the point style, factor times the point size, and its label when point
// labels are shown (to the upper left when left is set). Callers may pass an empty label while
// labels are hidden.
void drawVertexGlyph(DrawCtx& ctx, const glm::vec3& p, Color color, bool left, double factor,
                     const wxString& label);
// The same with p projected already (at is ctx.project(p)).
void drawVertexGlyphAt(DrawCtx& ctx, const glm::vec2& at, Color color, bool left, double factor,
                       const wxString& label);

// A direction at p: a line of the direction length, and its label when direction labels are shown.
void drawDirGlyph(DrawCtx& ctx, const wxString& label, const glm::vec3& p, const glm::vec3& dir,
                  Color color);
// The same with p projected already (at is ctx.project(p)).
void drawDirGlyphAt(DrawCtx& ctx, const wxString& label, const glm::vec3& p, const glm::vec2& at,
                    const glm::vec3& dir, Color color);

void drawEdgeLine(DrawCtx& ctx, int width, const glm::vec3& a, const glm::vec3& b, Color color);
// The same between ends projected already.
void drawEdgeLineAt(DrawCtx& ctx, int width, const glm::vec2& a, const glm::vec2& b, Color color);

// The XY grid around the origin and the positive axis rays out to the border of the area.
void drawGrid(DrawCtx& ctx);

// The small axis cross in the top-right corner; labels nearer the viewer are larger.
void drawOrientationAxes(DrawCtx& ctx);

} // namespace zel
