#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// Where the ends of the lines and the points of the directions of a model are in its point
// list. Finding them by name costs more than drawing the lines of a large model, so a window
// keeps one for the model it shows, and each paint reuses it while the model's lists are the
// same ones.
class MeshTopology {
public:
    static constexpr std::uint32_t NONE = 0xffffffffu; // a name not in the point list

    // Finds the positions again unless the lists are the ones found last time.
    void update(const EditorMesh& mesh);
    // The points of each line (a, b, a, b, ...) and of each direction, by index.
    const std::vector<std::uint32_t>& edgeEnds() const { return edgeEnds_; }
    const std::vector<std::uint32_t>& dirPoints() const { return dirPoints_; }
    // Each direction's unit vector (dirVector), found with the positions.
    const std::vector<glm::vec3>& dirVectors() const { return dirVectors_; }
    // The points' own coordinates (vertexPosition), found at the first call after an update
    // that found the positions again.
    const std::vector<glm::vec3>& ownPositions();

    // The elements' own colours and line widths, side by side, as a paint in the usual colours
    // reads them while nothing is selected (found at the first call after an update that found
    // the positions again): reading them from the elements themselves, tens of bytes apart, costs
    // a large model more than choosing the colours.
    struct Looks {
        std::vector<std::optional<Color>> vertexColors;
        std::vector<std::optional<Color>> edgeColors;
        std::vector<std::int32_t> edgeWidths; // -1: the width the settings give
        std::vector<std::optional<Color>> dirColors;
    };
    const Looks& looks();

private:
    std::optional<EditorMesh> mesh_; // keeps the lists compared against alive
    std::vector<glm::vec3> ownPositions_;
    bool ownPositionsKnown_ = false;
    Looks looks_;
    bool looksKnown_ = false;
    std::vector<std::uint32_t> edgeEnds_;
    std::vector<std::uint32_t> dirPoints_;
    std::vector<glm::vec3> dirVectors_;
};

// Lines, then points, then directions, as the view flags ask, in the colours the functions give.
void drawMeshWith(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorFn& vertexColor,
                  const EdgeColorFn& edgeColor, const DirColorFn& dirColor,
                  const PositionFn& position, MeshTopology* topology = nullptr);

// drawMeshWith with the i-th point of the model at positions[i] (an animation frame).
void drawMeshAt(DrawCtx& ctx, const EditorMesh& mesh, const VertexColorFn& vertexColor,
                const EdgeColorFn& edgeColor, const DirColorFn& dirColor,
                const std::vector<glm::vec3>& positions, MeshTopology* topology = nullptr);

// drawMeshWith in the usual colours: selected, else the element's own colour, else normal.
// A topology kept by the caller saves finding the points by name on every paint.
void drawMeshStandard(DrawCtx& ctx, const EditorMesh& mesh, const PositionFn& position,
                      MeshTopology* topology = nullptr);
// The same with every point at its own coordinates (vertexPosition), which the topology keeps
// too between paints.
void drawMeshStandard(DrawCtx& ctx, const EditorMesh& mesh, MeshTopology& topology);
void drawMeshStandardAt(DrawCtx& ctx, const EditorMesh& mesh, const std::vector<glm::vec3>& positions,
                        MeshTopology* topology = nullptr);

} // namespace zel
