#pragma once

#include <vector>

#include <glm/mat4x4.hpp>
#include <wx/bitmap.h>

#include "zel/animation/motion.h"
#include "zel/animation/tile_grid.h"
#include "zel/display/gui/scene.h"

namespace zel {

class DrawCtx;

// Paints the tiles of an animation on a drawing context: each tile's moving model, its caption
// and scale ruler, and the grid. The animation window paints the canvas with it, and zel-tool an
// animated image without any window. Between paints it keeps the motion plans (made again only
// when the model value, the tiles or the quantity shown change) and the strobe pictures.
class TilePainter {
public:
    void paint(DrawCtx& ctx, const EditorMesh& model, const TileGrid& grid, const AnimationParams& params);
    // The tiles changed their number or their sizes: the strobe pictures start again.
    void resetStrobe() { strobeImages_.clear(); }

private:
    const std::vector<MotionPlan>& plansFor(const EditorMesh& model, const TileGrid& grid, AmplitudeType type);
    // positions: where the tile's points are drawn at this moment.
    void drawTile(DrawCtx& ctx, const EditorMesh& model, const TileGrid& grid, const AnimationParams& params,
                  const std::vector<glm::vec3>& positions, double scale, unsigned x, unsigned y);

    // The strobe pictures of the tiles, in the order of the tiles.
    std::vector<wxBitmap> strobeImages_;
    glm::mat4 strobeMatrix_{1.0f};
    bool strobeMatrixValid_ = false;
    struct PlanCache {
        EditorMesh model; // kept, so its parts stay where they are while they are compared
        TileList tiles;
        AmplitudeType type = AmplitudeType::VELOCITY;
        std::vector<MotionPlan> plans;
        bool valid = false;
    };
    PlanCache plans_;
    // Each tile's positions of the last paint, their memory used again by the next.
    std::vector<std::vector<glm::vec3>> positions_;
    // Where the lines' ends and the directions' points are in the point list of the model drawn,
    // found by name once per model rather than once per tile and frame.
    MeshTopology topology_;
};

// The caption of the tile at (10, 10), cut with "..." where it would reach the directions'
// margin of the tile.
void drawTileCaption(DrawCtx& ctx, const EditorMesh& model, const Tile& tile);
// The scale ruler at the bottom left of the tile; nothing when nothing moves (scale 0).
void drawScaleRuler(DrawCtx& ctx, AmplitudeType shown, double scale);
// The lines between the tiles and, unless there is only one, the frame of the active tile.
void drawTileGrid(DrawCtx& ctx, const TileGrid& grid);

} // namespace zel
