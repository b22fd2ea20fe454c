#pragma once

#include <cstddef>
#include <vector>

#include <wx/string.h>

#include "zel/measurement/measurement_decoders.h"
#include "zel/model/settings.h"

namespace zel {

// The decimal logarithm as the plots compute it, ln(x) / ln(10): for an exact power of ten it can
// fall just below the integer, and the axis rules below depend on that.
double plotLog10(double x);

// How the raw values of a file are shown: raw * scale is the value in the unit the settings
// prefer for the setup's quantity, whose display name is unitName.
struct DisplayUnit {
    double scale = 1.0;
    wxString unitName;
};
DisplayUnit displayUnit(const AmplitudeSetup& setup, const Settings& settings);
// "%s %s" of the displayed value and the unit's name.
wxString formatDisplayed(double raw, const DisplayUnit& unit);

// The raw magnitude at the top of a plot whose largest value is maxRaw: the first of 1, 1.5, 2,
// 3, 4, 5, 6, 8, 10 times a power of ten above the largest value in the displayed unit, maxRaw
// itself when none is, and 1 when there is nothing positive to show.
double axisTopFor(double maxRaw, double scale);
// The largest finite value, 0 for none.
double largestFinite(const std::vector<double>& values);

// The distance between two magnitude ticks, in displayed units, for an axis from 0 to top over
// height pixels.
double tickStep(double top, int height);
// The ticks of that axis: step, 2 step, ... up to top; the first one even above the top. None
// when the step or the top is not a usable number.
std::vector<double> tickValues(double top, double step);

// The part of a spectrum a plot shows: count lines from line first (both may be fractional when
// zoomed). Line i covers the pixels from toX(i) to toX(i + 1).
struct LineView {
    double first = 0.0;
    double count = 1.0;

    double toX(double line, double x, double width) const { return x + (line - first) / count * width; }
    // The fractional line at pixel px.
    double lineAt(double px, double x, double width) const { return first + (px - x) / width * count; }
};
// The whole spectrum of lines lines.
LineView fullView(std::size_t lines);
// The view zoomed by factor (above 1 shows fewer lines) about the line at pointer fraction f of the
// width (0 left, 1 right), kept inside the spectrum and never narrower than minCount lines.
LineView zoomView(const LineView& view, std::size_t lines, double factor, double f, double minCount = 4.0);
// The view moved by the given number of lines, kept inside the spectrum.
LineView panView(const LineView& view, std::size_t lines, double byLines);

// The lines labelled on the frequency axis of a view width pixels wide whose widest label is
// labelWidth pixels: the step in lines grows by 1, 2, 5 decades until labels are 1.5 label widths
// apart. Ascending, each line once, within the view and the spectrum.
std::vector<std::size_t> frequencyLabelLines(const LineView& view, std::size_t lines, double width,
                                             double labelWidth);

// How a magnitude is placed on the height of a plot: linear from 0 to top, or logarithmic over
// decades decades below top.
struct MagnitudeScale {
    double top = 1.0;
    bool logarithmic = false;
    double decades = 4.0;

    // 0 at the bottom, 1 at the top; outside 0..1 for values outside the axis (linear only;
    // logarithmic values are kept inside).
    double fraction(double value) const;
    double valueAt(double fraction) const;
    // The bottom of a logarithmic axis.
    double bottom() const;
};
// The ticks of a logarithmic axis in raw values: one per power of ten in the displayed unit
// between the bottom and the top.
std::vector<double> logTickValues(const MagnitudeScale& scale, double displayScale);

} // namespace zel
