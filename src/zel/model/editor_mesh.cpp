/*
 * Implements the editor model's setters, lookups and helpers. Each setter copies the seven shared
 * pointers, builds one new const part that keeps the integrity rules, and returns the new value,
 * leaving the old one untouched. Setting points also prunes the lines and directions that name
 * points which are gone. The lines and directions setters check names against the current point
 * list, so when points and lines change together the points must be set first. The index builders
 * rebuild their maps on every call, and the free-id helpers pick the smallest unused positive
 * numbers.
 */
#include "zel/model/editor_mesh.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include <wx/debug.h>

#include "zel/model/vertex_name_index.h"

namespace zel {

namespace {

// The n smallest positive integers not in `used`, ascending.
template <class Used> std::vector<unsigned> smallestFree(std::size_t n, const Used& used) {
    // Example: with used = {1, 2, 4} and n = 3 the loop yields 3, 5, 6.
    std::vector<unsigned> out;
    out.reserve(n);
    for (unsigned i = 1; out.size() < n; ++i)
        if (!used.count(i))
            out.push_back(i);
    return out;
}

// Order matters in this hash, so {a,b} and {b,a} land in different buckets; this is why edges()
// tests both orders itself.
struct PairHash {
    std::size_t operator()(const std::pair<std::string_view, std::string_view>& p) const {
        const std::hash<std::string_view> h;
        return h(p.first) * 31 + h(p.second);
    }
};

// Both maps are ordered by key, so walking them in step pairs equal positions. Checking the sizes
// first keeps j from running past b.end().
bool phasorsEqual(const std::map<unsigned, Phasor>& a, const std::map<unsigned, Phasor>& b) {
    if (a.size() != b.size())
        return false;
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || i->second.phase != j->second.phase ||
            !amplitudesEqual(*i->second.amp, *j->second.amp))
            return false;
    return true;
}

// ChunkedList compares through its own equalBy, the same walk the vertices setter uses for its
// fast path.
template <class T, class Eq> bool listsEqual(const ChunkedList<T>& a, const ChunkedList<T>& b, Eq eq) {
    return a.equalBy(b, eq);
}

template <class T, class Eq> bool listsEqual(const std::vector<T>& a, const std::vector<T>& b, Eq eq) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!eq(a[i], b[i]))
            return false;
    return true;
}

} // namespace

// Every part starts as an empty shared object, so the accessors can dereference without a null
// check on a default model.
EditorMesh::EditorMesh()
    : vertices_(std::make_shared<const VertexList>()), edges_(std::make_shared<const EdgeList>()),
      dirs_(std::make_shared<const DirList>()), animFreqs_(std::make_shared<const AnimFreqList>()),
      selectedVertices_(std::make_shared<const NameSet>()),
      selectedDirs_(std::make_shared<const IdSet>()), pivot_(std::make_shared<const Pivot>()) {}

EditorMesh EditorMesh::vertices(VertexList v) const {
    EditorMesh m = *this;
    // The same names in the same order (a move, a new colour): valid as the old list was, and
    // every line and direction keeps its point. Leaves the two lists share are not looked at.
    if (v.equalBy(*vertices_, [](const Vertex& a, const Vertex& b) { return a.id == b.id; })) {
        // Only the point list is replaced; lines, directions and indexes are shared unchanged.
        m.vertices_ = std::make_shared<const VertexList>(std::move(v));
        return m;
    }

    // A flat index of the names: a hundred thousand points cost no allocation each.
    std::optional<VertexNameIndex> names(std::in_place, v);
    // A repeated name makes the list invalid, and so does an empty one (checked next); either
    // sends it through the repair below.
    bool valid = !names->hasRepeats();
    for (auto it = v.begin(); it != v.end() && valid; ++it)
        valid = !it->id.empty();
    if (!valid) {
        // The first point of a name wins; a point without a name goes.
        VertexList kept;
        std::size_t i = 0;
        for (const Vertex& x : v) {
            // A point is kept only when the index maps its name to this point's own position i. A
            // repeated name therefore keeps exactly one copy.
            if (!x.id.empty() && names->find(x.id) == i)
                kept.push_back(x);
            ++i;
        }
        // The index was built from v, so it is dropped before v is overwritten and then rebuilt on
        // the repaired list.
        names.reset();
        v = std::move(kept);
        names.emplace(v);
    }
    // In debug builds this flags invalid input; the repaired list is used either way.
    wxASSERT(valid);

    // Lines and directions of points that are gone go with them, silently: this is how
    // removing a point removes what hangs on it.
    const auto known = [&names](const std::string& name) { return names->find(name).has_value(); };
    // The all_of pass comes first so that, when nothing is pruned, the new model keeps sharing the
    // old line list.
    if (!std::all_of(edges_->begin(), edges_->end(), [&](const Edge& e) { return known(e.a) && known(e.b); })) {
        EdgeList edges;
        for (const Edge& e : *edges_)
            if (known(e.a) && known(e.b))
                edges.push_back(e);
        m.edges_ = std::make_shared<const EdgeList>(std::move(edges));
    }
    if (!std::all_of(dirs_->begin(), dirs_->end(), [&](const Dir& d) { return known(d.vert_id); })) {
        DirList dirs;
        for (const Dir& d : *dirs_)
            if (known(d.vert_id))
                dirs.push_back(d);
        m.dirs_ = std::make_shared<const DirList>(std::move(dirs));
    }

    // The index was built over v, so it is released before v is moved into the shared part.
    names.reset();
    m.vertices_ = std::make_shared<const VertexList>(std::move(v));
    return m;
}

EditorMesh EditorMesh::edges(EdgeList e) const {
    EditorMesh m = *this;
    const VertexNameIndex names(*vertices_);
    std::unordered_set<std::pair<std::string_view, std::string_view>, PairHash> pairs;
    // Reserving both sets is required: pairs holds views into kept's strings, so kept must not
    // reallocate.
    pairs.reserve(e.size());
    EdgeList kept;
    kept.reserve(e.size());
    bool valid = true;
    for (Edge& x : e) {
        // Example: [A-B, B-A, C-C, A-Z] with no point Z keeps only A-B. B-A repeats it in reverse,
        // C-C is a loop, and Z is unknown.
        const bool ok = names.find(x.a) && names.find(x.b) && !pairs.count({x.a, x.b}) &&
                        !pairs.count({x.b, x.a}) && x.a != x.b && !x.a.empty() && !x.b.empty();
        if (!ok) {
            valid = false;
            continue;
        }
        kept.push_back(std::move(x));
        // Views into the kept list stay valid: it was reserved and never reallocates.
        pairs.insert({kept.back().a, kept.back().b});
    }
    // Unlike the other setters, lines are always rebuilt and validated, even when the names are
    // unchanged.
    wxASSERT(valid);
    m.edges_ = std::make_shared<const EdgeList>(std::move(kept));
    return m;
}

EditorMesh EditorMesh::dirs(DirList d) const {
    EditorMesh m = *this;
    // The same numbers at the same points (a turn, a new colour): valid as the old list was.
    if (d.equalBy(*dirs_, [](const Dir& a, const Dir& b) { return a.id == b.id && a.vert_id == b.vert_id; })) {
        m.dirs_ = std::make_shared<const DirList>(std::move(d));
        return m;
    }
    const VertexNameIndex names(*vertices_);
    std::unordered_set<unsigned> ids;
    ids.reserve(d.size());
    const auto keep = [&](const Dir& x) {
        // keep has a side effect, since it records x.id in ids, so a second direction with the
        // same number fails.
        return !x.vert_id.empty() && names.find(x.vert_id) && x.id != 0 && ids.insert(x.id).second;
    };
    const bool valid = std::all_of(d.begin(), d.end(), keep);
    wxASSERT(valid);
    if (!valid) {
        // The failed all_of pass left ids partly filled, so it is cleared first; otherwise every
        // direction already seen would count as a repeat.
        ids.clear();
        DirList kept;
        for (const Dir& x : d)
            if (keep(x))
                kept.push_back(x);
        d = std::move(kept);
    }
    m.dirs_ = std::make_shared<const DirList>(std::move(d));
    return m;
}

EditorMesh EditorMesh::animFreqs(AnimFreqList f) const {
    EditorMesh m = *this;
    std::unordered_set<unsigned> ids;
    AnimFreqList kept;
    kept.reserve(f.size());
    for (AnimFreq& x : f) {
        // Bad entries are dropped without an assert. The first entry with an id wins, and later
        // duplicates are skipped.
        if (x.id == 0 || toHertz(x.freq) == 0.0 || !ids.insert(x.id).second)
            continue;
        kept.push_back(std::move(x));
    }
    m.animFreqs_ = std::make_shared<const AnimFreqList>(std::move(kept));
    return m;
}

// Not validated: the selection may name points that no longer exist, so readers test membership
// rather than assume it.
EditorMesh EditorMesh::selectedVertices(NameSet s) const {
    EditorMesh m = *this;
    m.selectedVertices_ = std::make_shared<const NameSet>(std::move(s));
    return m;
}

EditorMesh EditorMesh::selectedDirs(IdSet s) const {
    EditorMesh m = *this;
    m.selectedDirs_ = std::make_shared<const IdSet>(std::move(s));
    return m;
}

EditorMesh EditorMesh::pivot(Pivot p) const {
    EditorMesh m = *this;
    m.pivot_ = std::make_shared<const Pivot>(p);
    return m;
}

// Built fresh on each call in O(n log n). emplace keeps the first position for a name, though the
// setters keep names unique.
std::map<std::string, std::size_t> EditorMesh::vertexIndex() const {
    std::map<std::string, std::size_t> index;
    std::size_t i = 0;
    for (const Vertex& v : *vertices_)
        index.emplace(v.id, i++);
    return index;
}

std::map<unsigned, std::size_t> EditorMesh::dirIndex() const {
    std::map<unsigned, std::size_t> index;
    std::size_t i = 0;
    for (const Dir& d : *dirs_)
        index.emplace(d.id, i++);
    return index;
}

std::multimap<std::string, std::size_t> EditorMesh::edgesByVertex() const {
    std::multimap<std::string, std::size_t> index;
    for (std::size_t i = 0; i < edges_->size(); ++i) {
        // Each line is filed under both ends, so equal_range on a name gives every line touching
        // that point.
        index.emplace((*edges_)[i].a, i);
        index.emplace((*edges_)[i].b, i);
    }
    return index;
}

std::multimap<std::string, std::size_t> EditorMesh::dirsByVertex() const {
    std::multimap<std::string, std::size_t> index;
    std::size_t i = 0;
    for (const Dir& d : *dirs_)
        index.emplace(d.vert_id, i++);
    return index;
}

std::vector<std::string> EditorMesh::freeVertexIds(std::size_t n) const {
    // Only names that are canonical decimal numbers can collide with generated names.
    std::unordered_set<unsigned> used;
    for (const Vertex& v : *vertices_) {
        const std::string& s = v.id;
        // The nine-digit cap keeps stoul within unsigned. A leading zero is skipped because "07"
        // can never equal to_string(7). Example: names "1", "2", "04", "x" give used = {1, 2}, and
        // n = 2 returns "3", "4".
        if (s.empty() || s.size() > 9 || s[0] == '0' ||
            s.find_first_not_of("0123456789") != std::string::npos)
            continue;
        used.insert(static_cast<unsigned>(std::stoul(s)));
    }
    std::vector<std::string> out;
    out.reserve(n);
    for (unsigned i : smallestFree(n, used))
        out.push_back(std::to_string(i));
    return out;
}

std::vector<unsigned> EditorMesh::freeDirIds(std::size_t n) const {
    std::unordered_set<unsigned> used;
    for (const Dir& d : *dirs_)
        used.insert(d.id);
    return smallestFree(n, used);
}

std::vector<unsigned> EditorMesh::freeAnimFreqIds(std::size_t n) const {
    std::unordered_set<unsigned> used;
    for (const AnimFreq& f : *animFreqs_)
        used.insert(f.id);
    return smallestFree(n, used);
}

bool EditorMesh::isEdgeSelected(const std::string& a, const std::string& b) const {
    // A line counts as selected when both its ends are selected; the line itself need not exist.
    return selectedVertices_->count(a) && selectedVertices_->count(b);
}

bool operator==(const EditorMesh& a, const EditorMesh& b) {
    // Compares contents field by field, not the shared pointers, so list order matters and two
    // separately built equal models compare equal.
    return listsEqual(a.vertices(), b.vertices(),
                      [](const Vertex& p, const Vertex& q) {
                          return p.id == q.id && p.x == q.x && p.y == q.y && p.z == q.z &&
                                 p.color == q.color;
                      }) &&
           listsEqual(a.edges(), b.edges(),
                      [](const Edge& p, const Edge& q) {
                          return p.a == q.a && p.b == q.b && p.color == q.color &&
                                 p.thickness == q.thickness;
                      }) &&
           listsEqual(a.dirs(), b.dirs(),
                      [](const Dir& p, const Dir& q) {
                          return p.id == q.id && p.vert_id == q.vert_id && p.azim == q.azim &&
                                 p.elev == q.elev && p.color == q.color;
                      }) &&
           listsEqual(a.animFreqs(), b.animFreqs(),
                      [](const AnimFreq& p, const AnimFreq& q) {
                          return p.id == q.id && p.anim_set_id == q.anim_set_id &&
                                 p.freq == q.freq && p.amp_type == q.amp_type &&
                                 phasorsEqual(p.phasors, q.phasors);
                      }) &&
           a.selectedVertices() == b.selectedVertices() && a.selectedDirs() == b.selectedDirs() &&
           a.pivot().x == b.pivot().x && a.pivot().y == b.pivot().y && a.pivot().z == b.pivot().z;
}

glm::vec3 dirVector(const Dir& d) {
    const double azim = d.azim.to(AngleUnit::RAD).value;
    const double elev = d.elev.to(AngleUnit::RAD).value;
    // Example: azim 90°, elev 0° gives about (0, 1, 0); elev 90° gives about (0, 0, 1) whatever
    // the azimuth.
    return {static_cast<float>(std::cos(azim) * std::cos(elev)),
            static_cast<float>(std::sin(azim) * std::cos(elev)), static_cast<float>(std::sin(elev))};
}

// Example: "P2" against "P10" matches 'P', then compares the runs "2" and "10". Lengths 1 < 2 give
// true. "a01" and "a1" compare equal both ways, since leading zeros are skipped.
bool naturalLess(const std::string& s, const std::string& t) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < s.size()) {
        // t ran out while s still has characters, so s is the longer one and not less.
        if (j >= t.size())
            return false;
        if (isDigit(s[i]) && isDigit(t[j])) {
            // Compare the runs as numbers without overflow: skip leading zeros, then the longer
            // run is the larger number, and runs of equal length compare digit by digit.
            std::size_t si = i, tj = j;
            while (si < s.size() && isDigit(s[si]))
                ++si;
            while (tj < t.size() && isDigit(t[tj]))
                ++tj;
            std::size_t a = i, b = j;
            while (a < si && s[a] == '0')
                ++a;
            while (b < tj && t[b] == '0')
                ++b;
            if (si - a != tj - b)
                return si - a < tj - b;
            const int c = s.compare(a, si - a, t, b, tj - b);
            if (c != 0)
                return c < 0;
            i = si;
            j = tj;
            continue;
        }
        // Non-digit bytes compare as signed char, so bytes at or above 0x80 sort before every
        // ASCII character.
        const auto cs = static_cast<signed char>(s[i]);
        const auto ct = static_cast<signed char>(t[j]);
        if (cs != ct)
            return cs < ct;
        ++i;
        ++j;
    }
    // s ran out: it is less only when t still has characters left.
    return j < t.size();
}

} // namespace zel
