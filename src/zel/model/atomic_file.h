#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <wx/string.h>

class wxMemoryOutputStream;

namespace zel {

// Replaces the file at path (UTF-8) with bytes, all or nothing: the bytes go to a new file in
// the same folder, which is flushed to the disk and then renamed over the target, so a failure
// at any step leaves the old file as it was. A link is followed and kept; a device or pipe
// (nothing to rename over) is written directly. Returns the reason of a failure, translated,
// or nothing on success.
std::optional<wxString> writeFileAtomically(const std::string& path, std::string_view bytes);
// The same with what was written into a stream in memory (a picture, a configuration).
std::optional<wxString> writeFileAtomically(const std::string& path,
                                            const wxMemoryOutputStream& stream);

} // namespace zel
