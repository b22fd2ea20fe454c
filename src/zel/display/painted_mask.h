#pragma once

#include <cstdint>
#include <vector>

#include "zel/display/line_spans.h"

namespace zel {

// Which pixels of an area the lines drawn since the last forget() have set to one pixel value:
// one bit per pixel, kept tile by tile in a word of 64 bits for each tile of 8 x 8 pixels, so a
// question about a block of a line's rows reads a word or two that stay in the cache instead of
// the image's own rows. Above the pixels, which tiles are full (all their pixels set), a bit per
// tile, and which blocks of 2 x 2 tiles are, a bit per block: where the lines of a large model
// pile up, most of the area is full, and a line's rows there are known drawn by a word or two.
// Tiles and blocks are aligned to multiples of their size.
//
// Only a set bit means something: a pixel whose bit is clear may hold the value all the same.
// forget() is cheap (rows of tiles are cleared when they are next marked), so the owner calls it
// whenever something else draws into the area or the value changes.
class PaintedMask {
public:
    static constexpr int TILE = 8;
    static constexpr int BLOCK = 16;

    // The area the bits stand for; everything is forgotten.
    void reset(const PixelRect& area);
    void forget();
    // The pixel value the bits stand for: a different one forgets everything.
    void setValue(std::uint32_t value) {
        if (value != value_) {
            value_ = value;
            forget();
        }
    }
    // Whether every pixel x0 <= x < x1 of the rows yFrom <= y < yTo (inside the area, not empty)
    // was set to the value.
    bool all(int yFrom, int yTo, int x0, int x1) const {
        const int rowFrom = yFrom - originY_;
        const int rowTo = yTo - 1 - originY_;
        const int row = rowFrom >> TILE_SHIFT;
        // Mostly the rows lie in one row of tiles: a line's blocks of rows do.
        if (row != rowTo >> TILE_SHIFT)
            return allRows(yFrom, yTo, x0, x1);
        if (!known(row))
            return false;
        const Word* tiles = tileRow(row);
        const Word rows = ROWS_FROM[rowFrom & 7] & ROWS_TO[rowTo & 7];
        const int from = x0 - originX_;
        const int to = x1 - 1 - originX_;
        int column = from >> TILE_SHIFT;
        const int last = to >> TILE_SHIFT;
        Word want = rows & COLUMNS_FROM[from & 7];
        for (; column < last; ++column) {
            if ((tiles[column] & want) != want)
                return false;
            want = rows;
        }
        want &= COLUMNS_TO[to & 7];
        return (tiles[last] & want) == want;
    }
    // Whether every tile that holds a pixel of those rows and columns is full: a cheap question
    // that mostly answers for a box around a line's pixels where lines pile up.
    bool tilesFull(int yFrom, int yTo, int x0, int x1) const {
        const int from = (x0 - originX_) >> TILE_SHIFT;
        const int to = (x1 - 1 - originX_) >> TILE_SHIFT;
        for (int row = (yFrom - originY_) >> TILE_SHIFT; row <= (yTo - 1 - originY_) >> TILE_SHIFT;
             ++row)
            if (!known(row) || !bitsSet(fullRow(row), from, to))
                return false;
        return true;
    }
    // The same of the blocks of tiles: whether every block that holds a pixel of those rows and
    // columns is full.
    bool blocksFull(int yFrom, int yTo, int x0, int x1) const {
        const int from = (x0 - originX_) >> BLOCK_SHIFT;
        const int to = (x1 - 1 - originX_) >> BLOCK_SHIFT;
        for (int row = (yFrom - originY_) >> BLOCK_SHIFT;
             row <= (yTo - 1 - originY_) >> BLOCK_SHIFT; ++row)
            if (!blockKnown(row) || !bitsSet(blockRow(row), from, to))
                return false;
        return true;
    }
    // Those pixels were set to the value.
    void mark(int yFrom, int yTo, int x0, int x1);

private:
    using Word = std::uint64_t;
    static constexpr int TILE_SHIFT = 3;
    static constexpr int BLOCK_SHIFT = 4;
    static constexpr Word EVERY_ROW = 0x0101010101010101u;
    // A tile's bits of its rows from r on, of its rows up to r, of its columns from c on and of
    // its columns up to c (in every row).
    static constexpr Word ROWS_FROM[8] = {~Word{0} << 0,  ~Word{0} << 8,  ~Word{0} << 16,
                                          ~Word{0} << 24, ~Word{0} << 32, ~Word{0} << 40,
                                          ~Word{0} << 48, ~Word{0} << 56};
    static constexpr Word ROWS_TO[8] = {~Word{0} >> 56, ~Word{0} >> 48, ~Word{0} >> 40,
                                        ~Word{0} >> 32, ~Word{0} >> 24, ~Word{0} >> 16,
                                        ~Word{0} >> 8,  ~Word{0} >> 0};
    static constexpr Word COLUMNS_FROM[8] = {0xffu * EVERY_ROW, 0xfeu * EVERY_ROW, 0xfcu * EVERY_ROW,
                                             0xf8u * EVERY_ROW, 0xf0u * EVERY_ROW, 0xe0u * EVERY_ROW,
                                             0xc0u * EVERY_ROW, 0x80u * EVERY_ROW};
    static constexpr Word COLUMNS_TO[8] = {0x01u * EVERY_ROW, 0x03u * EVERY_ROW, 0x07u * EVERY_ROW,
                                           0x0fu * EVERY_ROW, 0x1fu * EVERY_ROW, 0x3fu * EVERY_ROW,
                                           0x7fu * EVERY_ROW, 0xffu * EVERY_ROW};

    bool allRows(int yFrom, int yTo, int x0, int x1) const;

    // Rows and columns of tiles and blocks count from the aligned corner at or above and left of
    // the area's. Bit 8 * r + c of a tile's word stands for its row r and column c.
    const Word* tileRow(int row) const {
        return tiles_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
    }
    Word* tileRow(int row) {
        return tiles_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_);
    }
    // Which tiles of a row of tiles are full: bit c of its words for column c.
    const Word* fullRow(int row) const {
        return full_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(fullWords_);
    }
    Word* fullRow(int row) {
        return full_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(fullWords_);
    }
    // The same for a row of blocks.
    const Word* blockRow(int row) const {
        return blocks_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(blockWords_);
    }
    Word* blockRow(int row) {
        return blocks_.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(blockWords_);
    }
    // A row's bits count only while its generation is the current one.
    bool known(int row) const { return tileGeneration_[static_cast<std::size_t>(row)] == generation_; }
    bool blockKnown(int row) const {
        return blockGeneration_[static_cast<std::size_t>(row)] == generation_;
    }
    // Whether the bits first..last (first <= last) of a row of words all are set.
    static bool bitsSet(const Word* words, int first, int last) {
        if (first >> 6 == last >> 6) {
            const Word want = (~Word{0} >> (63 - (last & 63))) & (~Word{0} << (first & 63));
            return (words[first >> 6] & want) == want;
        }
        return wordsSet(words, first, last);
    }
    static bool wordsSet(const Word* words, int first, int last);
    // The tile of this row and column of tiles has become full: so may its block.
    void tileFull(int row, int column);

    int originX_ = 0;
    int originY_ = 0;
    int rows_ = 0;    // of tiles
    int columns_ = 0; // of tiles
    std::vector<Word> tiles_;
    int fullWords_ = 0;
    std::vector<Word> full_;
    std::vector<std::uint32_t> tileGeneration_;
    int blockWords_ = 0;
    std::vector<Word> blocks_;
    std::vector<std::uint32_t> blockGeneration_;
    std::uint32_t generation_ = 1;
    std::uint32_t value_ = 0;
};

} // namespace zel
