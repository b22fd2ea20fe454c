// Random walks through the editing core: every edit a user can make, with undo and redo mixed in,
// must keep the model sound, and the history must give back exactly the models it was given.
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/editing/add_dirs.h"
#include "zel/editing/dir_rows.h"
#include "zel/editing/edge_rows.h"
#include "zel/editing/pivot.h"
#include "zel/editing/removal.h"
#include "zel/editing/selection.h"
#include "zel/editing/shapes.h"
#include "zel/editing/transform.h"
#include "zel/editing/vertex_rows.h"
#include "zel/model/mesh_document.h"

using namespace zel;

namespace {

using Random = std::mt19937;

// What is wrong with a model, or an empty text when its integrity rules hold.
std::string violation(const EditorMesh& model) {
    // Point names seen so far; insert reports false on a repeat, so a second point with a taken
    // name is caught here, and the later checks use this set to look up line ends and direction
    // points.
    std::set<std::string> names;
    for (const Vertex& v : model.vertices()) {
        if (v.id.empty())
            return "a point without a name";
        if (!names.insert(v.id).second)
            return "two points named " + v.id;
    }
    // Each line is keyed by its ends in sorted order through std::minmax, so A-B followed by B-A
    // gives the same key twice and counts as a repeated line.
    std::set<std::pair<std::string, std::string>> pairs;
    for (const Edge& e : model.edges()) {
        if (!names.contains(e.a) || !names.contains(e.b))
            return "a line " + e.a + "-" + e.b + " to a point that is not there";
        // This runs after the existence check, so a line from a missing point to itself is
        // reported as a missing point, not as a self line.
        if (e.a == e.b)
            return "a line from " + e.a + " to itself";
        if (!pairs.insert(std::minmax(e.a, e.b)).second)
            return "a second line " + e.a + "-" + e.b;
    }
    // Direction numbers must be positive and distinct, so 0 is refused even when it appears only
    // once.
    std::set<unsigned> ids;
    for (const Dir& d : model.dirs()) {
        if (!names.contains(d.vert_id))
            return "direction " + std::to_string(d.id) + " at a point that is not there";
        if (d.id == 0 || !ids.insert(d.id).second)
            return "direction number " + std::to_string(d.id) + " zero or repeated";
    }
    std::set<unsigned> freqs;
    // A frequency fails if its number is 0 or repeated, or if it comes to zero hertz once its unit
    // is converted.
    for (const AnimFreq& f : model.animFreqs())
        if (f.id == 0 || !freqs.insert(f.id).second || toHertz(f.freq) == 0.0)
            return "a bad animation frequency " + std::to_string(f.id);
    // The empty text means sound, and callers compare the result with "".
    return {};
}

// The same parts, not merely equal ones: the history hands back the snapshots it was given.
bool sameParts(const EditorMesh& a, const EditorMesh& b) {
    // Compares the addresses of what each accessor returns, not the values, so this holds only
    // when both models give back the very same stored parts, and a value-equal model built apart
    // fails.
    return &a.vertices() == &b.vertices() && &a.edges() == &b.edges() && &a.dirs() == &b.dirs() &&
           &a.animFreqs() == &b.animFreqs() && &a.selectedVertices() == &b.selectedVertices() &&
           &a.selectedDirs() == &b.selectedDirs() && &a.pivot() == &b.pivot();
}

// Picks one value uniformly; the list must not be empty, because the bound is its size minus one.
template <class T> T pick(Random& rng, std::initializer_list<T> values) {
    std::uniform_int_distribution<std::size_t> d(0, values.size() - 1);
    return *(values.begin() + d(rng));
}

// Both bounds are included, so uniform(rng, 0, 3) gives 0, 1, 2 or 3.
int uniform(Random& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
// The upper bound is excluded, so values lie in [lo, hi).
double real(Random& rng, double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
// True for one draw in two.
bool coin(Random& rng) { return uniform(rng, 0, 1) == 1; }

// A value in [-3, 3) in a random unit, so negative lengths and lengths near zero are drawn too.
Length length(Random& rng) {
    return Length{real(rng, -3, 3), pick(rng, {LengthUnit::M, LengthUnit::MM, LengthUnit::FT, LengthUnit::IN})};
}
// The range runs past a full turn both ways in degrees, so angles over one turn and negative
// angles both come up.
Angle angle(Random& rng) {
    return Angle{real(rng, -400, 400), pick(rng, {AngleUnit::RAD, AngleUnit::DEG, AngleUnit::GRAD})};
}
Axis axis(Random& rng) { return pick(rng, {Axis::X, Axis::Y, Axis::Z}); }

// A random part of the model's point names, now and then with a name of no point.
NameSet somePoints(Random& rng, const EditorMesh& model) {
    // Each point is kept with a chance of one in four, so the set is often empty on small models.
    NameSet s;
    for (const Vertex& v : model.vertices())
        if (uniform(rng, 0, 3) == 0)
            s.insert(v.id);
    // One draw in ten also adds this name, so edits get targets that may match no point.
    if (uniform(rng, 0, 9) == 0)
        s.insert("no such point");
    return s;
}

// The name of a random point of the model, now and then of none.
std::string somePoint(Random& rng, const EditorMesh& model) {
    // An empty model, or one draw in ten, yields either the made-up name or the empty name, so
    // line ends and direction points can be invalid.
    if (model.vertices().empty() || uniform(rng, 0, 9) == 0)
        return pick<std::string>(rng, {"no such point", ""});
    // Otherwise the name of a point picked uniformly by index.
    return model.vertices()[static_cast<std::size_t>(uniform(rng, 0, int(model.vertices().size()) - 1))].id;
}

// rows must be at least 1, since the draw runs from 0 to rows - 1; callers pass a table size only
// when the table is not empty, or size + 1.
std::size_t someRow(Random& rng, std::size_t rows) { return static_cast<std::size_t>(uniform(rng, 0, int(rows) - 1)); }

RowSelection someRows(Random& rng, std::size_t rows) {
    // The length runs from 0 up to rows, so the selection may be shorter than the table, and each
    // entry is set for one draw in four.
    RowSelection s(static_cast<std::size_t>(uniform(rng, 0, int(rows))));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = uniform(rng, 0, 3) == 0;
    return s;
}

// A few edits typed into one of the tables, then its validation. The table's result is taken
// when its OK would be enabled; every result, taken or not, must be a sound model.
std::pair<std::string, EditorMesh> tableEdit(Random& rng, const EditorMesh& model) {
    // Edits go into a copy so that a refused validation can hand back the input model unchanged.
    EditorMesh edited = model;
    TableErrors errors;
    bool ok = false;
    std::string name;
    // One to three edits are made before a single validation, so several errors can stack up in
    // one table.
    const int edits = uniform(rng, 1, 3);
    switch (uniform(rng, 0, 2)) {
    case 0: {
        name = "points table";
        VertexRows rows = vertexRows(model);
        for (int n = 0; n < edits; ++n) {
            // A row is inserted when the table is empty or for one draw in five; pos runs from 0
            // to the size, so pos equal to the size appends.
            if (rows.empty() || uniform(rng, 0, 4) == 0) {
                const std::size_t pos = someRow(rng, rows.size() + 1);
                const VertexRow row = makeVertexRow(rows, pos, model, model);
                rows.insert(rows.begin() + std::ptrdiff_t(pos), row);
                continue;
            }
            VertexRow& row = rows[someRow(rng, rows.size())];
            switch (uniform(rng, 0, 4)) {
            // The pointer difference gives the row's index; the reference is not used after the
            // erase.
            case 0: rows.erase(rows.begin() + (&row - rows.data())); break;
            // Names come from t0 to t99, so two renames can collide, and validation has to catch
            // the duplicate.
            case 1: row.id = "t" + std::to_string(uniform(rng, 0, 99)); break; // a rename, may repeat
            // Copies another row's name, possibly this row's own, or blanks it.
            case 2: row.id = coin(rng) ? rows[someRow(rng, rows.size())].id : std::string(); break;
            case 3: row.x = length(rng); break;
            default: row.color = coin(rng) ? std::nullopt : std::optional<Color>(Color{200, 10, 10}); break;
            }
        }
        // The random row selection may be shorter than the rows.
        ok = applyVertexRows(rows, someRows(rng, rows.size()), edited, errors);
        break;
    }
    case 1: {
        name = "lines table";
        // The lines table edits the model's own list of lines directly.
        EdgeRows rows = model.edges();
        for (int n = 0; n < edits; ++n) {
            if (rows.empty() || uniform(rng, 0, 3) == 0) {
                // A new line between two random ends, which may be missing, empty or equal to each
                // other.
                rows.push_back(Edge{somePoint(rng, model), somePoint(rng, model), std::nullopt, std::nullopt});
                continue;
            }
            Edge& row = rows[someRow(rng, rows.size())];
            switch (uniform(rng, 0, 3)) {
            case 0: rows.erase(rows.begin() + (&row - rows.data())); break;
            // Swapping the ends gives the same line under the sorted key used in violation().
            case 1: std::swap(row.a, row.b); break;
            case 2: row.b = somePoint(rng, model); break; // may repeat a line or join a point to itself
            default: row.thickness = unsigned(uniform(rng, 1, 4)); break;
            }
        }
        // Unlike the other two tables, the lines table takes no row selection.
        ok = applyEdgeRows(rows, edited, errors);
        break;
    }
    default: {
        name = "directions table";
        DirRows rows = dirRows(model);
        for (int n = 0; n < edits; ++n) {
            if (rows.empty() || uniform(rng, 0, 3) == 0) {
                const std::size_t pos = someRow(rng, rows.size() + 1);
                // A fresh row in degrees at pos; half the time its point is then replaced by a
                // random, possibly missing, name.
                DirRow row = makeDirRow(rows, pos, model, AngleUnit::DEG);
                if (coin(rng))
                    row.vert_id = somePoint(rng, model);
                rows.insert(rows.begin() + std::ptrdiff_t(pos), row);
                continue;
            }
            DirRow& row = rows[someRow(rng, rows.size())];
            switch (uniform(rng, 0, 3)) {
            case 0: rows.erase(rows.begin() + (&row - rows.data())); break;
            // Numbers from 0 to 12 include the refused 0 and repeats of existing numbers.
            case 1: row.id = unsigned(uniform(rng, 0, 12)); break; // may be 0 or repeat a number
            case 2: row.vert_id = somePoint(rng, model); break;
            default: row.azim = angle(rng); break;
            }
        }
        ok = applyDirRows(rows, someRows(rng, rows.size()), edited, errors);
        break;
    }
    }
    // The check runs on the edited copy even when validation refused it, so a refused table must
    // not leave a half-applied model behind.
    EXPECT_EQ(violation(edited), "") << "the " << name << " made an unsound model";
    // The edited model is returned only when OK would be enabled, and the input model otherwise.
    return {name, ok ? edited : model};
}

// A model to start from: a grid of points with lines, directions, frequencies with phasors.
EditorMesh startModel(Random& rng) {
    // A 2 m by 2 m grid with counts 5 and 4, added to an empty model at the origin.
    EditorMesh model = addShapePreview(EditorMesh(), gridShape(test::m(2), test::m(2), 5, 4), test::m(0),
                                       test::m(0), test::m(0));
    // Eight directions numbered 1 to 8, placed at the points named 1, 3, 5, … 15, with random
    // angles.
    DirList dirs;
    for (unsigned i = 0; i < 8; ++i)
        dirs.push_back({i + 1, std::to_string(i * 2 + 1), angle(rng), angle(rng), std::nullopt});
    AnimFreqList freqs;
    // Frequencies 1 to 3 at 10, 20 and 30 Hz; frequency f gets phasors for directions 1, 1 + f, 1
    // + 2f and so on up to 8. So f = 1 covers all eight, f = 2 covers 1, 3, 5 and 7, and f = 3
    // covers 1, 4 and 7.
    for (unsigned f = 1; f <= 3; ++f) {
        AnimFreq freq{f, "set", {10.0 * f, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {}};
        for (unsigned d = 1; d <= 8; d += f)
            freq.phasors[d] = Phasor{angle(rng), std::make_shared<const VelocityAmp>(Velocity{1, VelocityUnit::MM_S})};
        freqs.push_back(freq);
    }
    // The selection is cleared, so the walk starts with no points selected.
    return model.dirs(dirs).animFreqs(freqs).selectedVertices({});
}

// One edit drawn at random, as a name and the model it makes.
std::pair<std::string, EditorMesh> randomEdit(Random& rng, const EditorMesh& model) {
    // Up to 250 points the draw runs from 0 to 14 and never reaches the default case. Points are
    // deleted only on larger models, where draws 15 and 16 both fall to it.
    const bool big = model.vertices().size() > 250;
    switch (uniform(rng, 0, big ? 16 : 14)) {
    case 0: {
        const Length x = length(rng), y = length(rng), z = length(rng);
        // Counts from 0 to 5, so shapes with zero or one point are drawn as well.
        const unsigned n = static_cast<unsigned>(uniform(rng, 0, 5));
        const unsigned k = static_cast<unsigned>(uniform(rng, 0, 5));
        // All five shapes are built for every draw and one is picked, while x, y and z give where
        // it is placed.
        const Shape shapes[] = {boxShape(length(rng), length(rng), length(rng)), circleShape(length(rng), n),
                                lineShape(length(rng), n), gridShape(length(rng), length(rng), n, k),
                                sphereShape(length(rng), n, k)};
        return {"shape", addShapePreview(model, shapes[uniform(rng, 0, 4)], x, y, z)};
    }
    case 1:
    case 2: {
        // Each of the four mode flags is drawn at random on its own.
        const TransformMode mode{coin(rng), coin(rng), coin(rng), coin(rng)};
        const NameSet targets = somePoints(rng, model);
        switch (uniform(rng, 0, 3)) {
        case 0: {
            // A move ignores the ref point and leaves directions as they are.
            const Length dx = length(rng), dy = length(rng), dz = length(rng);
            return {"move", transformPreview(
                                model, targets, mode,
                                [&](const Pivot&, const Vertex& v) { return translateVertex(v, dx, dy, dz); },
                                [](const Dir& d) { return d; })};
        }
        case 1: {
            const Angle a = angle(rng);
            const Axis ax = axis(rng);
            return {"rotate", transformPreview(
                                  model, targets, mode,
                                  [&](const Pivot& p, const Vertex& v) { return rotateVertex(p, v, a, ax); },
                                  [&](const Dir& d) { return rotateDir(d, a, ax); })};
        }
        case 2: {
            // The scale factors include 0 % and a negative factor, besides a shrink and a growth.
            const Ratio s{pick(rng, {0.0, -100.0, 50.0, 250.0}), RatioUnit::PERCENT};
            return {"scale", transformPreview(
                                 model, targets, mode,
                                 [&](const Pivot& p, const Vertex& v) { return scaleVertex(p, v, s); },
                                 [](const Dir& d) { return d; })};
        }
        default: {
            const Axis ax = axis(rng);
            return {"mirror", transformPreview(
                                  model, targets, mode,
                                  [&](const Pivot& p, const Vertex& v) { return mirrorVertex(p, v, ax); },
                                  [&](const Dir& d) { return mirrorDir(d, ax); })};
        }
        }
    }
    case 3: return {"ref to origin", model.pivot(originPivot(LengthUnit::MM))};
    case 4: {
        // With nothing to centre on, no value comes back and the model is returned unchanged.
        const auto centre = selectionCentre(model, LengthUnit::M);
        return {"ref to selection", centre ? model.pivot(*centre) : model};
    }
    case 5: return {"move ref", model.pivot(movedPivot(model.pivot(), length(rng), length(rng), length(rng)))};
    case 6: return {"select some", model.selectedVertices(somePoints(rng, model))};
    case 7: {
        // Draw 5 selects nothing, and the other draws take the five selection helpers in turn.
        const int which = uniform(rng, 0, 5);
        const NameSet s = which == 0   ? allVertexNames(model)
                          : which == 1 ? invertedVertexSelection(model)
                          : which == 2 ? connectedVertexSelection(model)
                          : which == 3 ? grownVertexSelection(model)
                          : which == 4 ? shrunkVertexSelection(model)
                                       : NameSet{};
        return {"select", model.selectedVertices(s)};
    }
    // Selects every direction or none, with equal chance.
    case 8: return {"select directions", coin(rng) ? model.selectedDirs(allDirIds(model)) : model.selectedDirs({})};
    case 9: {
        AddDirsParams p;
        const NameSet s = somePoints(rng, model);
        // The targets may include the made-up name from somePoints.
        p.targets.assign(s.begin(), s.end());
        p.mode = pick(rng, {AddDirsMode::ABSOLUTE, AddDirsMode::FROM_REF, AddDirsMode::TO_REF});
        p.azim = angle(rng);
        p.elev = angle(rng);
        return {"add directions", addDirsPreview(model, p, true)};
    }
    // Each removal is built from the model it is then applied to.
    case 10: return {"delete lines", applyRemoval(model, EdgeRemoval(model))};
    case 11: return {"delete directions", applyRemoval(model, DirRemoval(model))};
    case 12:
    case 13:
    // Three of the fifteen draws on a small model go to table edits.
    case 14: return tableEdit(rng, model);
    default: return {"delete points", applyRemoval(model, VertexRemoval(model))};
    }
}

} // namespace

TEST(EditingProperty, RandomEditsKeepTheModelSoundAndTheHistoryExact) {
    // A fixed seed makes every run the same, and the trace below names the step where a failure
    // occurs.
    constexpr unsigned seed = 20261213;
    constexpr int steps = 10000;
    Random rng(seed);

    // The history as the test expects it, beside the document's own.
    std::vector<EditorMesh> past, future;
    // The start model also draws from rng, so the seed fixes the whole run, including the start.
    EditorMesh current = startModel(rng);
    MeshDocument doc = makeMeshDocument("walk", std::nullopt, "New", current);
    std::map<std::string, int> counts;

    for (int step = 0; step < steps; ++step) {
        std::ostringstream where;
        where << "seed " << seed << ", step " << step;
        SCOPED_TRACE(where.str());
        // One draw in ten undoes, one in ten redoes, and the other eight edit.
        const int roll = uniform(rng, 0, 9);
        if (roll == 0) {
            ++counts["undo"];
            // The expected history moves only when there is something to undo, but the document is
            // asked regardless, so an undo with an empty history must leave it as it was.
            if (!past.empty()) {
                future.push_back(current);
                current = past.back();
                past.pop_back();
            }
            doc = undoChange(std::move(doc));
        } else if (roll == 1) {
            ++counts["redo"];
            if (!future.empty()) {
                past.push_back(current);
                current = future.back();
                future.pop_back();
            }
            doc = redoChange(std::move(doc));
        } else {
            auto [name, next] = randomEdit(rng, current);
            ++counts[name];
            const std::string wrong = violation(next);
            ASSERT_EQ(wrong, "") << "after " << name;
            // An edit equal to the current model adds no entry and keeps the redo list. Any other
            // edit pushes the current model and clears the redo list. The document gets every
            // edit, so commitChange has to skip unchanged models in the same way.
            if (!(next == current)) {
                past.push_back(current);
                current = next;
                future.clear();
            }
            doc = commitChange(std::move(doc), wxString::FromUTF8(name), next);
        }
        // sameParts checks identity, so after undo or redo the document must hold the stored
        // snapshot itself, not a rebuilt equal copy.
        ASSERT_TRUE(sameParts(doc.model, current)) << "the document does not hold the expected model";
        ASSERT_EQ(doc.undo.size(), past.size());
        ASSERT_EQ(doc.redo.size(), future.size());
    }
    // Every kind of step was taken many times.
    for (const char* kind : {"shape", "move", "rotate", "scale", "mirror", "ref to origin", "ref to selection",
                             "move ref", "select", "select directions", "add directions", "delete lines",
                             "delete directions", "delete points", "points table", "lines table", "directions table",
                             "undo", "redo"})
        EXPECT_GT(counts[kind], 20) << kind;
}
