/*
 * Builds the ref point in three ways: every coordinate zero in a chosen unit, the mean position of
 * the selected points, or an existing point shifted by an offset.
 */
#include "zel/editing/pivot.h"

namespace zel {

Pivot originPivot(LengthUnit unit) {
    return Pivot{Length{0.0, unit}, Length{0.0, unit}, Length{0.0, unit}};
}

std::optional<Pivot> selectionCentre(const EditorMesh& model, LengthUnit unit) {
    const NameSet& selected = model.selectedVertices();
    Pivot sum = originPivot(unit);
    std::size_t count = 0;
    for (const Vertex& v : model.vertices()) {
        if (!selected.contains(v.id))
            continue;
        sum.x = sum.x + v.x;
        sum.y = sum.y + v.y;
        sum.z = sum.z + v.z;
        ++count;
    }
    // With nothing selected there is no mean, and dividing by a count of zero is avoided.
    if (count == 0)
        return std::nullopt;
    const double n = static_cast<double>(count);
    // Only the value is divided and the sum's unit is kept: two selected points at x 1 and 3 sum
    // to 4, giving 2.
    const auto mean = [n](const Length& s) { return Length{s.value / n, s.unit}; };
    return Pivot{mean(sum.x), mean(sum.y), mean(sum.z)};
}

Pivot movedPivot(const Pivot& p, const Length& dx, const Length& dy, const Length& dz) {
    return Pivot{p.x + dx, p.y + dy, p.z + dz};
}

} // namespace zel
