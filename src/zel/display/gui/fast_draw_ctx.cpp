#include "zel/display/gui/fast_draw_ctx.h"

#include <algorithm>
#include <cmath>

#include <wx/dc.h>
#include <wx/dcmemory.h>

#include "zel/display/screen_clip.h"

namespace zel {

namespace {

// Toward zero, as the integer DC calls expect.
int truncated(double v) { return static_cast<int>(v); }

wxColour colourOf(Color c) { return wxColour(c.r, c.g, c.b); }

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
    if (!clipToScreenLimit(ax, ay, bx, by))
        return;
    dc_->DrawLine(truncated(ax), truncated(ay), truncated(bx), truncated(by));
}

void FastDrawCtx::drawEllipse(float x, float y, float w, float h) {
    const float dx = x + originX_;
    const float dy = y + originY_;
    // Markers are small: one this far out is not on the screen.
    if (!(withinScreenLimit(dx) && withinScreenLimit(dy) && withinScreenLimit(w) &&
          withinScreenLimit(h)))
        return;
    dc_->DrawEllipse(truncated(dx), truncated(dy), truncated(w), truncated(h));
}

void FastDrawCtx::drawText(const wxString& text, float x, float y) {
    const float dx = x + originX_;
    const float dy = y + originY_;
    if (!(withinScreenLimit(dx) && withinScreenLimit(dy)))
        return;
    dc_->DrawText(text, truncated(dx), truncated(dy));
}

void FastDrawCtx::drawRectangle(float x, float y, float w, float h) {
    double left = x + originX_;
    double top = y + originY_;
    double width = w;
    double height = h;
    if (!clipRectToScreenLimit(left, top, width, height))
        return;
    dc_->DrawRectangle(truncated(left), truncated(top), truncated(width), truncated(height));
}

void FastDrawCtx::drawBitmap(const wxBitmap& bitmap, float x, float y) {
    const float dx = x + originX_;
    const float dy = y + originY_;
    if (!(withinScreenLimit(dx) && withinScreenLimit(dy)))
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
