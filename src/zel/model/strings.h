#pragma once

#include <string>

#include <wx/string.h>

namespace zel {

// Model byte strings (point names, set names, paths in files) are UTF-8. These two are the only
// conversions to and from wxString: never the C library's current encoding.
inline wxString toWx(const std::string& s) {
    // Most names are plain ASCII, which widens byte by byte: a paint converts every point's name.
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return wxString::FromUTF8(s.data(), s.size());
    return wxString::FromAscii(s.data(), s.size());
}
inline std::string toUtf8(const wxString& s) { return s.utf8_string(); }

} // namespace zel
