/*
 * Provides the shared base of the import plots: a panel that owns plotWindow_, on which subclasses
 * paint, along with the axis top, the plot area of the last paint and the linear or logarithmic
 * flag. valueY and drawTick both turn a raw value into a height through scale(), the first clamped
 * to the area and the second not. drawMagnitudeAxis chooses logarithmic or linear ticks and always
 * draws the vertical axis line.
 */
#include "zel/measurement/gui/plot.h"

#include <algorithm>
#include <cmath>

#include <wx/graphics.h>

#include "zel/display/gui/colour.h"
#include "zel/editing/number_format.h"

namespace zel {

Plot::Plot(wxWindow* parent)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel") {
    plotWindow_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                               wxBORDER_NONE | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "panel");
    // The paint background style stops wx from erasing the window and is needed for the buffered
    // paint DCs the subclasses use.
    plotWindow_->SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void Plot::setLogarithmic(bool on) {
    logarithmic_ = on;
    plotWindow_->Refresh();
}

wxFont Plot::labelFont() {
    return wxFont(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
}

double Plot::valueY(double raw) const {
    double f = scale().fraction(raw);
    // NaN and negative infinity map to the bottom of the area and positive infinity to the top;
    // finite values are clamped to the area.
    f = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : (f > 0 ? 1.0 : 0.0);
    return plotRect_.y + (1.0 - f) * plotRect_.height;
}

void Plot::drawTick(wxGraphicsContext& gc, double raw, const DisplayUnit& unit, const wxColour& colour) const {
    gc.SetFont(labelFont(), colour);
    gc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    const double fraction = scale().fraction(raw);
    // A non-finite fraction puts the tick at the bottom; finite fractions are not clamped here.
    const double yv = plotRect_.y + (1.0 - (std::isfinite(fraction) ? fraction : 0.0)) * plotRect_.height;
    gc.DrawText(formatDisplayed(raw, unit), 10, yv - 5);
    gc.StrokeLine(plotRect_.x - 2, yv, plotRect_.x + 2, yv);
}

void Plot::drawMagnitudeAxis(wxGraphicsContext& gc, const DisplayUnit& unit, const Settings& settings) const {
    const wxColour colour = toWxColour(settings.plotAxisColor);
    // Ticks are divided by unit.scale, so a zero, negative or non-finite scale skips them.
    const bool usableScale = std::isfinite(unit.scale) && unit.scale > 0.0;
    if (plotRect_.height > 0 && usableScale) {
        std::vector<double> raw;
        if (logarithmic_) {
            raw = logTickValues(scale(), unit.scale);
        } else {
            // Linear ticks are chosen in display units and converted back to raw values; with an
            // axis top of 2 and a scale of 1000, a tick at 500 is drawn at raw 0.5.
            const double top = axisTop_ * unit.scale;
            for (double v : tickValues(top, tickStep(top, plotRect_.height)))
                raw.push_back(v / unit.scale);
        }
        for (double v : raw)
            drawTick(gc, v, unit, colour);
    }
    // The axis line is drawn even when the ticks were skipped.
    gc.SetPen(wxPen(colour, 1, wxPENSTYLE_SOLID));
    gc.StrokeLine(plotRect_.x, plotRect_.y, plotRect_.x, plotRect_.y + plotRect_.height);
}

} // namespace zel
