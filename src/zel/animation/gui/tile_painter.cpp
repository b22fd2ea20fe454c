/*
 * Paints every animation tile into its own clipped part of a drawing context. paint gets the tile
 * plans through a cache and computes one scale shared by all tiles. It computes moving positions
 * once for each distinct tile, then draws each tile and finally the grid. In strobe mode each
 * tile's mesh is drawn into a bitmap kept between paints, so earlier frames stay visible until the
 * picture is cleared. The free functions draw the caption, the scale ruler and the tile frames on
 * whatever context they are given.
 */
#include "zel/animation/gui/tile_painter.h"

#include <algorithm>

#include <wx/dcmemory.h>

#include "zel/animation/tile_marks.h"
#include "zel/display/gui/colour.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/scene.h"
#include "zel/editing/number_format.h"

namespace zel {

void TilePainter::paint(DrawCtx& ctx, const EditorMesh& model, const TileGrid& grid,
                        const AnimationParams& params) {
    // When the number of tiles changes, every strobe picture is dropped; drawTile then makes new
    // bitmaps and clears them.
    if (strobeImages_.size() != grid.tiles.size())
        strobeImages_.assign(grid.tiles.size(), wxBitmap());
    const std::vector<MotionPlan>& plans = plansFor(model, grid, params.amplitudeType);
    // One scale for all tiles, so they stay comparable.
    const double scale = vibrationScaleFactor(model, plans, params);
    // Tiles that show the same frequencies of the same set (a tile just split off, say) share
    // their positions.
    const TileList& tiles = grid.tiles;
    std::vector<std::vector<glm::vec3>>& positions = positions_;
    positions.resize(tiles.size());
    // positionsOf[i] is the index of the first tile equal to tile i. For tiles A, B, A this gives
    // 0, 1, 0, so positions are computed twice and tile 2 reuses tile 0's.
    std::vector<std::size_t> positionsOf(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        positionsOf[i] = static_cast<std::size_t>(
            std::find(tiles.begin(), tiles.begin() + static_cast<std::ptrdiff_t>(i), tiles[i]) -
            tiles.begin());
        if (positionsOf[i] == i)
            deformedPositions(model, plans[i], params, scale, positions[i]);
    }
    for (unsigned x = 0; x < grid.tilesX; ++x) {
        for (unsigned y = 0; y < grid.tilesY; ++y) {
            // Tiles are stored row by row with x varying fastest: in a 3×2 grid, tile (2, 1) is
            // index 2 + 1·3 = 5.
            const std::size_t i = x + std::size_t{y} * grid.tilesX;
            drawTile(ctx, model, grid, params, positions[positionsOf[i]], scale, x, y);
        }
    }
    drawTileGrid(ctx, grid);
    // The next paint clears a strobe picture when strobe was off this time or the context matrix
    // differs from the one kept here.
    strobeMatrixValid_ = params.strobe;
    strobeMatrix_ = ctx.matrix;
}

const std::vector<MotionPlan>& TilePainter::plansFor(const EditorMesh& model, const TileGrid& grid,
                                                     AmplitudeType type) {
    const EditorMesh& cached = plans_.model;
    // The cache counts as current when the frequencies, directions and vertices sit at the same
    // addresses as in the kept copy, the tiles are equal and the quantity shown is the same.
    const bool same = plans_.valid && &cached.animFreqs() == &model.animFreqs() &&
                      &cached.dirs() == &model.dirs() && &cached.vertices() == &model.vertices() &&
                      plans_.tiles == grid.tiles && plans_.type == type;
    if (!same) {
        plans_.model = model;
        plans_.tiles = grid.tiles;
        plans_.type = type;
        plans_.plans.clear();
        // One plan per tile, in the order of grid.tiles, which paint indexes by tile.
        for (const Tile& tile : grid.tiles)
            plans_.plans.push_back(planMotion(model, tile, type));
        plans_.valid = true;
    }
    return plans_.plans;
}

void TilePainter::drawTile(DrawCtx& ctx, const EditorMesh& model, const TileGrid& grid,
                           const AnimationParams& params, const std::vector<glm::vec3>& positions,
                           double scale, unsigned x, unsigned y) {
    const float fullWidth = ctx.width;
    const float fullHeight = ctx.height;
    // Each tile gets an equal share of the canvas: 800 pixels in 4 columns gives 200 per tile.
    // ctx.width and ctx.height are set to the tile's size, so the ruler and caption measure
    // against the tile, and are restored at the end.
    const float w = fullWidth / static_cast<float>(grid.tilesX);
    const float h = fullHeight / static_cast<float>(grid.tilesY);
    const Tile& tile = grid.at(x, y);
    ctx.width = w;
    ctx.height = h;
    ctx.pushState();
    // Clipping and translating let the tile draw from its own origin without spilling into its
    // neighbours.
    ctx.clip(static_cast<float>(x) * w, static_cast<float>(y) * h, w, h);
    ctx.translate(static_cast<float>(x) * w, static_cast<float>(y) * h);

    if (params.strobe) {
        bool clear = !strobeMatrixValid_ || strobeMatrix_ != ctx.matrix;
        wxBitmap& picture = strobeImages_[x + std::size_t{y} * grid.tilesX];
        // A bitmap needs at least one pixel per side, even for a tile narrower than a pixel.
        const int pw = std::max(static_cast<int>(w), 1);
        const int ph = std::max(static_cast<int>(h), 1);
        // A tile whose size changed gets a new, cleared picture.
        if (!picture.IsOk() || picture.GetWidth() != pw || picture.GetHeight() != ph) {
            picture = wxBitmap(pw, ph);
            clear = true;
        }
        {
            // The memory DC lives only in this block, so it releases the bitmap before the bitmap
            // is drawn onto ctx.
            wxMemoryDC dc(picture);
            dc.SetBackground(wxBrush(toWxColour(ctx.settings.backgroundColor)));
            // Without clearing, earlier positions stay in the picture and the new mesh is drawn
            // over them.
            if (clear)
                dc.Clear();
            const std::shared_ptr<DrawCtx> into = ctx.createForDc(dc);
            drawMeshStandardAt(*into, model, positions, &topology_);
        }
        ctx.drawBitmap(picture, 0.0f, 0.0f);
    }

    drawBackground(ctx, model);
    drawScaleRuler(ctx, params.amplitudeType, scale);
    drawTileCaption(ctx, model, tile);
    if (params.showOriginal) {
        const Settings& s = ctx.settings;
        // For the rest-position outline, vertices and edges are forced on and directions off, all
        // in originalColor. The caller's flags are put back afterwards.
        ViewFlags flags = ctx.flags;
        const ViewFlags saved = flags;
        flags.showVertices = flags.showEdges = true;
        flags.showDirs = false;
        ctx.flags = flags;
        drawMeshWith(
            ctx, model, [&s](const Vertex&) { return s.originalColor; },
            [&s](const Edge&) { return s.originalColor; }, [&s](const Dir&) { return s.originalColor; },
            vertexPosition, &topology_);
        ctx.flags = saved;
    }
    // In strobe mode the moving mesh is already in the picture.
    if (!params.strobe)
        drawMeshStandardAt(ctx, model, positions, &topology_);

    ctx.popState();
    ctx.width = fullWidth;
    ctx.height = fullHeight;
}

void drawTileCaption(DrawCtx& ctx, const EditorMesh& model, const Tile& tile) {
    wxString text = tileCaption(model, tile);
    if (text.empty())
        return;
    ctx.setTextColor(ctx.settings.rulerColor);
    // The caption may use the tile width minus the 10-pixel inset and a direction-length margin on
    // each side: a 200-pixel tile with dirLength 20 leaves 150.
    const float available = (ctx.width - 10.0f) - 2.0f * static_cast<float>(ctx.settings.dirLength);
    const std::vector<float> extents = ctx.partialTextExtents(text);
    const std::vector<float> dots = ctx.partialTextExtents("...");
    // captionCut gets the text's per-character extents and the width of "..."; when it returns a
    // count, only that many characters are kept, followed by "...".
    if (const auto keep = captionCut(extents, dots.empty() ? 0.0f : dots.back(), available))
        text = text.Left(*keep) + "...";
    ctx.drawText(text, 10.0f, 10.0f);
}

void drawScaleRuler(DrawCtx& ctx, AmplitudeType shown, double scale) {
    const Settings& settings = ctx.settings;
    const auto ruler = scaleRuler(displayUnitSize(shown, settings), scale, ctx.camera.scale);
    if (!ruler)
        return;
    const float l = static_cast<float>(ruler->length);
    // The ruler lies 10 pixels above the tile's bottom, with 2-pixel end ticks. Its label starts
    // 10 pixels past the ruler's right end.
    const float yb = ctx.height - 10.0f;
    ctx.setPen(settings.rulerColor);
    ctx.setTextColor(settings.rulerColor);
    ctx.drawLine(10.0f, yb, 10.0f + l, yb);
    ctx.drawLine(10.0f, yb - 2.0f, 10.0f, yb + 2.0f);
    ctx.drawLine(10.0f + l, yb + 2.0f, 10.0f + l, yb - 2.0f);
    ctx.drawText(wxString::Format("%s %s", formatNumber(ruler->value), displayUnitName(shown, settings)),
                 l + 20.0f, yb - 10.0f);
}

void drawTileGrid(DrawCtx& ctx, const TileGrid& grid) {
    const float w = ctx.width / static_cast<float>(grid.tilesX);
    const float h = ctx.height / static_cast<float>(grid.tilesY);
    ctx.setPen(ctx.settings.tileInactiveColor, 1);
    for (unsigned i = 1; i < grid.tilesX; ++i)
        ctx.drawLine(static_cast<float>(i) * w, 0.0f, static_cast<float>(i) * w, ctx.height);
    for (unsigned j = 1; j < grid.tilesY; ++j)
        ctx.drawLine(0.0f, static_cast<float>(j) * h, ctx.width, static_cast<float>(j) * h);
    // With a single tile there are no dividing lines and no active frame.
    if (grid.tilesX == 1 && grid.tilesY == 1)
        return;
    ctx.clearBrush();
    ctx.setPen(ctx.settings.tileActiveColor, 2);
    // The 1-pixel inset keeps the 2-pixel frame inside the active tile.
    ctx.drawRectangle(static_cast<float>(grid.activeX) * w + 1.0f, static_cast<float>(grid.activeY) * h + 1.0f,
                      w - 1.0f, h - 1.0f);
}

} // namespace zel
