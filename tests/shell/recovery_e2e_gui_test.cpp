// The real program, ended by a kill, a signal or a damaged file, and started again: the unsaved
// work comes back.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "support/gui/running_app.h"
#include "support/temp_files.h"
#include "zel/model/model_file.h"
#include "zel/model/strings.h"
#include "zel/shell/recovery.h"
#include "zel/shell/recovery_writer.h"

using namespace zel;
using namespace zel::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* MAIN_FRAME = "^ZEL$";
constexpr const char* RECOVERY_DIALOG = "^Recover unsaved models$";
constexpr std::size_t GRID = 20;

// A square grid of points: wherever the middle of the canvas lies, a point is near.
EditorMesh gridModel() {
    VertexList vs;
    for (std::size_t i = 0; i < GRID; ++i)
        for (std::size_t j = 0; j < GRID; ++j)
            vs.push_back(Vertex{std::to_string(i * GRID + j + 1), Length(double(i), LengthUnit::M),
                                Length(double(j), LengthUnit::M), Length(0.0, LengthUnit::M), std::nullopt});
    return EditorMesh().vertices(vs);
}

std::vector<fs::path> recoveryFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file() && e.path().extension() == ".zel")
                found.push_back(e.path());
    return found;
}

template <class Done> bool waitFor(Done done, std::chrono::milliseconds limit = 10s) {
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (done())
            return true;
        std::this_thread::sleep_for(100ms);
    }
    return done();
}

class RecoveryEndToEnd : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(saveModel(toUtf8(model_), gridModel(), std::nullopt, std::nullopt)); }

    // Starts the program on the grid model and deletes one point through the Delete command: a
    // click selects it, Delete asks, Return confirms.
    void startAndEdit(std::unique_ptr<RunningApp>& app, wxString& frame) {
        app = std::make_unique<RunningApp>(std::vector<wxString>{model_}, stateDir_);
        ASSERT_TRUE(app->started());
        frame = app->waitForWindow(MAIN_FRAME);
        ASSERT_FALSE(frame.empty()) << "the main frame never appeared";
        // The About box shows over the canvas for two seconds.
        std::this_thread::sleep_for(2500ms);
        RunningApp::click(frame, 375, 320);
        RunningApp::pressKeys(frame, "Delete");
        const wxString question = app->waitForWindow("^Confirm deletion$", 50);
        ASSERT_FALSE(question.empty()) << "the click selected no point";
        RunningApp::pressKeys(question, "Return");
        ASSERT_TRUE(waitFor([&] { return recoveryFiles(folder_).size() == 1; })) << "no autosave";
        ASSERT_EQ(recoveredPoints(), GRID * GRID - 1);
    }

    std::size_t recoveredPoints() const {
        const auto files = recoveryFiles(folder_);
        if (files.size() != 1)
            return 0;
        return parseRecoveryFile(readBytes(files[0])).file.model.vertices().size();
    }

    TempDir temp_;
    wxString dir_ = wxString::FromUTF8(temp_.path().string());
    wxString model_ = dir_ + "/grid.zel";
    wxString stateDir_ = dir_ + "/state";
    fs::path folder_ = temp_.path() / "state/zel/recovery";
};

TEST_F(RecoveryEndToEnd, AKilledProgramsEditIsOfferedAndRestoredAtTheNextStart) {
    std::unique_ptr<RunningApp> app;
    wxString frame;
    ASSERT_NO_FATAL_FAILURE(startAndEdit(app, frame));
    ASSERT_TRUE(app->signal(wxSIGKILL));

    RunningApp again({}, stateDir_);
    ASSERT_FALSE(again.waitForWindow(MAIN_FRAME).empty());
    const wxString dialog = again.waitForWindow(RECOVERY_DIALOG);
    ASSERT_FALSE(dialog.empty()) << "the recovery was not offered";
    // Return restores the selected model: a modified window titled as before, which saves to the
    // model's own file.
    RunningApp::pressKeys(dialog, "Return");
    ASSERT_TRUE(waitFor([] { return RunningApp::countWindows(RECOVERY_DIALOG) == 0; }));
    const wxString frameAgain = again.waitForWindow(MAIN_FRAME);
    RunningApp::pressKeys(frameAgain, "ctrl+s");
    ASSERT_TRUE(waitFor([&] {
        const std::string text = readBytes(toUtf8(model_));
        return parseModelFile(text).model.vertices().size() == GRID * GRID - 1;
    })) << "Save did not write the restored model to its file";
    // Saved: nothing is left to recover, and the program ends without a question.
    EXPECT_TRUE(waitFor([&] { return recoveryFiles(folder_).empty(); }));
    EXPECT_TRUE(again.quit(frameAgain));
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(RecoveryEndToEnd, TerminationAndHangUpWriteTheLatestEditBeforeTheProgramEnds) {
    for (const wxSignal sig : {wxSIGTERM, wxSIGHUP}) {
        SCOPED_TRACE(sig);
        fs::remove_all(folder_);
        std::unique_ptr<RunningApp> app;
        wxString frame;
        ASSERT_NO_FATAL_FAILURE(startAndEdit(app, frame));
        // Undone within the interval: only the signal writes it.
        RunningApp::pressKeys(frame, "ctrl+z");
        std::this_thread::sleep_for(1500ms);
        ASSERT_EQ(recoveredPoints(), GRID * GRID - 1);
        ASSERT_TRUE(app->signal(sig));
        EXPECT_EQ(recoveredPoints(), GRID * GRID);
        // The settings went to their file too.
        EXPECT_TRUE(fs::exists(fs::path(app->configDir().utf8_string()) / "zel.ini"));
        EXPECT_EQ(recoveryFiles(folder_ / "damaged").size(), 0u);
    }
    // Offered at the next start.
    RunningApp again({}, stateDir_);
    EXPECT_FALSE(again.waitForWindow(RECOVERY_DIALOG).empty());
}

TEST_F(RecoveryEndToEnd, ADamagedFileIsReportedAndPutAsideWhileTheOthersAreOffered) {
    auto good = RecoverySlot::create(folder_.string());
    ASSERT_FALSE(writeRecovery(*good, RecoverySnapshot{{"grid", toUtf8(model_), 100}, gridModel(), {}, {}}));
    auto bad = RecoverySlot::create(folder_.string());
    ASSERT_FALSE(bad->write("{\n   \"recovery\" : {\"title\":\"cut\",\"time\":1},\n   \"vertices\" : [ {\"id\": "));
    const std::string badName = fs::path(bad->filePath()).filename().string();
    good.reset();
    bad.reset();

    RunningApp app({}, stateDir_);
    ASSERT_FALSE(app.waitForWindow(MAIN_FRAME).empty());
    // The report comes first; once read, the other file is offered.
    const wxString report = app.waitForWindow(" Warning$");
    ASSERT_FALSE(report.empty()) << "the damaged file was not reported";
    RunningApp::pressKeys(report, "Return");
    EXPECT_FALSE(app.waitForWindow(RECOVERY_DIALOG).empty()) << "the good file was not offered";
    EXPECT_TRUE(fs::exists(folder_ / "damaged" / badName));
    EXPECT_FALSE(fs::exists(folder_ / badName));
    EXPECT_EQ(recoveryFiles(folder_).size(), 1u);
}

TEST_F(RecoveryEndToEnd, TwoProgramsStartedAtOnceNeverBothOfferTheSameFile) {
    auto left = RecoverySlot::create(folder_.string());
    ASSERT_FALSE(writeRecovery(*left, RecoverySnapshot{{"grid", toUtf8(model_), 100}, gridModel(), {}, {}}));
    left.reset();

    RunningApp first({}, stateDir_);
    RunningApp second({}, stateDir_);
    ASSERT_FALSE(first.waitForWindow(MAIN_FRAME).empty());
    ASSERT_FALSE(second.waitForWindow(MAIN_FRAME).empty());
    ASSERT_FALSE(first.waitForWindow(RECOVERY_DIALOG).empty());
    // Time for the other one to offer it too, if it would.
    std::this_thread::sleep_for(3s);
    EXPECT_EQ(RunningApp::countWindows(RECOVERY_DIALOG), 1);
}

} // namespace
