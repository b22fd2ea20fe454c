#include "zel/display/painted_mask.h"

#include <algorithm>
#include <bit>

namespace zel {

namespace {

using Word = std::uint64_t;
constexpr int WORD_BITS = 64;

// Every index here is at least 0, so words and bits are found by shifts and masks.
constexpr unsigned WORD_SHIFT = 6;
constexpr unsigned BIT_MASK = WORD_BITS - 1;
constexpr int TILE_SHIFT = 3; // a tile is 8 pixels wide and tall
static_assert(PaintedMask::TILE == 1 << TILE_SHIFT);

// The bits first..last of one word (first <= last < 64).
inline Word bitsBetween(unsigned first, unsigned last) {
    return (~Word{0} >> (BIT_MASK - last)) & (~Word{0} << first);
}

// The bits from..to-1 of one word (0 <= from < to <= 64).
Word bitRange(int from, int to) {
    return bitsBetween(static_cast<unsigned>(from), static_cast<unsigned>(to - 1));
}

// Whether the bits from..to-1 (0 <= from < to) of a row of words all are set.
inline bool rangeSet(const Word* row, int from, int to) {
    const unsigned first = static_cast<unsigned>(from);
    const unsigned last = static_cast<unsigned>(to - 1);
    const unsigned firstWord = first >> WORD_SHIFT;
    const unsigned lastWord = last >> WORD_SHIFT;
    if (firstWord == lastWord) {
        const Word want = bitsBetween(first & BIT_MASK, last & BIT_MASK);
        return (row[firstWord] & want) == want;
    }
    Word missing = ~row[firstWord] & bitsBetween(first & BIT_MASK, BIT_MASK);
    for (unsigned w = firstWord + 1; w < lastWord; ++w)
        missing |= ~row[w];
    missing |= ~row[lastWord] & bitsBetween(0, last & BIT_MASK);
    return missing == 0;
}

// Sets the bits from..to-1 (from < to) of a row of words.
void setRange(Word* row, int from, int to) {
    const int firstWord = from / WORD_BITS;
    const int lastWord = (to - 1) / WORD_BITS;
    if (firstWord == lastWord) {
        row[firstWord] |= bitRange(from % WORD_BITS, (to - 1) % WORD_BITS + 1);
        return;
    }
    row[firstWord] |= bitRange(from % WORD_BITS, WORD_BITS);
    for (int w = firstWord + 1; w < lastWord; ++w)
        row[w] = ~Word{0};
    row[lastWord] |= bitRange(0, (to - 1) % WORD_BITS + 1);
}

// Multiples of the tile size at or below v.
int alignedDown(int v) {
    return v & -PaintedMask::TILE;
}

} // namespace

void PaintedMask::reset(const PixelRect& area) {
    originX_ = alignedDown(area.left);
    originY_ = alignedDown(area.top);
    const int width = std::max(0, area.right - originX_);
    const int rows = std::max(0, area.bottom - originY_);
    const int tileRows = (rows + TILE - 1) / TILE;
    const int tileColumns = (width + TILE - 1) / TILE;
    // Whole tiles, so every tile row has all its rows.
    wordsPerRow_ = (tileColumns * TILE + WORD_BITS - 1) / WORD_BITS;
    tileWordsPerRow_ = (tileColumns + WORD_BITS - 1) / WORD_BITS;
    bits_.assign(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(tileRows * TILE),
                 0);
    tileBits_.assign(static_cast<std::size_t>(tileWordsPerRow_) * static_cast<std::size_t>(tileRows),
                     0);
    rowGeneration_.assign(static_cast<std::size_t>(tileRows * TILE), 0);
    tileRowGeneration_.assign(static_cast<std::size_t>(tileRows), 0);
    columnWords_ = (tileRows + WORD_BITS - 1) / WORD_BITS;
    columnBits_.assign(static_cast<std::size_t>(columnWords_) * static_cast<std::size_t>(tileColumns),
                       0);
    columnGeneration_.assign(static_cast<std::size_t>(tileColumns), 0);
    generation_ = 1;
}

void PaintedMask::forget() {
    if (++generation_ == 0) {
        // After four thousand million of these: start the count again.
        std::fill(rowGeneration_.begin(), rowGeneration_.end(), 0);
        std::fill(tileRowGeneration_.begin(), tileRowGeneration_.end(), 0);
        std::fill(columnGeneration_.begin(), columnGeneration_.end(), 0);
        generation_ = 1;
    }
}

bool PaintedMask::pixelsSet(int rowFrom, int rowTo, int from, int to) const {
    for (int row = rowFrom; row < rowTo; ++row)
        if (!rowKnown(row) || !rangeSet(rowBits(row), from, to))
            return false;
    return true;
}

bool PaintedMask::tilesSet(int tileRowFrom, int tileRowTo, int from, int to) const {
    for (int tileRow = tileRowFrom; tileRow < tileRowTo; ++tileRow)
        if (!tileRowKnown(tileRow) || !rangeSet(tileRowBits(tileRow), from, to))
            return false;
    return true;
}

bool PaintedMask::tileColumnsSet(int tileRowFrom, int tileRowTo, int from, int to) const {
    for (int column = from; column < to; ++column)
        if (!tileColumnKnown(column) || !rangeSet(tileColumnBits(column), tileRowFrom, tileRowTo))
            return false;
    return true;
}

bool PaintedMask::sliverSet(int tileRowFrom, int tileRowTo, int from, int to) const {
    const int column = from >> TILE_SHIFT;
    const Word* tiles = tileColumnKnown(column) ? tileColumnBits(column) : nullptr;
    const unsigned first = static_cast<unsigned>(tileRowFrom);
    const unsigned last = static_cast<unsigned>(tileRowTo - 1);
    // Mostly every tile of the sliver is full, and its tile rows lie in one word.
    if (tiles && first >> WORD_SHIFT == last >> WORD_SHIFT &&
        (bitsBetween(first & BIT_MASK, last & BIT_MASK) & ~tiles[first >> WORD_SHIFT]) == 0)
        return true;
    for (unsigned word = first >> WORD_SHIFT; word <= last >> WORD_SHIFT; ++word) {
        const unsigned low = word == first >> WORD_SHIFT ? first & BIT_MASK : 0;
        const unsigned high = word == last >> WORD_SHIFT ? last & BIT_MASK : BIT_MASK;
        // The tile rows whose tile in this column is not full.
        Word open = bitsBetween(low, high) & ~(tiles ? tiles[word] : Word{0});
        while (open != 0) {
            const int tileRow = static_cast<int>(word * WORD_BITS) + std::countr_zero(open);
            open &= open - 1;
            if (!pixelsSet(tileRow * TILE, tileRow * TILE + TILE, from, to))
                return false;
        }
    }
    return true;
}

bool PaintedMask::all(int yFrom, int yTo, int x0, int x1) const {
    const int rowFrom = yFrom - originY_;
    const int rowTo = yTo - originY_;
    const int from = x0 - originX_;
    const int to = x1 - originX_;
    // The rows above and below the whole tile rows inside are asked of the pixels; the whole
    // tiles inside of the tiles (a tile that is not full has a pixel that is not set, so one
    // answers for all its 64 pixels); the parts of tiles at the left and right ends tile by tile,
    // of the pixels only where the tile is not full.
    const int tileRowFrom = (rowFrom + TILE - 1) >> TILE_SHIFT;
    const int tileRowTo = rowTo >> TILE_SHIFT;
    if (tileRowFrom >= tileRowTo)
        return pixelsSet(rowFrom, rowTo, from, to);
    if (!pixelsSet(rowFrom, tileRowFrom * TILE, from, to) ||
        !pixelsSet(tileRowTo * TILE, rowTo, from, to))
        return false;
    const int innerFrom = (from + TILE - 1) >> TILE_SHIFT;
    const int innerTo = to >> TILE_SHIFT;
    if (innerFrom < innerTo) {
        const bool inner = innerTo - innerFrom < tileRowTo - tileRowFrom
                               ? tileColumnsSet(tileRowFrom, tileRowTo, innerFrom, innerTo)
                               : tilesSet(tileRowFrom, tileRowTo, innerFrom, innerTo);
        return inner &&
               (from == innerFrom * TILE ||
                sliverSet(tileRowFrom, tileRowTo, from, innerFrom * TILE)) &&
               (to == innerTo * TILE || sliverSet(tileRowFrom, tileRowTo, innerTo * TILE, to));
    }
    // No whole tile column: the columns lie in one tile column or in parts of two.
    const int cut = innerFrom * TILE;
    if (cut > from && cut < to)
        return sliverSet(tileRowFrom, tileRowTo, from, cut) &&
               sliverSet(tileRowFrom, tileRowTo, cut, to);
    return sliverSet(tileRowFrom, tileRowTo, from, to);
}

void PaintedMask::mark(int yFrom, int yTo, int x0, int x1) {
    const int rowFrom = yFrom - originY_;
    const int rowTo = yTo - originY_;
    const int from = x0 - originX_;
    const int to = x1 - originX_;
    for (int row = rowFrom; row < rowTo; ++row) {
        Word* bits = rowBits(row);
        if (!rowKnown(row)) {
            std::fill_n(bits, wordsPerRow_, 0);
            rowGeneration_[row] = generation_;
        }
        setRange(bits, from, to);
    }
    for (int tileRow = rowFrom / TILE; tileRow <= (rowTo - 1) / TILE; ++tileRow)
        updateTiles(tileRow, from / TILE, (to - 1) / TILE + 1);
}

void PaintedMask::updateTiles(int tileRow, int from, int to) {
    // A tile is full when the byte of its columns is full in each of its rows.
    const int firstRow = tileRow * TILE;
    for (int row = firstRow; row < firstRow + TILE; ++row)
        if (!rowKnown(row))
            return;
    Word* tiles = tileRowBits(tileRow);
    if (!tileRowKnown(tileRow)) {
        std::fill_n(tiles, tileWordsPerRow_, 0);
        tileRowGeneration_[tileRow] = generation_;
    }
    for (int column = from; column < to; ++column) {
        const int word = column * TILE / WORD_BITS;
        const int shift = column * TILE % WORD_BITS;
        Word full = ~Word{0};
        for (int row = firstRow; row < firstRow + TILE; ++row)
            full &= rowBits(row)[word] >> shift;
        if ((full & 0xffu) != 0xffu)
            continue;
        tiles[column / WORD_BITS] |= Word{1} << (column % WORD_BITS);
        Word* byColumn = tileColumnBits(column);
        if (!tileColumnKnown(column)) {
            std::fill_n(byColumn, columnWords_, 0);
            columnGeneration_[column] = generation_;
        }
        byColumn[tileRow / WORD_BITS] |= Word{1} << (tileRow % WORD_BITS);
    }
}

} // namespace zel
