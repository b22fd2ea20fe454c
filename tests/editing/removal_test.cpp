/*
 * Tests how deletions are counted, worded and applied on a model. A RemovalRule is built from the
 * model's current selection or from a set of frequency ids. deletionSummary counts what the rule
 * would take, including dependent lines, directions and phasors, and deletionQuestion turns those
 * counts into the confirmation text. applyRemoval returns a new model without those items. The
 * triangle fixture is built so that each kind of dependency appears.
 */
#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/editing/removal.h"

using namespace zel;

namespace {

using test::deg;
using test::m;

// Every phasor has phase 0 and a shared 1 mm/s velocity amplitude; only the direction ids that key
// them matter here.
Phasor phasor() { return Phasor{deg(0), std::make_shared<const VelocityAmp>(Velocity{1, VelocityUnit::MM_S})}; }

// Points A, B, C with lines A-B, A-C, B-C; direction 1 at A, 2 at C; two frequencies with
// phasors for direction 1, the second also for direction 2; a third frequency without phasors.
EditorMesh triangle() {
    AnimFreq f1{1, "set", {10, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {{1, phasor()}}};
    AnimFreq f2{2, "set", {20, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {{1, phasor()}, {2, phasor()}}};
    AnimFreq f3{3, "set", {30, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {}};
    return EditorMesh()
        .vertices({{"A", m(0), m(0), m(0), {}}, {"B", m(1), m(0), m(0), {}}, {"C", m(0), m(1), m(0), {}}})
        .edges({{"A", "B", {}, {}}, {"A", "C", {}, {}}, {"B", "C", {}, {}}})
        .dirs({{1, "A", deg(0), deg(0), {}}, {2, "C", deg(90), deg(0), {}}})
        .animFreqs({f1, f2, f3});
}

} // namespace

TEST(Removal, SummariesAndQuestionsOfTheUsualDeletions) {
    const EditorMesh base = triangle();
    struct Case {
        const char* what;
        EditorMesh model;
        // Held through unique_ptr because each case stores a different RemovalRule subtype.
        std::unique_ptr<RemovalRule> rule;
        // Counts run in the order points, lines, directions, frequencies, phasors, which is also
        // the order in which the questions list them.
        DeletionSummary summary;
        wxString question;
    };
    std::vector<Case> cases;
    {
        // A lone point: the singular sentence.
        EditorMesh lone = EditorMesh().vertices({{"P", m(0), m(0), m(0), {}}}).selectedVertices({"P"});
        // A single counted item of any kind gets a one-line singular question. Larger totals get
        // the listed form, one row per non-zero count.
        cases.push_back({"one point", lone, std::make_unique<VertexRemoval>(lone), {1, 0, 0, 0, 0},
                         "Do you really want to delete 1 point?"});
    }
    {
        // Selecting A and B takes all three lines, since each has an end there, and direction 1 at
        // A; direction 2 at C stays. Direction 1 has one phasor in each of frequencies 1 and 2.
        EditorMesh sel = base.selectedVertices({"A", "B"});
        cases.push_back({"two points and their lines", sel, std::make_unique<VertexRemoval>(sel),
                         {2, 3, 1, 0, 2},
                         wxString::FromUTF8("Do you really want to delete:\n \xE2\x80\xA2 2 points\n"
                                            " \xE2\x80\xA2 3 lines\n \xE2\x80\xA2 1 direction\n"
                                            " \xE2\x80\xA2 2 animation phasors\n")});
    }
    {
        EditorMesh sel = base.selectedVertices({"A"});
        // A line is taken only when both its ends are selected. With A alone none qualifies, and
        // the question keeps its header with no rows.
        cases.push_back({"lines with one end selected", sel, std::make_unique<EdgeRemoval>(sel),
                         {0, 0, 0, 0, 0}, "Do you really want to delete:\n"});
    }
    {
        EditorMesh sel = base.selectedVertices({"A", "B"});
        // With A and B selected, only the line A-B has both ends chosen.
        cases.push_back({"a line with both ends selected", sel, std::make_unique<EdgeRemoval>(sel),
                         {0, 1, 0, 0, 0}, "Do you really want to delete 1 line?"});
    }
    {
        // The direction's phasors in frequencies 1 and 2 are counted with it; frequency 3 has
        // none.
        EditorMesh sel = base.selectedDirs({1});
        cases.push_back({"a direction with phasors in two frequencies", sel,
                         std::make_unique<DirRemoval>(sel), {0, 0, 1, 0, 2},
                         wxString::FromUTF8("Do you really want to delete:\n \xE2\x80\xA2 1 direction\n"
                                            " \xE2\x80\xA2 2 animation phasors\n")});
    }
    cases.push_back({"a frequency without phasors", base,
                     std::make_unique<AnimFreqRemoval>(std::set<unsigned>{3}), {0, 0, 0, 1, 0},
                     "Do you really want to delete 1 animation frequency?"});
    // Frequency 1 holds one phasor and frequency 2 holds two, so removing both takes 3.
    cases.push_back({"two frequencies with phasors", base,
                     std::make_unique<AnimFreqRemoval>(std::set<unsigned>{1, 2}), {0, 0, 0, 2, 3},
                     wxString::FromUTF8("Do you really want to delete:\n \xE2\x80\xA2 2 animation "
                                        "frequencies\n \xE2\x80\xA2 3 animation phasors\n")});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Summary and question are checked separately, so a miscount and a wording change fail on
        // their own lines.
        const DeletionSummary s = deletionSummary(c.model, *c.rule);
        EXPECT_EQ(s, c.summary);
        EXPECT_EQ(deletionQuestion(s), c.question);
    }
}

TEST(Removal, DeletingPointsTakesLinesDirectionsAndTheirPhasorsButKeepsTheSelection) {
    const EditorMesh base = triangle().selectedVertices({"A", "B"});
    // A and B go, together with every line, direction 1, and the phasors keyed 1 in every
    // frequency. The selection is left as it was, even though it now names points that are gone.
    const EditorMesh out = applyRemoval(base, VertexRemoval(base));
    ASSERT_EQ(out.vertices().size(), 1u);
    EXPECT_EQ(out.vertices()[0].id, "C");
    EXPECT_TRUE(out.edges().empty());
    ASSERT_EQ(out.dirs().size(), 1u);
    EXPECT_EQ(out.dirs()[0].id, 2u);
    for (const AnimFreq& f : out.animFreqs())
        EXPECT_EQ(f.phasors.count(1), 0u);
    // Index 1 is frequency 2, whose phasor for the remaining direction 2 survives.
    EXPECT_EQ(out.animFreqs()[1].phasors.count(2), 1u);
    EXPECT_EQ(out.selectedVertices(), (NameSet{"A", "B"}));
}

TEST(Removal, DeletingLinesKeepsTheirPoints) {
    const EditorMesh base = triangle().selectedVertices({"A", "B"});
    // Only A-B goes; the other two lines keep their order, A-C first and B-C second, and the
    // checks on their ends rely on that.
    const EditorMesh out = applyRemoval(base, EdgeRemoval(base));
    EXPECT_EQ(out.vertices().size(), 3u);
    ASSERT_EQ(out.edges().size(), 2u);
    EXPECT_EQ(out.edges()[0].b, "C");
    EXPECT_EQ(out.edges()[1].a, "B");
}

TEST(Removal, NothingToDeleteLeavesAnEqualModel) {
    const EditorMesh base = triangle().selectedVertices({"A"});
    // A rule that finds nothing must return a model equal to its input.
    EXPECT_EQ(applyRemoval(base, EdgeRemoval(base)), base);
    EXPECT_EQ(applyRemoval(base, DirRemoval(base)), base);
}

TEST(Removal, DeletingFrequenciesKeepsTheOthersInOrder) {
    const EditorMesh base = triangle();
    // Removing id 2 keeps 1 and 3 in their order and leaves both directions in place.
    const EditorMesh out = applyRemoval(base, AnimFreqRemoval({2}));
    ASSERT_EQ(out.animFreqs().size(), 2u);
    EXPECT_EQ(out.animFreqs()[0].id, 1u);
    EXPECT_EQ(out.animFreqs()[1].id, 3u);
    EXPECT_EQ(out.dirs().size(), 2u);
}
