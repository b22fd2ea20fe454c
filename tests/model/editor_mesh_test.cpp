/*
 * Tests EditorMesh, whose setters leave the receiver unchanged and return a new mesh that shares
 * the parts not replaced. Setting lines or directions drops invalid or repeated entries, keeping
 * the first of each repeat, and the test support's ExpectAssertions records whether the call
 * reported it; frequencies are dropped silently. Further tests cover free id search, index
 * queries, edge selection, direction vectors, naturalLess ordering, and equality, which compares
 * lengths, frequencies and amplitudes across units. The helpers build records with zero
 * coordinates and angles, so each case sets only what it checks.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/assert_capture.h"
#include "zel/model/editor_mesh.h"

using namespace zel;

namespace {

// Every coordinate other than x is 0 m and there is no colour, so points built here differ only in
// name and x.
Vertex point(std::string id, double x = 0) {
    return Vertex{std::move(id), {x, LengthUnit::M}, {0, LengthUnit::M}, {0, LengthUnit::M}, std::nullopt};
}
Edge line(std::string a, std::string b) { return Edge{std::move(a), std::move(b), std::nullopt, std::nullopt}; }
Dir dir(unsigned id, std::string at) {
    return Dir{id, std::move(at), {0, AngleUnit::DEG}, {0, AngleUnit::DEG}, std::nullopt};
}
// The amplitude type is displacement and the phasor map starts empty; the set name defaults to "s"
// so that ids and frequencies can vary on their own.
AnimFreq freq(unsigned id, Frequency f, std::string set = "s") {
    return AnimFreq{id, std::move(set), f, AmplitudeType::DISPLACEMENT, {}};
}

std::vector<std::string> names(const EditorMesh& m) {
    std::vector<std::string> out;
    for (const Vertex& v : m.vertices())
        out.push_back(v.id);
    return out;
}
std::vector<std::string> lineNames(const EditorMesh& m) {
    std::vector<std::string> out;
    for (const Edge& e : m.edges())
        out.push_back(e.a + "-" + e.b);
    return out;
}
std::vector<unsigned> dirIds(const EditorMesh& m) {
    std::vector<unsigned> out;
    for (const Dir& d : m.dirs())
        out.push_back(d.id);
    return out;
}

// P, Q, R joined P-Q, Q-R; directions 1 at P, 2 at Q; a frequency with phasors for both.
EditorMesh triangle() {
    AnimFreq f = freq(1, {10, FrequencyUnit::HZ});
    f.phasors[1] = Phasor{};
    f.phasors[2] = Phasor{};
    return EditorMesh()
        .vertices({point("P"), point("Q"), point("R")})
        .edges({line("P", "Q"), line("Q", "R")})
        .dirs({dir(1, "P"), dir(2, "Q")})
        .animFreqs({f});
}

} // namespace

TEST(EditorMesh, DefaultModelIsEmptyWithTheRefPointAtTheOriginInMetres) {
    const EditorMesh m;
    EXPECT_TRUE(m.vertices().empty() && m.edges().empty() && m.dirs().empty() && m.animFreqs().empty());
    EXPECT_TRUE(m.selectedVertices().empty() && m.selectedDirs().empty());
    EXPECT_EQ(m.pivot().x.unit, LengthUnit::M);
    EXPECT_EQ(m.pivot().x.value, 0);
}

TEST(EditorMesh, SettersShareTheUnchangedPartsAndLeaveTheReceiverAlone) {
    const EditorMesh m = triangle();
    const EditorMesh n = m.dirs({dir(5, "R")});
    // Comparing addresses shows the new mesh holds the same vertex, edge and frequency storage as
    // m rather than copies, while only the dirs are new.
    EXPECT_EQ(&n.vertices(), &m.vertices());
    EXPECT_EQ(&n.edges(), &m.edges());
    EXPECT_EQ(&n.animFreqs(), &m.animFreqs());
    EXPECT_EQ(dirIds(m), (std::vector<unsigned>{1, 2}));
    EXPECT_EQ(dirIds(n), (std::vector<unsigned>{5}));

    // A copy is the same parts, not copies of them.
    const EditorMesh copy = m; // NOLINT(performance-unnecessary-copy-initialization)
    EXPECT_EQ(&copy.vertices(), &m.vertices());

    // Points that keep every line and direction keep those parts shared too.
    const EditorMesh moved = m.vertices({point("P", 5), point("Q"), point("R")});
    EXPECT_EQ(&moved.edges(), &m.edges());
    EXPECT_EQ(&moved.dirs(), &m.dirs());
}

TEST(EditorMesh, TheFirstOfTwoPointsWithOneNameWins) {
    test::ExpectAssertions expect;
    // The second "3" and the point with an empty name are both dropped, yet only one assertion is
    // recorded for the call; x = 1 shows that the first "3" is the one that stayed.
    const EditorMesh m = EditorMesh().vertices({point("3", 1), point("", 2), point("3", 3), point("4")});
    EXPECT_EQ(names(m), (std::vector<std::string>{"3", "4"}));
    EXPECT_EQ(m.vertices()[0].x.value, 1);
    ASSERT_EQ(expect.seen().size(), 1u);
    EXPECT_EQ(expect.seen()[0], "valid");
}

TEST(EditorMesh, RemovingAPointRemovesItsLinesAndDirectionsSilently) {
    const EditorMesh m = triangle().selectedVertices({"P", "Q"}).selectedDirs({1});
    // Losing P removes line P-Q and direction 1, which sits at P, without the assertion that
    // setting such entries directly would raise.
    const EditorMesh n = m.vertices({point("Q"), point("R")}); // no assertion expected
    EXPECT_EQ(lineNames(n), (std::vector<std::string>{"Q-R"}));
    EXPECT_EQ(dirIds(n), (std::vector<unsigned>{2}));
    // Phasors and selections are not pruned.
    EXPECT_EQ(n.animFreqs()[0].phasors.size(), 2u);
    EXPECT_EQ(n.selectedVertices(), (NameSet{"P", "Q"}));
    EXPECT_EQ(n.selectedDirs(), (IdSet{1}));
}

TEST(EditorMesh, LineFilter) {
    struct Case {
        const char* what;
        EdgeList given;
        std::vector<std::string> kept;
    };
    // A line and its reverse count as the same line, and a line needs two different, existing,
    // non-empty ends.
    const Case cases[] = {
        {"all valid, order kept", {line("Q", "R"), line("P", "Q")}, {"Q-R", "P-Q"}},
        {"reversed repeat", {line("P", "Q"), line("Q", "P")}, {"P-Q"}},
        {"same repeat", {line("P", "Q"), line("P", "Q"), line("R", "P")}, {"P-Q", "R-P"}},
        {"to itself", {line("P", "P"), line("P", "R")}, {"P-R"}},
        {"missing end a", {line("X", "P"), line("Q", "R")}, {"Q-R"}},
        {"missing end b", {line("P", "X")}, {}},
        {"empty names", {line("", "P"), line("P", "")}, {}},
    };
    const EditorMesh base = EditorMesh().vertices({point("P"), point("Q"), point("R")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ExpectAssertions expect;
        const EditorMesh m = base.edges(c.given);
        EXPECT_EQ(lineNames(m), c.kept);
        // A call records one assertion when it drops anything, however many entries go: the
        // empty-names case drops two lines and still expects one.
        EXPECT_EQ(expect.seen().size(), c.kept.size() == c.given.size() ? 0u : 1u);
    }
}

TEST(EditorMesh, DirectionFilter) {
    struct Case {
        const char* what;
        DirList given;
        std::vector<unsigned> kept;
    };
    // Direction ids start at 1, the first of a repeated id wins, and the point it names must
    // exist.
    const Case cases[] = {
        {"all valid, order kept", {dir(9, "P"), dir(2, "P"), dir(3, "Q")}, {9, 2, 3}},
        {"number 0", {dir(0, "P"), dir(1, "P")}, {1}},
        {"repeated number", {dir(4, "P"), dir(4, "Q"), dir(5, "Q")}, {4, 5}},
        {"missing point", {dir(1, "X"), dir(2, "Q")}, {2}},
        {"empty point name", {dir(1, "")}, {}},
    };
    const EditorMesh base = EditorMesh().vertices({point("P"), point("Q")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ExpectAssertions expect;
        EXPECT_EQ(dirIds(base.dirs(c.given)), c.kept);
        EXPECT_EQ(expect.seen().size(), c.kept.size() == c.given.size() ? 0u : 1u);
    }
}

TEST(EditorMesh, AnimationFrequencyFilterDropsSilently) {
    // Of these, id 0, the zero frequencies in both Hz and RPM, and the second id 3 are dropped,
    // with the kept id 3 holding 5 Hz rather than 7 Hz; the -2 Hz entry is kept, so a negative
    // value is not rejected.
    const AnimFreqList given = {
        freq(3, {5, FrequencyUnit::HZ}),  freq(0, {5, FrequencyUnit::HZ}),   freq(4, {0, FrequencyUnit::HZ}),
        freq(5, {0, FrequencyUnit::RPM}), freq(3, {7, FrequencyUnit::HZ}),   freq(1, {60, FrequencyUnit::RPM}),
        freq(6, {-2, FrequencyUnit::HZ}), freq(7, {1, FrequencyUnit::CPS}),
    };
    const EditorMesh m = EditorMesh().animFreqs(given); // no assertion expected
    std::vector<unsigned> ids;
    for (const AnimFreq& f : m.animFreqs())
        ids.push_back(f.id);
    EXPECT_EQ(ids, (std::vector<unsigned>{3, 1, 6, 7}));
    EXPECT_EQ(m.animFreqs()[0].freq.value, 5);
}

TEST(EditorMesh, FreeIdsAreTheSmallestUnused) {
    const EditorMesh m = EditorMesh().vertices({point("1"), point("3"), point("A"), point("07"), point("0")});
    // Numbers are tried from 1 upward and skipped when a point already has that name: 1 and 3 are
    // taken, which gives 2, 4 and 5; "A", "07" and "0" block none of these.
    EXPECT_EQ(m.freeVertexIds(3), (std::vector<std::string>{"2", "4", "5"}));
    EXPECT_EQ(EditorMesh().freeVertexIds(3), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_TRUE(m.freeVertexIds(0).empty());

    const EditorMesh d = m.dirs({dir(2, "1"), dir(3, "1"), dir(5, "A")});
    // Directions 2, 3 and 5 are taken, so the three smallest unused from 1 are 1, 4 and 6;
    // frequencies 1 and 3 leave 2 and 4.
    EXPECT_EQ(d.freeDirIds(3), (std::vector<unsigned>{1, 4, 6}));
    const EditorMesh f = EditorMesh().animFreqs({freq(1, {1, FrequencyUnit::HZ}), freq(3, {1, FrequencyUnit::HZ})});
    EXPECT_EQ(f.freeAnimFreqIds(2), (std::vector<unsigned>{2, 4}));
}

TEST(EditorMesh, IndexQueries) {
    const EditorMesh m = EditorMesh()
                             .vertices({point("B"), point("A"), point("C")})
                             .edges({line("A", "B"), line("C", "A"), line("B", "C")})
                             .dirs({dir(7, "A"), dir(3, "C"), dir(5, "A")});
    // vertexIndex maps each name, and dirIndex each direction id, to its position in the list,
    // whatever order the names and ids sort in.
    EXPECT_EQ(m.vertexIndex(), (std::map<std::string, std::size_t>{{"A", 1}, {"B", 0}, {"C", 2}}));
    EXPECT_EQ(m.dirIndex(), (std::map<unsigned, std::size_t>{{3, 1}, {5, 2}, {7, 0}}));
    // Every line under both ends, lines in sequence order.
    const std::multimap<std::string, std::size_t> byVertex = m.edgesByVertex();
    const std::vector<std::pair<const std::string, std::size_t>> lines(byVertex.begin(), byVertex.end());
    EXPECT_EQ(lines, (std::vector<std::pair<const std::string, std::size_t>>{
                         {"A", 0}, {"A", 1}, {"B", 0}, {"B", 2}, {"C", 1}, {"C", 2}}));
    const std::multimap<std::string, std::size_t> dirsAt = m.dirsByVertex();
    const std::vector<std::pair<const std::string, std::size_t>> dirs(dirsAt.begin(), dirsAt.end());
    EXPECT_EQ(dirs, (std::vector<std::pair<const std::string, std::size_t>>{{"A", 0}, {"A", 2}, {"C", 1}}));
}

TEST(EditorMesh, ALineIsSelectedWhenBothEndsAre) {
    const EditorMesh m = triangle().selectedVertices({"P", "Q"});
    // The order of the two names does not matter; Q-R fails because R is not selected.
    EXPECT_TRUE(m.isEdgeSelected("P", "Q"));
    EXPECT_TRUE(m.isEdgeSelected("Q", "P"));
    EXPECT_FALSE(m.isEdgeSelected("Q", "R"));
}

TEST(EditorMesh, DirectionVectors) {
    struct Case {
        Angle azim, elev;
        float x, y, z;
    };
    // Azimuth turns from +x toward +y and elevation lifts toward +z, giving (cos e cos a, cos e
    // sin a, sin e); a = 45° and e = -45° give (0.5, 0.5, -0.7071), and 200 grad is 180°, hence -1
    // on x.
    const Case cases[] = {
        {{0, AngleUnit::DEG}, {0, AngleUnit::DEG}, 1, 0, 0},
        {{90, AngleUnit::DEG}, {0, AngleUnit::DEG}, 0, 1, 0},
        {{0, AngleUnit::DEG}, {90, AngleUnit::DEG}, 0, 0, 1},
        {{200, AngleUnit::GRAD}, {0, AngleUnit::RAD}, -1, 0, 0},
        {{M_PI / 4, AngleUnit::RAD}, {-45, AngleUnit::DEG}, 0.5f, 0.5f, -0.70710678f},
    };
    for (const Case& c : cases) {
        Dir d = dir(1, "P");
        d.azim = c.azim;
        d.elev = c.elev;
        const glm::vec3 v = dirVector(d);
        EXPECT_NEAR(v.x, c.x, 1e-6);
        EXPECT_NEAR(v.y, c.y, 1e-6);
        EXPECT_NEAR(v.z, c.z, 1e-6);
    }
}

TEST(NaturalLess, ComparesRunsOfDigitsAsNumbers) {
    struct Case {
        const char* s;
        const char* t;
        bool less;
    };
    // Runs of digits compare by value, even beyond 64 bits, and equal values written with
    // different leading zeros tie, so the rest decides, as in a1b before a01c; other bytes compare
    // as signed chars, putting B before a and a byte with its high bit set before a.
    const Case cases[] = {
        {"P2", "P10", true},
        {"P10", "P2", false},
        {"P10", "P10", false},
        {"2", "10", true},
        {"10", "10a", true},
        {"10a", "10", false},
        {"", "a", true},
        {"a", "", false},
        {"", "", false},
        {"a01", "a1", false}, // equal numbers: neither is less
        {"a1", "a01", false},
        {"a1b", "a01c", true},
        {"x99999999999999999999", "x100000000000000000000", true}, // past 64 bits
        {"x100000000000000000000", "x99999999999999999999", false},
        {"B", "a", true},
        {"\xC3\xA9", "a", true}, // bytes compare as signed characters
        {"a", "\xC3\xA9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(naturalLess(c.s, c.t), c.less) << '"' << c.s << "\" < \"" << c.t << '"';
}

TEST(EditorMesh, EqualityComparesEveryPartWithQuantitiesAcrossUnits) {
    const EditorMesh base = triangle();
    EXPECT_TRUE(base == triangle());

    VertexList mm = base.vertices();
    mm[0].x = Length{0, LengthUnit::MM};
    mm[1].x = Length{1000, LengthUnit::MM};
    VertexList m1 = base.vertices();
    m1[1].x = Length{1, LengthUnit::M};
    // 0 mm equals 0 m and 1000 mm equals 1 m, so vertex lists that differ only in units give equal
    // meshes.
    EXPECT_TRUE(base.vertices(mm) == base.vertices(m1));

    auto differs = [&](const EditorMesh& other) { return !(base == other) && !(other == base); };
    VertexList coloured = base.vertices();
    coloured[2].color = Color{1, 2, 3};
    EXPECT_TRUE(differs(base.vertices(coloured)));
    EdgeList thick = base.edges();
    thick[0].thickness = 2;
    EXPECT_TRUE(differs(base.edges(thick)));
    DirList turned = base.dirs();
    turned[1].elev = Angle{1, AngleUnit::DEG};
    EXPECT_TRUE(differs(base.dirs(turned)));
    EXPECT_TRUE(differs(base.dirs({dir(1, "P")})));
    EXPECT_TRUE(differs(base.selectedVertices({"P"})));
    EXPECT_TRUE(differs(base.selectedDirs({2})));
    EXPECT_TRUE(differs(base.pivot(Pivot{{0, LengthUnit::M}, {0, LengthUnit::M}, {1, LengthUnit::MM}})));
    // Zero is the same length in every unit, so a pivot of 0 ft, 0 in and 0 mm equals the default
    // pivot at the origin in metres.
    EXPECT_FALSE(differs(base.pivot(Pivot{{0, LengthUnit::FT}, {0, LengthUnit::IN}, {0, LengthUnit::MM}})));

    auto withPhasor = [&](Phasor p) {
        AnimFreqList f = base.animFreqs();
        f[0].phasors[2] = std::move(p);
        return base.animFreqs(f);
    };
    const auto g = std::make_shared<const AccelerationAmp>(Acceleration{1, AccelerationUnit::G});
    const auto ms2 = std::make_shared<const AccelerationAmp>(Acceleration{9.80665, AccelerationUnit::M_S2});
    // 1 g and 9.80665 m/s² are the same acceleration, so the two amplitudes compare equal even
    // though different pointers hold them.
    EXPECT_TRUE(withPhasor({std::nullopt, g}) == withPhasor({std::nullopt, ms2}));
    // Base holds Phasor{} on direction 2, which differs both from a phasor that has a phase and
    // from one with a defined amplitude.
    EXPECT_TRUE(differs(withPhasor({Angle{0, AngleUnit::DEG}, Phasor::undefinedAmplitude()})));
    EXPECT_TRUE(differs(withPhasor({std::nullopt, g})));
    AnimFreqList sets = base.animFreqs();
    sets[0].anim_set_id = "other";
    EXPECT_TRUE(differs(base.animFreqs(sets)));
    AnimFreqList types = base.animFreqs();
    types[0].amp_type = AmplitudeType::VELOCITY;
    EXPECT_TRUE(differs(base.animFreqs(types)));
    AnimFreqList rpm = base.animFreqs();
    rpm[0].freq = Frequency{600, FrequencyUnit::RPM};
    // 600 RPM is 600 / 60 = 10 Hz, the frequency base already has, so the meshes are equal.
    EXPECT_FALSE(differs(base.animFreqs(rpm)));
}
