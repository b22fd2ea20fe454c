/*
 * Checks the tile grid operations: adding or removing the active column or row, finding the tile
 * under a pixel, and keeping each tile's ticked frequency ids consistent with the model. Each
 * operation takes a grid by value and returns a new one. An operation that has nothing to do
 * returns a grid equal to its input, which the tests check with ==. Tiles are indexed y · tilesX +
 * x, so splitting a row inserts tilesX copies after that row's last tile.
 */
#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/animation/tile_grid.h"

using namespace zel;
using namespace zel::test;

namespace {

// The set names of the grid, row by row.
std::vector<std::string> names(const TileGrid& g) {
    std::vector<std::string> out;
    for (const Tile& t : g.tiles)
        out.push_back(t.setName);
    return out;
}

TileGrid threeColumns() {
    TileGrid g;
    g.tilesX = 3;
    g.tiles = {Tile{"a", {}}, Tile{"b", {}}, Tile{"c", {}}};
    return g;
}

AnimFreq freq(unsigned id, const std::string& set) {
    AnimFreq f;
    f.id = id;
    f.anim_set_id = set;
    f.freq = {1.0, FrequencyUnit::HZ};
    return f;
}

} // namespace

TEST(TileGrid, SplitsUpToTheLimit) {
    TileGrid g;
    // A default grid is 1×1, so tiles[0] already exists.
    g.tiles[0] = Tile{"S", {1}};
    g = splitX(g, 2);
    EXPECT_EQ(g.tilesX, 2u);
    EXPECT_EQ(g.tiles.size(), 2u);
    EXPECT_EQ(g.tiles[1], g.tiles[0]);
    // The second argument is the most columns (or rows) allowed, and splitting at the limit
    // changes nothing.
    EXPECT_EQ(splitX(g, 2), g); // "Split |" on a two-column grid does nothing
    g = splitY(g, 2);
    EXPECT_EQ(g.tilesY, 2u);
    EXPECT_EQ(g.tiles.size(), 4u);
    EXPECT_EQ(splitY(g, 2), g);
    EXPECT_TRUE(g.valid());
    // A limit of 0 or below leaves even the one-tile grid as it is.
    EXPECT_EQ(splitX(TileGrid{}, 0), TileGrid{});
    EXPECT_EQ(splitX(TileGrid{}, -1), TileGrid{});
}

TEST(TileGrid, SplitCopiesTheActiveColumnOrRowNextToIt) {
    TileGrid g = threeColumns();
    g.activeX = 1;
    // The copy goes directly after the active column, and activeX stays on the original.
    g = splitX(g, 4);
    EXPECT_EQ(names(g), (std::vector<std::string>{"a", "b", "b", "c"}));
    EXPECT_EQ(g.activeX, 1u);

    TileGrid rows;
    rows.tilesX = 2;
    rows.tilesY = 2;
    rows.activeY = 0;
    rows.tiles = {Tile{"a", {}}, Tile{"b", {}}, Tile{"c", {}}, Tile{"d", {}}};
    // With activeY 0, the top row "a b" is copied below itself, giving three rows of two.
    rows = splitY(rows, 3);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"a", "b", "a", "b", "c", "d"}));
}

TEST(TileGrid, CancelRemovesTheActiveColumnOrRow) {
    TileGrid g = threeColumns();
    g.activeX = 0;
    // Removing the first column keeps activeX at 0, which now names "b".
    g = unsplitX(g);
    EXPECT_EQ(names(g), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(g.activeX, 0u);
    g.activeX = 1;
    // Removing the last column moves the active column back one, from 1 to 0.
    g = unsplitX(g);
    EXPECT_EQ(names(g), (std::vector<std::string>{"b"}));
    EXPECT_EQ(g.activeX, 0u);
    EXPECT_EQ(unsplitX(g), g); // the last column stays
    EXPECT_EQ(unsplitY(g), g);

    TileGrid rows;
    rows.tilesY = 2;
    rows.activeY = 1;
    rows.tiles = {Tile{"top", {}}, Tile{"bottom", {}}};
    rows = unsplitY(rows);
    EXPECT_EQ(names(rows), (std::vector<std::string>{"top"}));
    // Removing the bottom row moves the active row to the one above.
    EXPECT_EQ(rows.activeY, 0u);
    EXPECT_TRUE(rows.valid());
}

TEST(TileGrid, TileUnderAPixel) {
    TileGrid g;
    g.tilesX = 2;
    g.tilesY = 2;
    g.tiles.resize(4);
    using P = std::pair<unsigned, unsigned>;
    // An 800×600 canvas split 2×2 gives tiles of 400×300. x = 400 falls in column 1 and y = 299 in
    // row 0, and the pair is (column, row).
    EXPECT_EQ(tileUnder(g, 800, 600, 10, 10), P(0, 0));
    EXPECT_EQ(tileUnder(g, 800, 600, 400, 299), P(1, 0));
    EXPECT_EQ(tileUnder(g, 800, 600, 799, 599), P(1, 1));
    EXPECT_FALSE(tileUnder(g, 800, 600, 800, 10));
    EXPECT_FALSE(tileUnder(g, 800, 600, -1, 10));
    // Coordinates outside the canvas, or a canvas of zero size, give no tile.
    EXPECT_FALSE(tileUnder(g, 0, 0, 0, 0));
}

TEST(TileGrid, TicksAreToggledPrunedAndFollowARenamedSet) {
    const EditorMesh mesh = EditorMesh().animFreqs({freq(1, "A"), freq(2, "B"), freq(3, "A")});
    // The initial tile shows the first set in model order with every frequency of that set ticked.
    // A model with no frequencies gives the default grid.
    TileGrid g = initialTiles(mesh);
    EXPECT_EQ(g.active(), (Tile{"A", {1, 3}}));
    EXPECT_EQ(initialTiles(EditorMesh()), TileGrid{});

    // Another set's ticks stay when the set is changed and back.
    g.active().tickedIds.insert(2);
    // toggleAll only adds or removes ids of the tile's own set, so id 2 of set "B" survives both
    // directions.
    g = toggleAll(g, mesh);
    EXPECT_EQ(g.active().tickedIds, (std::set<unsigned>{2}));
    g = toggleAll(g, mesh);
    EXPECT_EQ(g.active().tickedIds, (std::set<unsigned>{1, 2, 3}));
    g.active().tickedIds.erase(3);
    g = toggleAll(g, mesh); // not all ticked: all become ticked
    EXPECT_EQ(g.active().tickedIds, (std::set<unsigned>{1, 2, 3}));

    g.active().tickedIds.insert(99);
    // pruneTicks drops ids absent from the model, such as 99, and keeps id 2 because the model
    // still has it.
    g = pruneTicks(g, mesh);
    EXPECT_EQ(g.active().tickedIds, (std::set<unsigned>{1, 2, 3}));

    g = splitX(g, 2);
    g.tiles[1].setName = "B";
    // Only tiles showing the old name are renamed; the "B" tile is left alone.
    g = renameSet(g, "A", "C");
    EXPECT_EQ(names(g), (std::vector<std::string>{"C", "B"}));

    // A set without frequencies changes nothing.
    TileGrid empty;
    empty.active().setName = "none";
    EXPECT_EQ(toggleAll(empty, mesh), empty);
}
