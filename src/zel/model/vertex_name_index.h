#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "zel/model/editor_mesh.h"

namespace zel {

// Finds a point of a list by its name: built once for a paint or a pick, then asked for the ends
// of every line and direction. One table of positions (open addressing), no allocation per point,
// which a map of nodes costs for each of a hundred thousand points.
class VertexNameIndex {
public:
    // The list must outlive the index and not change. Of repeated names the first counts.
    explicit VertexNameIndex(const VertexList& vertices);

    // The position in the list of the point with the name, or none.
    std::optional<std::size_t> find(std::string_view name) const;
    // Whether a name came again after its first point.
    bool hasRepeats() const { return repeats_; }

private:
    static constexpr std::uint32_t EMPTY = 0xffffffffu;
    std::vector<const std::string*> names_; // of the points in list order
    std::vector<std::uint32_t> slots_;      // indexes into the list, EMPTY where free
    std::size_t mask_ = 0;
    bool repeats_ = false;
};

} // namespace zel
