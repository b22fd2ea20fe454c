// The recovery files of model windows in a real frame: written as the autosave policy says, gone
// when the model is saved or its window closed, and offered back in the dialog at start-up.
#include <algorithm>
#include <chrono>
#include <filesystem>

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include "frame_fixture.h"
#include "support/log_capture.h"
#include "zel/shell/gui/recovery_dialog.h"
#include "zel/shell/gui/recovery_keeper.h"
#include "zel/shell/recovery.h"
#include "zel/shell/recovery_writer.h"

using namespace zel;
using namespace zel::test;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// The application object's keeper is made at start-up; tests make their own and hand it over.
struct RecoveryKeeperSlot : App {
    static std::unique_ptr<RecoveryKeeper>& of(App& app) { return app.*(&RecoveryKeeperSlot::recovery_); }
};

std::vector<fs::path> filesIn(const fs::path& folder, const std::string& suffix) {
    std::vector<fs::path> found;
    if (fs::exists(folder))
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().filename().string().ends_with(suffix))
                found.push_back(e.path());
    std::sort(found.begin(), found.end());
    return found;
}

template <class Done> bool waitFor(Done done) {
    for (wxStopWatch w; w.Time() < 5000;) {
        wxYield();
        if (done())
            return true;
        wxMilliSleep(10);
    }
    return done();
}

class RecoveryTest : public OneModelTest {
protected:
    void SetUp() override {
        OneModelTest::SetUp();
        RecoveryKeeperSlot::of(App::get()) = std::make_unique<RecoveryKeeper>(frame, folder_);
        keeper = App::get().recovery();
    }
    void TearDown() override {
        OneModelTest::TearDown();
        RecoveryKeeperSlot::of(App::get()).reset();
    }

    // The content of the only recovery file there is.
    RecoveryContent onlyFile() {
        keeper->wait();
        const auto files = filesIn(folder_, ".zel");
        if (files.size() != 1) {
            ADD_FAILURE() << files.size() << " recovery files";
            return {};
        }
        return parseRecoveryFile(readBytes(files[0]));
    }
    bool folderEmpty() {
        keeper->wait();
        return filesIn(folder_, "").empty();
    }
    // A change of the window's model through its history.
    void change(MeshView* view) {
        const EditorMesh m = view->document().model;
        VertexList vs = m.vertices();
        vs.pop_back();
        view->commitState("Delete a point", m.vertices(vs));
    }

    // A recovery file left by a program that ended, with its lock let go.
    std::string leftBehind(const RecoveryRecord& record, const EditorMesh& model) {
        auto slot = RecoverySlot::create(folder_);
        EXPECT_FALSE(writeRecovery(*slot, RecoverySnapshot{record, model, std::nullopt, std::nullopt}));
        return slot->filePath();
    }

    std::string folder_ = (tempDir_.path() / "state/zel/recovery").string();
    RecoveryKeeper* keeper = nullptr;
    const AutosaveClock::time_point t0 = AutosaveClock::now();
};

TEST_F(RecoveryTest, KeepsAModifiedModelUntilItIsSavedOrClosed) {
    keeper->autosave(t0);
    EXPECT_TRUE(folderEmpty()) << "an unmodified model needs no recovery";

    change(v);
    const std::size_t points = v->document().model.vertices().size();
    keeper->autosave(t0);
    RecoveryContent file = onlyFile();
    EXPECT_EQ(file.record.title, "Model 1");
    EXPECT_EQ(file.record.path, std::nullopt);
    EXPECT_EQ(file.file.model.vertices().size(), points);

    // Another change waits for the interval to pass.
    change(v);
    keeper->autosave(t0 + 10s);
    EXPECT_EQ(onlyFile().file.model.vertices().size(), points);
    keeper->autosave(t0 + 30s);
    EXPECT_EQ(onlyFile().file.model.vertices().size(), points - 1);

    // Saved: the file goes at once, lock and all.
    const wxString path = dir_ + "/saved.zel";
    fileAnswers.push_back(path);
    command(wxID_SAVE);
    EXPECT_TRUE(folderEmpty());

    // Changed again and then closed without saving, after the question.
    change(v);
    keeper->autosave(t0 + 60s);
    EXPECT_EQ(onlyFile().record.path, toUtf8(path));
    closeAnswer = wxID_NO;
    command(wxID_CLOSE);
    pump();
    EXPECT_TRUE(frame->views().empty());
    EXPECT_TRUE(folderEmpty());
}

TEST_F(RecoveryTest, AWindowThatGoesWithoutItsQuestionLeavesItsWorkForTheNextStart) {
    change(v);
    keeper->autosave(t0);
    change(v);
    // The end that leaves no time writes what changed, whatever the interval.
    keeper->writeAllNow();
    const std::size_t points = v->document().model.vertices().size();
    EXPECT_EQ(onlyFile().file.model.vertices().size(), points);

    frame->removeView(v);
    v->Destroy();
    pump();
    keeper->autosave(t0 + 100s);
    keeper->wait();
    // The file stays and its lock is free for the next program.
    const RecoveryScan scan = scanRecoveryFolder(folder_);
    ASSERT_EQ(scan.found.size(), 1u);
    EXPECT_EQ(scan.found[0].content.file.model.vertices().size(), points);
}

TEST_F(RecoveryTest, RestoresAsAModifiedWindowThatSavesToItsOwnFileAndDiscards) {
    const EditorMesh model = newDocument("x").document.model;
    const EditorMesh smaller = model.vertices({model.vertices().front()});
    const wxString original = dir_ + "/pump.zel";
    ASSERT_TRUE(saveModel(toUtf8(original), model, std::nullopt, std::nullopt));
    leftBehind({"pump", toUtf8(original), 100}, smaller);
    const std::string discarded = leftBehind({"Model 4", std::nullopt, 200}, model);
    // A damaged one is reported and put aside, not offered.
    const std::string damaged = leftBehind({"cut", std::nullopt, 300}, model);
    writeBytes(damaged, readBytes(damaged).substr(0, 40));

    int shown = 0;
    keeper->showDialog = [&](RecoveryDialog& d) {
        ++shown;
        wxListCtrl* list = d.list();
        EXPECT_EQ(list->GetItemCount(), 2);
        EXPECT_EQ(list->GetItemText(0, 0), "pump");
        EXPECT_EQ(list->GetItemText(0, 1), original);
        EXPECT_EQ(list->GetItemText(1, 0), "Model 4");
        EXPECT_EQ(list->GetItemText(1, 1), "(never saved)");
        EXPECT_FALSE(list->GetItemText(1, 2).empty());
        // The second is discarded through its button, the first restored by Return.
        list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
        list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        wxCommandEvent discard(wxEVT_BUTTON, d.discardButton()->GetId());
        discard.SetEventObject(d.discardButton());
        d.discardButton()->ProcessWindowEvent(discard);
        EXPECT_EQ(d.rowsLeft(), std::vector<std::size_t>{0});
        EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
        d.Show();
        d.Raise();
        list->SetFocus();
        pump();
        wxUIActionSimulator().Char(WXK_RETURN);
        EXPECT_TRUE(waitFor([&] { return !d.IsShown(); }));
        return wxID_OK;
    };
    LogCapture log;
    const std::size_t before = frame->views().size();
    keeper->offerRecovery();
    EXPECT_EQ(shown, 1);

    // Reported, put aside, never offered again.
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].first, wxLOG_Warning);
    EXPECT_TRUE(log.messages[0].second.Contains("damaged")) << log.messages[0].second;
    EXPECT_EQ(filesIn(fs::path(folder_) / "damaged", ".zel").size(), 1u);
    EXPECT_FALSE(fs::exists(discarded));

    ASSERT_EQ(frame->views().size(), before + 1);
    MeshView* restored = frame->views().back();
    EXPECT_EQ(restored->GetTitle(), "pump*");
    EXPECT_TRUE(restored->document().modified);
    EXPECT_EQ(restored->document().path, toUtf8(original));
    EXPECT_EQ(restored->document().model, parseModelFile(modelFileText(smaller, {}, {})).model);
    // Still kept for recovery, in its file of before, until it is saved.
    keeper->autosave(t0);
    EXPECT_EQ(filesIn(folder_, ".zel").size(), 1u);
    EXPECT_EQ(onlyFile().record.title, "pump");

    restored->Activate();
    command(wxID_SAVE);
    EXPECT_TRUE(fileRequests.empty()) << "Save asked where to";
    EXPECT_EQ(loadModel(toUtf8(original))->document.model.vertices().size(), 1u);
    EXPECT_EQ(restored->GetTitle(), "pump");
    keeper->wait();
    EXPECT_TRUE(filesIn(folder_, ".zel").empty());
}

TEST_F(RecoveryTest, EscapeKeepsEverythingForTheNextStart) {
    const std::string file = leftBehind({"pump", std::nullopt, 100}, v->document().model);
    const std::size_t before = frame->views().size();
    keeper->showDialog = [&](RecoveryDialog& d) {
        d.Show();
        d.Raise();
        d.list()->SetFocus();
        pump();
        wxUIActionSimulator().Char(WXK_ESCAPE);
        EXPECT_TRUE(waitFor([&] { return !d.IsShown(); }));
        return wxID_CANCEL;
    };
    keeper->offerRecovery();
    EXPECT_EQ(frame->views().size(), before);
    EXPECT_TRUE(fs::exists(file));
    // The lock went with the offer: another start finds the file again.
    EXPECT_EQ(scanRecoveryFolder(folder_).found.size(), 1u);
}

TEST_F(RecoveryTest, NothingLeftMeansNoDialog) {
    keeper->showDialog = [](RecoveryDialog&) {
        ADD_FAILURE() << "a dialog with nothing to offer";
        return wxID_CANCEL;
    };
    keeper->offerRecovery();
    // A file another program holds is not offered either.
    auto held = RecoverySlot::create(folder_);
    ASSERT_FALSE(writeRecovery(*held, RecoverySnapshot{{"held", std::nullopt, 1}, v->document().model, {}, {}}));
    keeper->offerRecovery();
    EXPECT_TRUE(fs::exists(held->filePath()));
}

} // namespace
