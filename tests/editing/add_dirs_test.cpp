/*
 * Tests the model-level rules behind adding directions, with no window involved. addDirsPreview
 * takes a base model, the target point names together with a mode and two angles, and a
 * bright-phase flag. It returns the model to show: new directions numbered with the smallest free
 * ids in list order, with the targets and the new directions selected. presetAngles converts a
 * preset into the given units, and toggleTarget edits the target list the way a click does.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/editing/add_dirs.h"

using namespace zel;

namespace {

using test::deg;
using test::m;

// Point 3 sits at the origin, and points 1 and 2 lie one metre along +X and +Y, so their bearings
// from the origin are 0 and a quarter turn.
EditorMesh points() {
    return EditorMesh().vertices({{"1", m(1), m(0), m(0), {}},
                                  {"2", m(0), m(1), m(0), {}},
                                  {"3", m(0), m(0), m(0), {}}});
}

} // namespace

TEST(AddDirs, DefaultsGiveEveryListedPointAnXDirectionWithTheSmallestFreeNumbers) {
    // Direction 2 exists already at point 3, along -X: numbers 1 and 3 are the free ones.
    const EditorMesh base = points().dirs({{2, "3", deg(180), deg(0), {}}});
    // Point 2 comes first in the list, so it takes 1, the lowest free id. Point 1 then takes 3,
    // since 2 is already used.
    const EditorMesh out = addDirsPreview(base, {{"2", "1"}, AddDirsMode::ABSOLUTE, deg(0), deg(0)}, true);
    ASSERT_EQ(out.dirs().size(), 3u);
    EXPECT_EQ(out.dirs()[1].id, 1u);
    EXPECT_EQ(out.dirs()[1].vert_id, "2");
    EXPECT_EQ(out.dirs()[2].id, 3u);
    EXPECT_EQ(out.dirs()[2].vert_id, "1");
    EXPECT_EQ(out.selectedDirs(), (IdSet{1, 3}));
    EXPECT_EQ(out.selectedVertices(), (NameSet{"1", "2"}));
}

TEST(AddDirs, APointWithTheSameDirectionGetsNoneAndUsesNoNumber) {
    const EditorMesh base = points().dirs({{5, "1", deg(0), deg(0), {}}});
    // Point 1 already has direction 5 with the same angles, so only point 2 gains one, as id 1.
    const EditorMesh out = addDirsPreview(base, {{"1", "2"}, AddDirsMode::ABSOLUTE, deg(0), deg(0)}, true);
    ASSERT_EQ(out.dirs().size(), 2u);
    EXPECT_EQ(out.dirs()[1].vert_id, "2");
    EXPECT_EQ(out.dirs()[1].id, 1u);
    EXPECT_EQ(out.selectedVertices(), (NameSet{"1", "2"}));
    EXPECT_EQ(out.selectedDirs(), (IdSet{1}));
}

TEST(AddDirs, TheDarkBlinkPhaseAddsNothingButSelectsTheList) {
    const EditorMesh out = addDirsPreview(points(), {{"1"}, AddDirsMode::ABSOLUTE, deg(0), deg(0)}, false);
    EXPECT_TRUE(out.dirs().empty());
    EXPECT_EQ(out.selectedVertices(), (NameSet{"1"}));
}

TEST(AddDirs, RefModesPointAlongTheLineThroughTheRefPoint) {
    const double pi = std::acos(-1.0);
    struct Case {
        const char* what;
        AddDirsMode mode;
        std::string point;
        double azimRad, elevRad;
    } cases[] = {
        {"to ref", AddDirsMode::TO_REF, "1", 0.0, 0.0},
        {"from ref", AddDirsMode::FROM_REF, "1", pi, 0.0},
        {"to ref along Y", AddDirsMode::TO_REF, "2", pi / 2, 0.0},
        {"point on the ref", AddDirsMode::TO_REF, "3", 0.0, 0.0},
    };
    // The 45-degree inputs play no part in these modes. Each result comes from the point's bearing
    // from the origin and is given in radians. For example, point 2 at (0, 1, 0) gives an azimuth
    // of pi/2, and point 3 at the origin itself gives 0 and 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EditorMesh out = addDirsPreview(points(), {{c.point}, c.mode, deg(45), deg(45)}, true);
        ASSERT_EQ(out.dirs().size(), 1u);
        const Dir& d = out.dirs()[0];
        EXPECT_EQ(d.azim.unit, AngleUnit::RAD);
        EXPECT_DOUBLE_EQ(d.azim.value, c.azimRad);
        EXPECT_DOUBLE_EQ(d.elev.value, c.elevRad);
    }
    // "From ref" flips the elevation: a zero elevation becomes -0.
    const EditorMesh out = addDirsPreview(points(), {{"1"}, AddDirsMode::FROM_REF, {}, {}}, true);
    EXPECT_TRUE(std::signbit(out.dirs()[0].elev.value));
}

TEST(AddDirs, NamesThatNoLongerNameAPointAreSkipped) {
    // The unknown name takes no number, so point 1 still gets id 1.
    const EditorMesh out = addDirsPreview(points(), {{"gone", "1"}, AddDirsMode::ABSOLUTE, {}, {}}, true);
    ASSERT_EQ(out.dirs().size(), 1u);
    EXPECT_EQ(out.dirs()[0].vert_id, "1");
    EXPECT_EQ(out.dirs()[0].id, 1u);
}

TEST(AddDirs, PresetsAreConvertedIntoTheFieldsUnits) {
    // -Y comes out as -100 in the GRAD azimuth unit. +Z in degrees gives an elevation of 90 with
    // an azimuth of 0.
    auto [azim, elev] = presetAngles(AddDirsPreset::MINUS_Y, AngleUnit::GRAD, AngleUnit::RAD);
    EXPECT_EQ(azim.unit, AngleUnit::GRAD);
    EXPECT_NEAR(azim.value, -100.0, 1e-12);
    EXPECT_EQ(elev.value, 0.0);
    auto [a2, e2] = presetAngles(AddDirsPreset::PLUS_Z, AngleUnit::DEG, AngleUnit::DEG);
    EXPECT_EQ(a2.value, 0.0);
    EXPECT_NEAR(e2.value, 90.0, 1e-12);
}

TEST(AddDirs, ClickingAListedPointRemovesItAndAgainAppendsItAtTheEnd) {
    std::vector<std::string> t{"1", "2", "3"};
    // The first toggle removes the listed point, and the second appends it at the end instead of
    // restoring its old place.
    t = toggleTarget(t, "1");
    EXPECT_EQ(t, (std::vector<std::string>{"2", "3"}));
    t = toggleTarget(t, "1");
    EXPECT_EQ(t, (std::vector<std::string>{"2", "3", "1"}));
}
