#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/geometry.h>
#include <wx/graphics.h>
#include <wx/pen.h>

#include "zel/display/gui/draw_ctx.h"
#include "zel/display/gui/image_target.h"
#include "zel/display/gui/label_compositor.h"
#include "zel/display/line_raster.h"

namespace zel {

// The scale the fast context draws a scaled label font at: the factor in steps of a twentieth. The
// toolkit looks a font up anew for each size it has not drawn lately, and the orientation axes'
// names, scaled by their depth, took a few milliseconds each in every paint of a turn; in steps,
// a turn asks for the same few sizes again.
double fastFontScale(double factor);

// Draws with integer DC coordinates and without anti-aliasing: the context for large models and
// slow machines. Every position is moved by the current origin and then truncated toward zero;
// widths and heights are truncated as they are.
// Lines may be held back until the next other drawing, a change of pen or clipping, or the end of
// the context; so the context must not outlive its DC, and whoever draws on the DC directly does so
// after the context is gone.
class FastDrawCtx : public DrawCtx {
public:
    FastDrawCtx(Project project, wxFont labelFont, wxDC* dc);
    ~FastDrawCtx() override;
    FastDrawCtx(const FastDrawCtx&) = delete;
    FastDrawCtx& operator=(const FastDrawCtx&) = delete;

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
    // What the context draws with, whether or not the DC holds it yet: the toolkit's pen and
    // brush are made only when something asks for them, as most drawing goes into the image
    // directly and needs no more than their colours and width.
    const wxPen& currentPen();
    const wxBrush& currentBrush();
    // Gives the DC the context's pen and brush, before it draws.
    void applyPenAndBrush();
    void flushLines() {
        if (!lineStarts_.empty())
            strokeLines();
    }
    void strokeLines();
    // Before anything but a line laid into the image directly is drawn.
    void otherDrawing();
    // The DC's bounding box learns of the lines' ends once for a run of lines, not per line.
    void includeInBox(int left, int top, int right, int bottom) {
        if (!box_) {
            box_ = PixelRect{left, top, right, bottom};
            return;
        }
        box_->left = std::min(box_->left, left);
        box_->top = std::min(box_->top, top);
        box_->right = std::max(box_->right, right);
        box_->bottom = std::max(box_->bottom, bottom);
    }
    void flushBox();
    std::optional<PixelRect> box_;
    bool outsideArea(int left, int top, int right, int bottom) const;
    // The same for a box from a corner; a negative size counts from the other corner.
    bool boxOutsideArea(int x, int y, int w, int h) const;
    // The DC's pixel for a point of the context (moved by the origin, truncated); none beyond the
    // screen limit, where the integer DC calls would go wrong.
    std::optional<wxPoint> devicePoint(float x, float y) const;
    // An ellipse's pixels for one size, pen width and styles, in any colours.
    struct Stamp {
        int pad = 0; // the stamp's margin around the ellipse's box, for the pen
        // The marker's pixels, row by row: runs of the pen's or of the brush's pixels.
        std::vector<StampRun> runs;
        bool copyable = false;
    };
    // Null when no more stamps are made.
    const Stamp* ellipseStamp(int w, int h);

    std::vector<std::pair<float, float>> savedOrigins_;
    wxDC* dc_;
    float originX_ = 0.0f;
    float originY_ = 0.0f;

    // The DC's own graphics context where it has one (everywhere on GTK 3): runs of lines in one
    // pen go to it in batches, which costs a fraction of one call per line.
    wxGraphicsContext* gc_ = nullptr;
    wxAntialiasMode previousAntialias_ = wxANTIALIAS_DEFAULT;
    std::vector<wxPoint2DDouble> lineStarts_;
    std::vector<wxPoint2DDouble> lineEnds_;

    // The area of the DC in logical pixels, with a margin for the widest pens: what lies wholly
    // outside it is not drawn at all.
    int areaLeft_ = 0;
    int areaTop_ = 0;
    int areaRight_ = 0;
    int areaBottom_ = 0;

    // The last two pens and brushes made, the latest first, so a run of glyphs in one colour
    // builds them once; the DC is asked whether it still holds them, so other drawing on the same
    // DC cannot fool the cache.
    struct PenKey {
        Color color;
        int width;
        bool operator==(const PenKey&) const = default;
    };
    struct PenSlot {
        std::optional<PenKey> key;
        wxPen pen;
    };
    PenSlot pens_[2];
    // Whether the pen and brush were chosen through this context (else the DC's own are used).
    bool penChosen_ = false;
    bool brushChosen_ = false;
    std::optional<PenKey> selectedPen_; // none: the transparent pen
    std::optional<Color> selectedBrush_; // none: the transparent brush
    // The toolkit's pen and brush for the chosen ones once made (null: not made yet, or the DC's
    // own), given to the DC only when it draws.
    const wxPen* wantedPen_ = nullptr;
    const wxBrush* wantedBrush_ = nullptr;
    struct BrushSlot {
        std::optional<Color> key;
        wxBrush brush;
    };
    BrushSlot brushes_[2];
    // The last marker laid into the image: the next one of the same size, pen width and styles
    // (as chosen through this context) is laid in from the same stamp in its own colours, without
    // the toolkit's pen and brush.
    struct MarkerShape {
        int w = 0;
        int h = 0;
        int penWidth = 0; // -1: no pen
        bool brush = false;
        bool operator==(const MarkerShape&) const = default;
    };
    struct LastMarker {
        MarkerShape shape;
        const Stamp* stamp = nullptr;
    };
    std::optional<LastMarker> lastMarker_;

    // Point markers are thousands of equal small ellipses: each size, pen width and styles is
    // drawn once into a bitmap, and its pixels are then set in the marker's colours, which gives
    // the same pixels without anti-aliasing.
    using StampKey = std::tuple<int, int, int, int, int>;
    std::map<StampKey, Stamp> stamps_;
    bool stampsAllowed_ = false;

    // Where the DC's pixels can be reached, labels in the label font are copied from characters
    // drawn once, and lines and markers are laid into the image directly (on two bands of rows
    // at once where that pays). The target and its raster are made at the first use after each
    // change of clipping.
    ImageTarget* imageTarget();
    LineRaster* raster() { return raster_ ? raster_.get() : makeRaster(); }
    LineRaster* makeRaster();
    // Everything laid into the image is there.
    void finishRaster();
    void forgetImageTarget();
    std::unique_ptr<ImageTarget> target_;
    std::unique_ptr<LineRaster> raster_;
    bool targetTried_ = false;
    bool labelFontSelected_ = false;
    wxColour textColour_;
    LabelCompositor labels_;
};

} // namespace zel
