#include "zel/display/gui/fast_draw_ctx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <wx/dc.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "zel/display/gui/colour.h"
#include "zel/display/line_spans.h"
#include "zel/display/screen_clip.h"

namespace zel {

namespace {

// Lines go to the graphics context in runs of this many: the rasteriser sorts the edges of one
// run together, so runs much longer than this get slower again.
constexpr std::size_t LINE_BATCH = 64;
// Beyond the DC's area by this much nothing drawn can reach into it (the widest pens included).
constexpr int CULL_MARGIN = 64;
// Ellipses up to this size, with pens up to this width, are copied from a drawn stamp.
constexpr int STAMP_MAX_SIZE = 64;
constexpr int STAMP_MAX_PEN = 16;
constexpr std::size_t STAMP_MAX_COUNT = 64;
// Toward zero, as the integer DC calls expect.
int truncated(double v) {
    return static_cast<int>(v);
}

bool visiblePen(const wxPen& pen) {
    return pen.IsOk() && pen.GetStyle() != wxPENSTYLE_TRANSPARENT && pen.GetWidth() > 0;
}
bool visibleBrush(const wxBrush& brush) {
    return brush.IsOk() && brush.GetStyle() != wxBRUSHSTYLE_TRANSPARENT;
}

// The image's word for an opaque colour.
std::uint32_t opaquePixel(const wxColour& c) {
    return 0xff000000u | (std::uint32_t{c.Red()} << 16) | (std::uint32_t{c.Green()} << 8) |
           c.Blue();
}

std::uint32_t opaquePixel(Color c) {
    return 0xff000000u | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

} // namespace

FastDrawCtx::FastDrawCtx(Project project, wxFont labelFont, wxDC* dc)
    : DrawCtx(std::move(project), std::move(labelFont)), dc_(dc) {
    // The DC's graphics context draws what the DC would only while the DC copies plainly.
    if (dc_->GetLogicalFunction() == wxCOPY)
        gc_ = dc_->GetGraphicsContext();
    if (gc_) {
        previousAntialias_ = gc_->GetAntialiasMode();
        gc_->SetAntialiasMode(wxANTIALIAS_NONE);
        lineStarts_.reserve(LINE_BATCH);
        lineEnds_.reserve(LINE_BATCH);
    }
    // A stamp is copied at its own size: only right while a logical pixel is a device pixel.
    double userX = 1.0, userY = 1.0, logicalX = 1.0, logicalY = 1.0;
    dc_->GetUserScale(&userX, &userY);
    dc_->GetLogicalScale(&logicalX, &logicalY);
    stampsAllowed_ = gc_ && userX == 1.0 && userY == 1.0 && logicalX == 1.0 && logicalY == 1.0;

    const wxSize size = dc_->GetSize();
    if (size.x > 0 && size.y > 0) {
        const wxPoint topLeft = dc_->DeviceToLogical(0, 0);
        const wxPoint bottomRight = dc_->DeviceToLogical(size.x, size.y);
        areaLeft_ = std::min(topLeft.x, bottomRight.x) - CULL_MARGIN;
        areaTop_ = std::min(topLeft.y, bottomRight.y) - CULL_MARGIN;
        areaRight_ = std::max(topLeft.x, bottomRight.x) + CULL_MARGIN;
        areaBottom_ = std::max(topLeft.y, bottomRight.y) + CULL_MARGIN;
    } else {
        // A DC without a size (nothing selected yet): draw everything, let the DC sort it out.
        areaLeft_ = areaTop_ = -static_cast<int>(SCREEN_LIMIT) - CULL_MARGIN;
        areaRight_ = areaBottom_ = static_cast<int>(SCREEN_LIMIT) + CULL_MARGIN;
    }
}

FastDrawCtx::~FastDrawCtx() {
    flushLines();
    flushBox();
    forgetImageTarget();
    if (gc_)
        gc_->SetAntialiasMode(previousAntialias_);
}

bool FastDrawCtx::outsideArea(int left, int top, int right, int bottom) const {
    return right < areaLeft_ || left > areaRight_ || bottom < areaTop_ || top > areaBottom_;
}

bool FastDrawCtx::boxOutsideArea(int x, int y, int w, int h) const {
    return outsideArea(std::min(x, x + w), std::min(y, y + h), std::max(x, x + w),
                       std::max(y, y + h));
}

std::optional<wxPoint> FastDrawCtx::devicePoint(float x, float y) const {
    const float dx = x + originX_;
    const float dy = y + originY_;
    if (!(withinScreenLimit(dx) && withinScreenLimit(dy)))
        return std::nullopt;
    return wxPoint(truncated(dx), truncated(dy));
}

void FastDrawCtx::strokeLines() {
    gc_->StrokeLines(lineStarts_.size(), lineStarts_.data(), lineEnds_.data());
    lineStarts_.clear();
    lineEnds_.clear();
}

void FastDrawCtx::otherDrawing() {
    flushLines();
    flushBox();
    finishRaster();
}

void FastDrawCtx::flushBox() {
    if (!box_)
        return;
    dc_->CalcBoundingBox(box_->left, box_->top);
    dc_->CalcBoundingBox(box_->right, box_->bottom);
    box_.reset();
}

// The DC gets the pen and brush only when it draws: most drawing goes into the image directly,
// and a pen made on the DC costs one made on its graphics context as well.
const wxPen& FastDrawCtx::currentPen() {
    if (!penChosen_)
        return dc_->GetPen();
    if (!wantedPen_) {
        const PenKey key = *selectedPen_; // a transparent pen is never left unmade
        if (pens_[0].key != key) {
            // The one before is kept too: points in a colour of their own among points in the
            // usual colour, or a wider line now and then, switch back and forth.
            std::swap(pens_[0], pens_[1]);
            if (pens_[0].key != key) {
                pens_[0].pen = wxPen(toWxColour(key.color), key.width, wxPENSTYLE_SOLID);
                // Square ends: round caps cost the rasteriser a third more per line and change
                // at most a pixel at the ends, which markers cover anyway.
                pens_[0].pen.SetCap(wxCAP_BUTT);
                pens_[0].key = key;
            }
        }
        wantedPen_ = &pens_[0].pen;
    }
    return *wantedPen_;
}

const wxBrush& FastDrawCtx::currentBrush() {
    if (!brushChosen_)
        return dc_->GetBrush();
    if (!wantedBrush_) {
        const Color key = *selectedBrush_;
        if (brushes_[0].key != key) {
            std::swap(brushes_[0], brushes_[1]);
            if (brushes_[0].key != key) {
                brushes_[0].brush = wxBrush(toWxColour(key), wxBRUSHSTYLE_SOLID);
                brushes_[0].key = key;
            }
        }
        wantedBrush_ = &brushes_[0].brush;
    }
    return *wantedBrush_;
}

void FastDrawCtx::applyPenAndBrush() {
    if (penChosen_) {
        const wxPen& pen = currentPen();
        if (!(dc_->GetPen() == pen))
            dc_->SetPen(pen);
    }
    if (brushChosen_) {
        const wxBrush& brush = currentBrush();
        if (!(dc_->GetBrush() == brush))
            dc_->SetBrush(brush);
    }
}

void FastDrawCtx::setPen(Color c) {
    setPen(c, 1);
}

void FastDrawCtx::setPen(Color c, int width) {
    const PenKey key{c, width};
    if (penChosen_ && selectedPen_ == key)
        return;
    flushLines(); // the waiting lines are in the old pen
    penChosen_ = true;
    selectedPen_ = key;
    wantedPen_ = nullptr;
}

void FastDrawCtx::clearPen() {
    if (penChosen_ && !selectedPen_)
        return;
    flushLines();
    penChosen_ = true;
    selectedPen_.reset();
    wantedPen_ = wxTRANSPARENT_PEN;
}

void FastDrawCtx::setBrush(Color c) {
    if (brushChosen_ && selectedBrush_ == c)
        return;
    brushChosen_ = true;
    selectedBrush_ = c;
    wantedBrush_ = nullptr;
}

void FastDrawCtx::clearBrush() {
    brushChosen_ = true;
    selectedBrush_.reset();
    wantedBrush_ = wxTRANSPARENT_BRUSH;
}

void FastDrawCtx::setTextColor(Color c) {
    const wxColour colour = toWxColour(c);
    if (dc_->GetTextForeground() != colour)
        dc_->SetTextForeground(colour);
    if (!(dc_->GetFont() == labelFont))
        dc_->SetFont(labelFont);
    textColour_ = colour;
    labelFontSelected_ = true;
}

double fastFontScale(double factor) {
    constexpr double STEPS = 20.0;
    return std::round(factor * STEPS) / STEPS;
}

void FastDrawCtx::setScaledFont(Color c, double factor) {
    labelFontSelected_ = false;
    dc_->SetTextForeground(toWxColour(c));
    dc_->SetFont(labelFont.Scaled(static_cast<float>(fastFontScale(factor))));
}

void FastDrawCtx::drawLine(float x1, float y1, float x2, float y2) {
    double ax = static_cast<double>(x1 + originX_);
    double ay = static_cast<double>(y1 + originY_);
    double bx = static_cast<double>(x2 + originX_);
    double by = static_cast<double>(y2 + originY_);
    // Mostly the ends are well on the screen (no number fails this).
    if (!(withinScreenLimit(ax) && withinScreenLimit(ay) && withinScreenLimit(bx) &&
          withinScreenLimit(by)) &&
        !clipToScreenLimit(ax, ay, bx, by))
        return;
    const int ix1 = truncated(ax);
    const int iy1 = truncated(ay);
    const int ix2 = truncated(bx);
    const int iy2 = truncated(by);
    if (outsideArea(std::min(ix1, ix2), std::min(iy1, iy2), std::max(ix1, ix2), std::max(iy1, iy2)))
        return;
    if (!gc_) {
        applyPenAndBrush();
        dc_->DrawLine(ix1, iy1, ix2, iy2);
        return;
    }
    includeInBox(std::min(ix1, ix2), std::min(iy1, iy2), std::max(ix1, ix2), std::max(iy1, iy2));
    if (!selectedPen_)
        return;
    // A pen narrower than a pixel is the toolkit's to draw.
    LineRaster* lines = selectedPen_->width >= 1 ? raster() : nullptr;
    if (lines) {
        flushLines();
        const std::uint32_t pixel = opaquePixel(selectedPen_->color);
        const int dx = target_->offsetX();
        const int dy = target_->offsetY();
        lines->line(ix1 + dx, iy1 + dy, ix2 + dx, iy2 + dy, selectedPen_->width, pixel);
        return;
    }
    applyPenAndBrush();
    lineStarts_.emplace_back(ix1, iy1);
    lineEnds_.emplace_back(ix2, iy2);
    if (lineStarts_.size() >= LINE_BATCH)
        flushLines();
}

const FastDrawCtx::Stamp* FastDrawCtx::ellipseStamp(int w, int h) {
    const wxPen& pen = currentPen();
    const wxBrush& brush = currentBrush();
    const bool hasPen = visiblePen(pen);
    const bool hasBrush = visibleBrush(brush);
    const StampKey key{w, h, hasPen ? pen.GetWidth() : 0,
                       hasPen ? static_cast<int>(pen.GetStyle()) : 0,
                       hasBrush ? static_cast<int>(brush.GetStyle()) : 0};
    if (const auto found = stamps_.find(key); found != stamps_.end())
        return &found->second;
    // Shapes of many sizes of their own would each cost a stamp: past a few, draw directly.
    if (stamps_.size() >= STAMP_MAX_COUNT)
        return nullptr;
    // Small, as every pixel of it is looked at; wide enough for the pen. The pen and the brush
    // have colours of their own here, so each pixel tells which of them set it: the colours
    // change nothing else, so one stamp serves markers in every colour.
    const wxColour penProbe(255, 0, 0);
    const wxColour brushProbe(0, 0, 255);
    const int pad = hasPen ? pen.GetWidth() + 1 : 1;
    wxImage image(w + 2 * pad, h + 2 * pad);
    image.InitAlpha();
    std::fill_n(image.GetAlpha(), image.GetWidth() * image.GetHeight(), 0);
    wxBitmap bitmap(image);
    {
        wxMemoryDC stampDc(bitmap);
        if (wxGraphicsContext* gc = stampDc.GetGraphicsContext())
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
        wxPen probePen = pen;
        probePen.SetColour(penProbe);
        wxBrush probeBrush = brush;
        probeBrush.SetColour(brushProbe);
        stampDc.SetPen(hasPen ? probePen : *wxTRANSPARENT_PEN);
        stampDc.SetBrush(hasBrush ? probeBrush : *wxTRANSPARENT_BRUSH);
        stampDc.DrawEllipse(pad, pad, w, h);
    }
    Stamp stamp{pad, {}, true};
    // Drawn without anti-aliasing, each pixel of the stamp is the pen's, the brush's or
    // untouched: the marker's pixels can then be set from its own colours.
    const wxImage drawn = bitmap.ConvertToImage();
    const unsigned char* rgb = drawn.GetData();
    const unsigned char* alpha = drawn.GetAlpha();
    // 0: untouched, 1: pen, 2: brush, 3: anything else.
    auto kind = [&](int at) {
        if (alpha[at] == 0)
            return 0;
        const wxColour c(rgb[3 * at], rgb[3 * at + 1], rgb[3 * at + 2]);
        if (alpha[at] != 255)
            return 3;
        return c == penProbe ? 1 : c == brushProbe ? 2 : 3;
    };
    for (int y = 0; y < drawn.GetHeight() && stamp.copyable && alpha; ++y) {
        for (int x = 0; x < drawn.GetWidth();) {
            const int k = kind(y * drawn.GetWidth() + x);
            if (k == 0) {
                ++x;
                continue;
            }
            if (k == 3) {
                stamp.copyable = false;
                break;
            }
            const int start = x;
            while (x < drawn.GetWidth() && kind(y * drawn.GetWidth() + x) == k)
                ++x;
            stamp.runs.push_back({y, start, x - start, k == 2});
        }
    }
    if (!alpha)
        stamp.copyable = false;
    return &stamps_.emplace(key, std::move(stamp)).first->second;
}

void FastDrawCtx::drawEllipse(float x, float y, float w, float h) {
    // Markers are small: one this far out is not on the screen.
    const auto at = devicePoint(x, y);
    if (!at || !withinScreenLimit(w) || !withinScreenLimit(h))
        return;
    const int ix = at->x;
    const int iy = at->y;
    const int iw = truncated(w);
    const int ih = truncated(h);
    if (boxOutsideArea(ix, iy, iw, ih))
        return;
    // Pen and brush chosen through the context are known by their keys: a marker of the same
    // shape as the last one is laid in from its stamp in its own colours.
    const bool chosen = penChosen_ && brushChosen_;
    const MarkerShape shape{iw, ih, selectedPen_ ? selectedPen_->width : -1,
                            selectedBrush_.has_value()};
    if (raster_ && chosen && lastMarker_ && lastMarker_->shape == shape) {
        flushLines();
        const Stamp& stamp = *lastMarker_->stamp;
        raster_->stamp(stamp.runs.data(), stamp.runs.size(), ix - stamp.pad + target_->offsetX(),
                       iy - stamp.pad + target_->offsetY(),
                       selectedPen_ ? opaquePixel(selectedPen_->color) : 0,
                       selectedBrush_ ? opaquePixel(*selectedBrush_) : 0);
        return;
    }
    const wxPen& pen = currentPen();
    if (stampsAllowed_ && iw > 0 && ih > 0 && iw <= STAMP_MAX_SIZE && ih <= STAMP_MAX_SIZE &&
        (!visiblePen(pen) || pen.GetWidth() <= STAMP_MAX_PEN)) {
        const Stamp* stamp = ellipseStamp(iw, ih);
        LineRaster* markers = stamp && stamp->copyable ? raster() : nullptr;
        if (markers) {
            flushLines();
            const std::uint32_t penPixel = opaquePixel(pen.GetColour());
            const std::uint32_t brushPixel = opaquePixel(currentBrush().GetColour());
            markers->stamp(stamp->runs.data(), stamp->runs.size(),
                           ix - stamp->pad + target_->offsetX(),
                           iy - stamp->pad + target_->offsetY(), penPixel, brushPixel);
            if (chosen)
                lastMarker_ = LastMarker{shape, stamp};
            return;
        }
    }
    otherDrawing();
    applyPenAndBrush();
    dc_->DrawEllipse(ix, iy, iw, ih);
}

void FastDrawCtx::drawText(const wxString& text, float x, float y) {
    const auto at = devicePoint(x, y);
    // A label runs right and down from its corner: one that starts beyond the area is not seen.
    if (!at || at->x > areaRight_ || at->y > areaBottom_)
        return;
    otherDrawing();
    // The DC would measure every text once more only to track its bounding box, which doubles
    // the cost of labels; its graphics context draws the same text directly. Texts of several
    // lines are laid out by the DC.
    if (gc_ && dc_->GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT &&
        text.find('\n') == wxString::npos) {
        if (labelFontSelected_) {
            ImageTarget* target = imageTarget();
            if (target && labels_.draw(*target, text, at->x, at->y, labelFont, textColour_))
                return;
        }
        gc_->DrawText(text, at->x, at->y);
        return;
    }
    dc_->DrawText(text, *at);
}

void FastDrawCtx::drawRectangle(float x, float y, float w, float h) {
    double left = x + originX_;
    double top = y + originY_;
    double width = w;
    double height = h;
    if (!clipRectToScreenLimit(left, top, width, height))
        return;
    const int ix = truncated(left);
    const int iy = truncated(top);
    const int iw = truncated(width);
    const int ih = truncated(height);
    if (boxOutsideArea(ix, iy, iw, ih))
        return;
    otherDrawing();
    applyPenAndBrush();
    dc_->DrawRectangle(ix, iy, iw, ih);
}

void FastDrawCtx::drawBitmap(const wxBitmap& bitmap, float x, float y) {
    const auto at = devicePoint(x, y);
    if (!at || boxOutsideArea(at->x, at->y, bitmap.GetWidth(), bitmap.GetHeight()))
        return;
    otherDrawing();
    dc_->DrawBitmap(bitmap, *at, false);
}

std::shared_ptr<DrawCtx> FastDrawCtx::createForDc(wxMemoryDC& dc) const {
    return std::make_shared<FastDrawCtx>(static_cast<const Project&>(*this), labelFont, &dc);
}

void FastDrawCtx::pushState() {
    savedOrigins_.emplace_back(originX_, originY_);
}

void FastDrawCtx::popState() {
    if (savedOrigins_.empty()) {
        wxFAIL_MSG("popState without pushState");
        return;
    }
    flushLines(); // drawn inside the clipping they were made in
    finishRaster();
    originX_ = savedOrigins_.back().first;
    originY_ = savedOrigins_.back().second;
    savedOrigins_.pop_back();
    dc_->DestroyClippingRegion();
    forgetImageTarget();
}

ImageTarget* FastDrawCtx::imageTarget() {
    if (!targetTried_) {
        target_ = ImageTarget::forGraphicsContext(gc_);
        targetTried_ = true;
    }
    return target_.get();
}

LineRaster* FastDrawCtx::makeRaster() {
    if (!raster_ && imageTarget())
        raster_ = std::make_unique<LineRaster>(target_->pixels());
    return raster_.get();
}

void FastDrawCtx::finishRaster() {
    if (raster_)
        raster_->finish();
}

void FastDrawCtx::forgetImageTarget() {
    raster_.reset(); // finishes first
    target_.reset();
    targetTried_ = false;
}

void FastDrawCtx::clip(float x, float y, float w, float h) {
    flushLines();
    forgetImageTarget(); // drawn inside the clipping they were made in
    double left = x;
    double top = y;
    double width = w;
    double height = h;
    if (!clipRectToScreenLimit(left, top, width, height)) {
        // Nothing of the rectangle is on any screen: nothing may be drawn.
        dc_->SetClippingRegion(0, 0, 0, 0);
        return;
    }
    dc_->SetClippingRegion(truncated(left), truncated(top), truncated(width), truncated(height));
}

void FastDrawCtx::translate(float dx, float dy) {
    originX_ += dx;
    originY_ += dy;
}

std::vector<float> FastDrawCtx::partialTextExtents(const wxString& text) {
    const wxFont previous = dc_->GetFont();
    dc_->SetFont(labelFont);
    wxArrayInt widths;
    dc_->GetPartialTextExtents(text, widths);
    if (previous.IsOk())
        dc_->SetFont(previous);
    return std::vector<float>(widths.begin(), widths.end());
}

} // namespace zel
