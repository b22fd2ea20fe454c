/*
 * Computes the axes of measurement plots. Raw file values are converted into the unit that
 * Settings prefers, linear axes get a rounded top and tick step, and logarithmic axes get ticks at
 * powers of ten. It also keeps a window over spectrum lines, given as a first line and a count,
 * which zoom and pan hold inside the spectrum, and places frequency labels along it. Every tick or
 * label list stops at 1000 entries.
 */
#include "zel/measurement/plot_axes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "zel/editing/number_format.h"

namespace zel {

namespace {

// A tick list never grows past this, whatever the numbers.
constexpr std::size_t MAX_TICKS = 1000;

// The scale is the setup's factor times the ratio of the file unit's unitFactor to the preferred
// unit's; formatDisplayed multiplies raw values by it.
template <class U> DisplayUnit displayIn(const AmplitudeSetup& setup, U preferred) {
    const double from = unitFactor(static_cast<U>(setup.unit));
    return {setup.factor * from / unitFactor(preferred), unitDisplayName(preferred)};
}

// Zero, negatives, infinities and NaN all fail.
bool usable(double v) { return std::isfinite(v) && v > 0.0; }

} // namespace

double plotLog10(double x) { return std::log(x) / std::log(10.0); }

// Acceleration and any type outside the switch use the acceleration unit.
DisplayUnit displayUnit(const AmplitudeSetup& setup, const Settings& settings) {
    switch (setup.type) {
    case AmplitudeType::VELOCITY: return displayIn(setup, settings.velocityUnit);
    case AmplitudeType::DISPLACEMENT: return displayIn(setup, settings.displacementUnit);
    case AmplitudeType::ACCELERATION: break;
    }
    return displayIn(setup, settings.accelerationUnit);
}

wxString formatDisplayed(double raw, const DisplayUnit& unit) {
    return wxString::Format("%s %s", formatNumber(raw * unit.scale), unit.unitName);
}

// Returns 0 for no values, or when no finite value is above 0.
double largestFinite(const std::vector<double>& values) {
    double m = 0.0;
    for (double v : values)
        if (std::isfinite(v) && v > m)
            m = v;
    return m;
}

// For example, maxRaw 0.037 at scale 1000 gives x = 37 and power 10. The first nice multiple above
// 3.7 is 4, so the result is 40 / 1000 = 0.04. A value exactly on a multiple moves up to the next
// one, so x = 30 gives 40.
double axisTopFor(double maxRaw, double scale) {
    // Nothing above zero (or no number at all) leaves the unit axis.
    if (!usable(maxRaw))
        return 1.0;
    const double x = maxRaw * scale;
    if (!usable(x))
        return maxRaw;
    const double e = std::floor(plotLog10(x));
    const double power = std::pow(10.0, e);
    static constexpr std::array<double, 9> nice{1, 1.5, 2, 3, 4, 5, 6, 8, 10};
    for (double m : nice)
        if (x / power < m)
            return m * power / scale;
    return maxRaw;
}

// This aims at one tick per 30 pixels. For example, top 40 and height 300 give n = 11 and s = 10;
// a step of 10 would span d = 75 pixels, so the step becomes 5.
double tickStep(double top, int height) {
    const int n = height / 30 + 1;
    const double s = std::pow(10.0, std::ceil(plotLog10(top / n)));
    const double d = s / top * height;
    if (d > 150)
        return s * 0.2;
    if (d > 60)
        return s * 0.5;
    return s;
}

// The first tick is at step, not 0. Ticks are computed as multiples rather than running sums, so
// no rounding error builds up; top 40 with step 5 gives 5, 10, …, 40.
std::vector<double> tickValues(double top, double step) {
    std::vector<double> ticks;
    if (!usable(top) || !usable(step))
        return ticks;
    ticks.push_back(step);
    for (std::size_t i = 2; ticks.size() < MAX_TICKS && double(i) * step <= top; ++i)
        ticks.push_back(double(i) * step);
    return ticks;
}

// Even an empty spectrum gets a view one line wide.
LineView fullView(std::size_t lines) { return {0.0, std::max<double>(1.0, double(lines))}; }

namespace {

// The count is capped at the total first, so the range for first can never be inverted.
LineView clampView(LineView v, std::size_t lines) {
    const double total = std::max<double>(1.0, double(lines));
    v.count = std::min(v.count, total);
    v.first = std::clamp(v.first, 0.0, total - v.count);
    return v;
}

} // namespace

// The line at fraction f of the view keeps its place on screen. For example, view {0, 100} with
// factor 2 and f 0.5 gives count 50 and anchor 50, so the result is {25, 50}.
LineView zoomView(const LineView& view, std::size_t lines, double factor, double f, double minCount) {
    if (!usable(factor))
        return view;
    const double total = std::max<double>(1.0, double(lines));
    const double count = std::clamp(view.count / factor, std::min(minCount, total), total);
    const double anchor = view.first + std::clamp(f, 0.0, 1.0) * view.count;
    return clampView({anchor - std::clamp(f, 0.0, 1.0) * count, count}, lines);
}

LineView panView(const LineView& view, std::size_t lines, double byLines) {
    if (!std::isfinite(byLines))
        return view;
    return clampView({view.first + byLines, view.count}, lines);
}

std::vector<std::size_t> frequencyLabelLines(const LineView& view, std::size_t lines, double width,
                                             double labelWidth) {
    std::vector<std::size_t> out;
    if (lines == 0 || !usable(width) || !usable(view.count))
        return out;
    const double spacing = 1.5 * std::max(1.0, labelWidth);
    const double s = std::pow(10.0, std::ceil(plotLog10(view.count / (width / spacing))));
    double step = s;
    const double d = s / view.count * width;
    if (d > 5 * spacing)
        step = s * 0.2;
    else if (d > 2 * spacing)
        step = s * 0.5;
    if (!usable(step))
        return out;
    // The first label is one step in, as on the full spectrum where line 0 has none.
    for (double h = std::max(1.0, std::ceil(view.first / step)); out.size() < MAX_TICKS; h += 1.0) {
        const double line = std::floor(h * step);
        if (h * step > view.first + view.count || line > double(lines))
            break;
        if (line < view.first)
            continue;
        const auto l = static_cast<std::size_t>(line);
        // Steps below one line can floor several labels onto the same line; only the first one is
        // kept.
        if (out.empty() || out.back() != l)
            out.push_back(l);
    }
    return out;
}

// For example, top 1 over 3 decades gives a bottom of 0.001.
double MagnitudeScale::bottom() const { return top / std::pow(10.0, decades); }

// On the linear scale the fraction is not clamped. On the log scale, with top 1 over 3 decades,
// the value 0.01 lies at 1/3, and values at or below the bottom give 0.
double MagnitudeScale::fraction(double value) const {
    if (!logarithmic)
        return value / top;
    if (!(value > bottom()))
        return 0.0;
    return std::clamp((std::log10(value) - std::log10(bottom())) / decades, 0.0, 1.0);
}

// The inverse of fraction; only the logarithmic case clamps f.
double MagnitudeScale::valueAt(double f) const {
    if (!logarithmic)
        return f * top;
    return bottom() * std::pow(10.0, std::clamp(f, 0.0, 1.0) * decades);
}

std::vector<double> logTickValues(const MagnitudeScale& scale, double displayScale) {
    std::vector<double> ticks;
    if (!usable(displayScale) || !usable(scale.top))
        return ticks;
    const double lo = std::ceil(std::log10(scale.bottom() * displayScale) - 1e-9);
    const double hi = std::floor(std::log10(scale.top * displayScale) + 1e-9);
    for (double e = lo; e <= hi && ticks.size() < MAX_TICKS; e += 1.0)
        ticks.push_back(std::pow(10.0, e) / displayScale);
    return ticks;
}

} // namespace zel
