#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zel/display/gui/draw_ctx.h"

namespace zel::test {

// One operation a glyph or scene asked of its context, with the pen, brush and text colour in
// force when it was a drawing.
struct DrawCall {
    std::string op;          // the operation's name: "setPen", "drawLine", ...
    std::vector<float> args; // coordinates and sizes, in the order of the operation
    Color color{};           // the colour argument of setPen, setBrush, setTextColor, setScaledFont
    int width = 0;           // setPen (1 for the one-argument form)
    double factor = 0.0;     // setScaledFont
    wxString text;           // drawText

    Color pen{};
    int penWidth = 0;
    bool penSet = false; // false after clearPen or before any setPen
    Color brush{};
    Color textColor{};
    double fontFactor = 1.0; // 1 for the label font, the factor after setScaledFont
};

// A context that draws nothing and remembers every call, so tests check what glyphs and scenes
// draw without looking at pixels. Text is measured as 7 pixels per character.
class RecordingDrawCtx : public DrawCtx {
public:
    explicit RecordingDrawCtx(Project project);

    std::vector<DrawCall> calls;

    // The calls of one operation, in order.
    std::vector<DrawCall> callsOf(std::string_view op) const;
    // Only the drawing operations (drawLine, drawEllipse, drawText, drawRectangle, drawBitmap).
    std::vector<DrawCall> drawings() const;
    void clear() { calls.clear(); }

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

private:
    DrawCall& record(std::string op, std::vector<float> args = {});

    DrawCall state_;
};

} // namespace zel::test
