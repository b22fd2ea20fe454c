#include "zel/display/gui/band_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <numbers>
#include <thread>

namespace zel {

namespace {

// Each band has at least this many rows: below that the hand-over costs more than it saves.
constexpr int MIN_BAND_ROWS = 64;
// Nor is it worth handing over less than this many path elements (some 250 lines or 50 ellipses,
// as between two labels).
constexpr std::size_t MIN_PATH_DATA = 1024;

// The one thread that draws the lower bands, for the life of the program.
class BandWorker {
public:
    static BandWorker& get() {
        static BandWorker worker;
        return worker;
    }
    ~BandWorker() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    BandWorker(const BandWorker&) = delete;
    BandWorker& operator=(const BandWorker&) = delete;

    void start(std::function<void()> task) {
        {
            const std::lock_guard lock(mutex_);
            task_ = std::move(task);
            done_ = false;
        }
        wake_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [this] { return done_; });
    }
    // Held by whoever hands the worker a band, from start to wait.
    std::mutex& user() { return user_; }

private:
    BandWorker() : thread_([this] { run(); }) {}
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stopping_ || task_; });
            if (stopping_)
                return;
            std::function<void()> task = std::move(task_);
            task_ = nullptr;
            lock.unlock();
            task();
            lock.lock();
            done_ = true;
            finished_.notify_all();
        }
    }

    std::mutex user_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::function<void()> task_;
    bool done_ = true;
    bool stopping_ = false;
    std::thread thread_; // last: started once the rest is ready
};

} // namespace

struct BandPainter::Job {
    std::vector<cairo_path_data_t> path;
    std::optional<Paint> brush;
    std::optional<Pen> pen;
};

struct BandPainter::Impl {
    cairo_t* target = nullptr; // the graphics context's own, not ours to destroy
    double contentScale = 1.0;
    // The path under construction, built as the graphics context builds its paths: in a context
    // of its own on a one-pixel image, so that it is rounded the same way.
    cairo_t* pathContext = nullptr;
    std::vector<Job> jobs;
    std::vector<unsigned char> lowerBand; // the lower band's rows, while it is drawn
    std::size_t bandedPaints = 0;

    ~Impl() {
        if (pathContext)
            cairo_destroy(pathContext);
    }
};

namespace {

using Job = BandPainter::Job;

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

void appendPath(cairo_t* cr, const Job& job) {
    cairo_path_t path{CAIRO_STATUS_SUCCESS, const_cast<cairo_path_data_t*>(job.path.data()),
                      static_cast<int>(job.path.size())};
    cairo_append_path(cr, &path);
}

void drawJobs(cairo_t* cr, const std::vector<Job>& jobs, double contentScale) {
    for (const Job& job : jobs) {
        const bool offset = job.pen && job.pen->offset;
        if (job.brush) {
            const Offset shift(cr, contentScale, offset);
            appendPath(cr, job);
            cairo_set_source_rgba(cr, job.brush->red, job.brush->green, job.brush->blue,
                                  job.brush->alpha);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
            cairo_fill(cr);
        }
        if (job.pen) {
            const Offset shift(cr, contentScale, offset);
            appendPath(cr, job);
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

} // namespace

std::unique_ptr<BandPainter> BandPainter::forContext(void* nativeContext, double contentScale) {
    auto* cr = static_cast<cairo_t*>(nativeContext);
    if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS || std::thread::hardware_concurrency() < 2)
        return nullptr;
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return nullptr;
    const cairo_format_t format = cairo_image_surface_get_format(target);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32)
        return nullptr;
    if (cairo_image_surface_get_height(target) < 2 * MIN_BAND_ROWS)
        return nullptr;
    double dx = 0.0;
    double dy = 0.0;
    cairo_surface_get_device_offset(target, &dx, &dy);
    double sx = 1.0;
    double sy = 1.0;
    cairo_surface_get_device_scale(target, &sx, &sy);
    if (dx != 0.0 || dy != 0.0 || sx != 1.0 || sy != 1.0)
        return nullptr;
    return std::unique_ptr<BandPainter>(new BandPainter(cr, contentScale));
}

BandPainter::BandPainter(void* context, double contentScale) : impl_(std::make_unique<Impl>()) {
    impl_->target = static_cast<cairo_t*>(context);
    impl_->contentScale = contentScale;
    cairo_surface_t* one = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    impl_->pathContext = cairo_create(one);
    cairo_surface_destroy(one);
}

BandPainter::~BandPainter() = default;

void BandPainter::moveTo(double x, double y) {
    cairo_move_to(impl_->pathContext, x, y);
}

void BandPainter::lineTo(double x, double y) {
    cairo_line_to(impl_->pathContext, x, y);
}

void BandPainter::addEllipse(double x, double y, double w, double h) {
    if (w <= 0 || h <= 0)
        return;
    cairo_t* cr = impl_->pathContext;
    cairo_move_to(cr, x + w, y + h / 2.0);
    w /= 2.0;
    h /= 2.0;
    cairo_save(cr);
    cairo_translate(cr, x + w, y + h);
    cairo_scale(cr, w, h);
    cairo_arc(cr, 0.0, 0.0, 1.0, 0.0, 2 * std::numbers::pi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void BandPainter::fillAndStroke(const std::optional<Paint>& brush, const std::optional<Pen>& pen) {
    cairo_path_t* path = cairo_copy_path(impl_->pathContext);
    cairo_new_path(impl_->pathContext);
    if ((brush || pen) && path->status == CAIRO_STATUS_SUCCESS && path->num_data > 0)
        impl_->jobs.push_back(Job{std::vector<cairo_path_data_t>(path->data,
                                                                 path->data + path->num_data),
                                  brush, pen});
    cairo_path_destroy(path);
}

void BandPainter::stroke(const std::optional<Pen>& pen) {
    fillAndStroke(std::nullopt, pen);
}

void BandPainter::drawSerially() {
    drawJobs(impl_->target, impl_->jobs, impl_->contentScale);
    impl_->jobs.clear();
}

void BandPainter::paint() {
    Impl& d = *impl_;
    if (d.jobs.empty())
        return;
    std::size_t pathData = 0;
    for (const Job& job : d.jobs)
        pathData += job.path.size();
    if (pathData < MIN_PATH_DATA) {
        drawSerially();
        return;
    }
    cairo_t* cr = d.target;
    cairo_surface_t* target = cairo_get_target(cr);

    // The clipping in device pixels.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    std::vector<Box> clip;
    bool aligned = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; aligned && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        const Box b{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                    static_cast<int>(r.y + r.height)};
        aligned = b.left == r.x && b.top == r.y && b.right == r.x + r.width &&
                  b.bottom == r.y + r.height;
        if (b.right > b.left && b.bottom > b.top)
            clip.push_back(b);
    }
    cairo_rectangle_list_destroy(list);
    if (!aligned) { // a clipping the bands cannot repeat exactly
        drawSerially();
        return;
    }

    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    int top = height;
    int bottom = 0;
    for (const Box& b : clip) {
        top = std::min(top, std::max(b.top, 0));
        bottom = std::max(bottom, std::min(b.bottom, height));
    }
    if (bottom - top < 2 * MIN_BAND_ROWS) {
        drawSerially();
        return;
    }
    const int middle = top + (bottom - top) / 2;

    cairo_surface_flush(target);
    unsigned char* pixels = cairo_image_surface_get_data(target);
    const cairo_format_t format = cairo_image_surface_get_format(target);
    const int stride = cairo_image_surface_get_stride(target);

    // The lower band goes to rows of its own, from the row above it, so that it is rasterised as
    // it would be were the whole drawn at once; that row is then dropped.
    const int lowerTop = middle - 1;
    const int lowerRows = bottom - lowerTop;
    d.lowerBand.resize(static_cast<std::size_t>(lowerRows) * static_cast<std::size_t>(stride));
    std::memcpy(d.lowerBand.data(), pixels + static_cast<std::ptrdiff_t>(lowerTop) * stride,
                d.lowerBand.size());
    cairo_surface_t* lowerSurface =
        cairo_image_surface_create_for_data(d.lowerBand.data(), format, width, lowerRows, stride);
    cairo_surface_set_device_offset(lowerSurface, 0.0, -lowerTop);
    cairo_t* lower = bandContext(lowerSurface, cr, clip, width, lowerTop, bottom);

    cairo_surface_t* upperSurface =
        cairo_image_surface_create_for_data(pixels, format, width, height, stride);
    cairo_t* upper = bandContext(upperSurface, cr, clip, width, top, middle);

    const std::vector<Job>& jobs = d.jobs;
    const double scale = d.contentScale;
    BandWorker& worker = BandWorker::get();
    const std::lock_guard inUse(worker.user());
    worker.start([lower, &jobs, scale] {
        drawJobs(lower, jobs, scale);
        cairo_surface_flush(cairo_get_target(lower));
    });
    drawJobs(upper, jobs, scale);
    cairo_surface_flush(upperSurface);
    worker.wait();

    std::memcpy(pixels + static_cast<std::ptrdiff_t>(middle) * stride, d.lowerBand.data() + stride,
                static_cast<std::size_t>(bottom - middle) * static_cast<std::size_t>(stride));
    cairo_destroy(upper);
    cairo_surface_destroy(upperSurface);
    cairo_destroy(lower);
    cairo_surface_destroy(lowerSurface);
    cairo_surface_mark_dirty(target);
    d.jobs.clear();
    ++d.bandedPaints;
}

std::size_t BandPainter::bandedPaints() const {
    return impl_->bandedPaints;
}

} // namespace zel
