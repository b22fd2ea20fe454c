/*
 * Finds an embedded resource by exact name, scanning the table up to its null-named end.
 */
#include "zel/shell/resources.h"

namespace zel {

std::optional<std::span<const unsigned char>> findResource(std::string_view name) {
    for (const detail::ResourceEntry* e = detail::resourceTable; e->name; ++e)
        if (name == e->name)
            return e->bytes;
    return std::nullopt;
}

} // namespace zel
