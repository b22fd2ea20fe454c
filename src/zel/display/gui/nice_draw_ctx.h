#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <wx/font.h>
#include <wx/geometry.h>
#include <wx/graphics.h>

#include "zel/display/gui/band_painter.h"
#include "zel/display/gui/draw_ctx.h"

namespace zel {

// Draws anti-aliased through a graphics context, at fractional positions.
// Runs of lines in one pen, and of ellipses in one pen and brush, are held back and go to the
// graphics context as one path: each call of the graphics context costs far more than the line
// it draws. They are drawn before any other drawing, a change of pen, brush or clipping, and at
// the end of the context; so the context must not outlive the DC it draws on.
// On an image in memory those paths are drawn by a BandPainter on two bands of rows at once
// (exactly the pixels the graphics context draws), before anything else goes to the graphics
// context.
class NiceDrawCtx : public DrawCtx {
public:
    // twoBands false: the graphics context draws everything itself.
    NiceDrawCtx(Project project, wxFont labelFont, std::shared_ptr<wxGraphicsContext> gc,
                bool twoBands = true);
    ~NiceDrawCtx() override;
    NiceDrawCtx(const NiceDrawCtx&) = delete;
    NiceDrawCtx& operator=(const NiceDrawCtx&) = delete;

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
    // Whether the runs held back are drawn on two bands of rows at once.
    bool drawsInBands() const { return bands_ != nullptr; }
    // How many times the runs were drawn on two bands so far.
    std::size_t bandedPaints() const { return bands_ ? bands_->bandedPaints() : 0; }
    // How many runs the worker thread drew whole while the calling thread went on recording.
    std::size_t streamedRuns() const { return bands_ ? bands_->streamedRuns() : 0; }
    // Ends the runs held back and waits until the worker thread has drawn those it was handed
    // (for tests).
    void drainBands() {
        flush();
        if (bands_)
            bands_->drainStream();
    }

private:
    void selectFont(const wxFont& font, Color c);
    // Ends the runs held back: hands them to the graphics context, or to the band painter.
    void flush();
    // Ends the runs and draws all that is held back, before the graphics context draws or
    // changes its transformation or clipping.
    void paintHeldBack();
    std::optional<BandPainter::Pen> bandPen() const;
    std::optional<BandPainter::Paint> bandBrush() const;

    std::shared_ptr<wxGraphicsContext> gc_;

    // Lines held back in the pen selected.
    struct LineBatch {
        std::vector<wxPoint2DDouble> starts;
        std::vector<wxPoint2DDouble> ends;
    };
    void flushLines(LineBatch& batch);
    // Short lines go in long paths; tall ones in short paths (see drawLine).
    LineBatch shortLines_;
    LineBatch tallLines_;
    // The translation and the clipping in force, so that what lies wholly outside the clipping
    // (much of the model in a tile of the animation) is not handed to the graphics context.
    struct Area {
        double dx = 0.0; // the translation
        double dy = 0.0;
        bool clipped = false;
        double left = 0.0; // the clipping, in device pixels
        double top = 0.0;
        double right = 0.0;
        double bottom = 0.0;
    };
    // Whether a box of the current coordinates, widened by margin, lies wholly outside the
    // clipping.
    bool outsideClip(double left, double top, double right, double bottom, double margin) const;
    // How far beyond its geometry the pen in force draws.
    double penMargin() const;
    Area area_;
    std::vector<Area> savedAreas_;
    // The ellipses held back, in the pen and brush selected.
    std::optional<wxGraphicsPath> ellipses_;
    std::size_t ellipseCount_ = 0;
    // Small ellipses are copied from pictures, where the graphics context draws on an image in
    // memory without scaling: the stamp for one, or none where it is drawn as a path.
    std::optional<MarkerSprites::Stamp> stampFor(float x, float y, float w, float h);
    // The translation to device pixels where ellipses can be copied from pictures; worked out
    // when first needed after the transformation changes.
    std::optional<std::optional<wxPoint2DDouble>> stampOrigin_;
    bool stampRun_ = false; // the ellipses held back are stamps
    std::vector<MarkerSprites::Stamp> stamps_; // held back, where the bands do not draw them
    std::shared_ptr<MarkerSprites> sprites_;   // the pictures of the ellipse drawn last
    // Null where the graphics context draws all itself.
    std::unique_ptr<BandPainter> bands_;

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
