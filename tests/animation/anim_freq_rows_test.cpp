/*
 * Tests the animation-frequency table logic without any window. It builds a header and rows from a
 * model for a frequency id, checks edited rows and applies them back into a copy of the model, and
 * converts amplitudes and phases between what is stored and what is shown. It also renames, merges
 * and lists animation sets. Each test starts from the same small model of one point, three
 * directions and three frequencies. applyRows returns the edited model, the table errors and the
 * success flag together, so a test can check both the preview and the messages.
 */
#include <gtest/gtest.h>

#include "support/units.h"
#include "zel/animation/anim_freq_rows.h"

using namespace zel;

namespace {

using test::deg;
using test::m;

// Display units for enterAmplitude and the shown* calls; velocities are in mm/s, so the numbers
// below read directly, such as 14.142.
const AmplitudeUnits units{AccelerationUnit::M_S2, VelocityUnit::MM_S, LengthUnit::MM};
// Every frequency made by freq uses 10 Hz, which shows as 600 RPM (10 × 60).
const Frequency tenHz{10, FrequencyUnit::HZ};

// A velocity-type frequency with no phasors, which callers add themselves.
AnimFreq freq(unsigned id, const std::string& set) { return {id, set, tenHz, AmplitudeType::VELOCITY, {}}; }

// Directions 1 to 3 at one point; frequencies 1 and 2 in set "A", 3 in set "B".
EditorMesh model() {
    // Frequency 1 gets a defined phasor at direction 2 and a phasor at direction 1 with neither
    // phase nor amplitude, so it has two rows and direction 3 has none.
    AnimFreq f1 = freq(1, "A");
    f1.phasors[2] = Phasor{deg(30), std::make_shared<const VelocityAmp>(Velocity{4, VelocityUnit::MM_S})};
    f1.phasors[1] = Phasor{std::nullopt, Phasor::undefinedAmplitude()};
    return EditorMesh()
        .vertices({{"P", m(0), m(0), m(0), {}}})
        .dirs({{1, "P", deg(0), deg(0), {}}, {2, "P", deg(90), deg(0), {}}, {3, "P", deg(0), deg(90), {}}})
        .animFreqs({f1, freq(2, "A"), freq(3, "B")});
}

// Bundles the preview model, the errors and the flag from one apply, so a test can check all
// three.
struct Applied {
    EditorMesh model;
    TableErrors errors;
    bool ok;
};

Applied applyRows(const AnimFreqHeader& h, const AnimFreqRows& rows) {
    // Each call starts from a fresh model(), so no test sees another's edits; ok stays false until
    // the apply has run.
    Applied a{model(), {}, false};
    a.ok = applyAnimFreqRows(h, rows, AmplitudeType::VELOCITY, a.model, a.errors);
    return a;
}

} // namespace

TEST(AnimFreqRows, ANewFrequencyHasNoSetNoRowsAndOneInTheDisplayUnit) {
    // Id 9 is not in the model, so this asks for the header of a new frequency.
    const AnimFreqHeader h = animFreqHeader(model(), 9, FrequencyUnit::RPM);
    EXPECT_EQ(h.setName, "");
    EXPECT_EQ(h.freq.value, 1.0);
    EXPECT_EQ(h.freq.unit, FrequencyUnit::RPM);
    EXPECT_TRUE(animFreqRows(model(), 9).empty());
    // Empty rows with an empty set name give exactly one error, and it is tied to no row.
    const Applied a = applyRows(h, {});
    EXPECT_FALSE(a.ok);
    ASSERT_EQ(a.errors.size(), 1u);
    EXPECT_EQ(a.errors[0].message, "Please specify the animation set");
    EXPECT_FALSE(a.errors[0].row);
    // The preview has the new frequency at the end.
    EXPECT_EQ(a.model.animFreqs().back().id, 9u);
}

TEST(AnimFreqRows, RowsComeInAscendingDirectionOrder) {
    const AnimFreqRows rows = animFreqRows(model(), 1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].dir, 1u);
    EXPECT_EQ(rows[1].dir, 2u);
    // 10 Hz × 60 = 600 RPM.
    EXPECT_EQ(animFreqHeader(model(), 1, FrequencyUnit::RPM).freq.value, 600.0);
}

TEST(AnimFreqRows, RowsAreChecked) {
    // Id 2 exists in set A; the zero frequency is reported first, before any row error.
    AnimFreqHeader h{2, "A", Frequency{0, FrequencyUnit::RPM}};
    // Direction 0 counts as not filled in, both rows for direction 3 are reported as duplicates,
    // and 99 is not a direction of the model.
    const AnimFreqRows rows = {{0, {}, Phasor::undefinedAmplitude()},
                               {3, {}, Phasor::undefinedAmplitude()},
                               {3, {}, Phasor::undefinedAmplitude()},
                               {99, {}, Phasor::undefinedAmplitude()}};
    const Applied a = applyRows(h, rows);
    EXPECT_FALSE(a.ok);
    std::vector<wxString> got;
    for (const TableError& e : a.errors)
        got.push_back(e.message);
    EXPECT_EQ(got, (std::vector<wxString>{"Please do not use zero frequency", "Direction should be filled in",
                                          "There already is a phasor assigned to direction 3",
                                          "There already is a phasor assigned to direction 3",
                                          "Direction 99 does not exist"}));
    // The last error belongs to the fourth row (index 3), the one naming direction 99.
    EXPECT_EQ(a.errors[4].row, 3u);

    h.freq = tenHz;
    // Even when there are errors, the preview replaces frequency 2 in place with the new rows.
    const Applied b = applyRows(h, {{1, {}, Phasor::undefinedAmplitude()}, {99, {}, Phasor::undefinedAmplitude()}});
    EXPECT_FALSE(b.ok);
    // The frequency is replaced where it was, phasor for the missing direction included.
    EXPECT_EQ(b.model.animFreqs()[1].id, 2u);
    EXPECT_EQ(b.model.animFreqs()[1].phasors.size(), 2u);
    EXPECT_EQ(b.model.animFreqs()[1].amp_type, AmplitudeType::VELOCITY);
}

TEST(AnimFreqRows, AnRmsEntryIsStoredAsZeroToPeakAndShownAsTyped) {
    AnimFreqRow row{1, {}, Phasor::undefinedAmplitude()};
    // An RMS entry of 10 is stored as 10 × √2 ≈ 14.142 zero-to-peak.
    enterAmplitude(row, 10.0, AmplitudeType::VELOCITY, AmplitudeKind::RMS, units);
    ASSERT_EQ(row.amp->type(), AmplitudeType::VELOCITY);
    const auto v = row.amp->velocity(tenHz);
    EXPECT_NEAR(v->to(VelocityUnit::MM_S).value, 14.142, 1e-3);
    EXPECT_EQ(shownAmplitudeText(row, tenHz, AmplitudeType::VELOCITY, AmplitudeKind::RMS, units), "10.00");
    EXPECT_EQ(shownAmplitudeText(row, tenHz, AmplitudeType::VELOCITY, AmplitudeKind::ZERO_PEAK, units), "14.14");
    enterAmplitude(row, std::nullopt, AmplitudeType::VELOCITY, AmplitudeKind::RMS, units);
    EXPECT_FALSE(row.amp->type());
    EXPECT_EQ(shownAmplitudeText(row, tenHz, AmplitudeType::VELOCITY, AmplitudeKind::RMS, units), "");
}

TEST(AnimFreqRows, SwitchingTheShownQuantityConvertsOnlyTheDisplay) {
    AnimFreqRow row{1, {}, Phasor::undefinedAmplitude()};
    // 62.83 mm/s is 2π × 10 mm/s, so at 10 Hz the displacement v / (2πf) is 1 mm.
    enterAmplitude(row, 62.83185307179586, AmplitudeType::VELOCITY, AmplitudeKind::ZERO_PEAK, units);
    enterPhase(row, 40.0, AmplitudeType::VELOCITY, AngleUnit::DEG);
    const AnimFreqRow before = row;
    EXPECT_NEAR(*shownAmplitude(row, tenHz, AmplitudeType::DISPLACEMENT, AmplitudeKind::ZERO_PEAK, units), 1.0, 1e-12);
    // Displacement lags velocity by 90°, so a velocity phase of 40° shows as 40 − 90 = −50°.
    EXPECT_NEAR(*shownPhase(row, AmplitudeType::DISPLACEMENT, AngleUnit::DEG), -50.0, 1e-12);
    EXPECT_NEAR(*shownPhase(row, AmplitudeType::VELOCITY, AngleUnit::DEG), 40.0, 1e-12);
    EXPECT_EQ(row.amp, before.amp);

    // A phase typed while displacement is shown shows the same in displacement.
    enterPhase(row, 10.0, AmplitudeType::DISPLACEMENT, AngleUnit::DEG);
    EXPECT_NEAR(*shownPhase(row, AmplitudeType::DISPLACEMENT, AngleUnit::DEG), 10.0, 1e-12);
    // The stored velocity phase is the typed displacement phase plus 90: 10 + 90 = 100.
    EXPECT_NEAR(row.phase->to(AngleUnit::DEG).value, 100.0, 1e-12);
    enterPhase(row, std::nullopt, AmplitudeType::DISPLACEMENT, AngleUnit::DEG);
    EXPECT_FALSE(row.phase);
    EXPECT_EQ(shownPhaseText(row, AmplitudeType::DISPLACEMENT, AngleUnit::DEG), "");
}

TEST(AnimFreqRows, ChangingTheFrequencyKeepsTheShownAmplitudes) {
    AnimFreqRows rows = {{1, deg(0), std::make_shared<const DisplacementAmp>(Length{1, LengthUnit::MM})},
                         {2, deg(5), Phasor::undefinedAmplitude()}};
    const Frequency twentyHz{20, FrequencyUnit::HZ};
    // 1 mm at 10 Hz shows as about 62.83 mm/s of velocity.
    const double velocity = *shownAmplitude(rows[0], tenHz, AmplitudeType::VELOCITY, AmplitudeKind::ZERO_PEAK, units);
    // Rescales the rows so the shown velocity stays the same when the frequency doubles to 20 Hz;
    // the displacement therefore halves from 1 mm to 0.5 mm.
    keepShownAmplitudes(rows, AmplitudeType::VELOCITY, tenHz);
    EXPECT_NEAR(*shownAmplitude(rows[0], twentyHz, AmplitudeType::VELOCITY, AmplitudeKind::ZERO_PEAK, units),
                velocity, 1e-9);
    EXPECT_NEAR(*shownAmplitude(rows[0], twentyHz, AmplitudeType::DISPLACEMENT, AmplitudeKind::ZERO_PEAK, units),
                0.5, 1e-12);
    // The displacement phase of 0° appears as 90° in velocity.
    EXPECT_NEAR(*shownPhase(rows[0], AmplitudeType::VELOCITY, AngleUnit::DEG), 90.0, 1e-12);
    // A phase without an amplitude type stays as it was.
    EXPECT_NEAR(rows[1].phase->to(AngleUnit::DEG).value, 5.0, 1e-12);
    EXPECT_FALSE(rows[1].amp->type());
}

TEST(AnimFreqRows, RenamingIntoAnExistingSetMergesThem) {
    // A rename merges only into another set that already exists; renaming to a new name or to the
    // same name does not merge.
    EXPECT_TRUE(renameMerges(model(), "A", "B"));
    EXPECT_FALSE(renameMerges(model(), "A", "C"));
    EXPECT_FALSE(renameMerges(model(), "A", "A"));
    const EditorMesh renamed = renameAnimSet(model(), "A", "B");
    for (const AnimFreq& f : renamed.animFreqs())
        EXPECT_EQ(f.anim_set_id, "B");
    EXPECT_EQ(animSetNames(renamed), (std::vector<std::string>{"B"}));
    EXPECT_EQ(animSetNames(model()), (std::vector<std::string>{"A", "B"}));
    // Renaming a set the model lacks leaves the model equal to the original.
    EXPECT_TRUE(renameAnimSet(model(), "X", "Y") == model());
}

TEST(AnimFreqRows, TheListSortsSetsNaturallyThenById) {
    // Natural order puts "set 2" before "set 10", unlike byte order; within "set 2", ids 1 and 3
    // come in id order.
    const EditorMesh m = EditorMesh().animFreqs({freq(5, "set 10"), freq(3, "set 2"), freq(1, "set 2")});
    const auto items = animFreqListItems(m, FrequencyUnit::RPM);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 1u);
    EXPECT_EQ(items[1].id, 3u);
    EXPECT_EQ(items[2].setName, "set 10");
    EXPECT_EQ(items[0].freqText, "600 RPM");
}
