/*
 * Turns a model's points into editable table rows and writes edited rows back into the model.
 * vertexRows numbers each row with its place in the model's order. makeVertexRows adds rows with
 * free generated names and shifts the orders of later rows. applyVertexRows checks the rows and
 * rebuilds the points, carrying renames through lines, directions and phasors by each row's oldId.
 * shownCoords and setShownCoord convert between a row's stored absolute lengths and the Cartesian,
 * spherical or cylindrical figures it shows about the ref point.
 */
#include "zel/editing/vertex_rows.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include <wx/intl.h>

#include "zel/model/strings.h"
#include "zel/model/vertex_name_index.h"

namespace zel {

namespace {

constexpr double PI = 3.14159265358979323846;

// The row's coordinate minus the ref's, in the lower-numbered of their units, then in `unit`.
double relative(const Length& value, const Length& ref, LengthUnit unit) { return (value - ref).to(unit).value; }

// ref + d (d in `unit`), stored in the lower-numbered of `unit` and the ref's unit.
Length absolute(double d, const Length& ref, LengthUnit unit) { return ref + Length{d, unit}; }

double toRadians(double v, AngleUnit a) { return Angle{v, a}.to(AngleUnit::RAD).value; }
double fromRadians(double v, AngleUnit a) {
    // Degrees and grads by the exact fractions of pi, as they are shown.
    switch (a) {
    case AngleUnit::DEG:
        return v / (PI / 180.0);
    case AngleUnit::GRAD:
        return v / (PI / 200.0);
    default:
        return v;
    }
}

// A decimal name without leading zeros, as generated names are; else nothing.
std::optional<unsigned> generatedNumber(const std::string& s) {
    // More than nine digits is refused so that stoul always fits in unsigned. A leading zero is
    // refused because "01" is a different name from "1", so it does not take the number 1.
    if (s.empty() || s.size() > 9 || s[0] == '0' || s.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return static_cast<unsigned>(std::stoul(s));
}

} // namespace

// The order field counts up from 0, so sorting by it later gives back the model's order. oldId and
// id start equal, which means no rename.
VertexRows vertexRows(const EditorMesh& model) {
    VertexRows rows;
    rows.reserve(model.vertices().size());
    unsigned order = 0;
    for (const Vertex& v : model.vertices())
        rows.push_back({v.id, v.id, v.x, v.y, v.z, v.color, order++});
    return rows;
}

bool applyVertexRows(const VertexRows& rows, const RowSelection& selected, EditorMesh& model, TableErrors& errors) {
    const std::size_t errorsBefore = errors.size();
    // The keys view the rows' own strings, which outlive the map. Every row is counted, so a name
    // used on two rows marks both of them as duplicates.
    std::unordered_map<std::string_view, unsigned> uses;
    uses.reserve(rows.size());
    for (const VertexRow& r : rows)
        ++uses[r.id];
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].id.empty())
            errors.push_back({unsigned(i), 0u, _("Point name should be filled in")});
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i].id.empty() && uses[rows[i].id] > 1)
            errors.push_back({unsigned(i), 0u,
                              wxString::Format(_("Point '%s' is defined more than once"), toWx(rows[i].id))});

    // The new name of every point of the model, by its place there; null for a point whose row
    // went or is in error. Unchanged names everywhere leave lines and directions as they are.
    const VertexList& oldPoints = model.vertices();
    const VertexNameIndex oldIndex(oldPoints);
    std::vector<const std::string*> newNames(oldPoints.size(), nullptr);
    std::size_t kept = 0;
    bool renamed = false;
    std::vector<std::size_t> valid;
    valid.reserve(rows.size());
    // Only valid rows claim an old point, and the first row naming it wins. A point no row claims
    // is treated as deleted.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const VertexRow& r = rows[i];
        if (r.id.empty() || uses[r.id] > 1)
            continue;
        valid.push_back(i);
        if (r.oldId.empty())
            continue;
        if (const auto k = oldIndex.find(r.oldId); k && !newNames[*k]) {
            newNames[*k] = &r.id;
            ++kept;
            renamed |= r.id != r.oldId;
        }
    }
    // Example: three old points whose rows keep all three names give kept 3 and renamed false, so
    // lines and directions are left alone below.
    const bool namesKept = !renamed && kept == oldPoints.size();
    const auto newName = [&](const std::string& old) -> const std::string* {
        const auto k = oldIndex.find(old);
        return k ? newNames[*k] : nullptr;
    };
    // This is taken before the overlap warnings are appended, so overlaps never make the result
    // false.
    const bool ok = errors.size() == errorsBefore;

    // Overlaps: the valid rows sorted by position, so rows at one place stand together.
    {
        struct Place {
            double x, y, z;
            std::size_t row;
        };
        std::vector<Place> places;
        places.reserve(valid.size());
        for (std::size_t i : valid)
            places.push_back({rows[i].x.toBase(), rows[i].y.toBase(), rows[i].z.toBase(), i});
        std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
            // The row index as the last key keeps rows at one place in table order within their
            // group.
            return std::tie(a.x, a.y, a.z, a.row) < std::tie(b.x, b.y, b.z, b.row);
        });
        std::vector<wxString> warnings(rows.size());
        for (std::size_t g = 0; g < places.size();) {
            std::size_t e = g + 1;
            while (e < places.size() && places[e].x == places[g].x && places[e].y == places[g].y &&
                   places[e].z == places[g].z)
                ++e;
            if (e - g > 1) {
                for (std::size_t k = g; k < e; ++k) {
                    std::vector<wxString> others;
                    // Gathering stops once more than MAX_LISTED_OVERLAPS names are held, so
                    // overlapList gets at most one more than that limit.
                    for (std::size_t j = g; j < e && others.size() <= MAX_LISTED_OVERLAPS; ++j)
                        if (j != k)
                            others.push_back("'" + toWx(rows[places[j].row].id) + "'");
                    warnings[places[k].row] = wxString::Format(_("The point '%s' overlaps with %s"),
                                                               toWx(rows[places[k].row].id), overlapList(others));
                }
            }
            g = e;
        }
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!warnings[i].empty())
                errors.push_back({unsigned(i), std::nullopt, warnings[i]});
    }

    // Rows in error are left out, so their points leave the model, and their lines and directions
    // go with them.
    std::vector<std::size_t> byOrder = valid;
    std::stable_sort(byOrder.begin(), byOrder.end(),
                     [&rows](std::size_t a, std::size_t b) { return rows[a].order < rows[b].order; });
    VertexList vertices;
    vertices.reserve(byOrder.size());
    for (std::size_t i : byOrder)
        vertices.push_back({rows[i].id, rows[i].x, rows[i].y, rows[i].z, rows[i].color});

    bool edgesChanged = false;
    EdgeList edges;
    bool dirsChanged = false;
    bool dirsDropped = false;
    DirList dirs;
    std::unordered_set<unsigned> keptDirs;
    // When names are kept, every changed flag stays false, so the model's own edges, directions
    // and frequencies stay in place.
    if (!namesKept) {
        edges.reserve(model.edges().size());
        for (const Edge& e : model.edges()) {
            const std::string* a = newName(e.a);
            const std::string* b = newName(e.b);
            // An edge with either end deleted or in error is dropped.
            if (!a || !b) {
                edgesChanged = true;
                continue;
            }
            edgesChanged |= *a != e.a || *b != e.b;
            edges.push_back({*a, *b, e.color, e.thickness});
        }
        dirs.reserve(model.dirs().size());
        keptDirs.reserve(model.dirs().size());
        for (const Dir& d : model.dirs()) {
            const std::string* v = newName(d.vert_id);
            if (!v) {
                dirsChanged = dirsDropped = true;
                continue;
            }
            dirsChanged |= *v != d.vert_id;
            Dir kept = d;
            kept.vert_id = *v;
            dirs.push_back(std::move(kept));
            // These are the ids of the surviving directions; a phasor keyed by any other id is
            // erased.
            keptDirs.insert(d.id);
        }
    }
    bool phasorsErased = false;
    AnimFreqList freqs;
    // The frequencies are copied only when a phasor goes: they hold a phasor per direction each.
    const auto lost = [&keptDirs](const auto& p) { return !keptDirs.contains(p.first); };
    if (dirsDropped)
        for (const AnimFreq& f : model.animFreqs())
            if (std::any_of(f.phasors.begin(), f.phasors.end(), lost)) {
                phasorsErased = true;
                break;
            }
    if (phasorsErased) {
        freqs = model.animFreqs();
        for (AnimFreq& f : freqs)
            std::erase_if(f.phasors, lost);
    }

    // The setters keep names consistent, so whatever refers to the old names goes first and
    // comes back after the points.
    if (edgesChanged)
        model = model.edges({});
    if (phasorsErased)
        model = model.animFreqs({});
    if (dirsChanged)
        model = model.dirs({});
    model = model.vertices(std::move(vertices));
    NameSet selection;
    // A selected row that has a name is selected even when it is in error.
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (isRowSelected(selected, i) && !rows[i].id.empty())
            selection.insert(rows[i].id);
    model = model.selectedVertices(std::move(selection));
    if (dirsChanged)
        model = model.dirs(std::move(dirs));
    if (phasorsErased)
        model = model.animFreqs(std::move(freqs));
    if (edgesChanged)
        model = model.edges(std::move(edges));
    // The model has been rewritten even when ok is false; the result tells the caller whether to
    // accept it.
    return ok;
}

// Example, cylindrical: a row 3 along X and 4 along Y of the ref gives radius 5 and azimuth
// atan2(4, 3), about 53.13 in degrees. A row on the ref gives 0 for both angles, since atan2(0, 0)
// is 0.
std::array<double, 3> shownCoords(const VertexRow& row, const Pivot& ref, CoordSystem system, LengthUnit length,
                                  AngleUnit angle) {
    const double dx = relative(row.x, ref.x, length);
    const double dy = relative(row.y, ref.y, length);
    const double dz = relative(row.z, ref.z, length);
    switch (system) {
    case CoordSystem::SPHERICAL:
        return {std::sqrt(dx * dx + dy * dy + dz * dz), fromRadians(std::atan2(dz, std::sqrt(dx * dx + dy * dy)), angle),
                fromRadians(std::atan2(dy, dx), angle)};
    case CoordSystem::CYLINDRICAL:
        return {std::sqrt(dx * dx + dy * dy), fromRadians(std::atan2(dy, dx), angle), dz};
    default:
        return {dx, dy, dz};
    }
}

// Example, cylindrical: radius 5 at 53.13 degrees set to 10 gives dx 6 and dy 8, with the altitude
// unchanged. A row on the ref shows azimuth 0, so a radius typed there puts the point on +X.
void setShownCoord(VertexRow& row, unsigned column, double value, const Pivot& ref, CoordSystem system,
                   LengthUnit length, AngleUnit angle) {
    // Any column outside 1 to 3 leaves the row as it is.
    if (column < 1 || column > 3)
        return;
    std::array<double, 3> c = shownCoords(row, ref, system, length, angle);
    c[column - 1] = value;
    // In Cartesian coordinates the shown values are already the offsets.
    double dx = c[0], dy = c[1], dz = c[2];
    if (system == CoordSystem::SPHERICAL) {
        const double r = c[0], elev = toRadians(c[1], angle), azim = toRadians(c[2], angle);
        dx = r * std::cos(elev) * std::cos(azim);
        dy = r * std::cos(elev) * std::sin(azim);
        dz = r * std::sin(elev);
    } else if (system == CoordSystem::CYLINDRICAL) {
        const double r = c[0], azim = toRadians(c[1], angle);
        dx = r * std::cos(azim);
        dy = r * std::sin(azim);
        dz = c[2];
    }
    // All three lengths are rebuilt, even for a single edit. Each one ends up in the
    // lower-numbered of the length unit and the ref's unit.
    row.x = absolute(dx, ref.x, length);
    row.y = absolute(dy, ref.y, length);
    row.z = absolute(dz, ref.z, length);
}

// Under KEEP_ORDER, or when neither name is naturally less than the other, the model order
// decides.
bool vertexRowLess(const VertexRow& a, const VertexRow& b, VertexSort sort) {
    if (sort == VertexSort::BY_NAME) {
        if (naturalLess(a.id, b.id))
            return true;
        if (naturalLess(b.id, a.id))
            return false;
    }
    return a.order < b.order;
}

DeletionSummary vertexRowsDeletion(const EditorMesh& working, const std::vector<const VertexRow*>& rows) {
    std::unordered_set<std::string_view> names;
    for (const VertexRow* r : rows)
        if (!r->oldId.empty())
            names.insert(r->oldId);
    DeletionSummary s;
    // Every row counts as a point, inserted ones included, but only rows with an oldId can bring
    // lines or directions.
    s.points = static_cast<unsigned>(rows.size());
    for (const Edge& e : working.edges())
        s.lines += names.contains(e.a) || names.contains(e.b);
    for (const Dir& d : working.dirs())
        s.directions += names.contains(d.vert_id);
    return s;
}

VertexRow makeVertexRow(VertexRows& rows, std::size_t pos, const EditorMesh& working, const EditorMesh& initial) {
    return makeVertexRows(rows, pos, 1, working, initial).front();
}

VertexRows makeVertexRows(VertexRows& rows, std::size_t pos, std::size_t n, const EditorMesh& working,
                          const EditorMesh& initial) {
    // Example: with orders 0, 1 and 2 and two rows inserted before the row of order 1, the old
    // rows become 0, 3 and 4, and the new ones take 1 and 2. Only orders change here; the caller
    // places the returned rows.
    const unsigned r = pos < rows.size() ? rows[pos].order : 0;
    for (VertexRow& row : rows)
        if (row.order >= r)
            row.order += static_cast<unsigned>(n);
    // Names of the working model and of rows that are not in it yet (in error) are both taken.
    std::unordered_set<unsigned> used;
    for (const Vertex& v : working.vertices())
        if (const auto k = generatedNumber(v.id))
            used.insert(*k);
    for (const VertexRow& row : rows)
        if (const auto k = generatedNumber(row.id))
            used.insert(*k);
    VertexRows made;
    made.reserve(n);
    const Pivot& ref = initial.pivot();
    // Names are the smallest free numbers from 1; with 1, 2 and 4 taken, three new rows get 3, 5
    // and 6.
    unsigned next = 1;
    for (std::size_t k = 0; k < n; ++k) {
        while (used.contains(next))
            ++next;
        // An empty oldId marks the row as new; it has no colour and sits at the initial model's
        // ref point.
        made.push_back({"", std::to_string(next++), ref.x, ref.y, ref.z, std::nullopt, r + static_cast<unsigned>(k)});
    }
    return made;
}

} // namespace zel
