/*
 * Tests the MeshDocument functions that keep an undo history. Commit, undo, redo and save each
 * return the updated document, and the parameterised cases check the resulting history, the
 * modified flag, the first point's position, and that the shown model matches the current entry.
 * The helpers start from a document over three points at the origin and make each change by moving
 * the first point 1 m along x, so the first point's x counts the moves in effect. Click selection
 * is tested separately and must change neither the history nor the modified flag.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/model/mesh_document.h"

using namespace zel;

namespace {

using test::deg;
using test::m;

EditorMesh threePoints() {
    VertexList vs;
    for (const char* id : {"a", "b", "c"})
        vs.push_back({id, m(0), m(0), m(0), {}});
    DirList ds{{1, "a", deg(0), deg(0), {}}, {2, "b", deg(0), deg(0), {}}};
    return EditorMesh().vertices(vs).dirs(ds);
}

// Only the first point moves, so the result differs from mesh by that one length.
EditorMesh moved(const EditorMesh& mesh, double dx) {
    VertexList vs = mesh.vertices();
    vs.front().x = vs.front().x + m(dx);
    return mesh.vertices(vs);
}

MeshDocument fresh() {
    return makeMeshDocument("model", std::nullopt, "New", threePoints());
}

// The names of the history, oldest first, with the current entry in brackets.
std::string history(const MeshDocument& d) {
    // Redo is walked from its back, so the entry printed right after the brackets is its last
    // element.
    std::string s;
    for (const auto& e : d.undo)
        s += e.name.utf8_string() + " ";
    s += "[" + d.current.name.utf8_string() + "]";
    for (auto it = d.redo.rbegin(); it != d.redo.rend(); ++it)
        s += " " + it->name.utf8_string();
    return s;
}

// Takes the document by value and moves it into commitChange, so calls chain as in
// move(move(fresh(), "One"), "Two").
MeshDocument move(MeshDocument d, const char* name) {
    const EditorMesh next = moved(d.model, 1);
    return commitChange(std::move(d), name, next);
}

struct HistoryCase {
    const char* name;
    std::function<MeshDocument()> steps;
    std::string history;
    bool modified;
    double firstX; // metres: where the first point is after the steps
};

class HistoryRules : public testing::TestWithParam<HistoryCase> {};

} // namespace

TEST_P(HistoryRules, LeaveTheExpectedHistory) {
    const HistoryCase& c = GetParam();
    const MeshDocument d = c.steps();
    EXPECT_EQ(history(d), c.history);
    EXPECT_EQ(d.modified, c.modified);
    EXPECT_DOUBLE_EQ(d.model.vertices().front().x.to(LengthUnit::M).value, c.firstX);
    EXPECT_EQ(d.model, d.current.model) << "the model shown is the current entry's";
}

// The last argument turns each case's name into its test name; firstX equals the number of moves
// in effect, so One then Three, after Two is undone, gives 2.
INSTANTIATE_TEST_SUITE_P(
    MeshDocument, HistoryRules,
    testing::Values(
        HistoryCase{"Fresh", [] { return fresh(); }, "[New]", false, 0},
        HistoryCase{"SameModelIsNoChange",
                    [] {
                        // Committing a model equal to the current one adds no entry and leaves the
                        // document unmodified.
                        auto d = fresh();
                        return commitChange(d, "Nothing", d.model);
                    },
                    "[New]", false, 0},
        HistoryCase{"SelectionOnlyIsAChange",
                    [] {
                        // Equality includes the selection, so selecting alone makes the committed
                        // model differ and creates an entry.
                        auto d = fresh();
                        return commitChange(d, "Select", d.model.selectedVertices({"a"}));
                    },
                    "New [Select]", true, 0},
        HistoryCase{"Commit", [] { return move(fresh(), "Move"); }, "New [Move]", true, 1},
        HistoryCase{"UndoOnNothingKeepsTheDocument", [] { return undoChange(fresh()); }, "[New]",
                    false, 0},
        HistoryCase{"RedoOnNothingKeepsTheDocument",
                    [] { return redoChange(move(fresh(), "Move")); }, "New [Move]", true, 1},
        HistoryCase{"Undo", [] { return undoChange(move(fresh(), "Move")); }, "[New] Move", true,
                    0},
        HistoryCase{"UndoBackToTheSavedStateIsStillModified",
                    [] {
                        auto d = markSaved(move(fresh(), "Move"), "/tmp/x.zel");
                        return undoChange(d);
                    },
                    "[New] Move", true, 0},
        HistoryCase{"UndoThenRedo",
                    [] { return redoChange(undoChange(move(move(fresh(), "One"), "Two"))); },
                    "New One [Two]", true, 2},
        HistoryCase{"ACommitDropsTheRedoList",
                    [] { return move(undoChange(move(move(fresh(), "One"), "Two")), "Three"); },
                    "New One [Three]", true, 2},
        HistoryCase{"SavedIsNotModified",
                    [] { return markSaved(move(fresh(), "Move"), "/data/x.zel"); }, "New [Move]",
                    false, 1}),
    [](const testing::TestParamInfo<HistoryCase>& info) { return std::string(info.param.name); });

// The name is the file name without its directory and its last extension, so ".v1" stays and
// non-ASCII bytes pass through unchanged.
TEST(MeshDocument, MarkSavedNamesTheDocumentAfterItsFile) {
    const MeshDocument d = markSaved(move(fresh(), "Move"), "/data/bridge \xc5\xa1pan.v1.zel");
    EXPECT_EQ(d.path, "/data/bridge \xc5\xa1pan.v1.zel");
    EXPECT_EQ(d.name, "bridge \xc5\xa1pan.v1");
    EXPECT_FALSE(d.modified);
}

namespace {
// vertices and dirs are the selection before the click; vertex and dir are what the click picked,
// which may be either, both or neither.
struct ClickCase {
    const char* name;
    NameSet vertices; // selected before the click
    IdSet dirs;
    std::optional<std::string> vertex; // what the click picked
    std::optional<unsigned> dir;
    bool ctrl;
    NameSet expectedVertices;
    IdSet expectedDirs;
};

class ClickSelection : public testing::TestWithParam<ClickCase> {};
} // namespace

TEST_P(ClickSelection, TogglesWhatWasPicked) {
    const ClickCase& c = GetParam();
    MeshDocument d = fresh();
    // The selection is written into both the shown model and the current entry, so the document
    // starts with no difference from its history entry.
    d.model = d.model.selectedVertices(c.vertices).selectedDirs(c.dirs);
    d.current.model = d.model;
    const MeshDocument after = selectByClick(d, c.vertex, c.dir, c.ctrl);
    EXPECT_EQ(after.model.selectedVertices(), c.expectedVertices);
    EXPECT_EQ(after.model.selectedDirs(), c.expectedDirs);
    EXPECT_FALSE(after.modified) << "selecting by a click is no change of the file";
    EXPECT_EQ(history(after), "[New]") << "selecting by a click leaves no history entry";
}

// A plain click on an unselected item selects only that item and clears points and directions
// alike, while a plain click on a selected point clears everything; with ctrl, a click toggles
// just the picked item. A picked point takes precedence over a picked direction, and picking
// nothing clears all unless ctrl is held.
INSTANTIATE_TEST_SUITE_P(
    MeshDocument, ClickSelection,
    testing::Values(
        ClickCase{"PointSelectsOnlyIt", {"b"}, {1}, "a", std::nullopt, false, {"a"}, {}},
        ClickCase{"SelectedPointClearsAll", {"a", "b"}, {1}, "a", std::nullopt, false, {}, {}},
        ClickCase{"CtrlPointAdds", {"b"}, {1}, "a", std::nullopt, true, {"a", "b"}, {1}},
        ClickCase{
            "CtrlSelectedPointRemovesOnlyIt", {"a", "b"}, {1}, "a", std::nullopt, true, {"b"}, {1}},
        ClickCase{"DirectionSelectsOnlyIt", {"b"}, {}, std::nullopt, 2u, false, {}, {2}},
        ClickCase{"CtrlSelectedDirectionRemovesOnlyIt",
                  {"b"},
                  {1, 2},
                  std::nullopt,
                  2u,
                  true,
                  {"b"},
                  {1}},
        ClickCase{"APointWinsOverADirection", {}, {}, "c", 2u, false, {"c"}, {}},
        ClickCase{"NothingClearsAll", {"a"}, {2}, std::nullopt, std::nullopt, false, {}, {}},
        ClickCase{"CtrlNothingKeepsAll", {"a"}, {2}, std::nullopt, std::nullopt, true, {"a"}, {2}}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });
