/*
 * Carries out the tile grid's edits as functions that take the grid by value and return the
 * changed copy, so the caller's grid stays as it was. Splits rebuild the row-major list with the
 * active column or row doubled; the copy goes after the original, so the active indices still name
 * the original tile. Unsplits drop the active column or row and move the active index back by one.
 * The set and tick edits change only set names or the active tile's ids, checked against the
 * model's animation frequencies.
 */
#include "zel/animation/tile_grid.h"

#include <algorithm>
#include <cmath>

#include <wx/debug.h>

namespace zel {

bool TileGrid::valid() const {
    return tiles.size() == std::size_t{tilesX} * tilesY && activeX < tilesX && activeY < tilesY;
}

Tile& TileGrid::at(unsigned x, unsigned y) {
    wxASSERT_MSG(x < tilesX && y < tilesY, "tileX < this->tilesX && tileY < this->tilesY");
    wxASSERT_MSG(tilesX * tilesY == tiles.size(), "this->tilesX * this->tilesY == this->tiles.size()");
    // y is widened before the product, so the index is computed in std::size_t; e.g. 3 columns,
    // tile (2, 1) is tiles[2 + 1 * 3] = tiles[5].
    return tiles[x + std::size_t{y} * tilesX];
}

const Tile& TileGrid::at(unsigned x, unsigned y) const {
    wxASSERT_MSG(x < tilesX && y < tilesY, "tileX < this->tilesX && tileY < this->tilesY");
    wxASSERT_MSG(tilesX * tilesY == tiles.size(), "this->tilesX * this->tilesY == this->tiles.size()");
    return tiles[x + std::size_t{y} * tilesX];
}

TileGrid splitX(TileGrid grid, int maxSplit) {
    // A negative maxSplit forbids any split; otherwise the grid must have room for one more
    // column, e.g. 2 columns and maxSplit 3 split to 3, while maxSplit 2 leaves the grid as it is.
    if (maxSplit < 0 || static_cast<unsigned>(maxSplit) < grid.tilesX + 1)
        return grid;
    TileList next;
    next.reserve(grid.tiles.size() + grid.tilesY);
    for (unsigned y = 0; y < grid.tilesY; ++y) {
        for (unsigned x = 0; x < grid.tilesX; ++x) {
            next.push_back(grid.at(x, y));
            if (x == grid.activeX)
                next.push_back(grid.at(x, y));
        }
    }
    grid.tiles = std::move(next);
    ++grid.tilesX;
    wxASSERT_MSG(grid.tiles.size() == grid.tilesX * grid.tilesY,
                 "this->tiles.size() == this->tilesX * this->tilesY");
    return grid;
}

TileGrid splitY(TileGrid grid, int maxSplit) {
    if (maxSplit < 0 || static_cast<unsigned>(maxSplit) < grid.tilesY + 1)
        return grid;
    TileList next;
    next.reserve(grid.tiles.size() + grid.tilesX);
    for (unsigned y = 0; y < grid.tilesY; ++y) {
        // The whole active row is pushed twice, so the copy lands directly below it.
        const int copies = y == grid.activeY ? 2 : 1;
        for (int c = 0; c < copies; ++c)
            for (unsigned x = 0; x < grid.tilesX; ++x)
                next.push_back(grid.at(x, y));
    }
    grid.tiles = std::move(next);
    ++grid.tilesY;
    wxASSERT_MSG(grid.tiles.size() == grid.tilesX * grid.tilesY,
                 "this->tiles.size() == this->tilesX * this->tilesY");
    return grid;
}

TileGrid unsplitX(TileGrid grid) {
    if (grid.tilesX <= 1)
        return grid;
    TileList next;
    for (unsigned y = 0; y < grid.tilesY; ++y)
        for (unsigned x = 0; x < grid.tilesX; ++x)
            if (x != grid.activeX)
                next.push_back(grid.at(x, y));
    grid.tiles = std::move(next);
    --grid.tilesX;
    // With column 0 removed, activeX stays 0 and the former column 1 becomes active.
    if (grid.activeX > 0)
        --grid.activeX;
    wxASSERT_MSG(grid.tiles.size() == grid.tilesX * grid.tilesY,
                 "this->tiles.size() == this->tilesX * this->tilesY");
    return grid;
}

TileGrid unsplitY(TileGrid grid) {
    if (grid.tilesY <= 1)
        return grid;
    TileList next;
    for (unsigned y = 0; y < grid.tilesY; ++y)
        if (y != grid.activeY)
            for (unsigned x = 0; x < grid.tilesX; ++x)
                next.push_back(grid.at(x, y));
    grid.tiles = std::move(next);
    --grid.tilesY;
    if (grid.activeY > 0)
        --grid.activeY;
    wxASSERT_MSG(grid.tiles.size() == grid.tilesX * grid.tilesY,
                 "this->tiles.size() == this->tilesX * this->tilesY");
    return grid;
}

std::optional<std::pair<unsigned, unsigned>> tileUnder(const TileGrid& grid, float w, float h,
                                                       float x, float y) {
    if (w <= 0.0f || h <= 0.0f || x < 0.0f || y < 0.0f)
        return std::nullopt;
    // E.g. w 300 with 3 columns and x 150 gives floor(1.5) = 1; x equal to w gives column 3, which
    // the next check rejects.
    const float column = std::floor(x / w * static_cast<float>(grid.tilesX));
    const float row = std::floor(y / h * static_cast<float>(grid.tilesY));
    // Written as !(a < b) so that a NaN row or column is rejected too.
    if (!(column < static_cast<float>(grid.tilesX)) || !(row < static_cast<float>(grid.tilesY)))
        return std::nullopt;
    return std::pair{static_cast<unsigned>(column), static_cast<unsigned>(row)};
}

TileGrid renameSet(TileGrid grid, const std::string& from, const std::string& to) {
    for (Tile& tile : grid.tiles)
        if (tile.setName == from)
            tile.setName = to;
    return grid;
}

TileGrid pruneTicks(TileGrid grid, const EditorMesh& model) {
    std::set<unsigned> existing;
    for (const AnimFreq& f : model.animFreqs())
        existing.insert(f.id);
    // Only the active tile is pruned; the other tiles keep their ids.
    std::erase_if(grid.active().tickedIds, [&existing](unsigned id) { return !existing.contains(id); });
    return grid;
}

TileGrid toggleAll(TileGrid grid, const EditorMesh& model) {
    Tile& tile = grid.active();
    std::vector<unsigned> ofSet;
    for (const AnimFreq& f : model.animFreqs())
        if (f.anim_set_id == tile.setName)
            ofSet.push_back(f.id);
    if (ofSet.empty())
        return grid;
    // Only the ids of the active tile's own set are read or changed, so ticks kept for other sets
    // stay as they were.
    const bool allTicked =
        std::all_of(ofSet.begin(), ofSet.end(), [&tile](unsigned id) { return tile.tickedIds.contains(id); });
    for (unsigned id : ofSet) {
        if (allTicked)
            tile.tickedIds.erase(id);
        else
            tile.tickedIds.insert(id);
    }
    return grid;
}

TileGrid initialTiles(const EditorMesh& model) {
    TileGrid grid;
    const AnimFreqList& freqs = model.animFreqs();
    // Without frequencies the default single-tile grid is returned with nothing ticked.
    if (freqs.empty())
        return grid;
    Tile& tile = grid.active();
    tile.setName = freqs.front().anim_set_id;
    for (const AnimFreq& f : freqs)
        if (f.anim_set_id == tile.setName)
            tile.tickedIds.insert(f.id);
    return grid;
}

} // namespace zel
