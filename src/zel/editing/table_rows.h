#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <wx/string.h>

namespace zel {

// One message of a table's validation: about the whole table, a row, or one cell of a row.
struct TableError {
    std::optional<unsigned> row;
    std::optional<unsigned> column;
    wxString message;
};
using TableErrors = std::vector<TableError>;

// Which rows of a table are selected, by row index; shorter than the table when the last rows
// are not selected.
using RowSelection = std::vector<bool>;
inline bool isRowSelected(const RowSelection& s, std::size_t row) { return row < s.size() && s[row]; }

// Names typed into a table are kept to this many characters.
constexpr std::size_t MAX_NAME_CHARS = 32;

// The first maxChars characters of a UTF-8 name, never cutting through a character. A byte that
// is not part of a well-formed sequence counts as one character.
std::string cutName(const std::string& utf8, std::size_t maxChars = MAX_NAME_CHARS);
// A name as typed into a cell: UTF-8 whatever the user's locale, cut to MAX_NAME_CHARS.
std::string nameFromText(const wxString& text);

// Room for a row inserted before row pos: every row at or after the model position of row pos
// moves one place on, and the returned position is the new row's. An insertion past the last
// row takes position 0, the front of the model's order.
template <class Row> unsigned makeRoomForRow(std::vector<Row>& rows, std::size_t pos) {
    const unsigned r = pos < rows.size() ? rows[pos].order : 0;
    for (Row& row : rows)
        if (row.order >= r)
            ++row.order;
    return r;
}

// "'a', 'b', 'c'", or the numbers "1, 2, 3": the other records a record overlaps with. A long
// list ends after its first few entries, so a thousand points typed at one place do not make a
// thousand messages of a thousand names each.
constexpr std::size_t MAX_LISTED_OVERLAPS = 10;
wxString overlapList(const std::vector<wxString>& names);

} // namespace zel
