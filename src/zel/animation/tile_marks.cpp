/*
 * Builds what is drawn over a tile: a caption from its set name and shown frequencies, where to
 * shorten that caption with "...", a scale ruler fitted to the vibration scale, and the size and
 * name of the display unit for the amplitude quantity.
 */
#include "zel/animation/tile_marks.h"

#include <cmath>

#include "zel/editing/number_format.h"
#include "zel/model/strings.h"

namespace zel {

wxString tileCaption(const EditorMesh& model, const Tile& tile) {
    wxString text = toWx(tile.setName);
    const std::vector<const AnimFreq*> selected = selectedFrequencies(model, tile);
    if (selected.empty())
        return text;
    text << " (";
    for (std::size_t i = 0; i < selected.size(); ++i) {
        if (i > 0)
            text << ", ";
        text << wxString::Format("%s %s", formatNumber(selected[i]->freq.value),
                                 unitDisplayName(selected[i]->freq.unit));
    }
    text << ")";
    return text;
}

std::optional<std::size_t> captionCut(const std::vector<float>& extents, float dots, float available) {
    // No extents means nothing to cut; a last extent within available means the whole caption
    // fits.
    if (extents.empty() || extents.back() <= available)
        return std::nullopt;
    if (extents.size() < 2)
        return 0;
    std::size_t lo = 0;
    std::size_t hi = extents.size();
    // Binary search: lo is 0 or an index whose width plus dots fit, hi is the size or one that did
    // not; e.g. extents {5, 10, 15, 20}, dots 3, available 16 tries 2 (18, too wide) then 1 (13,
    // fits) and returns 1.
    while (lo + 1 < hi) {
        const std::size_t mid = (lo + hi) / 2;
        if (extents[mid] + dots <= available)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

std::optional<ScaleRuler> scaleRuler(double unitSize, double scale, double pixelsPerMetre) {
    if (scale == 0.0)
        return std::nullopt;
    // d is how many display units a 100-pixel bar stands for; a zero or negative factor makes it
    // infinite or not positive.
    const double d = 100.0 / (unitSize * scale * pixelsPerMetre);
    if (!std::isfinite(d) || d <= 0.0)
        return std::nullopt;
    ScaleRuler r;
    // The largest power of ten not above d; e.g. unitSize 1, scale 1, 30 pixels per metre gives d
    // 3.33, value 1, length 30; 5 × 30 is not under 100 but 2 × 30 is, so value 2, length 60.
    r.value = std::pow(10.0, std::floor(std::log(d) / std::log(10.0)));
    r.length = r.value * unitSize * scale * pixelsPerMetre;
    if (5.0 * r.length < 100.0) {
        r.value *= 5.0;
        r.length *= 5.0;
    } else if (2.0 * r.length < 100.0) {
        r.value *= 2.0;
        r.length *= 2.0;
    }
    return r;
}

double displayUnitSize(AmplitudeType t, const Settings& s) {
    switch (t) {
    case AmplitudeType::ACCELERATION: return unitFactor(s.accelerationUnit);
    case AmplitudeType::VELOCITY: return unitFactor(s.velocityUnit);
    case AmplitudeType::DISPLACEMENT: return unitFactor(s.displacementUnit);
    }
    // Reached only for a value outside the three enumerators.
    return 1.0;
}

wxString displayUnitName(AmplitudeType t, const Settings& s) {
    switch (t) {
    case AmplitudeType::ACCELERATION: return unitDisplayName(s.accelerationUnit);
    case AmplitudeType::VELOCITY: return unitDisplayName(s.velocityUnit);
    case AmplitudeType::DISPLACEMENT: return unitDisplayName(s.displacementUnit);
    }
    return {};
}

} // namespace zel
