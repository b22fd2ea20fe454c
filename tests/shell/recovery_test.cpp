/*
 * Tests crash recovery end to end: where the recovery folder lies, how a recovery file wraps a
 * model file with a record and reads back, how RecoverySlot locks one file per holder, how
 * scanRecoveryFolder offers unheld files and moves damaged ones aside, when autosaveStep asks to
 * write or remove, and how RecoveryWriter writes in the background. Text flows from
 * recoveryFileText into parseRecoveryFile, and a slot's lock lasts as long as some reference to
 * it. The order is create, then write, then release the last reference, and only then can acquire
 * take the file again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/model_fixtures.h"
#include "support/temp_files.h"
#include "zel/model/model_file.h"
#include "zel/shell/recovery.h"
#include "zel/shell/recovery_writer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace zel {
namespace {

// Returns an empty list for a missing folder rather than letting directory_iterator throw, so
// tests can check that a folder was emptied or never made.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
    // The directory_iterator order is unspecified, so the names are sorted to make the result
    // comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// The title and path carry non-ASCII bytes and the path has an embedded quote, so the round trip
// also covers escaping; the time is a plain integer.
RecoveryRecord sampleRecord() { return {"Pump \xC4\x8D. 2", "/data/m\xC4\x9B\x72\x65ní/pump \"2\".zel", 1700000000}; }

// The default argument is evaluated on each call, so every call gets a fresh sample record around
// the shared sample model, camera and window rectangle.
std::string sampleText(const RecoveryRecord& record = sampleRecord()) {
    return recoveryFileText(record, modelFileText(test::sampleModel(), test::sampleCamera(), test::sampleWindowRect()));
}

TEST(RecoveryFolder, FollowsTheStateFolderOfTheUser) {
    struct Case {
        const char* state;
        const char* home;
        std::string folder;
    };
    // An absolute state variable is used as given with zel/recovery appended. A relative, empty or
    // null one falls back to home/.local/state. With no usable home, the result is the empty
    // string.
    const Case cases[] = {
        {"/run/state", "/home/u", "/run/state/zel/recovery"},
        // A relative path in the variable is to be ignored, as an empty one.
        {"state", "/home/u", "/home/u/.local/state/zel/recovery"},
        {"", "/home/u", "/home/u/.local/state/zel/recovery"},
        {nullptr, "/home/u", "/home/u/.local/state/zel/recovery"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(recoveryFolder(c.state, c.home), c.folder) << (c.state ? c.state : "(none)");
}

// The records cover a full one, one with no path and time 0, and one with empty strings and a
// negative time.
TEST(RecoveryFile, ReadsBackTheRecordAndTheModel) {
    for (const RecoveryRecord& record :
         {sampleRecord(), RecoveryRecord{"Model 3", std::nullopt, 0}, RecoveryRecord{"", "", -5}}) {
        const RecoveryContent back = parseRecoveryFile(sampleText(record));
        EXPECT_EQ(back.record, record);
        // The expected model is itself round-tripped through the model file format, so the
        // comparison is with what a file keeps rather than with the in-memory mesh.
        EXPECT_EQ(back.file.model, parseModelFile(modelFileText(test::sampleModel(), {}, {})).model);
        EXPECT_EQ(back.file.camera, test::sampleCamera());
        EXPECT_EQ(back.file.windowRect, test::sampleWindowRect());
    }
}

// A recovery file is a model file with one extra member, so the plain model parser accepts it and
// yields the same model.
TEST(RecoveryFile, OpensAsAnOrdinaryModelFile) {
    const std::string text = sampleText();
    const ModelFileContent asModel = parseModelFile(text);
    EXPECT_EQ(asModel.model, parseRecoveryFile(text).file.model);
    EXPECT_EQ(asModel.model.vertices().size(), test::sampleModel().vertices().size());
}

TEST(RecoveryFile, AnEmptyModelToo) {
    const std::string text = recoveryFileText(sampleRecord(), modelFileText(EditorMesh(), {}, {}));
    const RecoveryContent back = parseRecoveryFile(text);
    EXPECT_TRUE(back.file.model.vertices().empty());
    EXPECT_EQ(back.record, sampleRecord());
}

// Every case must throw. They cover truncation anywhere, a plain model with no recovery member,
// binary zeros, a record of the wrong type, a missing title, a time given as text, and a record
// cut off.
TEST(RecoveryFile, RefusesWhatIsNotAWholeRecoveryFile) {
    const std::string whole = sampleText();
    const std::string plainModel = modelFileText(test::sampleModel(), {}, {});
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"cut in the middle", whole.substr(0, whole.size() / 2)},
        {"cut before its end", whole.substr(0, whole.size() - 3)},
        {"a model file without record", plainModel},
        {"zeros", std::string(4096, '\0')},
        {"a record that is no object", "{\n   \"recovery\" : [1, 2],\n   \"vertices\" : []\n}\n"},
        {"a record without title", "{\n   \"recovery\" : {\"time\":1},\n   \"vertices\" : []\n}\n"},
        {"a time that is text", "{\n   \"recovery\" : {\"title\":\"a\",\"time\":\"1\"},\n   \"vertices\" : []\n}\n"},
        {"a record cut off", "{\n   \"recovery\" : {\"title\":\"a\",\"ti\n}\n"},
    };
    for (const auto& [what, text] : cases)
        EXPECT_THROW(parseRecoveryFile(text), std::exception) << what;
}

TEST(RecoverySlot, LocksItsFileAgainstEveryOtherHolder) {
    test::TempDir dir;
    const std::string folder = (dir / "state/zel/recovery").string();
    // create makes the missing parent folders under the temporary directory.
    auto slot = RecoverySlot::create(folder);
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->filePath(), folder + "/" + slot->id() + ".zel");
    // write returns a false value on success, so asserting false checks that no error came back.
    ASSERT_FALSE(slot->write(sampleText()));
    // Only the owner may read, write or enter the recovery folder.
    EXPECT_EQ((fs::status(folder).permissions() & fs::perms::all), fs::perms::owner_all);

    // Another slot for the same file, in this program or another, waits for the lock to go.
    EXPECT_FALSE(RecoverySlot::acquire(folder, slot->id()));
    const std::string id = slot->id();
    // Dropping the only reference releases the lock, so the same id can be acquired again.
    slot.reset();
    auto again = RecoverySlot::acquire(folder, id);
    ASSERT_TRUE(again);
    EXPECT_EQ(parseRecoveryFile(test::readBytes(again->filePath())).record, sampleRecord());

    // discard removes the file together with its lock, which leaves the folder empty.
    again->discard();
    EXPECT_TRUE(namesIn(folder).empty());
    // A file that has gone leaves no lock file behind.
    EXPECT_FALSE(RecoverySlot::acquire(folder, id));
    EXPECT_TRUE(namesIn(folder).empty());
}

// Two slots in one folder get different ids. A folder below a regular file cannot be made, and the
// reason is filled in. An empty folder path also fails.
TEST(RecoverySlot, NamesAreUniqueAndAFolderThatCannotBeMadeIsReported) {
    test::TempDir dir;
    auto a = RecoverySlot::create(dir.path().string());
    auto b = RecoverySlot::create(dir.path().string());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->id(), b->id());

    test::writeBytes(dir / "file", "x");
    wxString reason;
    EXPECT_FALSE(RecoverySlot::create((dir / "file/recovery").string(), &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(RecoverySlot::create("", &reason));
}

TEST(RecoveryScan, OffersWhatNobodyHoldsAndPutsTheDamagedAside) {
    test::TempDir dir;
    const std::string folder = dir.path().string();
    // Two left behind by a program that ended, the newer one written first.
    auto newer = RecoverySlot::create(folder);
    auto older = RecoverySlot::create(folder);
    ASSERT_FALSE(newer->write(sampleText({"newer", std::nullopt, 200})));
    ASSERT_FALSE(older->write(sampleText({"older", "/a.zel", 100})));
    auto damaged = RecoverySlot::create(folder);
    // Only the first 100 characters are written, which leaves a file that cannot be parsed.
    ASSERT_FALSE(damaged->write(sampleText().substr(0, 100)));
    const std::string damagedId = damaged->id();
    // One that a running program is writing.
    auto held = RecoverySlot::create(folder);
    ASSERT_FALSE(held->write(sampleText({"held", std::nullopt, 50})));
    newer.reset();
    older.reset();
    damaged.reset();
    // A lock whose file went, and what a write cut short leaves.
    test::writeBytes(dir / "19700101-000000-1-1.lock", "");
    test::writeBytes(dir / ".zel-save-AbCdEf", "{");
    test::writeBytes(dir / ".zel-save-Old123", "{");
    // One leftover save file is backdated two hours and the other is fresh, so the scan deletes
    // only the stale one.
    fs::last_write_time(dir / ".zel-save-Old123", fs::file_time_type::clock::now() - 2h);

    RecoveryScan scan = scanRecoveryFolder(folder);
    ASSERT_EQ(scan.found.size(), 2u);
    // found is ordered by record time in ascending order: older (100), then newer (200).
    EXPECT_EQ(scan.found[0].content.record.title, "older");
    EXPECT_EQ(scan.found[1].content.record.title, "newer");
    EXPECT_EQ(scan.found[0].content.file.model.vertices().size(), test::sampleModel().vertices().size());
    ASSERT_EQ(scan.damaged.size(), 1u);
    EXPECT_EQ(scan.damaged[0].file, folder + "/" + damagedId + ".zel");
    // A damaged file is moved into a damaged subfolder under the same name.
    EXPECT_EQ(scan.damaged[0].keptAs, folder + "/damaged/" + damagedId + ".zel");
    EXPECT_FALSE(scan.damaged[0].reason.empty());
    EXPECT_TRUE(fs::exists(*scan.damaged[0].keptAs));
    EXPECT_FALSE(fs::exists(dir / "19700101-000000-1-1.lock"));
    // A write may still be going on; one untouched for two hours has ended long ago.
    EXPECT_TRUE(fs::exists(dir / ".zel-save-AbCdEf"));
    EXPECT_FALSE(fs::exists(dir / ".zel-save-Old123"));

    // A second program looking now finds everything held: nothing is offered twice.
    const RecoveryScan second = scanRecoveryFolder(folder);
    EXPECT_TRUE(second.found.empty());
    EXPECT_TRUE(second.damaged.empty());

    // What the first lets go without a decision is offered again next time.
    scan.found[0].slot->discard();
    scan = RecoveryScan{};
    const RecoveryScan third = scanRecoveryFolder(folder);
    ASSERT_EQ(third.found.size(), 1u);
    EXPECT_EQ(third.found[0].content.record.title, "newer");
}

// A missing folder and an empty path both give an empty scan without throwing.
TEST(RecoveryScan, AMissingFolderHoldsNothing) {
    test::TempDir dir;
    const RecoveryScan scan = scanRecoveryFolder((dir / "none").string());
    EXPECT_TRUE(scan.found.empty());
    EXPECT_TRUE(scan.damaged.empty());
    EXPECT_TRUE(scanRecoveryFolder("").found.empty());
}

TEST(AutosavePolicy, WritesChangesAtMostOnceAnIntervalAndRemovesWhenSaved) {
    const EditorMesh model = test::sampleModel();
    // Differs from model only in which vertex is selected.
    const EditorMesh selected = model.selectedVertices({model.vertices().front().id});
    // Replacing the vertices with an empty list is a real content change.
    const EditorMesh changed = model.vertices({});
    const AutosaveClock::time_point t0{};
    // never holds no written model and the default time. wrote holds the model written at t0.
    // removed holds no model but a time, as left after a removal.
    const AutosaveState never{};
    const AutosaveState wrote{model, t0};
    const AutosaveState removed{std::nullopt, t0};
    struct Case {
        const char* what;
        const AutosaveState& state;
        bool modified;
        const EditorMesh& model;
        AutosaveClock::duration after;
        AutosaveStep step;
    };
    // The interval is 30 s. A change at t0+29s waits and one at t0+30s writes. After a removal, 10
    // s waits and 31 s writes. Unmodified with a file present removes it, and unmodified after a
    // removal just waits.
    const Case cases[] = {
        {"unmodified, no file", never, false, model, 0s, AutosaveStep::WAIT},
        {"first change", never, true, model, 0s, AutosaveStep::WRITE},
        {"nothing new", wrote, true, model, 100s, AutosaveStep::WAIT},
        {"only the selection changed", wrote, true, selected, 100s, AutosaveStep::WAIT},
        {"changed too soon", wrote, true, changed, 29s, AutosaveStep::WAIT},
        {"changed, interval over", wrote, true, changed, 30s, AutosaveStep::WRITE},
        {"saved", wrote, false, model, 1s, AutosaveStep::REMOVE},
        {"changed soon after a save", removed, true, changed, 10s, AutosaveStep::WAIT},
        {"changed later after a save", removed, true, changed, 31s, AutosaveStep::WRITE},
        {"unmodified after removal", removed, false, changed, 31s, AutosaveStep::WAIT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autosaveStep(c.state, c.modified, c.model, t0 + c.after), c.step) << c.what;
}

// Equality here is not by value. A copy, or a change of pivot or dir selection only, counts as the
// same. A second freshly built sampleModel, or edges set again to their own value, counts as
// changed.
TEST(AutosavePolicy, ModelsEqualByValueButBuiltApartCountAsChanged) {
    const EditorMesh model = test::sampleModel();
    const EditorMesh copy = model;
    EXPECT_TRUE(sameFileContent(model, copy));
    EXPECT_TRUE(sameFileContent(model, model.pivot(Pivot{}).selectedDirs({1})));
    EXPECT_FALSE(sameFileContent(model, test::sampleModel()));
    EXPECT_FALSE(sameFileContent(model, model.edges(model.edges())));
}

TEST(RecoveryWriter, WritesTheNewestAndRemovesInTheOrderAsked) {
    test::TempDir dir;
    const std::string folder = dir.path().string();
    auto slot = RecoverySlot::create(folder);
    ASSERT_TRUE(slot);
    std::vector<wxString> failures;
    {
        RecoveryWriter writer([&failures](const wxString& r) { failures.push_back(r); });
        const EditorMesh model = test::sampleModel();
        // Twenty snapshots are queued back to back. Only the outcome is checked: after wait, the
        // file holds take 19.
        for (int i = 0; i < 20; ++i)
            writer.write(slot, RecoverySnapshot{{"take " + std::to_string(i), std::nullopt, i}, model, {}, {}});
        writer.wait();
        const RecoveryContent back = parseRecoveryFile(test::readBytes(slot->filePath()));
        EXPECT_EQ(back.record.title, "take 19");
        EXPECT_EQ(back.file.model.vertices().size(), model.vertices().size());

        // A removal wins over a write asked before it; the slot's lock goes with the writer's
        // last reference.
        writer.write(slot, RecoverySnapshot{{"late", std::nullopt, 0}, model, {}, {}});
        writer.discard(slot);
        const std::string id = slot->id();
        slot.reset();
        writer.wait();
        EXPECT_TRUE(namesIn(folder).empty());
        EXPECT_FALSE(RecoverySlot::acquire(folder, id));
    }
    EXPECT_TRUE(failures.empty());
}

TEST(RecoveryWriter, ReportsAWriteThatFailedAndKeepsTheLastGoodFile) {
    test::TempDir dir;
    auto slot = RecoverySlot::create(dir.path().string());
    ASSERT_TRUE(slot);
    std::vector<wxString> failures;
    RecoveryWriter writer([&failures](const wxString& r) { failures.push_back(r); });
    writer.write(slot, RecoverySnapshot{sampleRecord(), test::sampleModel(), {}, {}});
    writer.wait();
    // A value no file can hold.
    const Vertex nan{"x", Length{std::nan(""), LengthUnit::M}, Length{}, Length{}, std::nullopt};
    writer.write(slot, RecoverySnapshot{{"bad", std::nullopt, 0}, EditorMesh().vertices({nan}), {}, {}});
    writer.wait();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0].empty());
    EXPECT_EQ(parseRecoveryFile(test::readBytes(slot->filePath())).record, sampleRecord());
}

} // namespace
} // namespace zel
