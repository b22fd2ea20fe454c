#pragma once

#include <optional>
#include <utility>
#include <vector>

#include <wx/brush.h>
#include <wx/pen.h>

#include "zel/display/gui/draw_ctx.h"

namespace zel {

// Draws with plain integer DC calls: the context for large models and slow machines. Every
// position is moved by the current origin and then truncated toward zero; widths and heights are
// truncated as they are.
class FastDrawCtx : public DrawCtx {
public:
    FastDrawCtx(Project project, wxFont labelFont, wxDC* dc);

    void setPen(Color c) override;
    void setPen(Color c, int width) override;
    void clearPen() override;
    void setBrush(Color c) override;
    void clearBrush() override;
    void setTextColor(Color c) override;
    void setScaledFont(Color c, double factor) override;
    void drawLine(float x1, float y1, float x2, float y2) override;
    void drawEllipse(float x, float y, float w, float h) override;
    void drawText(const wxString& text, float x, float y) override;
    void drawRectangle(float x, float y, float w, float h) override;
    void drawBitmap(const wxBitmap& bitmap, float x, float y) override;
    std::shared_ptr<DrawCtx> createForDc(wxMemoryDC& dc) const override;
    // Saves the origin only; popState also removes the DC's clipping.
    void pushState() override;
    void popState() override;
    // Ignores the origin: callers clip before they translate.
    void clip(float x, float y, float w, float h) override;
    void translate(float dx, float dy) override;
    std::vector<float> partialTextExtents(const wxString& text) override;

private:
    void selectPen(const wxPen& pen);
    void selectBrush(const wxBrush& brush);

    std::vector<std::pair<float, float>> savedOrigins_;
    wxDC* dc_;
    float originX_ = 0.0f;
    float originY_ = 0.0f;

    // The last pen and brush made, so a run of glyphs in one colour builds them once; the DC is
    // asked whether it still holds them, so other drawing on the same DC cannot fool the cache.
    struct PenKey {
        Color color;
        int width;
        bool operator==(const PenKey&) const = default;
    };
    std::optional<PenKey> penKey_;
    wxPen pen_;
    std::optional<Color> brushKey_;
    wxBrush brush_;
};

} // namespace zel
