/*
 * Turns a model's directions into rows of the directions table and back. dirRows copies each
 * direction together with its place in the model's order. applyDirRows checks every row: the
 * number must be filled in and unique, and the point must be filled in and exist. It warns about
 * rows that share a point and both angles, and writes the valid rows back in their original model
 * order. It then drops phasors whose number is not in exactly one row and selects the directions
 * of the selected rows. dirRowLess orders rows for display, and makeDirRow builds a new row with a
 * number that neither the model nor the table uses.
 */
#include "zel/editing/dir_rows.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <wx/intl.h>

#include "zel/model/strings.h"
#include "zel/model/vertex_name_index.h"

namespace zel {

// order counts up from 0, so after the table is re-sorted applyDirRows can still put directions
// back in the model's order.
DirRows dirRows(const EditorMesh& model) {
    DirRows rows;
    rows.reserve(model.dirs().size());
    unsigned order = 0;
    for (const Dir& d : model.dirs())
        rows.push_back({d.id, d.vert_id, d.azim, d.elev, d.color, order++});
    return rows;
}

// The model is changed even when rows fail: only the valid rows remain as directions. The result
// is false only for errors from this call, not for the overlap warnings.
bool applyDirRows(const DirRows& rows, const RowSelection& selected, EditorMesh& model, TableErrors& errors) {
    const std::size_t errorsBefore = errors.size();
    const VertexNameIndex points(model.vertices());
    std::unordered_map<unsigned, unsigned> uses;
    uses.reserve(rows.size());
    // Every row counts here, invalid ones too. Two rows numbered 3 both get the "more than once"
    // error, and neither reaches the model.
    for (const DirRow& r : rows)
        ++uses[r.id];
    std::vector<std::size_t> valid;
    valid.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DirRow& r = rows[i];
        bool ok = true;
        // Each row gets at most one message per column: column 0 for the number, column 1 for the
        // point.
        if (r.id == 0) {
            errors.push_back({unsigned(i), 0u, _("Direction name should be filled in")});
            ok = false;
        } else if (uses[r.id] > 1) {
            errors.push_back({unsigned(i), 0u, wxString::Format(_("Direction %d is defined more than once"), int(r.id))});
            ok = false;
        }
        if (r.vert_id.empty()) {
            errors.push_back({unsigned(i), 1u, _("Point should be filled in")});
            ok = false;
        } else if (!points.find(r.vert_id)) {
            errors.push_back({unsigned(i), 1u, wxString::Format(_("Point '%s' does not exist"), toWx(r.vert_id))});
            ok = false;
        }
        if (ok)
            valid.push_back(i);
    }
    // This is taken before the overlap warnings are added, so warnings never make the call fail.
    const bool ok = errors.size() == errorsBefore;

    // Overlaps: valid rows sorted by point and angles, so directions that coincide stand together.
    {
        // point is a view into rows, which outlives places. The angles are compared as returned by
        // toBase().
        struct Place {
            std::string_view point;
            double azim, elev;
            std::size_t row;
        };
        std::vector<Place> places;
        places.reserve(valid.size());
        for (std::size_t i : valid)
            places.push_back({rows[i].vert_id, rows[i].azim.toBase(), rows[i].elev.toBase(), i});
        // row is the last key, so the order is strict and a group of equal places lists its rows
        // in row order.
        std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
            return std::tie(a.point, a.azim, a.elev, a.row) < std::tie(b.point, b.azim, b.elev, b.row);
        });
        std::vector<wxString> warnings(rows.size());
        // [g, e) is a run with the same point and the same angles. If rows 0, 2 and 5 share both,
        // each gets a warning that names the other two.
        for (std::size_t g = 0; g < places.size();) {
            std::size_t e = g + 1;
            while (e < places.size() && places[e].point == places[g].point && places[e].azim == places[g].azim &&
                   places[e].elev == places[g].elev)
                ++e;
            if (e - g > 1)
                for (std::size_t k = g; k < e; ++k) {
                    std::vector<wxString> others;
                    // This collects at most MAX_LISTED_OVERLAPS + 1 numbers besides row k's own,
                    // and overlapList formats them.
                    for (std::size_t j = g; j < e && others.size() <= MAX_LISTED_OVERLAPS; ++j)
                        if (j != k)
                            others.push_back(wxString::Format("%u", rows[places[j].row].id));
                    warnings[places[k].row] = wxString::Format(_("The direction %d overlaps with %s"),
                                                               int(rows[places[k].row].id), overlapList(others));
                }
            g = e;
        }
        // Warnings have no column and come after all validation errors, in row order.
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!warnings[i].empty())
                errors.push_back({unsigned(i), std::nullopt, warnings[i]});
    }

    // valid is in ascending row index, so rows with equal order keep their table order.
    std::stable_sort(valid.begin(), valid.end(),
                     [&rows](std::size_t a, std::size_t b) { return rows[a].order < rows[b].order; });
    DirList dirs;
    dirs.reserve(valid.size());
    for (std::size_t i : valid)
        dirs.push_back({rows[i].id, rows[i].vert_id, rows[i].azim, rows[i].elev, rows[i].color});
    model = model.dirs(std::move(dirs));

    // A phasor stays while its number is in exactly one row, even if that row is invalid. It goes
    // when its number is used twice or not at all.
    bool erased = false;
    AnimFreqList freqs = model.animFreqs();
    for (AnimFreq& f : freqs)
        erased |= std::erase_if(f.phasors, [&uses](const auto& p) {
                      const auto u = uses.find(p.first);
                      return u == uses.end() || u->second != 1;
                  }) > 0;
    if (erased)
        model = model.animFreqs(std::move(freqs));

    // Selected rows give their numbers even when invalid; only the empty number 0 is skipped.
    IdSet selection;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (isRowSelected(selected, i) && rows[i].id != 0)
            selection.insert(rows[i].id);
    model = model.selectedDirs(std::move(selection));
    return ok;
}

// A strict ordering for sorting the table; KEEP_ORDER falls to the model order.
bool dirRowLess(const DirRow& a, const DirRow& b, DirSort sort) {
    switch (sort) {
    case DirSort::BY_NUMBER:
        return std::tie(a.id, a.order) < std::tie(b.id, b.order);
    case DirSort::BY_POINT:
        // Two naturalLess calls tell apart "less", "greater" and "same point".
        if (naturalLess(a.vert_id, b.vert_id))
            return true;
        if (naturalLess(b.vert_id, a.vert_id))
            return false;
        // Numbers may repeat while being edited; the model order keeps the order strict.
        return std::tie(a.id, a.order) < std::tie(b.id, b.order);
    default:
        return a.order < b.order;
    }
}

// Numbers in the model and in the table both count as used. With the model {1, 2} and rows {1, 2,
// 4}, the new row gets 3.
DirRow makeDirRow(DirRows& rows, std::size_t pos, const EditorMesh& working, AngleUnit angle) {
    const unsigned order = makeRoomForRow(rows, pos);
    std::unordered_set<unsigned> used;
    for (const Dir& d : working.dirs())
        used.insert(d.id);
    for (const DirRow& r : rows)
        used.insert(r.id);
    unsigned id = 1;
    while (used.contains(id))
        ++id;
    // The point stays empty, so applying before it is typed reports an error for this row.
    return {id, "", Angle{0, angle}, Angle{0, angle}, std::nullopt, order};
}

} // namespace zel
