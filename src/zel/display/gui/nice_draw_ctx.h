#pragma once

#include <memory>
#include <optional>

#include <wx/font.h>
#include <wx/graphics.h>

#include "zel/display/gui/draw_ctx.h"

namespace zel {

// Draws anti-aliased through a graphics context, at fractional positions.
class NiceDrawCtx : public DrawCtx {
public:
    NiceDrawCtx(Project project, wxFont labelFont, std::shared_ptr<wxGraphicsContext> gc);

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
    void pushState() override;
    void popState() override;
    void clip(float x, float y, float w, float h) override;
    void translate(float dx, float dy) override;
    std::vector<float> partialTextExtents(const wxString& text) override;

    wxGraphicsContext& graphicsContext() const { return *gc_; }

private:
    void selectFont(const wxFont& font, Color c);

    std::shared_ptr<wxGraphicsContext> gc_;

    // What the graphics context holds, so a run of glyphs in one colour does not build a pen,
    // brush or font per glyph. Only this object draws on its graphics context.
    struct PenKey {
        Color color;
        int width;
        bool operator==(const PenKey&) const = default;
    };
    std::optional<PenKey> pen_;
    bool penCleared_ = false;
    std::optional<Color> brush_;
    bool brushCleared_ = false;
    wxFont font_;
    std::optional<Color> textColor_;
};

} // namespace zel
