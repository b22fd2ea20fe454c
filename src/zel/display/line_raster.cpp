#include "zel/display/line_raster.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "zel/display/band_worker.h"
#include "zel/display/painted_mask.h"

namespace zel {

namespace {

// Each band has at least this many rows: below that the hand-over costs more than it saves.
constexpr int MIN_BAND_ROWS = 64;
// The split falls on a multiple of the rasteriser's blocks, so neither band has a block cut in
// two. A large block may be (each band then asks about its part), but parting on large blocks
// left the split swinging across the few rows where the lines of a large model crowd.
constexpr int SPLIT_ALIGN = LINE_BLOCK_ROWS;
// Elements are handed to the worker in blocks of this many (32 kB).
constexpr std::size_t BLOCK = 1024;
// The painted mask is asked about this many lines at a time; where it finds fewer than one in
// MASK_MIN_SHARE of the blocks asked about drawn already, the next MASK_SKIP_LINES lines are drawn
// without it.
constexpr std::uint32_t MASK_PROBE_LINES = 256;
constexpr std::uint32_t MASK_MIN_SHARE = 16;
constexpr std::uint32_t MASK_SKIP_LINES = 4096;
// Runs shorter than this many blocks say too little about the times to steer the split by.
constexpr std::size_t STEER_MIN_BLOCKS = 4;

// Asks the processor to fetch the memory at p into the cache, where it can.
inline void prefetch(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

// The share of the rows the worker takes, from the times of the last runs: the calling thread
// computes what it draws besides drawing its band, so it takes fewer rows. The cost of a row is
// far from even (lines crowd the middle of the view), so the share is moved along the secant
// through the last two runs (share against how much longer the caller took than the worker)
// where that is sound, else along the last sound secant's slope (as after a run at the same
// share), else to where even rows would balance the last run.
class SplitSteer {
public:
    double share(int height) {
        const std::lock_guard lock(mutex_);
        if (height != height_) {
            height_ = height;
            share_ = 0.5;
            havePrevious_ = false;
            haveSlope_ = false;
        }
        return share_;
    }
    // A run with the given share of the rows below the split: the caller's and the worker's
    // times, and the share that even rows would have balanced.
    void learn(int height, double share, double excess, double evenShare) {
        const std::lock_guard lock(mutex_);
        if (height != height_)
            return;
        if (havePrevious_ && std::abs(share - previousShare_) > 1e-6) {
            const double slope = (excess - previousExcess_) / (share - previousShare_);
            // More rows to the worker take time off the caller: the slope must fall.
            if (slope < 0.0) {
                slope_ = slope;
                haveSlope_ = true;
            }
        }
        // Without a sound secant now (as after a run at the same share) the slope found last
        // serves: the rows where lines crowd make even rows a poor guess, which would throw the
        // split far off.
        double next = 0.5 * share + 0.5 * evenShare;
        if (haveSlope_)
            next = share + DAMPING * std::clamp(-excess / slope_, -MAX_STEP, MAX_STEP);
        previousShare_ = share;
        previousExcess_ = excess;
        havePrevious_ = true;
        share_ = std::clamp(next, 0.1, 0.9);
    }

private:
    static constexpr double MAX_STEP = 0.15;
    static constexpr double DAMPING = 0.8;
    std::mutex mutex_;
    int height_ = 0;
    double share_ = 0.5;
    bool havePrevious_ = false;
    bool haveSlope_ = false;
    double slope_ = 0.0;
    double previousShare_ = 0.0;
    double previousExcess_ = 0.0;
};

SplitSteer& splitSteer() {
    static SplitSteer steer;
    return steer;
}

// The calling thread's processor time: the split follows the work of each band, not how the
// machine happens to share its cores among programs at the moment.
double now() {
#ifdef CLOCK_THREAD_CPUTIME_ID
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0)
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
#endif
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// The elements' pixels in some rows of the image, with a painted mask of its own.
class LineRaster::Band {
public:
    explicit Band(const PixelImage& image) : image_(image), rows_(image.clip) {
        painted_.reset(image.clip);
    }
    void setRows(int top, int bottom) {
        rows_.top = top;
        rows_.bottom = bottom;
    }
    // What comes next may draw over the pixels the mask knows, and stamps' runs may go.
    void forget() {
        painted_.forget();
        shape_.runs = nullptr;
    }
    void draw(const Op& op) {
        if (op.runs)
            stamp(op);
        else if (op.other != 0) // a line left out has no width
            line(op);
    }

private:
    void line(const Op& op);
    void stamp(const Op& op);
    void takeShape(const Op& op);

    PixelImage image_;
    PixelRect rows_; // the clipping, cut to the band's rows
    // The pixels the lines laid in since the last other drawing have set, in their latest colour.
    PaintedMask painted_;
    // How often the mask found pixels drawn already among the lines probed lately; where it
    // rarely does (lines that seldom cross, as in a mesh), asking it costs more than it saves and
    // the next lines skip it.
    std::uint32_t maskLines_ = 0;
    std::uint32_t maskAsked_ = 0;
    std::uint32_t maskFound_ = 0;
    std::uint32_t maskSkip_ = 0;
    // The pixels of the last marker stamp's shape, as byte offsets from its corner: markers are
    // laid in mostly whole, in runs of one to five pixels, where a pixel at a time costs less than
    // a run at a time. Its runs stay the same until the next forget().
    struct Shape {
        const StampRun* runs = nullptr;
        std::size_t count = 0;
        int width = 0; // the columns from the corner on that hold its pixels
        std::vector<std::ptrdiff_t> pen;
        std::vector<std::ptrdiff_t> brush;
    };
    Shape shape_;
};

void LineRaster::Band::line(const Op& op) {
    const int width = static_cast<int>(op.other);
    // No pixel of a line lies further than its width above or below both its ends.
    if (std::int64_t{std::max(op.b, op.d)} + width < rows_.top ||
        std::int64_t{std::min(op.b, op.d)} - width >= rows_.bottom)
        return;
    const std::uint32_t pixel = op.pixel;
    // Where the lines of a large model pile up, most of each line finds its pixels set already by
    // the lines before it.
    painted_.setValue(pixel);
    if (maskSkip_ > 0) {
        --maskSkip_;
        forEachLineRun(op.a, op.b, op.c, op.d, width, rows_,
                       [&](int yFrom, int yTo, int x0, int x1) {
                           fillRows(image_, yFrom, yTo, x0, x1, pixel);
                       });
        return;
    }
    // Counted in locals: the image's pixels are words like these, so counting in members would
    // make the compiler store and reload them around every write of a pixel.
    std::uint32_t asked = 0;
    std::uint32_t found = 0;
    forEachLineRun(
        op.a, op.b, op.c, op.d, width, rows_,
        [&](int yFrom, int yTo, int x0, int x1) {
            ++asked;
            if (painted_.all(yFrom, yTo, x0, x1)) {
                ++found;
                return;
            }
            fillRows(image_, yFrom, yTo, x0, x1, pixel);
            painted_.mark(yFrom, yTo, x0, x1);
        },
        [&](int yFrom, int yTo, int x0, int x1) {
            ++asked;
            // A block's rows lie in one row of tiles: its pixels' words answer as cheaply as
            // the full tiles' bits, unless the box spans many tiles.
            const bool drawn =
                (x1 - x0 > 4 * PaintedMask::TILE && painted_.tilesFull(yFrom, yTo, x0, x1)) ||
                painted_.all(yFrom, yTo, x0, x1);
            found += drawn ? 1 : 0;
            return drawn;
        },
        [&](int yFrom, int yTo, int x0, int x1) {
            const bool drawn = painted_.blocksFull(yFrom, yTo, x0, x1);
            asked += drawn ? 1 : 0;
            found += drawn ? 1 : 0;
            return drawn;
        });
    maskAsked_ += asked;
    maskFound_ += found;
    if (++maskLines_ == MASK_PROBE_LINES) {
        if (maskFound_ * MASK_MIN_SHARE < maskAsked_)
            maskSkip_ = MASK_SKIP_LINES;
        maskLines_ = maskAsked_ = maskFound_ = 0;
    }
}

void LineRaster::Band::stamp(const Op& op) {
    const int left = op.a;
    const int top = op.b;
    if (top + op.d <= rows_.top || top >= rows_.bottom)
        return;
    // The stamp's colours are not the mask's.
    painted_.forget();
    const std::size_t count = static_cast<std::size_t>(op.c);
    if (op.runs != shape_.runs || count != shape_.count)
        takeShape(op);
    // Mostly the marker lies within the band's rows and columns: then it is laid in pixel by
    // pixel, else right of the left edge a run is cut at the right edge at most.
    if (top >= rows_.top && top + op.d <= rows_.bottom && left >= rows_.left) {
        if (left + shape_.width <= rows_.right) {
            unsigned char* corner = image_.data + static_cast<std::ptrdiff_t>(top) * image_.stride +
                                    static_cast<std::ptrdiff_t>(left) * 4;
            for (const std::ptrdiff_t offset : shape_.pen)
                *reinterpret_cast<std::uint32_t*>(corner + offset) = op.pixel;
            for (const std::ptrdiff_t offset : shape_.brush)
                *reinterpret_cast<std::uint32_t*>(corner + offset) = op.other;
            return;
        }
        for (std::size_t i = 0; i < count; ++i) {
            const StampRun& run = op.runs[i];
            const int x0 = left + run.column;
            const int x1 = std::min(x0 + run.length, rows_.right);
            std::uint32_t* row = image_.row(top + run.row);
            const std::uint32_t value = run.brush ? op.other : op.pixel;
            for (int x = x0; x < x1; ++x)
                row[x] = value;
        }
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const StampRun& run = op.runs[i];
        const int y = top + run.row;
        if (y < rows_.top || y >= rows_.bottom)
            continue;
        const int x0 = std::max(left + run.column, rows_.left);
        const int x1 = std::min(left + run.column + run.length, rows_.right);
        if (x0 < x1)
            std::fill(image_.row(y) + x0, image_.row(y) + x1, run.brush ? op.other : op.pixel);
    }
}

void LineRaster::Band::takeShape(const Op& op) {
    shape_.runs = op.runs;
    shape_.count = static_cast<std::size_t>(op.c);
    shape_.width = 0;
    shape_.pen.clear();
    shape_.brush.clear();
    for (std::size_t i = 0; i < shape_.count; ++i) {
        const StampRun& run = op.runs[i];
        shape_.width = std::max(shape_.width, run.column + run.length);
        for (int x = run.column; x < run.column + run.length; ++x)
            (run.brush ? shape_.brush : shape_.pen)
                .push_back(static_cast<std::ptrdiff_t>(run.row) * image_.stride +
                           static_cast<std::ptrdiff_t>(x) * 4);
    }
}

// The lines laid in lately since the pixel value changed or anything but a line was laid in, in
// a table of a fixed size where a later line may take an earlier one's place: repeated lines
// mostly come near each other, and a table that stays in the cache costs a mesh without repeats
// little.
class LineRaster::RecentLines {
public:
    // The pixel value of the lines to come: a different one forgets every line.
    void setValue(std::uint32_t value) {
        if (!value_ || *value_ != value) {
            forget();
            value_ = value;
        }
    }
    // Whether a line of the same ends (either way round, which gives the same pixels) and width was
    // laid in since the last forget(); it is remembered from now on.
    bool seen(const Op& op) {
        std::int32_t x1 = op.a, y1 = op.b, x2 = op.c, y2 = op.d;
        if (x2 < x1 || (x2 == x1 && y2 < y1)) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const std::int32_t width = static_cast<std::int32_t>(op.other);
        if (entries_.empty())
            entries_.assign(SIZE, Entry{});
        std::uint64_t h = static_cast<std::uint32_t>(x1) * 0x9e3779b97f4a7c15u;
        h = (h ^ static_cast<std::uint32_t>(y1)) * 0xbf58476d1ce4e5b9u;
        h = (h ^ static_cast<std::uint32_t>(x2)) * 0x94d049bb133111ebu;
        h = (h ^ static_cast<std::uint32_t>(y2) ^ (std::uint64_t{static_cast<std::uint32_t>(width)} << 32)) *
            0x9e3779b97f4a7c15u;
        Entry& e = entries_[static_cast<std::size_t>(h >> (64 - SIZE_BITS))];
        if (e.generation == generation_ && e.x1 == x1 && e.y1 == y1 && e.x2 == x2 && e.y2 == y2 &&
            e.width == width)
            return true;
        e = Entry{x1, y1, x2, y2, width, generation_};
        return false;
    }
    void forget() {
        if (++generation_ == 0) {
            // After four thousand million of these: start the count again.
            std::fill(entries_.begin(), entries_.end(), Entry{});
            generation_ = 1;
        }
    }

private:
    static constexpr int SIZE_BITS = 13;
    static constexpr std::size_t SIZE = std::size_t{1} << SIZE_BITS; // 192 kB
    struct Entry {
        std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, width = 0;
        std::uint32_t generation = 0; // never the current one
    };
    std::vector<Entry> entries_;
    std::uint32_t generation_ = 1;
    std::optional<std::uint32_t> value_;
};

// The lines of a banded run laid in since the pixel value changed or anything but a line was laid
// in, further back than the recent lines reach: a model's lines may repeat tens of thousands of
// lines apart (as where its points are joined in two passes). A table of 2^18 entries, too large for
// the cache, so a block of elements is looked up at once before it is handed over, each entry
// fetched ahead of its turn. One table serves every raster: only the holder of the band worker
// uses it.
class LineRaster::EarlierLines {
public:
    static EarlierLines& get() {
        static EarlierLines table;
        return table;
    }
    // A banded run begins: nothing laid in before counts.
    void begin() {
        if (entries_.empty())
            entries_.assign(SIZE, Entry{});
        forget();
        value_.reset();
    }
    // Marks the lines of these elements, in order, that repeat one laid in since the last
    // forgetting (a width of 0), and remembers the others; answers how many it marked.
    std::size_t leaveOutRepeats(Op* ops, std::size_t count) {
        std::size_t leftOut = 0;
        std::size_t slots[BLOCK];
        for (std::size_t i = 0; i < count; ++i)
            slots[i] = ops[i].runs ? NONE : slot(ops[i]);
        // Each entry is fetched this many elements ahead: about as many as the processor fetches
        // at once.
        constexpr std::size_t AHEAD = 16;
        for (std::size_t i = 0; i < std::min(count, AHEAD); ++i)
            if (slots[i] != NONE)
                prefetch(&entries_[slots[i]]);
        for (std::size_t i = 0; i < count; ++i) {
            if (i + AHEAD < count && slots[i + AHEAD] != NONE)
                prefetch(&entries_[slots[i + AHEAD]]);
            Op& op = ops[i];
            if (op.runs) {
                forget();
                continue;
            }
            if (op.other == 0)
                continue;
            if (!value_ || *value_ != op.pixel) {
                forget();
                value_ = op.pixel;
            }
            if (slots[i] == NONE)
                continue;
            const std::uint64_t key = keyOf(op);
            Entry& e = entries_[slots[i]];
            if (e.generation == generation_ && e.key == key && e.width == op.other) {
                op.other = 0;
                ++leftOut;
                continue;
            }
            e = Entry{key, generation_, op.other};
        }
        return leftOut;
    }
    void forget() {
        if (++generation_ == 0) {
            std::fill(entries_.begin(), entries_.end(), Entry{});
            generation_ = 1;
        }
    }

private:
    static constexpr int SIZE_BITS = 18;
    static constexpr std::size_t SIZE = std::size_t{1} << SIZE_BITS; // 4 MB
    static constexpr std::size_t NONE = ~std::size_t{0};
    struct Entry {
        std::uint64_t key = 0;
        std::uint32_t generation = 0; // never the current one
        std::uint32_t width = 0;
    };
    static bool fits(std::int32_t v) { return v >= INT16_MIN && v <= INT16_MAX; }
    // The ends in 16 bits each, the smaller one first (either way round gives the same pixels).
    static std::uint64_t keyOf(const Op& op) {
        // The ends in order, as the recent lines take them.
        std::int32_t x1 = op.a, y1 = op.b, x2 = op.c, y2 = op.d;
        if (x2 < x1 || (x2 == x1 && y2 < y1)) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        return (std::uint64_t{static_cast<std::uint16_t>(x1)} << 48) |
               (std::uint64_t{static_cast<std::uint16_t>(y1)} << 32) |
               (std::uint64_t{static_cast<std::uint16_t>(x2)} << 16) |
               std::uint64_t{static_cast<std::uint16_t>(y2)};
    }
    // Lines whose ends do not fit in 16 bits are not looked up.
    static std::size_t slot(const Op& op) {
        if (op.other == 0 || !fits(op.a) || !fits(op.b) || !fits(op.c) || !fits(op.d))
            return NONE;
        const std::uint64_t h = (keyOf(op) ^ (std::uint64_t{op.other} << 7)) * 0x9e3779b97f4a7c15u;
        return static_cast<std::size_t>(h >> (64 - SIZE_BITS));
    }
    std::vector<Entry> entries_;
    std::uint32_t generation_ = 1;
    std::optional<std::uint32_t> value_;
};

LineRaster::LineRaster(const PixelImage& image, const Options& options)
    : image_(image), options_(options), upper_(std::make_unique<Band>(image)),
      lower_(std::make_unique<Band>(image)), recent_(std::make_unique<RecentLines>()) {
    options_.longestRun = std::max<std::size_t>(options_.longestRun, 1);
    maxBlocks_ = (options_.longestRun + BLOCK - 1) / BLOCK;
    options_.twoBands = options_.twoBands && BandWorker::available() &&
                        image.clip.right > image.clip.left &&
                        image.clip.bottom - image.clip.top >= 2 * MIN_BAND_ROWS;
}

LineRaster::~LineRaster() {
    finish();
}

const LineRaster::Op& LineRaster::op(std::size_t i) const {
    return blocks_[i / BLOCK][i % BLOCK];
}

void LineRaster::stamp(const StampRun* runs, std::size_t count, int left, int top,
                       std::uint32_t penPixel, std::uint32_t brushPixel) {
    if (count == 0)
        return;
    const int height = runs[count - 1].row + 1;
    add(Op{runs, left, top, static_cast<std::int32_t>(count), height, penPixel, brushPixel});
}

void LineRaster::add(const Op& element) {
    if (element.runs) {
        recent_->forget();
    } else {
        recent_->setValue(element.pixel);
        if (recent_->seen(element)) {
            ++leftOut_;
            return;
        }
    }
    if (!banded_) {
        upper_->draw(element);
        if (!startTried_)
            rowsSinceFinish_ += element.runs ? element.d : std::abs(element.d - element.b) + 1;
        if (++sinceFinish_ >= options_.startAfter && !startTried_)
            tryStart();
        return;
    }
    if (count_ == options_.longestRun) {
        finish();
        add(element);
        return;
    }
    const std::size_t block = count_ / BLOCK;
    if (block == blockCount_) {
        blocks_[block] = std::make_unique_for_overwrite<Op[]>(BLOCK); // written before read
        ++blockCount_;
    }
    blocks_[block][count_ % BLOCK] = element;
    if (++count_ % BLOCK == 0) {
        leftOut_ += EarlierLines::get().leaveOutRepeats(blocks_[block].get(), BLOCK);
        publish(false);
        drawUpperUpTo(count_);
    }
}

void LineRaster::tryStart() {
    startTried_ = true;
    if (!options_.twoBands)
        return;
    if (rowsSinceFinish_ < static_cast<std::int64_t>(options_.minAverageRows) *
                               static_cast<std::int64_t>(sinceFinish_))
        return;
    // Another painter may hold the worker (a context drawing into a picture in the middle of a
    // paint): then this run stays on one band.
    std::unique_lock lock(BandWorker::get().user(), std::try_to_lock);
    if (!lock.owns_lock())
        return;
    worker_ = std::move(lock);
    const PixelRect& clip = image_.clip;
    const int height = clip.bottom - clip.top;
    if (options_.split) {
        split_ = std::clamp(*options_.split, clip.top, clip.bottom);
    } else {
        const int lowerRows = static_cast<int>(splitSteer().share(height) * height);
        split_ = (clip.bottom - lowerRows + SPLIT_ALIGN / 2) & -SPLIT_ALIGN;
        split_ = std::clamp(split_, clip.top + MIN_BAND_ROWS, clip.bottom - MIN_BAND_ROWS);
    }
    upper_->setRows(clip.top, split_);
    lower_->setRows(split_, clip.bottom);
    if (!blocks_)
        blocks_ = std::make_unique<std::unique_ptr<Op[]>[]>(maxBlocks_);
    count_ = 0;
    upperDone_ = 0;
    upperSeconds_ = 0.0;
    lowerSeconds_ = 0.0;
    handedOver_.store(0, std::memory_order_relaxed);
    EarlierLines::get().begin();
    startTime_ = now();
    banded_ = true;
    BandWorker::get().start([this] { drawLower(); });
}

void LineRaster::publish(bool closed) {
    handedOver_.store((static_cast<std::uint32_t>(count_) << 1) | (closed ? 1u : 0u),
                      std::memory_order_release);
    handedOver_.notify_one();
}

void LineRaster::drawUpperUpTo(std::size_t end) {
    const double start = now();
    for (; upperDone_ < end; ++upperDone_)
        upper_->draw(op(upperDone_));
    upperSeconds_ += now() - start;
}

void LineRaster::drawLower() {
    const double start = now();
    double waited = 0.0;
    std::size_t done = 0;
    std::uint32_t state = handedOver_.load(std::memory_order_acquire);
    for (;;) {
        const std::size_t end = static_cast<std::size_t>(state >> 1);
        for (; done < end; ++done)
            lower_->draw(op(done));
        if (state & 1)
            break;
        const double before = now();
        handedOver_.wait(state, std::memory_order_acquire);
        waited += now() - before;
        state = handedOver_.load(std::memory_order_acquire);
    }
    lowerSeconds_ = now() - start - waited;
}

void LineRaster::finish() {
    if (banded_) {
        if (count_ % BLOCK != 0)
            leftOut_ += EarlierLines::get().leaveOutRepeats(blocks_[count_ / BLOCK].get(),
                                                            count_ % BLOCK);
        publish(true);
        drawUpperUpTo(count_);
        const double callerSeconds = now() - startTime_;
        BandWorker::get().wait();
        worker_ = std::unique_lock<std::mutex>();
        banded_ = false;
        ++bandedRuns_;
        const PixelRect& clip = image_.clip;
        const int height = clip.bottom - clip.top;
        const int upperRows = split_ - clip.top;
        const int lowerRows = clip.bottom - split_;
        if (!options_.split && count_ >= STEER_MIN_BLOCKS * BLOCK && upperRows > 0 &&
            lowerRows > 0 && upperSeconds_ > 0.0 && lowerSeconds_ > 0.0) {
            // Were the rows of each band equally costly, the upper band of the next run would
            // end as the lower one when own + upperRate * rows = lowerRate * (height - rows),
            // own being the caller's work besides its band.
            const double upperRate = upperSeconds_ / upperRows;
            const double lowerRate = lowerSeconds_ / lowerRows;
            const double own = std::max(0.0, callerSeconds - upperSeconds_);
            const double rows = (lowerRate * height - own) / (upperRate + lowerRate);
            splitSteer().learn(height, static_cast<double>(lowerRows) / height,
                               callerSeconds - lowerSeconds_, 1.0 - rows / height);
        }
        upper_->setRows(clip.top, clip.bottom);
    }
    // What comes next may draw over the pixels the masks know, and over the lines laid in.
    upper_->forget();
    lower_->forget();
    recent_->forget();
    sinceFinish_ = 0;
    rowsSinceFinish_ = 0;
    startTried_ = false;
}

} // namespace zel
