#include "zel/display/gui/band_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>

#include "zel/display/band_worker.h"
#include "zel/display/gui/cairo_image.h"
#include "zel/display/gui/marker_sprites.h"

namespace zel {

namespace {

// Each band has at least this many rows: below that the hand-over costs more than it saves.
constexpr int MIN_BAND_ROWS = 64;
// Nor is it worth handing over fewer lines than this, an ellipse counted as five (as between two
// labels).
constexpr std::size_t MIN_ELEMENTS = 256;

} // namespace

struct BandPainter::Job {
    bool ellipses = false;
    std::vector<double> elements; // four numbers each: x1 y1 x2 y2, or x y w h
    // Ellipses copied from pictures: one stamp each, and the pictures they are copied from.
    bool stamped = false;
    std::vector<MarkerSprites::Stamp> stamps;
    std::vector<std::shared_ptr<const MarkerSprites>> pictures;
    std::optional<Paint> brush;
    std::optional<Pen> pen;
};

namespace {

using Job = BandPainter::Job;

// A context to build paths in as the graphics context builds its paths: of its own, on a
// one-pixel image, so that they are rounded the same way.
cairo_t* createPathContext() {
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(one);
    cairo_surface_destroy(one);
    return cr;
}

// The rows of device pixels a band draws, and how to tell which elements can reach them: where
// the transformation is a translation, by their rows; else all are drawn.
struct Rows {
    bool all = true;
    double top = 0.0;    // device rows, widened by what a pen and the anti-aliasing add
    double bottom = 0.0;
    double dy = 0.0;     // the translation's, user to device
};

bool reaches(const Job& job, std::size_t i, const Rows& rows) {
    if (rows.all)
        return true;
    const double* e = job.elements.data() + 4 * i;
    double top = 0.0;
    double bottom = 0.0;
    if (job.ellipses) {
        top = std::min(e[1], e[1] + e[3]);
        bottom = std::max(e[1], e[1] + e[3]);
    } else {
        top = std::min(e[1], e[3]);
        bottom = std::max(e[1], e[3]);
    }
    const double margin = job.pen ? job.pen->width + 3.0 : 3.0;
    return bottom + rows.dy + margin >= rows.top && top + rows.dy - margin <= rows.bottom;
}

// A coordinate rounded to the drawing library's fixed point (a 256th of a pixel, halves to even),
// as a path built on a context without transformation holds it.
double fixedPoint(double v) {
    return std::nearbyint(v * 256.0) / 256.0;
}

// Adds the job's elements that reach the rows to the context's path, as the graphics context's
// paths reach it: built on a context of their own, copied, and appended under the
// transformation in force. Lines are added straight, their ends rounded as the copied path
// rounds them, which comes to the same points and costs far less. Whether any was added.
bool addPath(cairo_t* cr, cairo_t* pathContext, const Job& job, const Rows& rows) {
    const std::size_t n = job.elements.size() / 4;
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!reaches(job, i, rows))
            continue;
        any = true;
        const double* e = job.elements.data() + 4 * i;
        if (job.ellipses) {
            addEllipsePath(pathContext, e[0], e[1], e[2], e[3]);
        } else {
            cairo_move_to(cr, fixedPoint(e[0]), fixedPoint(e[1]));
            cairo_line_to(cr, fixedPoint(e[2]), fixedPoint(e[3]));
        }
    }
    if (any && job.ellipses) {
        cairo_path_t* path = cairo_copy_path(pathContext);
        cairo_new_path(pathContext);
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    return any;
}

// The graphics context's shift by half a device pixel, made and undone as it makes it.
class Offset {
public:
    Offset(cairo_t* cr, double contentScale, bool offset) : cr_(cr) {
        if (!offset)
            return;
        double x = contentScale;
        double y = contentScale;
        cairo_user_to_device_distance(cr, &x, &y);
        offset_ = 0.5 / std::min(std::fabs(x), std::fabs(y));
        cairo_translate(cr, offset_, offset_);
    }
    ~Offset() {
        if (offset_ > 0)
            cairo_translate(cr_, -offset_, -offset_);
    }
    Offset(const Offset&) = delete;
    Offset& operator=(const Offset&) = delete;

private:
    cairo_t* cr_;
    double offset_ = 0.0;
};

// Draws the job's elements that reach the rows, as the graphics context fills and strokes paths.
// It fills and strokes the same path under the same shift, so the path is built once.
void drawJob(cairo_t* cr, cairo_t* pathContext, const Job& job, double contentScale,
             const Rows& rows) {
    if (job.stamped) {
        if (rows.all) {
            MarkerSprites::paint(cr, job.stamps.data(), job.stamps.size());
            return;
        }
        // Runs of the stamps that reach the rows.
        const std::size_t n = job.stamps.size();
        for (std::size_t i = 0; i < n;) {
            std::size_t end = i;
            while (end < n && reaches(job, end, rows))
                ++end;
            MarkerSprites::paint(cr, job.stamps.data() + i, end - i);
            i = end + 1;
        }
        return;
    }
    if (!job.brush && !job.pen)
        return;
    const Offset shift(cr, contentScale, job.pen && job.pen->offset);
    if (!addPath(cr, pathContext, job, rows))
        return;
    if (job.brush) {
        cairo_set_source_rgba(cr, job.brush->red, job.brush->green, job.brush->blue,
                              job.brush->alpha);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        if (job.pen)
            cairo_fill_preserve(cr);
        else
            cairo_fill(cr);
    }
    if (job.pen) {
        const BandPainter::Paint& p = job.pen->paint;
        cairo_set_source_rgba(cr, p.red, p.green, p.blue, p.alpha);
        double width = job.pen->width;
        if (width <= 0) {
            double x = contentScale;
            double y = contentScale;
            cairo_user_to_device_distance(cr, &x, &y);
            width = 1 / std::min(std::fabs(x), std::fabs(y));
        }
        cairo_set_line_width(cr, width);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_stroke(cr);
    }
}

void drawJobs(cairo_t* cr, cairo_t* pathContext, const std::deque<Job>& jobs, double contentScale,
              const Rows& rows) {
    for (const Job& job : jobs)
        drawJob(cr, pathContext, job, contentScale, rows);
}

struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

// A context on the surface, set up as the original one, clipped to its clipping and to the rows.
cairo_t* bandContext(cairo_surface_t* surface, cairo_t* original, const std::vector<Box>& clip,
                     int width, int top, int bottom) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, cairo_get_antialias(original));
    cairo_set_tolerance(cr, cairo_get_tolerance(original));
    cairo_set_operator(cr, cairo_get_operator(original));
    cairo_set_miter_limit(cr, cairo_get_miter_limit(original));
    for (const Box& b : clip)
        cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
    cairo_clip(cr);
    cairo_rectangle(cr, 0, top, width, bottom - top);
    cairo_clip(cr);
    cairo_matrix_t matrix;
    cairo_get_matrix(original, &matrix);
    cairo_set_matrix(cr, &matrix);
    return cr;
}

// The rows of a band, for telling which elements reach it.
Rows rowsOf(cairo_t* original, int top, int bottom) {
    cairo_matrix_t m;
    cairo_get_matrix(original, &m);
    Rows rows;
    if (m.xx == 1.0 && m.yy == 1.0 && m.xy == 0.0 && m.yx == 0.0) {
        rows.all = false;
        rows.top = top;
        rows.bottom = bottom;
        rows.dy = m.y0;
    }
    return rows;
}

// The row that parts the elements' rows into two halves, between top and bottom.
int middleRow(const std::deque<Job>& jobs, double dy, int top, int bottom) {
    std::vector<std::size_t> count(static_cast<std::size_t>(bottom - top), 0);
    std::size_t total = 0;
    for (const Job& job : jobs) {
        // A marker is filled and outlined, unless copied from a picture.
        const std::size_t weight = job.ellipses && !job.stamped ? 4 : 1;
        for (std::size_t i = 0; i + 3 < job.elements.size(); i += 4) {
            const double* e = job.elements.data() + i;
            const double y = (job.ellipses ? e[1] + e[3] / 2.0 : (e[1] + e[3]) / 2.0) + dy;
            if (!(y >= top && y < bottom))
                continue;
            count[static_cast<std::size_t>(y) - static_cast<std::size_t>(top)] += weight;
            total += weight;
        }
    }
    std::size_t above = 0;
    int row = top;
    while (row < bottom && 2 * above < total)
        above += count[static_cast<std::size_t>(row++ - top)];
    return row;
}

// The clipping of a context in whole device pixels and the rows it spans; empty where it is not
// whole pixels (the bands could not repeat it exactly).
struct Area {
    std::vector<Box> clip;
    int top = 0;
    int bottom = 0;
};

std::optional<Area> areaOf(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    Area area;
    bool aligned = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; aligned && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        const Box b{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                    static_cast<int>(r.y + r.height)};
        aligned = b.left == r.x && b.top == r.y && b.right == r.x + r.width &&
                  b.bottom == r.y + r.height;
        if (b.right > b.left && b.bottom > b.top)
            area.clip.push_back(b);
    }
    cairo_rectangle_list_destroy(list);
    if (!aligned)
        return std::nullopt;
    const int height = cairo_image_surface_get_height(cairo_get_target(cr));
    area.top = height;
    area.bottom = 0;
    for (const Box& b : area.clip) {
        area.top = std::min(area.top, std::max(b.top, 0));
        area.bottom = std::max(area.bottom, std::min(b.bottom, height));
    }
    return area;
}

std::size_t weightOf(const Job& job) {
    return job.elements.size() / 4 * (job.ellipses && !job.stamped ? 5 : 1);
}

} // namespace

// While the calling thread goes on recording, the worker draws the runs finished so far, one by
// one and whole, on the image's pixels through a context of its own (streaming). When the
// painter is to paint, the worker stops after the run it is drawing; the runs it has not taken
// are then drawn on two bands.
struct BandPainter::Stream {
    std::unique_lock<std::mutex> worker; // the worker is ours while we stream
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::size_t published = 0; // runs the worker may take, guarded by mutex
    std::size_t taken = 0;     // runs it has taken
    bool drawing = false;      // one of them
    bool closed = false;
};

struct BandPainter::Impl {
    cairo_t* target = nullptr; // the graphics context's own, not ours to destroy
    double contentScale = 1.0;
    cairo_t* upperPaths = nullptr; // for the calling thread
    cairo_t* lowerPaths = nullptr; // for the worker thread
    std::deque<Job> jobs; // a deque, so that the worker's runs stay put while more are added
    std::size_t heldWeight = 0; // of the runs held back
    Job building;
    std::vector<unsigned char> lowerBand; // the lower band's rows, while it is drawn
    std::size_t bandedPaints = 0;
    std::size_t streamedRuns = 0;
    std::unique_ptr<Stream> stream;
    bool streamRefused = false; // until the next paint: the area cannot be drawn by the worker

    ~Impl() {
        if (upperPaths)
            cairo_destroy(upperPaths);
        if (lowerPaths)
            cairo_destroy(lowerPaths);
    }
};

std::unique_ptr<BandPainter> BandPainter::forContext(void* nativeContext, double contentScale) {
    auto* cr = static_cast<cairo_t*>(nativeContext);
    cairo_surface_t* target = cairoImageTarget(cr);
    if (!target || !BandWorker::available())
        return nullptr;
    if (cairo_image_surface_get_height(target) < 2 * MIN_BAND_ROWS)
        return nullptr;
    const CairoDevice device = cairoDeviceOf(target);
    if (device.offsetX != 0.0 || device.offsetY != 0.0 || !device.unscaled())
        return nullptr;
    return std::unique_ptr<BandPainter>(new BandPainter(cr, contentScale));
}

BandPainter::BandPainter(void* context, double contentScale) : impl_(std::make_unique<Impl>()) {
    impl_->target = static_cast<cairo_t*>(context);
    impl_->contentScale = contentScale;
    impl_->upperPaths = createPathContext();
    impl_->lowerPaths = createPathContext();
}

BandPainter::~BandPainter() {
    endStream();
}

void BandPainter::addStamp(double x, double y, double w, double h,
                           const MarkerSprites::Stamp& stamp,
                           const std::shared_ptr<const MarkerSprites>& pictures) {
    Job& job = impl_->building;
    job.ellipses = job.stamped = true;
    job.elements.insert(job.elements.end(), {x, y, w, h});
    job.stamps.push_back(stamp);
    if (job.pictures.empty() || job.pictures.back() != pictures)
        job.pictures.push_back(pictures);
}

void BandPainter::endStamps(const std::optional<Pen>& pen) {
    Job& job = impl_->building;
    if (!job.stamps.empty()) {
        job.brush.reset();
        job.pen = pen; // for how far a stamp reaches beyond its box
        queue();
    }
    job = Job{};
}

void BandPainter::addLine(double x1, double y1, double x2, double y2) {
    impl_->building.ellipses = false;
    impl_->building.elements.insert(impl_->building.elements.end(), {x1, y1, x2, y2});
}

void BandPainter::addEllipse(double x, double y, double w, double h) {
    impl_->building.ellipses = true;
    impl_->building.elements.insert(impl_->building.elements.end(), {x, y, w, h});
}

void BandPainter::fillAndStroke(const std::optional<Paint>& brush, const std::optional<Pen>& pen) {
    Job& job = impl_->building;
    if ((brush || pen) && !job.elements.empty()) {
        job.brush = job.ellipses ? brush : std::nullopt;
        job.pen = pen;
        queue();
    }
    job = Job{};
}

void BandPainter::queue() {
    Impl& d = *impl_;
    Job& job = d.building;
    d.heldWeight += weightOf(job);
    if (d.stream) {
        {
            const std::lock_guard lock(d.stream->mutex);
            d.jobs.push_back(std::move(job));
            d.stream->published = d.jobs.size();
        }
        d.stream->wake.notify_one();
    } else {
        d.jobs.push_back(std::move(job));
        if (d.heldWeight >= MIN_ELEMENTS && !d.streamRefused)
            startStream();
    }
    job = Job{};
}

void BandPainter::stroke(const std::optional<Pen>& pen) {
    fillAndStroke(std::nullopt, pen);
}

void BandPainter::startStream() {
    Impl& d = *impl_;
    cairo_t* cr = d.target;
    const std::optional<Area> area = areaOf(cr);
    // Where the runs will be drawn on one thread anyway, the worker is not worth waking; nor can
    // it be had while another painter streams on it.
    auto stream = std::make_unique<Stream>();
    if (area && area->bottom - area->top >= 2 * MIN_BAND_ROWS)
        stream->worker = std::unique_lock(BandWorker::get().user(), std::try_to_lock);
    if (!stream->worker.owns_lock()) {
        d.streamRefused = true;
        return;
    }
    cairo_surface_t* target = cairo_get_target(cr);
    cairo_surface_flush(target);
    stream->surface = cairo_image_surface_create_for_data(
        cairo_image_surface_get_data(target), cairo_image_surface_get_format(target),
        cairo_image_surface_get_width(target), cairo_image_surface_get_height(target),
        cairo_image_surface_get_stride(target));
    stream->cr = bandContext(stream->surface, cr, area->clip,
                             cairo_image_surface_get_width(target), area->top, area->bottom);
    stream->published = d.jobs.size();
    Stream* s = stream.get();
    cairo_t* paths = d.lowerPaths;
    const double scale = d.contentScale;
    const std::deque<Job>* jobs = &d.jobs;
    d.stream = std::move(stream);
    BandWorker::get().start([s, paths, scale, jobs] {
        std::unique_lock lock(s->mutex);
        for (;;) {
            s->wake.wait(lock, [s] { return s->closed || s->taken < s->published; });
            if (s->closed)
                break;
            // The deque is read under the lock: adding to it may move its index of blocks.
            const Job& job = (*jobs)[s->taken++];
            s->drawing = true;
            lock.unlock();
            drawJob(s->cr, paths, job, scale, Rows{});
            lock.lock();
            s->drawing = false;
            s->idle.notify_all();
        }
        cairo_surface_flush(s->surface);
    });
}

void BandPainter::endStream() {
    Impl& d = *impl_;
    if (!d.stream)
        return;
    Stream& s = *d.stream;
    {
        const std::lock_guard lock(s.mutex);
        s.closed = true;
    }
    s.wake.notify_one();
    BandWorker::get().wait();
    cairo_destroy(s.cr);
    cairo_surface_destroy(s.surface);
    cairo_surface_mark_dirty(cairo_get_target(d.target));
    for (std::size_t i = 0; i < s.taken; ++i)
        d.heldWeight -= weightOf(d.jobs[i]);
    d.jobs.erase(d.jobs.begin(), d.jobs.begin() + static_cast<std::ptrdiff_t>(s.taken));
    d.streamedRuns += s.taken;
    d.stream.reset(); // and the worker is free
}

void BandPainter::drainStream() {
    if (Stream* s = impl_->stream.get()) {
        std::unique_lock lock(s->mutex);
        s->idle.wait(lock, [s] { return s->taken == s->published && !s->drawing; });
    }
}

void BandPainter::drawSerially() {
    drawJobs(impl_->target, impl_->upperPaths, impl_->jobs, impl_->contentScale, Rows{});
    impl_->jobs.clear();
    impl_->heldWeight = 0;
}

void BandPainter::paint() {
    endStream();
    Impl& d = *impl_;
    d.streamRefused = false;
    if (d.jobs.empty())
        return;
    if (d.heldWeight < MIN_ELEMENTS) {
        drawSerially();
        return;
    }
    cairo_t* cr = d.target;
    cairo_surface_t* target = cairo_get_target(cr);

    const std::optional<Area> area = areaOf(cr);
    if (!area) { // a clipping the bands cannot repeat exactly
        drawSerially();
        return;
    }
    const std::vector<Box>& clip = area->clip;
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    const int top = area->top;
    const int bottom = area->bottom;
    if (bottom - top < 2 * MIN_BAND_ROWS) {
        drawSerially();
        return;
    }
    const Rows all = rowsOf(cr, top, bottom);
    const int middle = std::clamp(all.all ? top + (bottom - top) / 2
                                          : middleRow(d.jobs, all.dy, top, bottom),
                                  top + MIN_BAND_ROWS, bottom - MIN_BAND_ROWS);

    cairo_surface_flush(target);
    unsigned char* pixels = cairo_image_surface_get_data(target);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    const int stride = cairo_image_surface_get_stride(target);

    // The lower band goes to rows of its own, from the row above it, so that it is rasterised as
    // it would be were the whole drawn at once; that row is then dropped.
    const int lowerTop = middle - 1;
    const int lowerCount = bottom - lowerTop;
    d.lowerBand.resize(static_cast<std::size_t>(lowerCount) * static_cast<std::size_t>(stride));
    std::memcpy(d.lowerBand.data(), pixels + static_cast<std::ptrdiff_t>(lowerTop) * stride,
                d.lowerBand.size());
    cairo_surface_t* lowerSurface =
        cairo_image_surface_create_for_data(d.lowerBand.data(), format, width, lowerCount, stride);
    cairo_surface_set_device_offset(lowerSurface, 0.0, -lowerTop);
    cairo_t* lower = bandContext(lowerSurface, cr, clip, width, lowerTop, bottom);

    cairo_surface_t* upperSurface =
        cairo_image_surface_create_for_data(pixels, format, width, height, stride);
    cairo_t* upper = bandContext(upperSurface, cr, clip, width, top, middle);

    const std::deque<Job>& jobs = d.jobs;
    const double scale = d.contentScale;
    cairo_t* lowerPaths = d.lowerPaths;
    const Rows lowerRows = rowsOf(cr, lowerTop, bottom);
    BandWorker::runBoth(
        [lower, lowerPaths, &jobs, scale, lowerRows] {
            drawJobs(lower, lowerPaths, jobs, scale, lowerRows);
            cairo_surface_flush(cairo_get_target(lower));
        },
        [&] {
            drawJobs(upper, d.upperPaths, jobs, scale, rowsOf(cr, top, middle));
            cairo_surface_flush(upperSurface);
        });

    std::memcpy(pixels + static_cast<std::ptrdiff_t>(middle) * stride, d.lowerBand.data() + stride,
                static_cast<std::size_t>(bottom - middle) * static_cast<std::size_t>(stride));
    cairo_destroy(upper);
    cairo_surface_destroy(upperSurface);
    cairo_destroy(lower);
    cairo_surface_destroy(lowerSurface);
    cairo_surface_mark_dirty(target);
    d.jobs.clear();
    d.heldWeight = 0;
    ++d.bandedPaints;
}

std::size_t BandPainter::bandedPaints() const {
    return impl_->bandedPaints;
}

std::size_t BandPainter::streamedRuns() const {
    return impl_->streamedRuns;
}

} // namespace zel
