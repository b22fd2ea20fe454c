#pragma once

#include <cstdint>
#include <vector>

#include "zel/display/line_spans.h"

namespace zel {

// Which pixels of an area the lines drawn since the last forget() have set to one pixel value:
// one bit per pixel, so a question about a block of rows reads a few words that stay in the cache
// instead of the image's own rows, and one bit more for each tile of 8 x 8 pixels (aligned to
// multiples of 8) whose pixels all are set, so a question about whole tile rows reads fewer still.
// Where the lines of a large model pile up, most of each line finds its pixels set already and
// need not be drawn.
//
// Only a set bit means something: a pixel whose bit is clear may hold the value all the same.
// forget() is cheap (rows are cleared when they are next marked), so the owner calls it whenever
// something else draws into the area or the value changes.
class PaintedMask {
public:
    static constexpr int TILE = 8;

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
    bool all(int yFrom, int yTo, int x0, int x1) const;
    // Those pixels were set to the value.
    void mark(int yFrom, int yTo, int x0, int x1);

private:
    using Word = std::uint64_t;
    static constexpr int WORD_BITS = 64;

    // Rows and columns count from the aligned corner at or above and left of the area's.
    const Word* rowBits(int row) const {
        return bits_.data() + static_cast<std::size_t>(row) * wordsPerRow_;
    }
    Word* rowBits(int row) { return bits_.data() + static_cast<std::size_t>(row) * wordsPerRow_; }
    const Word* tileRowBits(int tileRow) const {
        return tileBits_.data() + static_cast<std::size_t>(tileRow) * tileWordsPerRow_;
    }
    Word* tileRowBits(int tileRow) {
        return tileBits_.data() + static_cast<std::size_t>(tileRow) * tileWordsPerRow_;
    }
    bool rowKnown(int row) const { return rowGeneration_[row] == generation_; }
    bool tileRowKnown(int tileRow) const { return tileRowGeneration_[tileRow] == generation_; }
    // The same tile bits column by column: bit r of a column's words for tile row r.
    const Word* tileColumnBits(int column) const {
        return columnBits_.data() + static_cast<std::size_t>(column) * columnWords_;
    }
    Word* tileColumnBits(int column) {
        return columnBits_.data() + static_cast<std::size_t>(column) * columnWords_;
    }
    bool tileColumnKnown(int column) const { return columnGeneration_[column] == generation_; }
    bool pixelsSet(int rowFrom, int rowTo, int from, int to) const;
    bool tilesSet(int tileRowFrom, int tileRowTo, int from, int to) const;
    // The same asked column by column: cheaper where there are fewer columns than rows.
    bool tileColumnsSet(int tileRowFrom, int tileRowTo, int from, int to) const;
    // Pixels from..to-1 within one tile column, of the tile rows: tile by tile, the pixels where
    // the tile is not full.
    bool sliverSet(int tileRowFrom, int tileRowTo, int from, int to) const;
    // Sets the bits of the tiles of one tile row, columns from..to, whose pixels all are set.
    void updateTiles(int tileRow, int from, int to);

    int originX_ = 0;
    int originY_ = 0;
    int wordsPerRow_ = 0;
    int tileWordsPerRow_ = 0;
    std::vector<Word> bits_;
    std::vector<Word> tileBits_;
    int columnWords_ = 0;
    std::vector<Word> columnBits_;
    std::vector<std::uint32_t> columnGeneration_;
    // A row's bits count only while its generation is the current one.
    std::vector<std::uint32_t> rowGeneration_;
    std::vector<std::uint32_t> tileRowGeneration_;
    std::uint32_t generation_ = 1;
    std::uint32_t value_ = 0;
};

} // namespace zel
