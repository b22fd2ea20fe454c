#pragma once

#include <wx/colour.h>
#include <wx/panel.h>

#include "zel/measurement/fresp_picks.h"
#include "zel/measurement/plot_axes.h"
#include "zel/model/settings.h"

class wxGraphicsContext;

namespace zel {

// The base of the import plots: a panel holding the window everything is painted on, the plot
// area inside it and the magnitude axis on its left.
class Plot : public wxPanel {
public:
    explicit Plot(wxWindow* parent);

    // The magnitude at the top of the plot area, in raw file units.
    double axisTop() const { return axisTop_; }
    wxWindow* plotWindow() const { return plotWindow_; }
    // The plot area as of the last paint.
    const PlotRect& plotRect() const { return plotRect_; }
    // Whether the magnitudes are placed on a logarithmic axis (four decades below the top).
    bool logarithmic() const { return scale().logarithmic; }
    void setLogarithmic(bool on);

protected:
    MagnitudeScale scale() const { return {axisTop_, logarithmic_, 4.0}; }
    // The height of a value in the plot area, clamped to it.
    double valueY(double raw) const;
    // The ticks and the vertical line of the magnitude axis, in the axis colour.
    void drawMagnitudeAxis(wxGraphicsContext& gc, const DisplayUnit& unit, const Settings& settings) const;
    // A tick at a raw value with its text left of the plot area.
    void drawTick(wxGraphicsContext& gc, double raw, const DisplayUnit& unit, const wxColour& colour) const;
    static wxFont labelFont();

    double axisTop_ = 1.0;
    wxWindow* plotWindow_ = nullptr;
    PlotRect plotRect_{0, 0, 1, 1};

private:
    bool logarithmic_ = false;
};

} // namespace zel
