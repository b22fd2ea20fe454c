#include "zel/display/gui/fast_draw_ctx.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/dcmemory.h>

namespace zel {

namespace {

// Device coordinates are held within this range: the DC draws through a fixed-point rasteriser
// that wraps around beyond about eight million pixels, and a float beyond the int range cannot be
// converted at all. Nothing this far out is on any screen.
constexpr double SAFE_LIMIT = 4194304.0;

bool isSafe(double v) { return v >= -SAFE_LIMIT && v <= SAFE_LIMIT; } // false for NaN

// Toward zero, as the integer DC calls expect.
int truncated(double v) { return static_cast<int>(v); }

wxColour colourOf(Color c) { return wxColour(c.r, c.g, c.b); }

// Cuts the segment to the safe square (Liang-Barsky); false when nothing of it is inside.
bool clipToSafeSquare(double& x1, double& y1, double& x2, double& y2) {
    if (std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2))
        return false;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 + SAFE_LIMIT, SAFE_LIMIT - x1, y1 + SAFE_LIMIT, SAFE_LIMIT - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, r);
        else
            t1 = std::min(t1, r);
        if (t0 > t1)
            return false;
    }
    const double sx = x1;
    const double sy = y1;
    x1 = sx + t0 * dx;
    y1 = sy + t0 * dy;
    x2 = sx + t1 * dx;
    y2 = sy + t1 * dy;
    return true;
}

} // namespace

FastDrawCtx::FastDrawCtx(Project project, wxFont labelFont, wxDC* dc)
    : DrawCtx(std::move(project), std::move(labelFont)), dc_(dc) {}

void FastDrawCtx::selectPen(const wxPen& pen) {
    if (!(dc_->GetPen() == pen))
        dc_->SetPen(pen);
}

void FastDrawCtx::selectBrush(const wxBrush& brush) {
    if (!(dc_->GetBrush() == brush))
        dc_->SetBrush(brush);
}

void FastDrawCtx::setPen(Color c) { setPen(c, 1); }

void FastDrawCtx::setPen(Color c, int width) {
    const PenKey key{c, width};
    if (penKey_ != key) {
        pen_ = wxPen(colourOf(c), width, wxPENSTYLE_SOLID);
        penKey_ = key;
    }
    selectPen(pen_);
}

void FastDrawCtx::clearPen() { selectPen(*wxTRANSPARENT_PEN); }

void FastDrawCtx::setBrush(Color c) {
    if (brushKey_ != c) {
        brush_ = wxBrush(colourOf(c), wxBRUSHSTYLE_SOLID);
        brushKey_ = c;
    }
    selectBrush(brush_);
}

void FastDrawCtx::clearBrush() { selectBrush(*wxTRANSPARENT_BRUSH); }

void FastDrawCtx::setTextColor(Color c) {
    const wxColour colour = colourOf(c);
    if (dc_->GetTextForeground() != colour)
        dc_->SetTextForeground(colour);
    if (!(dc_->GetFont() == labelFont))
        dc_->SetFont(labelFont);
}

void FastDrawCtx::setScaledFont(Color c, double factor) {
    dc_->SetTextForeground(colourOf(c));
    dc_->SetFont(labelFont.Scaled(static_cast<float>(factor)));
}

void FastDrawCtx::drawLine(float x1, float y1, float x2, float y2) {
    double ax = static_cast<double>(x1 + originX_);
    double ay = static_cast<double>(y1 + originY_);
    double bx = static_cast<double>(x2 + originX_);
    double by = static_cast<double>(y2 + originY_);
    if (!(isSafe(ax) && isSafe(ay) && isSafe(bx) && isSafe(by)) &&
        !clipToSafeSquare(ax, ay, bx, by))
        return;
    dc_->DrawLine(truncated(ax), truncated(ay), truncated(bx), truncated(by));
}

void FastDrawCtx::drawEllipse(float x, float y, float w, float h) {
    const float dx = x + originX_;
    const float dy = y + originY_;
    if (!(isSafe(dx) && isSafe(dy) && isSafe(w) && isSafe(h)))
        return;
    dc_->DrawEllipse(truncated(dx), truncated(dy), truncated(w), truncated(h));
}

void FastDrawCtx::drawText(const wxString& text, float x, float y) {
    const float dx = x + originX_;
    const float dy = y + originY_;
    if (!(isSafe(dx) && isSafe(dy)))
        return;
    dc_->DrawText(text, truncated(dx), truncated(dy));
}

void FastDrawCtx::drawRectangle(float x, float y, float w, float h) {
    const float dx = x + originX_;
    const float dy = y + originY_;
    if (!(isSafe(dx) && isSafe(dy) && isSafe(w) && isSafe(h)))
        return;
    dc_->DrawRectangle(truncated(dx), truncated(dy), truncated(w), truncated(h));
}

void FastDrawCtx::drawBitmap(const wxBitmap& bitmap, float x, float y) {
    const float dx = x + originX_;
    const float dy = y + originY_;
    if (!(isSafe(dx) && isSafe(dy)))
        return;
    dc_->DrawBitmap(bitmap, truncated(dx), truncated(dy), false);
}

std::shared_ptr<DrawCtx> FastDrawCtx::createForDc(wxMemoryDC& dc) const {
    return std::make_shared<FastDrawCtx>(static_cast<const Project&>(*this), labelFont, &dc);
}

void FastDrawCtx::pushState() { savedOrigins_.emplace_back(originX_, originY_); }

void FastDrawCtx::popState() {
    if (savedOrigins_.empty()) {
        wxFAIL_MSG("popState without pushState");
        return;
    }
    originX_ = savedOrigins_.back().first;
    originY_ = savedOrigins_.back().second;
    savedOrigins_.pop_back();
    dc_->DestroyClippingRegion();
}

void FastDrawCtx::clip(float x, float y, float w, float h) {
    if (!(isSafe(x) && isSafe(y) && isSafe(w) && isSafe(h)))
        return;
    dc_->SetClippingRegion(truncated(x), truncated(y), truncated(w), truncated(h));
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
