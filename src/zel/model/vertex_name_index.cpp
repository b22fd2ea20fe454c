#include "zel/model/vertex_name_index.h"

#include <functional>

namespace zel {

VertexNameIndex::VertexNameIndex(const VertexList& vertices) {
    // The names by position, gathered in one walk: the list is slower to read by position.
    names_.reserve(vertices.size());
    vertices.forEachRun([this](const Vertex* run, std::size_t count) {
        for (std::size_t k = 0; k < count; ++k)
            names_.push_back(&run[k].id);
    });
    // At most half full, so a search ends after a few slots.
    std::size_t size = 16;
    while (size < 2 * vertices.size())
        size *= 2;
    slots_.assign(size, EMPTY);
    mask_ = size - 1;
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const std::string_view name = *names_[i];
        for (std::size_t at = hash(name) & mask_;; at = (at + 1) & mask_) {
            if (slots_[at] == EMPTY) {
                slots_[at] = static_cast<std::uint32_t>(i);
                break;
            }
            if (*names_[slots_[at]] == name) {
                repeats_ = true;
                break; // the first of a repeated name stays
            }
        }
    }
}

std::optional<std::size_t> VertexNameIndex::find(std::string_view name) const {
    for (std::size_t at = std::hash<std::string_view>()(name) & mask_;; at = (at + 1) & mask_) {
        const std::uint32_t i = slots_[at];
        if (i == EMPTY)
            return std::nullopt;
        if (*names_[i] == name)
            return i;
    }
}

} // namespace zel
