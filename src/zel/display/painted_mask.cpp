/*
 * Records, one bit per pixel, which pixels of an area have been set to one value, in 8 x 8 tiles
 * of one 64-bit word each, with a bit per full tile and a bit per full block of 2 x 2 tiles above
 * them. reset() sizes every array from the area. mark() sets pixel bits and, when a tile fills,
 * hands it to tileFull() to check its block. allRows() answers questions whose rows cross rows of
 * tiles. Rows of tiles and of blocks carry a generation stamp: a row whose stamp differs from
 * generation_ reads as empty and is only cleared when mark() next touches it.
 */
#include "zel/display/painted_mask.h"

#include <algorithm>

namespace zel {

namespace {

using Word = std::uint64_t;

constexpr int TILE_SHIFT = 3; // a tile is 8 pixels wide and tall
// Keeps this shift in step with the header's tile size, which the row and column arithmetic below
// relies on.
static_assert(PaintedMask::TILE == 1 << TILE_SHIFT);
// Two tiles to a block side, so a block is 2 x 2 tiles.
constexpr int TILES_PER_BLOCK = PaintedMask::BLOCK / PaintedMask::TILE;

// Multiples of the block size at or below v.
int alignedDown(int v) {
    // -16 has every bit but the low four set, so this rounds toward minus infinity, negative v
    // included: -5 gives -16.
    return v & -PaintedMask::BLOCK;
}

// The bits of a tile's rows first..last (0 <= first <= last < 8).
Word rowsBits(int first, int last) {
    // Row r of a tile is byte r of the word: first 2, last 5 keeps bits 16..47.
    return (~Word{0} >> (8 * (7 - last))) & (~Word{0} << (8 * first));
}

// The bits of a tile's columns first..last (0 <= first <= last < 8), in every row.
Word columnsBits(int first, int last) {
    // Column c is bit c of every byte: first 3, last 5 gives 0x38 in each of the eight bytes.
    return ((0xffu >> (7 - last)) & (0xffu << first) & 0xffu) * 0x0101010101010101u;
}

// Calls each(column, bits) for the tiles of one row of tiles that hold pixels of the columns
// from..to-1 (counted from the origin), with the bits of those columns within the given rows'
// bits; stops and answers false where each does.
template <class Each>
bool eachTile(int from, int to, Word rows, Each&& each) {
    // The columns are half-open and must not be empty. For example, from 5 and to 20 give tile 0
    // with columns 5..7, tile 1 whole and tile 2 with columns 0..3.
    const int first = from >> TILE_SHIFT;
    const int last = (to - 1) >> TILE_SHIFT;
    const int lowBit = from & (PaintedMask::TILE - 1);
    const int highBit = (to - 1) & (PaintedMask::TILE - 1);
    if (first == last)
        return each(first, rows & columnsBits(lowBit, highBit));
    if (!each(first, rows & columnsBits(lowBit, 7)))
        return false;
    for (int column = first + 1; column < last; ++column)
        if (!each(column, rows))
            return false;
    return each(last, rows & columnsBits(0, highBit));
}

} // namespace

void PaintedMask::reset(const PixelRect& area) {
    originX_ = alignedDown(area.left);
    originY_ = alignedDown(area.top);
    // Measured from the aligned-down origin, so the tiles cover the area's left and top edges; an
    // inverted area gives zero tiles.
    const int width = std::max(0, area.right - originX_);
    const int height = std::max(0, area.bottom - originY_);
    columns_ = (width + TILE - 1) / TILE;
    rows_ = (height + TILE - 1) / TILE;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    fullWords_ = (columns_ + 63) / 64;
    full_.assign(static_cast<std::size_t>(fullWords_) * static_cast<std::size_t>(rows_), 0);
    // The stamps start at 0 while generation_ is 1, so every row starts unknown.
    tileGeneration_.assign(static_cast<std::size_t>(rows_), 0);
    const int blockRows = (rows_ + TILES_PER_BLOCK - 1) / TILES_PER_BLOCK;
    const int blockColumns = (columns_ + TILES_PER_BLOCK - 1) / TILES_PER_BLOCK;
    blockWords_ = (blockColumns + 63) / 64;
    blocks_.assign(static_cast<std::size_t>(blockWords_) * static_cast<std::size_t>(blockRows), 0);
    blockGeneration_.assign(static_cast<std::size_t>(blockRows), 0);
    generation_ = 1;
}

void PaintedMask::forget() {
    // Zeroing the stamps on wrap-around stops rows stamped in an old generation from reading as
    // current again.
    if (++generation_ == 0) {
        // After four thousand million of these: start the count again.
        std::fill(tileGeneration_.begin(), tileGeneration_.end(), 0);
        std::fill(blockGeneration_.begin(), blockGeneration_.end(), 0);
        generation_ = 1;
    }
}

bool PaintedMask::wordsSet(const Word* words, int first, int last) {
    const int firstWord = first >> 6;
    const int lastWord = last >> 6;
    // Only reached when first and last lie in different words. It masks the bits from first upward
    // in the first word and, below, the bits up to last in the last word; any clear bit in the
    // range leaves missing non-zero.
    Word missing = ~words[firstWord] & (~Word{0} << (first & 63));
    for (int w = firstWord + 1; w < lastWord; ++w)
        missing |= ~words[w];
    missing |= ~words[lastWord] & (~Word{0} >> (63 - (last & 63)));
    return missing == 0;
}

bool PaintedMask::allRows(int yFrom, int yTo, int x0, int x1) const {
    const int rowFrom = yFrom - originY_;
    const int rowTo = yTo - originY_;
    const int from = x0 - originX_;
    const int to = x1 - originX_;
    // This walks the tile rows from the one holding rowFrom to the one holding rowTo - 1, giving
    // each only its covered pixel rows. For example, rowFrom 5 and rowTo 19 take rows 5..7, 0..7
    // and 0..2.
    for (int row = rowFrom >> TILE_SHIFT; row <= (rowTo - 1) >> TILE_SHIFT; ++row) {
        // An unknown row has no set bits, and only set bits count.
        if (!known(row))
            return false;
        const int top = row << TILE_SHIFT;
        const Word rows = rowsBits(std::max(rowFrom - top, 0), std::min(rowTo - top, TILE) - 1);
        const Word* tiles = tileRow(row);
        if (!eachTile(from, to, rows,
                      [&](int column, Word want) { return (tiles[column] & want) == want; }))
            return false;
    }
    return true;
}

void PaintedMask::mark(int yFrom, int yTo, int x0, int x1) {
    const int rowFrom = yFrom - originY_;
    const int rowTo = yTo - originY_;
    const int from = x0 - originX_;
    const int to = x1 - originX_;
    for (int row = rowFrom >> TILE_SHIFT; row <= (rowTo - 1) >> TILE_SHIFT; ++row) {
        Word* tiles = tileRow(row);
        Word* full = fullRow(row);
        // This is the first touch in this generation, so what an older generation left is cleared
        // before any bits are added.
        if (!known(row)) {
            std::fill_n(tiles, columns_, 0);
            std::fill_n(full, fullWords_, 0);
            tileGeneration_[static_cast<std::size_t>(row)] = generation_;
        }
        const int top = row << TILE_SHIFT;
        const Word rows = rowsBits(std::max(rowFrom - top, 0), std::min(rowTo - top, TILE) - 1);
        eachTile(from, to, rows, [&](int column, Word bits) {
            // Skipping tiles that are already full makes tileFull run once per tile per
            // generation, at the moment the tile becomes full.
            if (tiles[column] != ~Word{0} && (tiles[column] |= bits) == ~Word{0}) {
                full[column >> 6] |= Word{1} << (column & 63);
                tileFull(row, column);
            }
            return true;
        });
    }
}

void PaintedMask::tileFull(int row, int column) {
    const int top = row & -TILES_PER_BLOCK;
    const int left = column & -TILES_PER_BLOCK;
    // A block that reaches beyond the area is never full.
    if (top + TILES_PER_BLOCK > rows_ || left + TILES_PER_BLOCK > columns_)
        return;
    // Both tile rows of the block must be known and must have both of the block's tiles full.
    for (int r = top; r < top + TILES_PER_BLOCK; ++r)
        if (!known(r) || !bitsSet(fullRow(r), left, left + TILES_PER_BLOCK - 1))
            return;
    const int blockRowIndex = row / TILES_PER_BLOCK;
    Word* blocks = blockRow(blockRowIndex);
    // Block rows are cleared lazily in the same way as tile rows.
    if (!blockKnown(blockRowIndex)) {
        std::fill_n(blocks, blockWords_, 0);
        blockGeneration_[static_cast<std::size_t>(blockRowIndex)] = generation_;
    }
    const int block = column / TILES_PER_BLOCK;
    blocks[block >> 6] |= Word{1} << (block & 63);
}

} // namespace zel
