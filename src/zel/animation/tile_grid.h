#pragma once

#include <optional>
#include <string>
#include <utility>

#include "zel/animation/motion.h"

namespace zel {

// The tiles of the animation view: tilesX columns by tilesY rows, row-major (the tile at
// column x, row y is tiles[x + y * tilesX]), one of them active (the one the controls edit).
struct TileGrid {
    unsigned tilesX = 1;
    unsigned tilesY = 1;
    unsigned activeX = 0;
    unsigned activeY = 0;
    TileList tiles{Tile{}};

    // tiles has tilesX * tilesY elements and the active tile is one of them.
    bool valid() const;
    Tile& at(unsigned x, unsigned y);
    const Tile& at(unsigned x, unsigned y) const;
    Tile& active() { return at(activeX, activeY); }
    const Tile& active() const { return at(activeX, activeY); }

    friend bool operator==(const TileGrid&, const TileGrid&) = default;
};

// A copy of the active column placed right of it (the active tile stays where it was); nothing
// changes when the grid would get more than maxSplit columns.
TileGrid splitX(TileGrid grid, int maxSplit);
// The same with the active row, placed below it.
TileGrid splitY(TileGrid grid, int maxSplit);
// The active column removed, the one left of it active (column 0 stays 0); nothing changes for
// a single column.
TileGrid unsplitX(TileGrid grid);
TileGrid unsplitY(TileGrid grid);

// The tile (column, row) under the pixel (x, y) of a drawing area of width w and height h, or
// nothing outside it or for an area without size.
std::optional<std::pair<unsigned, unsigned>> tileUnder(const TileGrid& grid, float w, float h,
                                                       float x, float y);

// Every tile showing the set `from` shows `to` instead.
TileGrid renameSet(TileGrid grid, const std::string& from, const std::string& to);

// Every id that no animation frequency of the model has is unticked in the active tile.
TileGrid pruneTicks(TileGrid grid, const EditorMesh& model);

// All frequencies of the active tile's set ticked, or all unticked when all were ticked.
TileGrid toggleAll(TileGrid grid, const EditorMesh& model);

// The grid a new view starts with: the set of the model's first frequency, all of it ticked.
TileGrid initialTiles(const EditorMesh& model);

} // namespace zel
