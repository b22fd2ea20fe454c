#pragma once

#include <string>

#include <wx/string.h>

namespace zel {

// Model byte strings (point names, set names, paths in files) are UTF-8. These two are the only
// conversions to and from wxString: never the C library's current encoding.
inline wxString toWx(const std::string& s) { return wxString::FromUTF8(s.data(), s.size()); }
inline std::string toUtf8(const wxString& s) { return s.utf8_string(); }

} // namespace zel
