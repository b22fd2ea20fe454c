#include "zel/display/painted_mask.h"

#include <algorithm>

namespace zel {

namespace {

using Word = std::uint64_t;

// The bits from..to-1 of one word (0 <= from < to <= 64).
Word bitRange(int from, int to) {
    const Word upTo = to == 64 ? ~Word{0} : (Word{1} << to) - 1;
    return upTo & (~Word{0} << from);
}

} // namespace

void PaintedMask::reset(const PixelRect& area) {
    area_ = area;
    const int width = std::max(0, area.right - area.left);
    const int height = std::max(0, area.bottom - area.top);
    wordsPerRow_ = (width + WORD_BITS - 1) / WORD_BITS;
    bits_.assign(static_cast<std::size_t>(wordsPerRow_) * static_cast<std::size_t>(height), 0);
    rowGeneration_.assign(static_cast<std::size_t>(height), 0);
    generation_ = 1;
}

void PaintedMask::forget() {
    if (++generation_ == 0) {
        // After four thousand million of these: start the count again.
        std::fill(rowGeneration_.begin(), rowGeneration_.end(), 0);
        generation_ = 1;
    }
}

bool PaintedMask::all(int yFrom, int yTo, int x0, int x1) const {
    const int from = x0 - area_.left;
    const int to = x1 - area_.left;
    const int firstWord = from / WORD_BITS;
    const int lastWord = (to - 1) / WORD_BITS;
    for (int y = yFrom; y < yTo; ++y) {
        if (!rowKnown(y))
            return false;
        const Word* row = rowBits(y);
        if (firstWord == lastWord) {
            const Word want = bitRange(from % WORD_BITS, (to - 1) % WORD_BITS + 1);
            if ((row[firstWord] & want) != want)
                return false;
            continue;
        }
        Word missing = ~row[firstWord] & bitRange(from % WORD_BITS, WORD_BITS);
        for (int w = firstWord + 1; w < lastWord; ++w)
            missing |= ~row[w];
        missing |= ~row[lastWord] & bitRange(0, (to - 1) % WORD_BITS + 1);
        if (missing != 0)
            return false;
    }
    return true;
}

void PaintedMask::mark(int yFrom, int yTo, int x0, int x1) {
    const int from = x0 - area_.left;
    const int to = x1 - area_.left;
    const int firstWord = from / WORD_BITS;
    const int lastWord = (to - 1) / WORD_BITS;
    for (int y = yFrom; y < yTo; ++y) {
        Word* row = rowBits(y);
        if (!rowKnown(y)) {
            std::fill_n(row, wordsPerRow_, 0);
            rowGeneration_[y - area_.top] = generation_;
        }
        if (firstWord == lastWord) {
            row[firstWord] |= bitRange(from % WORD_BITS, (to - 1) % WORD_BITS + 1);
            continue;
        }
        row[firstWord] |= bitRange(from % WORD_BITS, WORD_BITS);
        for (int w = firstWord + 1; w < lastWord; ++w)
            row[w] = ~Word{0};
        row[lastWord] |= bitRange(0, (to - 1) % WORD_BITS + 1);
    }
}

} // namespace zel
