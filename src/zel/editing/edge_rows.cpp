/*
 * Validates the lines table and writes its valid rows as the model's lines. It also toggles a line
 * between two clicked points. applyEdgeRows counts each pair of points in both orders first, so
 * that duplicates and reversed duplicates can be found in one pass.
 */
#include "zel/editing/edge_rows.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include <wx/intl.h>

#include "zel/model/strings.h"
#include "zel/model/vertex_name_index.h"

namespace zel {

namespace {
// Order-sensitive: (a, b) and (b, a) hash differently, which the two-way counting relies on.
struct PairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const {
        const std::hash<std::string_view> h;
        return h(p.first) * 31 + h(p.second);
    }
};
} // namespace

bool applyEdgeRows(const EdgeRows& rows, EditorMesh& model, TableErrors& errors) {
    const std::size_t errorsBefore = errors.size();
    const VertexNameIndex points(model.vertices());
    // Every row counts in both directions, so P-Q beside Q-P, or P-P alone, counts twice.
    std::unordered_map<std::pair<std::string_view, std::string_view>, unsigned, PairHash> pairs;
    pairs.reserve(2 * rows.size());
    // The keys are views into rows, which stay alive for the whole call.
    for (const Edge& e : rows) {
        ++pairs[{e.a, e.b}];
        ++pairs[{e.b, e.a}];
    }
    EdgeList lines;
    lines.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Edge& e = rows[i];
        if (e.a.empty())
            errors.push_back({unsigned(i), 0u, _("First point should be filled in")});
        else if (e.b.empty())
            errors.push_back({unsigned(i), 1u, _("Second point should be filled in")});
        else if (pairs[{e.b, e.a}] >= 2)
            errors.push_back({unsigned(i), std::nullopt,
                              wxString::Format(_("There already is a line from '%s' to '%s'"), toWx(e.a), toWx(e.b))});
        else if (!points.find(e.a))
            errors.push_back({unsigned(i), 0u, wxString::Format(_("Point '%s' does not exist"), toWx(e.a))});
        else if (!points.find(e.b))
            errors.push_back({unsigned(i), 1u, wxString::Format(_("Point '%s' does not exist"), toWx(e.b))});
        else
            lines.push_back(e);
    }
    // The lines are replaced even when some rows failed.
    model = model.edges(std::move(lines));
    return errors.size() == errorsBefore;
}

// Only the first matching row is erased. The appended row runs from p to start, with no colour.
LineClick clickLineEnd(EdgeRows& rows, const std::string& start, const std::string& p) {
    for (std::size_t i = 0; i < rows.size(); ++i)
        if ((rows[i].a == p && rows[i].b == start) || (rows[i].a == start && rows[i].b == p)) {
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            return {false, i};
        }
    rows.push_back({p, start, std::nullopt, std::nullopt});
    return {true, rows.size() - 1};
}

} // namespace zel
