#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace zel {

namespace detail {
struct ResourceEntry {
    const char* name;
    std::span<const unsigned char> bytes;
};
// Built from res/ and the compiled catalogues; ends with a null name.
extern const ResourceEntry resourceTable[];
} // namespace detail

// The bytes of an embedded resource: "file_new" for res/file_new.svg, "mo/cs" for the Czech
// catalogue. Nothing when no resource has that name.
std::optional<std::span<const unsigned char>> findResource(std::string_view name);

} // namespace zel
