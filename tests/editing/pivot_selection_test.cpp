/*
 * Tests the vertex selection commands and the pivot helpers on small EditorMesh models built with
 * chained setters. Each selection command takes the whole model and returns a new NameSet, using
 * the lines to find neighbours and components. The pivot helpers return a Pivot of three lengths,
 * and a missing centre is an empty optional rather than a point. The test points lie on the X axis
 * in metres, so only names and lines matter to the selection cases.
 */
#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/editing/pivot.h"
#include "zel/editing/selection.h"

using namespace zel;

namespace {

using test::deg;
using test::m;

// Builds a vertex with coordinates in metres and no extra data; y and z default to 0.
Vertex at(const char* name, double x, double y = 0, double z = 0) { return {name, m(x), m(y), m(z), {}}; }

// A chain a-b-c-d, an isolated point e, a pair f-g; directions 3 and 1.
EditorMesh chain(NameSet selected) {
    // The selection is the only part that varies between cases; the points, lines and directions
    // are fixed.
    return EditorMesh()
        .vertices({at("a", 0), at("b", 1), at("c", 2), at("d", 3), at("e", 4), at("f", 5), at("g", 6)})
        .edges({{"a", "b", {}, {}}, {"b", "c", {}, {}}, {"c", "d", {}, {}}, {"f", "g", {}, {}}})
        .dirs({{3, "a", deg(0), deg(0), {}}, {1, "e", deg(0), deg(0), {}}})
        .selectedVertices(std::move(selected));
}

} // namespace

TEST(Selection, GrowingAndShrinkingAlongLines) {
    struct Case {
        const char* what;
        NameSet (*command)(const EditorMesh&);
        NameSet before;
        NameSet after;
    };
    // Growing adds every point one line away. Shrinking drops each selected point that has a line
    // to an unselected one: in {a, b, c} only c goes because d is unselected, and in {e, f} f goes
    // because g is unselected. Grow keeps names with no point, invert drops them, and all ignores
    // the selection.
    const Case cases[] = {
        {"more from the middle of a chain", grownVertexSelection, {"b"}, {"a", "b", "c"}},
        {"more from its end", grownVertexSelection, {"a"}, {"a", "b"}},
        {"more from an isolated point", grownVertexSelection, {"e"}, {"e"}},
        {"more keeps a name of no point", grownVertexSelection, {"x", "f"}, {"f", "g", "x"}},
        {"less: the end with a line out goes", shrunkVertexSelection, {"a", "b", "c"}, {"a", "b"}},
        {"less keeps an isolated point", shrunkVertexSelection, {"e", "f"}, {"e"}},
        {"less of a whole component keeps it", shrunkVertexSelection, {"f", "g"}, {"f", "g"}},
        {"less of nothing", shrunkVertexSelection, {}, {}},
        {"connected reaches the whole chain", connectedVertexSelection, {"c"}, {"a", "b", "c", "d"}},
        {"connected adds nothing to isolated points", connectedVertexSelection, {"e"}, {"e"}},
        {"connected joins components", connectedVertexSelection, {"a", "g"}, {"a", "b", "c", "d", "f", "g"}},
        {"invert", invertedVertexSelection, {"a", "x"}, {"b", "c", "d", "e", "f", "g"}},
        {"all", allVertexNames, {"x"}, {"a", "b", "c", "d", "e", "f", "g"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh model per case keeps one selection from leaking into the next.
        EXPECT_EQ(c.command(chain(c.before)), c.after);
    }
}

TEST(Selection, AllDirections) {
    // Ids come back in set order, 1 before 3, although direction 3 was added first.
    EXPECT_EQ(allDirIds(chain({})), (IdSet{1, 3}));
    EXPECT_EQ(allDirIds(EditorMesh()), IdSet{});
}

TEST(Pivot, OriginInTheGivenUnit) {
    // Each of x, y and z is zero in the requested unit.
    const Pivot p = originPivot(LengthUnit::MM);
    EXPECT_EQ(p.x.unit, LengthUnit::MM);
    EXPECT_EQ(p.x.value, 0.0);
    EXPECT_EQ(p.z.unit, LengthUnit::MM);
}

TEST(Pivot, CentreOfTheSelectedPoints) {
    const EditorMesh model = EditorMesh()
                                 .vertices({at("a", 0, 0, 0), at("b", 2, 4, 6), {"c", {1000, LengthUnit::MM}, m(1), m(1), {}}})
                                 .selectedVertices({"a", "b", "c", "gone"});
    const auto centre = selectionCentre(model, LengthUnit::MM);
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->x, m(1));
    EXPECT_EQ(centre->y, m(5.0 / 3));
    // The result stays in metres although millimetres were passed, so the unit argument does not
    // force the unit of this centre.
    EXPECT_EQ(centre->x.unit, LengthUnit::M);
}

// Nothing selected, or only names of points that are gone: there is no centre (a mean of no
// points would be no number at all).
TEST(Pivot, NoCentreWithoutSelectedPoints) {
    const EditorMesh model = EditorMesh().vertices({at("a", 1)});
    // An empty optional converts to false.
    EXPECT_FALSE(selectionCentre(model, LengthUnit::M));
    EXPECT_FALSE(selectionCentre(model.selectedVertices({"gone"}), LengthUnit::M));
}

TEST(Pivot, MovedByAnOffset) {
    // x is 1 m plus 500 mm, which gives 1.5 m and keeps metres; y is 2 + (−2) = 0; z gains
    // nothing.
    const Pivot p = movedPivot({m(1), m(2), m(3)}, {500, LengthUnit::MM}, m(-2), m(0));
    EXPECT_EQ(p.x, m(1.5));
    EXPECT_EQ(p.x.unit, LengthUnit::M);
    EXPECT_EQ(p.y, m(0));
    EXPECT_EQ(p.z, m(3));
}
