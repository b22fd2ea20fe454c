#pragma once

#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "zel/display/gui/draw_ctx.h"

namespace zel {

using VertexColorFn = std::function<Color(const Vertex&)>;
using EdgeColorFn = std::function<Color(const Edge&)>;
using DirColorFn = std::function<Color(const Dir&)>;
// Where a point is drawn, in metres: its own coordinates, or displaced ones in an animation.
using PositionFn = std::function<glm::vec3(const Vertex&)>;

// Grid, orientation axes and the ref point, as the view flags ask.
void drawBackground(DrawCtx& ctx, const EditorMesh& mesh);

// Lines, then points, then directions, as the view flags ask, in the colours the functions give.
void drawMeshWith(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorFn& vertexColor,
                  const EdgeColorFn& edgeColor, const DirColorFn& dirColor,
                  const PositionFn& position);

// drawMeshWith with the i-th point of the model at positions[i] (an animation frame).
void drawMeshAt(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorFn& vertexColor,
                const EdgeColorFn& edgeColor, const DirColorFn& dirColor,
                const std::vector<glm::vec3>& positions);

// drawMeshWith in the usual colours: selected, else the element's own colour, else normal.
void drawMeshStandard(DrawCtx& ctx, const EditorMesh& mesh, const PositionFn& position);
void drawMeshStandardAt(DrawCtx& ctx, const EditorMesh& mesh, const std::vector<glm::vec3>& positions);

} // namespace zel
