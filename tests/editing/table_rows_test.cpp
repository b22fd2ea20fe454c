/*
 * Checks the row tables that edit points, lines and directions. Rows are built from an EditorMesh,
 * edited, then applied onto a working copy of the model; applying fills a list of TableErrors and
 * returns whether the rows can be accepted. Errors block acceptance and overlap warnings do not,
 * while the resulting model keeps the valid rows and whatever hangs on them. Further cases cover
 * renames carried into lines and directions, deletion summaries, coordinates shown about the ref
 * point, making new rows, sort orders and cutting names to 32 characters.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/editing/dir_rows.h"
#include "zel/editing/edge_rows.h"
#include "zel/editing/vertex_rows.h"

using namespace zel;

namespace {

using test::deg;
using test::m;

// Builds a phasor with a zero phase and a velocity amplitude of v mm/s, held behind a shared
// pointer to const.
Phasor phasor(double v) { return Phasor{deg(0), std::make_shared<const VelocityAmp>(Velocity{v, VelocityUnit::MM_S})}; }

// Points 1, 2, 3 with lines 1-2 and 2-3; direction 1 at point 1, 2 at point 3; one frequency with
// phasors for both directions.
EditorMesh model() {
    // The phasor map is keyed by direction number (1 and 2), not by point name, which is why
    // renaming points leaves it untouched.
    AnimFreq f{1, "set", {10, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {{1, phasor(1)}, {2, phasor(2)}}};
    return EditorMesh()
        .vertices({{"1", m(0), m(0), m(0), {}}, {"2", m(1), m(0), m(0), {}}, {"3", m(0), m(1), m(0), {}}})
        .edges({{"1", "2", {}, {}}, {"2", "3", {}, {}}})
        .dirs({{1, "1", deg(0), deg(0), {}}, {2, "3", deg(90), deg(0), {}}})
        .animFreqs({f});
}

// Result of applying rows: the model after the edit, the errors and warnings reported, and whether
// the rows were accepted.
struct Applied {
    EditorMesh model;
    TableErrors errors;
    bool ok;
};

// The default model() is built afresh on each call, and the copy in a.model is changed in place,
// so callers never see their initial model altered. An empty selection is the default.
Applied applyVertices(const VertexRows& rows, const EditorMesh& initial = model(), const RowSelection& sel = {}) {
    Applied a{initial, {}, false};
    a.ok = applyVertexRows(rows, sel, a.model, a.errors);
    return a;
}

// Keeps only the message texts, in report order, so a whole list of errors can be compared in one
// expectation.
std::vector<wxString> messages(const TableErrors& errors) {
    std::vector<wxString> out;
    for (const TableError& e : errors)
        out.push_back(e.message);
    return out;
}

} // namespace

TEST(VertexRows, RenamingAPointRenamesItInLinesAndDirectionsAndKeepsThePhasors) {
    VertexRows rows = vertexRows(model());
    rows[0].id = "10";
    const Applied a = applyVertices(rows);
    ASSERT_TRUE(a.ok);
    EXPECT_TRUE(a.errors.empty());
    EXPECT_EQ(a.model.vertices()[0].id, "10");
    ASSERT_EQ(a.model.edges().size(), 2u);
    EXPECT_EQ(a.model.edges()[0].a, "10");
    EXPECT_EQ(a.model.edges()[0].b, "2");
    EXPECT_EQ(a.model.dirs()[0].vert_id, "10");
    EXPECT_EQ(a.model.animFreqs()[0].phasors.size(), 2u);
}

TEST(VertexRows, SwappingTwoNamesSwapsTheirLines) {
    VertexRows rows = vertexRows(model());
    rows[0].id = "2";
    rows[1].id = "1";
    const Applied a = applyVertices(rows);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.model.edges()[0].a, "2");
    EXPECT_EQ(a.model.edges()[0].b, "1");
    EXPECT_EQ(a.model.edges()[1].a, "1");
    EXPECT_EQ(a.model.dirs()[0].vert_id, "2");
}

// Row 2 is point 3. Deleting it takes one point, one line (2-3) and one direction (2), which gives
// the first three counts of the summary. Direction 2 going also drops its phasor, leaving only
// phasor 1.
TEST(VertexRows, DeletingAPointRowTakesItsLinesDirectionsAndPhasors) {
    VertexRows rows = vertexRows(model());
    const EditorMesh initial = model();
    EXPECT_EQ(vertexRowsDeletion(initial, {&rows[2]}), (DeletionSummary{1, 1, 1, 0, 0}));
    rows.erase(rows.begin() + 2);
    const Applied a = applyVertices(rows);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.model.vertices().size(), 2u);
    ASSERT_EQ(a.model.edges().size(), 1u);
    EXPECT_EQ(a.model.edges()[0].b, "2");
    ASSERT_EQ(a.model.dirs().size(), 1u);
    EXPECT_EQ(a.model.dirs()[0].id, 1u);
    EXPECT_EQ(a.model.animFreqs()[0].phasors.size(), 1u);
    EXPECT_TRUE(a.model.animFreqs()[0].phasors.contains(1));
}

// The empty name on row 2 is reported before the repeated name, and the repeat is reported once
// for each of rows 0 and 1, on column 0 (the name cell).
TEST(VertexRows, EmptyAndRepeatedNamesAreErrorsOnTheNameCell) {
    VertexRows rows = vertexRows(model());
    rows[0].id = "P";
    rows[1].id = "P";
    rows[2].id = "";
    const Applied a = applyVertices(rows);
    EXPECT_FALSE(a.ok);
    ASSERT_EQ(a.errors.size(), 3u);
    EXPECT_EQ(a.errors[0].row, 2u);
    EXPECT_EQ(a.errors[0].message, "Point name should be filled in");
    EXPECT_EQ(a.errors[1].row, 0u);
    EXPECT_EQ(a.errors[1].column, 0u);
    EXPECT_EQ(a.errors[1].message, "Point 'P' is defined more than once");
    EXPECT_EQ(a.errors[2].row, 1u);
    // The preview keeps what is valid: no point at all here, so nothing hangs on points either.
    EXPECT_TRUE(a.model.vertices().empty());
    EXPECT_TRUE(a.model.edges().empty());
    EXPECT_TRUE(a.model.animFreqs()[0].phasors.empty());
}

// 1000 mm and 1 m are the same place once converted to the base unit, so points 1 and 2 overlap.
// Each gets a warning on its own row with no column, and the rows are still accepted.
TEST(VertexRows, PointsAtOnePlaceInDifferentUnitsAreWarnedAboutButAccepted) {
    VertexRows rows = vertexRows(model());
    rows[1].x = Length{1000, LengthUnit::MM};
    rows[0].x = m(1);
    const Applied a = applyVertices(rows);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(messages(a.errors),
              (std::vector<wxString>{"The point '1' overlaps with '2'", "The point '2' overlaps with '1'"}));
    EXPECT_EQ(a.errors[0].row, 0u);
    EXPECT_FALSE(a.errors[0].column);
}

// Fifty points at the origin give one warning each. Every message names only the first ten other
// points, then an ellipsis.
TEST(VertexRows, AnOverlapOfManyListsOnlyTheFirstFewNames) {
    VertexRows rows;
    for (unsigned i = 0; i < 50; ++i)
        rows.push_back({"", std::to_string(i + 1), m(0), m(0), m(0), {}, i});
    const Applied a = applyVertices(rows, EditorMesh());
    ASSERT_EQ(a.errors.size(), 50u);
    EXPECT_EQ(a.errors[0].message,
              L"The point '1' overlaps with '2', '3', '4', '5', '6', '7', '8', '9', '10', '11', \u2026");
}

// The selection has one flag per row: rows 1 and 2 are flagged, so points 2 and 3 become the
// selected points.
TEST(VertexRows, SelectedRowsBecomeTheSelectedPoints) {
    const Applied a = applyVertices(vertexRows(model()), model(), {false, true, true});
    EXPECT_EQ(a.model.selectedVertices(), (NameSet{"2", "3"}));
}

// The ref point is at x = 1 m, so a point at (1, 0, 1) m lies 1 m straight above it.
TEST(VertexRows, CoordinatesAreShownAboutTheRefInEachSystem) {
    const EditorMesh ref = EditorMesh().pivot({Length{1000, LengthUnit::MM}, m(0), m(0)});
    // 1 m straight above the ref point.
    const VertexRow above{"", "P", m(1), m(0), m(1), {}, 0};
    // Expected values in mm and degrees. Spherical is radius, elevation, azimuth: straight up
    // gives 1000, 90, 0. Cylindrical gives radius 0, angle 0, height 1000.
    struct Case {
        CoordSystem system;
        std::array<double, 3> shown;
    } cases[] = {{CoordSystem::CARTESIAN, {0, 0, 1000}},
                 {CoordSystem::SPHERICAL, {1000, 90, 0}},
                 {CoordSystem::CYLINDRICAL, {0, 0, 1000}}};
    for (const Case& c : cases) {
        const auto s = shownCoords(above, ref.pivot(), c.system, LengthUnit::MM, AngleUnit::DEG);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(s[i], c.shown[i], 1e-9) << int(c.system) << " " << i;
    }
    // An elevation of 90 degrees is 100 grad.
    const auto grads = shownCoords(above, ref.pivot(), CoordSystem::SPHERICAL, LengthUnit::M, AngleUnit::GRAD);
    EXPECT_NEAR(grads[1], 100, 1e-9);
}

// Each shown column is typed in turn and recomputed from the row as it stands, starting from a row
// that sits on the ref point.
TEST(VertexRows, TypedCoordinatesGoBackAboutTheRef) {
    const Pivot ref{m(1), m(2), m(3)};
    VertexRow row{"", "P", m(1), m(2), m(3), {}, 0};
    // Radius 2 m at elevation 30 deg, azimuth 90 deg.
    setShownCoord(row, 1, 2000, ref, CoordSystem::SPHERICAL, LengthUnit::MM, AngleUnit::DEG);
    setShownCoord(row, 2, 30, ref, CoordSystem::SPHERICAL, LengthUnit::MM, AngleUnit::DEG);
    setShownCoord(row, 3, 90, ref, CoordSystem::SPHERICAL, LengthUnit::MM, AngleUnit::DEG);
    // Traced: x = 1 + 2 cos 30 cos 90 = 1, y = 2 + 2 cos 30 sin 90 = 2 + sqrt 3, and z = 3 + 2 sin
    // 30 = 4, all in metres.
    EXPECT_NEAR(row.x.toBase(), 1, 1e-9);
    EXPECT_NEAR(row.y.toBase(), 2 + std::sqrt(3.0), 1e-9);
    EXPECT_NEAR(row.z.toBase(), 4, 1e-9);
    // Stored in the lower-numbered of the shown unit and the ref's.
    EXPECT_EQ(row.x.unit, LengthUnit::M);
    // In Cartesian, column 3 is z about the ref: 5 mm above z = 3 m gives 3.005 m.
    setShownCoord(row, 3, 5, ref, CoordSystem::CARTESIAN, LengthUnit::MM, AngleUnit::DEG);
    EXPECT_NEAR(row.z.toBase(), 3.005, 1e-12);
}

// The ref is set to (5, 6, 7) m so that a new row can be seen to start at the ref point.
TEST(VertexRows, InsertingAfterTheLastRowMakesTheFirstPoint) {
    const EditorMesh initial = model().pivot({m(5), m(6), m(7)});
    VertexRows rows = vertexRows(initial);
    // Inserting at rows.size() gives the first free numeric name, 4, and order 0, so the new point
    // is put first in the model.
    const VertexRow made = makeVertexRow(rows, rows.size(), initial, initial);
    EXPECT_EQ(made.id, "4");
    EXPECT_EQ(made.order, 0u);
    EXPECT_EQ(made.x, m(5));
    EXPECT_EQ(made.z, m(7));
    rows.push_back(made);
    const Applied a = applyVertices(rows, initial);
    ASSERT_TRUE(a.ok);
    EXPECT_EQ(a.model.vertices().front().id, "4");
    EXPECT_EQ(a.model.vertices()[1].id, "1");

    // Inserted before row 1, a row takes that row's place in the model order.
    VertexRows again = vertexRows(initial);
    // Inserting before row 1 takes order 1 and pushes the old row 1 to order 2, while row 0 keeps
    // order 0.
    const VertexRow before = makeVertexRow(again, 1, initial, initial);
    EXPECT_EQ(before.order, 1u);
    EXPECT_EQ(again[1].order, 2u);
    EXPECT_EQ(again[0].order, 0u);
}

// Names used by the rows and names in the model are both avoided. 1 is still in the model and 5 is
// in the rows, so the three new rows get 4, 6 and 7.
TEST(VertexRows, RowsMadeTogetherGetDifferentNames) {
    const EditorMesh initial = model();
    VertexRows rows = vertexRows(initial);
    rows[0].id = "5"; // not in the working model yet
    const VertexRows made = makeVertexRows(rows, rows.size(), 3, initial, initial);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(made[0].id, "4");
    EXPECT_EQ(made[1].id, "6");
    EXPECT_EQ(made[2].id, "7");
    // The three new rows take orders 0 to 2, and each existing row moves up by three, so row 0
    // goes to 3.
    EXPECT_EQ(made[2].order, 2u);
    EXPECT_EQ(rows[0].order, 3u);
}

// The last field is the model order: P10 has 0, P2 has 1 and P02 has 2.
TEST(VertexRows, SortingByNameIsNaturalAndStrict) {
    VertexRow p10{"", "P10", {}, {}, {}, {}, 0}, p2{"", "P2", {}, {}, {}, {}, 1};
    VertexRow p02{"", "P02", {}, {}, {}, {}, 2};
    EXPECT_TRUE(vertexRowLess(p2, p10, VertexSort::BY_NAME));
    EXPECT_FALSE(vertexRowLess(p10, p2, VertexSort::BY_NAME));
    // KEEP_ORDER compares the order field alone, so P10 (order 0) comes before P2 (order 1).
    EXPECT_TRUE(vertexRowLess(p10, p2, VertexSort::KEEP_ORDER));
    // Equal under the natural order, yet not the same name: the model order decides.
    EXPECT_TRUE(vertexRowLess(p2, p02, VertexSort::BY_NAME));
    EXPECT_FALSE(vertexRowLess(p02, p2, VertexSort::BY_NAME));
}

// cutName keeps at most 32 characters and counts UTF-8 code points, not bytes, so a multi-byte
// character is never split.
TEST(TableNames, AreCutToCharactersNotBytes) {
    const std::string r = "\xC5\x98";         // R with caron, two bytes
    const std::string clef = "\xF0\x9D\x84\x9E"; // four bytes
    std::string thirtyOne(31, 'a');
    struct Case {
        std::string in, out;
    } cases[] = {
        {std::string(40, 'x'), std::string(32, 'x')},
        {std::string(32, 'x'), std::string(32, 'x')},
        {thirtyOne + r + "b", thirtyOne + r},
        {thirtyOne + clef + clef, thirtyOne + clef},
        {"", ""},
        // A stray byte counts as one character and is never joined to what follows.
        {std::string(31, 'a') + "\xC5" + "bc", std::string(31, 'a') + "\xC5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cutName(c.in), c.out) << c.in;
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += r;
    // Forty two-byte characters cut to 32 characters make 64 bytes.
    EXPECT_EQ(cutName(many).size(), 64u);
    // nameFromText turns the wxString into UTF-8 and cuts it the same way as cutName.
    EXPECT_EQ(nameFromText(wxString::FromUTF8(many)), cutName(many));
    EXPECT_EQ(nameFromText(wxString(L"\u017Elu\u0165ou\u010Dk\u00FD")), "\xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD");
}

namespace {

// Each case starts from model(), so points 1 to 3 exist for the line ends to refer to.
Applied applyEdges(const EdgeRows& rows) {
    Applied a{model(), {}, false};
    a.ok = applyEdgeRows(rows, a.model, a.errors);
    return a;
}

} // namespace

// For each case: the reported column and message, in order. A line from a point to itself, and a
// line repeated in either direction, is reported on every row involved, with no column. A missing
// or empty end is reported on its own column, 0 or 1.
TEST(EdgeRows, RepeatedMissingAndEmptyEndsAreReported) {
    struct Case {
        const char* what;
        EdgeRows rows;
        std::vector<std::pair<std::optional<unsigned>, wxString>> errors; // column, message
    } cases[] = {
        {"valid", {{"1", "2", {}, {}}, {"3", "1", {}, {}}}, {}},
        {"P-P", {{"1", "1", {}, {}}}, {{std::nullopt, "There already is a line from '1' to '1'"}}},
        {"P-Q and Q-P",
         {{"1", "2", {}, {}}, {"2", "1", {}, {}}},
         {{std::nullopt, "There already is a line from '1' to '2'"},
          {std::nullopt, "There already is a line from '2' to '1'"}}},
        {"P-Q twice",
         {{"1", "2", {}, {}}, {"1", "2", {}, {}}},
         {{std::nullopt, "There already is a line from '1' to '2'"},
          {std::nullopt, "There already is a line from '1' to '2'"}}},
        {"missing first", {{"9", "2", {}, {}}}, {{0u, "Point '9' does not exist"}}},
        {"missing second", {{"1", "9", {}, {}}}, {{1u, "Point '9' does not exist"}}},
        {"empty first", {{"", "2", {}, {}}}, {{0u, "First point should be filled in"}}},
        {"empty second", {{"1", "", {}, {}}}, {{1u, "Second point should be filled in"}}},
    };
    for (const Case& c : cases) {
        const Applied a = applyEdges(c.rows);
        EXPECT_EQ(a.ok, c.errors.empty()) << c.what;
        ASSERT_EQ(a.errors.size(), c.errors.size()) << c.what;
        for (std::size_t i = 0; i < c.errors.size(); ++i) {
            EXPECT_EQ(a.errors[i].column, c.errors[i].first) << c.what;
            EXPECT_EQ(a.errors[i].message, c.errors[i].second) << c.what;
        }
        // One error per bad row here, and every row in error is left out of the resulting model:
        // two repeated rows leave zero lines, one bad row leaves zero.
        EXPECT_EQ(a.model.edges().size(), c.errors.empty() ? c.rows.size() : c.rows.size() - c.errors.size())
            << c.what;
    }
}

// clickLineEnd takes the rows, the pending first end and the clicked point. When no line joins the
// two, it appends one with the clicked point as its first end and the pending point as its second
// (here 1-3).
TEST(EdgeRows, ClickingPThenQAppendsQToPAndClickingAgainDeletesIt) {
    EdgeRows rows = {{"1", "2", {}, {}}};
    LineClick c = clickLineEnd(rows, "3", "1"); // P = 3 pending, then Q = 1
    EXPECT_TRUE(c.appended);
    EXPECT_EQ(c.row, 1u);
    EXPECT_EQ(rows[1].a, "1");
    EXPECT_EQ(rows[1].b, "3");
    // The same two clicks now find row 1 and remove it; c.row is the index of the removed row.
    c = clickLineEnd(rows, "3", "1");
    EXPECT_FALSE(c.appended);
    EXPECT_EQ(c.row, 1u);
    EXPECT_EQ(rows.size(), 1u);
    // Either order of the ends finds the line.
    c = clickLineEnd(rows, "1", "2");
    EXPECT_FALSE(c.appended);
    EXPECT_TRUE(rows.empty());
}

namespace {

Applied applyDirs(const DirRows& rows, const RowSelection& sel = {}) {
    Applied a{model(), {}, false};
    a.ok = applyDirRows(rows, sel, a.model, a.errors);
    return a;
}

} // namespace

// Two rows are added: number 0 with an empty point, and a second number 1 at the missing point 9.
TEST(DirRows, NumbersAndPointsAreChecked) {
    DirRows rows = dirRows(model());
    rows.push_back({0, "", deg(0), deg(0), {}, 2});
    rows.push_back({1, "9", deg(0), deg(0), {}, 3});
    const Applied a = applyDirs(rows);
    EXPECT_FALSE(a.ok);
    // Errors follow row order and, within a row, number before point. Number 0 counts as an
    // unfilled name.
    EXPECT_EQ(messages(a.errors), (std::vector<wxString>{"Direction 1 is defined more than once",
                                                         "Direction name should be filled in",
                                                         "Point should be filled in",
                                                         "Direction 1 is defined more than once",
                                                         "Point '9' does not exist"}));
    // The empty point is reported on column 1, the point column.
    EXPECT_EQ(a.errors[2].column, 1u);
    // The valid row stays; the phasor of the repeated number goes, the other one stays.
    ASSERT_EQ(a.model.dirs().size(), 1u);
    EXPECT_EQ(a.model.dirs()[0].id, 2u);
    EXPECT_EQ(a.model.animFreqs()[0].phasors.size(), 1u);
    EXPECT_TRUE(a.model.animFreqs()[0].phasors.contains(2));
}

// Clearing the point drops direction 1 from the model, but its phasor survives while the row is in
// error.
TEST(DirRows, ADirectionWhosePointIsBeingRetypedKeepsItsPhasors) {
    DirRows rows = dirRows(model());
    rows[0].vert_id = "";
    const Applied a = applyDirs(rows);
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.model.dirs().size(), 1u);
    EXPECT_EQ(a.model.animFreqs()[0].phasors.size(), 2u);
}

// Direction 7 is at the same point as direction 2 with the same angles, one elevation given in
// radians and the other in degrees, so both get a warning and are accepted.
TEST(DirRows, CoincidingDirectionsAreWarnedAboutButAccepted) {
    DirRows rows = dirRows(model());
    rows.push_back({7, "3", deg(90), Angle{0, AngleUnit::RAD}, {}, 2});
    const Applied a = applyDirs(rows, {true, false, true});
    EXPECT_EQ(messages(a.errors),
              (std::vector<wxString>{"The direction 2 overlaps with 7", "The direction 7 overlaps with 2"}));
    EXPECT_EQ(a.errors[0].row, 1u);
    EXPECT_TRUE(a.ok);
    EXPECT_EQ(a.model.dirs().size(), 3u);
    // Rows 0 and 2 are flagged, so directions 1 and 7 end up selected.
    EXPECT_EQ(a.model.selectedDirs(), (IdSet{1, 7}));
}

TEST(DirRows, SortsAndNewRows) {
    // a has order 0 and b has order 1. By number, 1 comes before 2; by point, P2 comes before P10
    // in natural order.
    const DirRow a{2, "P10", deg(0), deg(0), {}, 0}, b{1, "P2", deg(0), deg(0), {}, 1};
    EXPECT_TRUE(dirRowLess(a, b, DirSort::KEEP_ORDER));
    EXPECT_TRUE(dirRowLess(b, a, DirSort::BY_NUMBER));
    EXPECT_TRUE(dirRowLess(b, a, DirSort::BY_POINT));
    DirRows rows = dirRows(model());
    // The new number is one past the highest, 3. The row takes order 0 and azimuth in the unit
    // passed in, and each existing row's order moves up by one.
    const DirRow made = makeDirRow(rows, rows.size(), model(), AngleUnit::GRAD);
    EXPECT_EQ(made.id, 3u);
    EXPECT_EQ(made.order, 0u);
    EXPECT_EQ(made.azim.unit, AngleUnit::GRAD);
    EXPECT_EQ(rows[0].order, 1u);
}
