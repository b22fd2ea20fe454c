/*
 * Helpers for table cells: cutting UTF-8 names to a character count, and joining the names a
 * record overlaps with into one message text.
 */
#include "zel/editing/table_rows.h"

#include "zel/model/strings.h"
#include "zel/model/utf8.h"

namespace zel {

std::string cutName(const std::string& utf8, std::size_t maxChars) {
    const auto* begin = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = begin + utf8.size();
    const auto* p = begin;
    for (std::size_t n = 0; n < maxChars && p < end; ++n) {
        unsigned cp = 0;
        const std::size_t len = decodeUtf8(p, end, cp);
        // A zero length from decodeUtf8 means a malformed byte. Stepping one byte counts it as a
        // character and keeps the loop moving.
        p += len == 0 ? 1 : len;
    }
    return utf8.substr(0, static_cast<std::size_t>(p - begin));
}

std::string nameFromText(const wxString& text) { return cutName(toUtf8(text)); }

wxString overlapList(const std::vector<wxString>& names) {
    wxString out;
    for (std::size_t i = 0; i < names.size() && i < MAX_LISTED_OVERLAPS; ++i) {
        if (i > 0)
            out << ", ";
        out << names[i];
    }
    // With 12 names, the first 10 are listed and then ", …".
    if (names.size() > MAX_LISTED_OVERLAPS)
        out << L", \u2026";
    return out;
}

} // namespace zel
