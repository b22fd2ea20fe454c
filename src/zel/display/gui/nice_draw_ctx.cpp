#include "zel/display/gui/nice_draw_ctx.h"

#include <algorithm>
#include <cmath>

#include <wx/dcmemory.h>

#ifdef __WXGTK3__
#include <cairo.h>

#include "zel/display/gui/cairo_image.h"
#endif

#include "zel/display/gui/colour.h"
#include "zel/display/gui/fast_draw_ctx.h"
#include "zel/display/screen_clip.h"

namespace zel {

namespace {

// Lines and ellipses go to the graphics context in paths of at most this many: each call costs
// the toolkit a path of its own, while a path much longer than this covers so large an area that
// compositing it gets slower again.
// The rasteriser covers a row of pixels in one cheap step where no edge of the path begins or ends
// in it, else in many sub-rows: a line that spans many rows costs less alone than in a path whose
// other lines end in its rows. Short lines have few rows to lose.
constexpr std::size_t SHORT_LINE_BATCH = 256;
constexpr std::size_t TALL_LINE_BATCH = 4;
constexpr double TALL_LINE_ROWS = 16.0;
constexpr std::size_t ELLIPSE_BATCH = 256;

} // namespace

NiceDrawCtx::NiceDrawCtx(Project project, wxFont labelFont, std::shared_ptr<wxGraphicsContext> gc,
                         bool twoBands)
    : DrawCtx(std::move(project), std::move(labelFont)), gc_(std::move(gc)) {
#ifdef __WXGTK3__
    // Only the cairo renderer's contexts are cairo contexts.
    if (twoBands && gc_->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer())
        bands_ = BandPainter::forContext(gc_->GetNativeContext(), gc_->GetContentScaleFactor());
#else
    (void)twoBands;
#endif
}

NiceDrawCtx::~NiceDrawCtx() {
    paintHeldBack();
}

std::optional<BandPainter::Pen> NiceDrawCtx::bandPen() const {
    if (!pen_)
        return std::nullopt;
    return BandPainter::Pen{{pen_->color.r / 255.0, pen_->color.g / 255.0, pen_->color.b / 255.0,
                             1.0},
                            static_cast<double>(pen_->width),
                            gc_->ShouldOffset()};
}

std::optional<BandPainter::Paint> NiceDrawCtx::bandBrush() const {
    if (!brush_)
        return std::nullopt;
    return BandPainter::Paint{brush_->r / 255.0, brush_->g / 255.0, brush_->b / 255.0, 1.0};
}

void NiceDrawCtx::paintHeldBack() {
    flush();
    if (bands_)
        bands_->paint();
}

// One path of separate lines is drawn as the lines one by one, except where two of them overlap
// at a fractionally covered pixel: there the path covers the pixel once, the single lines twice.
void NiceDrawCtx::flushLines(LineBatch& batch) {
    if (batch.starts.empty())
        return;
    if (bands_) {
        for (std::size_t i = 0; i < batch.starts.size(); ++i) {
            bands_->addLine(batch.starts[i].m_x, batch.starts[i].m_y, batch.ends[i].m_x,
                            batch.ends[i].m_y);
        }
        bands_->stroke(bandPen());
    } else {
        gc_->StrokeLines(batch.starts.size(), batch.starts.data(), batch.ends.data());
    }
    batch.starts.clear();
    batch.ends.clear();
}

void NiceDrawCtx::flush() {
    flushLines(shortLines_);
    flushLines(tallLines_);
    if (ellipseCount_ > 0 && stampRun_) {
        if (bands_) {
            bands_->endStamps(bandPen());
        } else {
            MarkerSprites::paint(static_cast<cairo_t*>(gc_->GetNativeContext()), stamps_.data(),
                                 stamps_.size());
            stamps_.clear();
        }
        stampRun_ = false;
        ellipseCount_ = 0;
    } else if (ellipseCount_ > 0) {
        // Every ellipse winds the same way: the nonzero rule fills each of them, also where two
        // overlap. As one ellipse each, they are filled and then outlined.
        if (bands_)
            bands_->fillAndStroke(bandBrush(), bandPen());
        else
            gc_->DrawPath(*ellipses_, wxWINDING_RULE);
        ellipses_.reset();
        ellipseCount_ = 0;
    }
}

void NiceDrawCtx::setPen(Color c) {
    setPen(c, 1);
}

void NiceDrawCtx::setPen(Color c, int width) {
    const PenKey key{c, width};
    if (pen_ == key)
        return;
    flush();
    gc_->SetPen(wxPen(toWxColour(c), width, wxPENSTYLE_SOLID));
    pen_ = key;
    penCleared_ = false;
}

void NiceDrawCtx::clearPen() {
    if (penCleared_)
        return;
    flush();
    gc_->SetPen(wxNullPen);
    pen_.reset();
    penCleared_ = true;
}

void NiceDrawCtx::setBrush(Color c) {
    if (brush_ == c)
        return;
    flush();
    gc_->SetBrush(wxBrush(toWxColour(c), wxBRUSHSTYLE_SOLID));
    brush_ = c;
    brushCleared_ = false;
}

void NiceDrawCtx::clearBrush() {
    if (brushCleared_)
        return;
    flush();
    gc_->SetBrush(wxNullBrush);
    brush_.reset();
    brushCleared_ = true;
}

void NiceDrawCtx::selectFont(const wxFont& font, Color c) {
    gc_->SetFont(font, toWxColour(c));
    font_ = font;
    textColor_ = c;
}

void NiceDrawCtx::setTextColor(Color c) {
    if (textColor_ == c && font_.IsOk() && font_ == labelFont)
        return;
    selectFont(labelFont, c);
}

void NiceDrawCtx::setScaledFont(Color c, double factor) {
    selectFont(labelFont.Scaled(static_cast<float>(factor)), c);
}

// The graphics context rasterises in fixed point too: far-off coordinates are cut or skipped
// exactly as in the fast context.
void NiceDrawCtx::drawLine(float x1, float y1, float x2, float y2) {
    double ax = x1;
    double ay = y1;
    double bx = x2;
    double by = y2;
    if (!clipToScreenLimit(ax, ay, bx, by))
        return;
    if (outsideClip(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                    penMargin()))
        return;
    if (ellipseCount_ > 0)
        flush();
    const bool tall = std::abs(by - ay) > TALL_LINE_ROWS;
    LineBatch& batch = tall ? tallLines_ : shortLines_;
    batch.starts.emplace_back(ax, ay);
    batch.ends.emplace_back(bx, by);
    if (batch.starts.size() >= (tall ? TALL_LINE_BATCH : SHORT_LINE_BATCH))
        flushLines(batch);
}

void NiceDrawCtx::drawEllipse(float x, float y, float w, float h) {
    if (!(withinScreenLimit(x) && withinScreenLimit(y) && withinScreenLimit(w) &&
          withinScreenLimit(h)))
        return;
    if (outsideClip(std::min<double>(x, x + w), std::min<double>(y, y + h),
                    std::max<double>(x, x + w), std::max<double>(y, y + h), penMargin()))
        return;
    const std::optional<MarkerSprites::Stamp> stamp = stampFor(x, y, w, h);
    if (!shortLines_.starts.empty() || !tallLines_.starts.empty() ||
        (ellipseCount_ > 0 && stamp.has_value() != stampRun_))
        flush();
    if (stamp) {
        stampRun_ = true;
        if (bands_)
            bands_->addStamp(x, y, w, h, *stamp, sprites_);
        else
            stamps_.push_back(*stamp);
    } else if (bands_) {
        bands_->addEllipse(x, y, w, h);
    } else {
        if (!ellipses_)
            ellipses_ = gc_->CreatePath();
        ellipses_->AddEllipse(x, y, w, h);
    }
    if (++ellipseCount_ >= ELLIPSE_BATCH)
        flush();
}

std::optional<MarkerSprites::Stamp> NiceDrawCtx::stampFor(float x, float y, float w, float h) {
    if (!(brush_ || pen_) || !MarkerSprites::suits(w, h, pen_ ? pen_->width : 0.0))
        return std::nullopt;
    if (!stampOrigin_) {
        stampOrigin_.emplace();
#ifdef __WXGTK3__
        // Pictures are copied at whole device pixels: only without scaling or rotation, and only
        // where a clipping cuts them as it cuts a filled path.
        auto* cr = gc_->GetRenderer() == wxGraphicsRenderer::GetCairoRenderer()
                       ? static_cast<cairo_t*>(gc_->GetNativeContext())
                       : nullptr;
        cairo_surface_t* target = cairoImageTarget(cr);
        if (target && gc_->GetContentScaleFactor() == 1.0 && cairoClipInWholePixels(cr)) {
            const CairoDevice device = cairoDeviceOf(target);
            cairo_matrix_t m;
            if (device.unscaled() && device.offsetX == std::floor(device.offsetX) &&
                device.offsetY == std::floor(device.offsetY) && cairoMatrixOnlyMoves(cr, m))
                *stampOrigin_ = wxPoint2DDouble(m.x0, m.y0);
        }
#endif
    }
    if (!*stampOrigin_)
        return std::nullopt;
    MarkerSprites::Shape shape;
    shape.width = w;
    shape.height = h;
    if (brush_)
        shape.brush =
            MarkerSprites::Rgba{brush_->r / 255.0, brush_->g / 255.0, brush_->b / 255.0, 1.0};
    if (pen_) {
        shape.pen = MarkerSprites::Rgba{pen_->color.r / 255.0, pen_->color.g / 255.0,
                                        pen_->color.b / 255.0, 1.0};
        shape.penWidth = pen_->width;
    }
#ifdef __WXGTK3__
    auto* cr = static_cast<cairo_t*>(gc_->GetNativeContext());
    shape.antialias = cairo_get_antialias(cr);
    shape.tolerance = cairo_get_tolerance(cr);
#endif
    if (!sprites_ || !(sprites_->shape() == shape)) {
        // The stamps held back are copied from the pictures held until now.
        flush();
        sprites_ = MarkerSprites::of(shape);
    }
    // The graphics context shifts by half a pixel where the pen is an odd number of pixels wide.
    const double shift = pen_ && gc_->ShouldOffset() ? 0.5 : 0.0;
    const wxPoint2DDouble& origin = **stampOrigin_;
    return sprites_->stampAt(x + origin.m_x + shift, y + origin.m_y + shift);
}

void NiceDrawCtx::drawText(const wxString& text, float x, float y) {
    if (!(withinScreenLimit(x) && withinScreenLimit(y)))
        return;
    paintHeldBack();
    gc_->DrawText(text, x, y);
}

void NiceDrawCtx::drawRectangle(float x, float y, float w, float h) {
    double left = x;
    double top = y;
    double width = w;
    double height = h;
    if (!clipRectToScreenLimit(left, top, width, height))
        return;
    paintHeldBack();
    gc_->DrawRectangle(left, top, width, height);
}

void NiceDrawCtx::drawBitmap(const wxBitmap& bitmap, float x, float y) {
    if (!(withinScreenLimit(x) && withinScreenLimit(y)))
        return;
    paintHeldBack();
    gc_->DrawBitmap(bitmap, x, y, bitmap.GetWidth(), bitmap.GetHeight());
}

std::shared_ptr<DrawCtx> NiceDrawCtx::createForDc(wxMemoryDC& dc) const {
    const Project& projection = *this;
    std::shared_ptr<wxGraphicsContext> gc(
        wxGraphicsRenderer::GetDefaultRenderer()->CreateContext(dc));
    if (!gc) // no renderer for this DC: the drawing still happens, without anti-aliasing
        return std::make_shared<FastDrawCtx>(projection, labelFont, &dc);
    return std::make_shared<NiceDrawCtx>(projection, labelFont, std::move(gc));
}

void NiceDrawCtx::pushState() {
    paintHeldBack();
    gc_->PushState();
    stampOrigin_.reset();
    savedAreas_.push_back(area_);
}

void NiceDrawCtx::popState() {
    paintHeldBack();
    gc_->PopState();
    stampOrigin_.reset();
    if (!savedAreas_.empty()) {
        area_ = savedAreas_.back();
        savedAreas_.pop_back();
    }
}

double NiceDrawCtx::penMargin() const {
    // Half the pen, the round caps and the anti-aliased edge.
    return (pen_ ? 0.5 * pen_->width : 0.5) + 2.0;
}

bool NiceDrawCtx::outsideClip(double left, double top, double right, double bottom,
                              double margin) const {
    if (!area_.clipped)
        return false;
    return right + area_.dx + margin < area_.left || left + area_.dx - margin > area_.right ||
           bottom + area_.dy + margin < area_.top || top + area_.dy - margin > area_.bottom;
}

void NiceDrawCtx::clip(float x, float y, float w, float h) {
    double left = x;
    double top = y;
    double width = w;
    double height = h;
    if (!clipRectToScreenLimit(left, top, width, height))
        left = top = width = height = 0.0; // nothing of it is on any screen: nothing may be drawn
    paintHeldBack();
    gc_->Clip(left, top, width, height);
    stampOrigin_.reset();
    // The graphics context places the rectangle by the translation in force and keeps what it
    // has in common with the clipping before.
    const double l = left + area_.dx;
    const double t = top + area_.dy;
    const double r = l + width;
    const double b = t + height;
    if (area_.clipped) {
        area_.left = std::max(area_.left, l);
        area_.top = std::max(area_.top, t);
        area_.right = std::min(area_.right, r);
        area_.bottom = std::min(area_.bottom, b);
    } else {
        area_ = Area{area_.dx, area_.dy, true, l, t, r, b};
    }
}

void NiceDrawCtx::translate(float dx, float dy) {
    paintHeldBack();
    gc_->Translate(dx, dy);
    stampOrigin_.reset();
    area_.dx += dx;
    area_.dy += dy;
}

std::vector<float> NiceDrawCtx::partialTextExtents(const wxString& text) {
    const wxFont previous = font_;
    const std::optional<Color> previousColor = textColor_;
    if (!(font_.IsOk() && font_ == labelFont))
        gc_->SetFont(labelFont, toWxColour(textColor_.value_or(Color{})));
    wxArrayDouble widths;
    gc_->GetPartialTextExtents(text, widths);
    if (previous.IsOk() && !(previous == labelFont))
        gc_->SetFont(previous, toWxColour(previousColor.value_or(Color{})));
    return std::vector<float>(widths.begin(), widths.end());
}

} // namespace zel
