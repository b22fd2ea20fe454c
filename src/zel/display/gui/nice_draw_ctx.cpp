#include "zel/display/gui/nice_draw_ctx.h"

#include <wx/dcmemory.h>

#include "zel/display/gui/colour.h"
#include "zel/display/gui/fast_draw_ctx.h"
#include "zel/display/screen_clip.h"

namespace zel {

NiceDrawCtx::NiceDrawCtx(Project project, wxFont labelFont, std::shared_ptr<wxGraphicsContext> gc)
    : DrawCtx(std::move(project), std::move(labelFont)), gc_(std::move(gc)) {}

void NiceDrawCtx::setPen(Color c) {
    setPen(c, 1);
}

void NiceDrawCtx::setPen(Color c, int width) {
    const PenKey key{c, width};
    if (pen_ == key)
        return;
    gc_->SetPen(wxPen(toWxColour(c), width, wxPENSTYLE_SOLID));
    pen_ = key;
    penCleared_ = false;
}

void NiceDrawCtx::clearPen() {
    if (penCleared_)
        return;
    gc_->SetPen(wxNullPen);
    pen_.reset();
    penCleared_ = true;
}

void NiceDrawCtx::setBrush(Color c) {
    if (brush_ == c)
        return;
    gc_->SetBrush(wxBrush(toWxColour(c), wxBRUSHSTYLE_SOLID));
    brush_ = c;
    brushCleared_ = false;
}

void NiceDrawCtx::clearBrush() {
    if (brushCleared_)
        return;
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
    if (clipToScreenLimit(ax, ay, bx, by))
        gc_->StrokeLine(ax, ay, bx, by);
}

void NiceDrawCtx::drawEllipse(float x, float y, float w, float h) {
    if (withinScreenLimit(x) && withinScreenLimit(y) && withinScreenLimit(w) &&
        withinScreenLimit(h))
        gc_->DrawEllipse(x, y, w, h);
}

void NiceDrawCtx::drawText(const wxString& text, float x, float y) {
    if (withinScreenLimit(x) && withinScreenLimit(y))
        gc_->DrawText(text, x, y);
}

void NiceDrawCtx::drawRectangle(float x, float y, float w, float h) {
    double left = x;
    double top = y;
    double width = w;
    double height = h;
    if (clipRectToScreenLimit(left, top, width, height))
        gc_->DrawRectangle(left, top, width, height);
}

void NiceDrawCtx::drawBitmap(const wxBitmap& bitmap, float x, float y) {
    if (withinScreenLimit(x) && withinScreenLimit(y))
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
    gc_->PushState();
}

void NiceDrawCtx::popState() {
    gc_->PopState();
}

void NiceDrawCtx::clip(float x, float y, float w, float h) {
    double left = x;
    double top = y;
    double width = w;
    double height = h;
    if (!clipRectToScreenLimit(left, top, width, height))
        left = top = width = height = 0.0; // nothing of it is on any screen: nothing may be drawn
    gc_->Clip(left, top, width, height);
}

void NiceDrawCtx::translate(float dx, float dy) {
    gc_->Translate(dx, dy);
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
