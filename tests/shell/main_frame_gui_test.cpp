/*
 * Checks the main frame through the FrameTest fixture: its menus and their order, the numbering of
 * new models, opening files and the recent-file list, the Open dialog, closing modified models,
 * tiling and switching model windows, settings export and import, and the About box and start-up
 * splash. Tests drive the frame by sending menu commands or calling openFile and closeAll, then
 * pump events so queued work settles. Dialogs never appear: answers queued in fileAnswers and
 * closeAnswer stand in for the user, and each question asked is recorded in fileRequests or
 * closeQuestions so tests can check it. The three helpers read the menu bar and the open top-level
 * windows.
 */
#include <wx/aui/auibook.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/stopwatch.h>
#include <wx/wfstream.h>

#include "frame_fixture.h"
#include "support/gui/test_app.h"
#include "support/log_capture.h"
#include "zel/shell/gui/about_dialog.h"
#include "zel/shell/gui/menus.h"

using namespace zel;
using namespace zel::test;

namespace {
// Labels come back as stored, mnemonic ampersands included, so the tests compare against "&File"
// rather than "File".
std::vector<wxString> menuTitles(wxMenuBar* bar) {
    std::vector<wxString> titles;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabel(i));
    return titles;
}

// A destroyed top-level window stays in wxTopLevelWindows until idle time deletes it, so boxes
// already being deleted are skipped; otherwise a closed splash would still be counted.
std::vector<AboutDialog*> aboutBoxes() {
    std::vector<AboutDialog*> found;
    for (wxWindow* w : wxTopLevelWindows)
        if (auto* a = dynamic_cast<AboutDialog*>(w); a && !a->IsBeingDeleted())
            found.push_back(a);
    return found;
}

// The ids of a menu's items in order, wxID_SEPARATOR for each separator.
std::vector<int> itemIds(const wxMenu& menu) {
    std::vector<int> ids;
    // Only direct items are listed; submenus are not entered.
    for (const wxMenuItem* item : menu.GetMenuItems())
        ids.push_back(item->IsSeparator() ? int(wxID_SEPARATOR) : item->GetId());
    return ids;
}
} // namespace

using MainFrameTest = FrameTest;

TEST_F(MainFrameTest, HasTheMainMenusWithTheirLabelsIdsAndAccelerators) {
    wxMenuBar* bar = frame->GetMenuBar();
    EXPECT_EQ(frame->GetTitle(), "ZEL");
    EXPECT_EQ(menuTitles(bar), (std::vector<wxString>{"&File", "&Window", "&Help"}));
    EXPECT_EQ(label(bar, wxID_NEW), "&New\tCtrl-N");
    EXPECT_EQ(label(bar, wxID_OPEN), "&Open...\tCtrl-O");
    EXPECT_EQ(label(bar, wxID_EXIT), "&Exit\tCtrl-Q");
    EXPECT_EQ(label(bar, cmd::EXPORT_SETTINGS), "&Export settings...");
    EXPECT_EQ(bar->FindItem(wxID_NEW)->GetHelp(), "Create a new model");
    EXPECT_EQ(label(bar, wxID_MDI_WINDOW_TILE_VERT), "Tile vertically");
    EXPECT_EQ(label(bar, wxID_ABOUT), "&About...");
    // The frame's own menu bar, with no model open, must lack Save entirely, not just disable it.
    EXPECT_EQ(bar->FindItem(wxID_SAVE), nullptr); // only a model window saves
    EXPECT_TRUE(bar->IsEnabled(cmd::SETTINGS));
}

TEST_F(MainFrameTest, TheFileMenusOfTheFrameAndOfAModelWindowHoldTheirItemsInOrder) {
    constexpr int SEP = wxID_SEPARATOR;
    EXPECT_EQ(itemIds(*frame->fileMenu()),
              (std::vector<int>{wxID_NEW, wxID_OPEN, SEP, cmd::SETTINGS, cmd::IMPORT_SETTINGS,
                                cmd::EXPORT_SETTINGS, SEP, wxID_CLOSE, wxID_EXIT}));
    // Opening a model puts its own menu bar in force, and that bar's File menu adds Save, Save As
    // and Screenshot.
    command(wxID_NEW);
    const std::vector<int> forModel{wxID_NEW,        wxID_OPEN,          SEP,
                                    wxID_SAVE,       wxID_SAVEAS,        cmd::SETTINGS,
                                    cmd::IMPORT_SETTINGS, cmd::EXPORT_SETTINGS, SEP,
                                    cmd::SCREENSHOT, wxID_CLOSE,         wxID_EXIT};
    EXPECT_EQ(itemIds(*view(0)->fileMenu()), forModel);
    // The recent files follow one more separator, in both.
    const wxString a = writeModel("a.zel");
    // Opening a.zel adds one recent entry, and every File menu, the frame's and each model
    // window's, gets the separator and item for it.
    frame->openFile(a);
    for (wxMenu* menu : {frame->fileMenu(), view(0)->fileMenu(), view(1)->fileMenu()}) {
        const std::vector<int> ids = itemIds(*menu);
        ASSERT_GE(ids.size(), 2u);
        EXPECT_EQ(ids[ids.size() - 2], SEP);
        EXPECT_EQ(ids.back(), int(cmd::RECENT_FIRST));
    }
    // With exactly one recent file, the model window's list is the fixed items, then one
    // separator, then RECENT_FIRST.
    std::vector<int> withRecent = forModel;
    withRecent.insert(withRecent.end(), {SEP, cmd::RECENT_FIRST});
    EXPECT_EQ(itemIds(*view(1)->fileMenu()), withRecent);
}

TEST_F(MainFrameTest, NumbersNewModelsWithoutReusingTheNumberOfAClosedOne) {
    command(wxID_NEW);
    command(wxID_NEW);
    ASSERT_EQ(frame->views().size(), 2u);
    EXPECT_EQ(view(0)->GetTitle(), "Model 1");
    EXPECT_EQ(view(1)->GetTitle(), "Model 2");
    // A new model has four points and four lines and is not modified.
    EXPECT_EQ(view(0)->document().model.vertices().size(), 4u);
    EXPECT_FALSE(view(0)->document().modified);

    // Model 2 is active because it was created last, so the close command ends it.
    command(wxID_CLOSE); // the active one: Model 2
    pump();
    ASSERT_EQ(frame->views().size(), 1u);
    EXPECT_EQ(view(0)->GetTitle(), "Model 1");
    command(wxID_NEW);
    // The counter is not rewound when Model 2 closes: the next model is 3, even though 2 is free.
    EXPECT_EQ(view(1)->GetTitle(), "Model 3");
    EXPECT_TRUE(closeQuestions.empty()); // unmodified models close without asking
}

TEST_F(MainFrameTest, OpeningAFileThatIsOpenActivatesItsWindow) {
    const wxString a = writeModel("a.zel");
    const wxString b = writeModel("b.zel", 5);
    frame->openFile(a);
    frame->openFile(b);
    ASSERT_EQ(frame->views().size(), 2u);
    EXPECT_EQ(frame->activeView(), view(1));

    // The file is already open, so no third window appears and its window, view(0), becomes
    // active.
    frame->openFile(a);
    EXPECT_EQ(frame->views().size(), 2u);
    EXPECT_EQ(frame->activeView(), view(0));
    // A path written another way is made absolute and plain before it is compared.
    frame->openFile(dir_ + "/./b.zel");
    EXPECT_EQ(frame->views().size(), 2u);
    EXPECT_EQ(frame->activeView(), view(1));
}

TEST_F(MainFrameTest, AFileThatFailsToLoadLeavesNoWindowAndNoRecentEntryAndIsNamed) {
    const wxString bad = dir_ + "/broken.zel";
    // A JSON document cut off mid-array, so parsing fails rather than reading fails.
    wxFile(bad, wxFile::write).Write("{ \"vertices\": [ ");
    LogCapture log;
    frame->openFile(bad);
    frame->openFile(dir_ + "/missing.zel");
    EXPECT_TRUE(frame->views().empty());
    // Neither failure adds a recent entry, so a bad path never reaches the menu.
    EXPECT_TRUE(App::get().settings()->recentFiles.empty());
    // The reasons end up in one box: each names its file.
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 2u);
    // rfind(prefix, 0) == 0 tests only that the message starts with the heading, path and line
    // number; the parser's own wording after that is left free.
    EXPECT_EQ(errors[0].rfind(toUtf8("Could not load model:\n" + bad + ": * Line 1"), 0), 0u) << errors[0];
    EXPECT_EQ(errors[1], toUtf8("Could not load model:\n" + dir_ + "/missing.zel: could not read the file: No such file or directory"));

    // A recent file that has gone since says which one it was.
    updateSettings([this](Settings& s) { s.recentFiles = {dir_ + "/gone.zel"}; });
    // The File menu is rebuilt by hand so RECENT_FIRST points at the gone file before the command
    // is sent.
    frame->rebuildFileMenu();
    command(cmd::RECENT_FIRST);
    EXPECT_TRUE(frame->views().empty());
    ASSERT_EQ(log.errors().size(), 3u);
    EXPECT_EQ(log.errors()[2], toUtf8("Could not load model:\n" + dir_ + "/gone.zel: could not read the file: No such file or directory"));
}

TEST_F(MainFrameTest, RecentFilesMoveToTheFrontAndTheMenuShowsTen) {
    // Twelve entries, old0 to old11, more than the menu's ten.
    updateSettings([this](Settings& s) {
        for (int i = 0; i < 12; ++i)
            s.recentFiles.push_back(wxString::Format("%s/old%d.zel", dir_, i));
    });
    const wxString again = writeModel("old5.zel");
    // writeModel gives the same path as the entry old5, so opening it moves that entry to the
    // front instead of adding a thirteenth.
    frame->openFile(again);

    const auto& recent = App::get().settings()->recentFiles;
    EXPECT_EQ(recent.size(), 12u);
    EXPECT_EQ(recent.front(), again);
    EXPECT_EQ(std::count(recent.begin(), recent.end(), again), 1);

    // The list is now old5, old0 to old4, old6 to old11; the menu shows the first ten, old5
    // through old9, and leaves out old10 and old11.
    for (wxMenu* menu : {frame->fileMenu(), view(0)->fileMenu()}) {
        EXPECT_EQ(menu->FindItem(cmd::RECENT_FIRST)->GetItemLabel(), "old5.zel");
        EXPECT_EQ(menu->FindItem(cmd::RECENT_FIRST + 1)->GetItemLabel(), "old0.zel");
        EXPECT_NE(menu->FindItem(cmd::RECENT_LAST), nullptr);
        int recentItems = 0;
        for (wxMenuItem* item : menu->GetMenuItems())
            recentItems += item->GetId() >= cmd::RECENT_FIRST && item->GetId() <= cmd::RECENT_LAST;
        EXPECT_EQ(recentItems, 10);
    }
}

TEST_F(MainFrameTest, ARecentFileItemOpensItsEntryAndAnItemBeyondTheListDoesNothing) {
    const wxString a = writeModel("a.zel");
    const wxString b = writeModel("b.zel", 1);
    updateSettings([&](Settings& s) { s.recentFiles = {a, b}; });
    frame->rebuildFileMenu();

    // The second item stands for b; opening it moves b ahead of a.
    command(cmd::RECENT_FIRST + 1);
    ASSERT_EQ(frame->views().size(), 1u);
    EXPECT_EQ(view(0)->GetTitle(), "b");
    EXPECT_EQ(App::get().settings()->recentFiles, (std::vector<wxString>{b, a}));
    // Only two entries exist, so the sixth slot refers to nothing and no window opens.
    command(cmd::RECENT_FIRST + 5);
    EXPECT_EQ(frame->views().size(), 1u);
}

TEST_F(MainFrameTest, OpenRemembersTheFolderAndACancelledDialogChangesNothing) {
    const wxString a = writeModel("a.zel");
    // The first Open is cancelled (nullopt); the second picks a.
    fileAnswers = {std::nullopt, a};
    command(wxID_OPEN);
    EXPECT_TRUE(frame->views().empty());
    // A cancelled dialog leaves the remembered folder empty.
    EXPECT_EQ(App::get().settings()->lastOpenDir, wxString());

    command(wxID_OPEN);
    ASSERT_EQ(frame->views().size(), 1u);
    EXPECT_EQ(App::get().settings()->lastOpenDir, dir_);
    ASSERT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests[0].message, "Open");
    EXPECT_EQ(fileRequests[1].defaultDir, wxString()) << "asked before the first choice";
    EXPECT_EQ(fileRequests[0].style, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

// Both models are made modified, so closing either needs the user's answer.
TEST_F(MainFrameTest, ExitWithTwoModifiedModelsAsksForTheFirstAndCancelKeepsBoth) {
    command(wxID_NEW);
    command(wxID_NEW);
    for (MeshView* v : frame->views())
        v->commitState("Move", v->document().model.selectedVertices({"1"}).pivot(
                                   {Length(1, LengthUnit::M), {}, {}}));
    // Cancelling the first question stops the exit: the second model is never asked about and the
    // frame stays open.
    closeAnswer = wxID_CANCEL;
    command(wxID_EXIT);
    ASSERT_EQ(closeQuestions.size(), 1u);
    EXPECT_EQ(closeQuestions[0], view(0));
    EXPECT_EQ(frame->views().size(), 2u);
    EXPECT_TRUE(frame->IsShown());

    // Not saving either closes both, and the frame with them.
    closeAnswer = wxID_NO;
    // Answering "no" to each question closes all models without saving, and closeAll returns true.
    EXPECT_TRUE(frame->closeAll());
    EXPECT_TRUE(frame->views().empty());
}

TEST_F(MainFrameTest, TileShowsTwoModelsSideBySideAndCascadeJoinsThemAgain) {
    frame->openFile(writeModel("left.zel"));
    frame->openFile(writeModel("right.zel", 2));
    pump();
    // Tabbed: one model is hidden behind the other.
    EXPECT_NE(view(0)->IsShownOnScreen(), view(1)->IsShownOnScreen());

    command(wxID_MDI_WINDOW_TILE_VERT);
    pump();
    ASSERT_TRUE(view(0)->IsShownOnScreen());
    ASSERT_TRUE(view(1)->IsShownOnScreen());
    wxRect r0 = view(0)->GetScreenRect();
    wxRect r1 = view(1)->GetScreenRect();
    EXPECT_FALSE(r0.Intersects(r1));
    EXPECT_LT(r0.GetRight(), r1.GetLeft()) << "the first model on the left";
    EXPECT_GT(r0.width, 300);
    EXPECT_NEAR(r0.width, r1.width, 20);
    EXPECT_EQ(r0.y, r1.y);
    // Each model was fitted to the whole frame; now it fits its own part.
    EXPECT_TRUE(fitsItsCanvas(view(0)));
    EXPECT_TRUE(fitsItsCanvas(view(1)));
    // Kept as a test artefact: what the user sees with two models tiled.
    wxExecute("/usr/bin/import -window root tiled_two_models.png", wxEXEC_SYNC);

    command(wxID_MDI_WINDOW_TILE_HORZ);
    pump();
    r0 = view(0)->GetScreenRect();
    r1 = view(1)->GetScreenRect();
    EXPECT_LT(r0.GetBottom(), r1.GetTop()) << "one above the other";
    EXPECT_EQ(r0.x, r1.x);

    command(wxID_MDI_WINDOW_CASCADE);
    pump();
    // Cascade brings back the tabbed layout: both windows get the same rectangle, and only one is
    // visible.
    EXPECT_NE(view(0)->IsShownOnScreen(), view(1)->IsShownOnScreen());
    EXPECT_EQ(view(0)->GetScreenRect(), view(1)->GetScreenRect());
}

TEST_F(MainFrameTest, TileGivesEveryModelAnEqualShareInTheOrderTheyWereOpened) {
    command(wxID_NEW);
    // Tiling a single model leaves it visible in the whole area.
    command(wxID_MDI_WINDOW_TILE_VERT); // one model: nothing to split
    pump();
    EXPECT_TRUE(view(0)->IsShownOnScreen());
    for (int i = 0; i < 2; ++i)
        command(wxID_NEW);
    const auto rects = [this] {
        std::vector<wxRect> r;
        for (MeshView* v : frame->views()) {
            EXPECT_TRUE(v->IsShownOnScreen());
            r.push_back(v->GetScreenRect());
        }
        return r;
    };
    // Tiling again after tiling the other way starts from one row of tabs each time.
    for (int id :
         {wxID_MDI_WINDOW_TILE_VERT, wxID_MDI_WINDOW_TILE_HORZ, wxID_MDI_WINDOW_TILE_VERT}) {
        command(id);
        pump();
        const auto r = rects();
        // views() keeps opening order, so each window must lie wholly right of, or below, the one
        // before it, with sizes within 30 pixels of the first.
        for (std::size_t i = 1; i < r.size(); ++i) {
            if (id == wxID_MDI_WINDOW_TILE_VERT) {
                EXPECT_LE(r[i - 1].GetRight(), r[i].GetLeft());
                EXPECT_NEAR(r[i].width, r[0].width, 30);
            } else {
                EXPECT_LE(r[i - 1].GetBottom(), r[i].GetTop());
                EXPECT_NEAR(r[i].height, r[0].height, 30);
            }
        }
    }
}

TEST_F(MainFrameTest, NextAndPreviousWrapAround) {
    for (int i = 0; i < 3; ++i)
        command(wxID_NEW);
    // The model created last is active.
    EXPECT_EQ(frame->activeView(), view(2));
    // Next from the last window wraps to the first, and Previous from the first wraps back to the
    // last.
    command(wxID_MDI_WINDOW_NEXT);
    EXPECT_EQ(frame->activeView(), view(0));
    command(wxID_MDI_WINDOW_PREV);
    EXPECT_EQ(frame->activeView(), view(2));
    command(wxID_MDI_WINDOW_PREV);
    EXPECT_EQ(frame->activeView(), view(1));
    // The menu bar follows the active model window.
    EXPECT_EQ(frame->GetMenuBar(), view(1)->GetMenuBar());
}

TEST_F(MainFrameTest, ExportedSettingsImportBack) {
    updateSettings([](Settings& s) {
        s.gridColor = {1, 2, 3};
        s.lengthUnit = LengthUnit::MM;
        s.recentFiles = {"/somewhere/a.zel"};
    });
    const wxString ini = dir_ + "/exported.ini";
    fileAnswers = {ini};
    // The single queued answer is the path to export to; the dialog must be a save dialog that
    // asks before overwriting.
    command(cmd::EXPORT_SETTINGS);
    ASSERT_TRUE(wxFileExists(ini));
    EXPECT_EQ(fileRequests.back().style, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);

    // Settings are reset to defaults first, so the values checked below can only have come from
    // the file.
    App::get().setSettings(Settings{});
    fileAnswers = {ini};
    command(cmd::IMPORT_SETTINGS);
    const SettingsPtr back = App::get().settings();
    EXPECT_EQ(back->gridColor, (Color{1, 2, 3}));
    EXPECT_EQ(back->lengthUnit, LengthUnit::MM);
    EXPECT_EQ(back->recentFiles, std::vector<wxString>{"/somewhere/a.zel"});
    // Importing also rebuilds the File menu from the imported recent list.
    EXPECT_EQ(frame->fileMenu()->FindItem(cmd::RECENT_FIRST)->GetItemLabel(), "a.zel");
}

TEST_F(MainFrameTest, AboutIsModelessAndAnEarlierOneMakesWayForTheNewOne) {
    command(wxID_ABOUT);
    pump();
    auto boxes = aboutBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->IsShown());
    EXPECT_FALSE(boxes[0]->IsModal());
    // An About box opened from the menu is not the timed start-up splash.
    EXPECT_FALSE(boxes[0]->splashTimerRunning());

    // The second command replaces the first box, so only one box is left standing.
    command(wxID_ABOUT);
    pump();
    boxes = aboutBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->IsShown());
}

// At start the model windows of the command line come first; the About splash and the large
// sizes of the frame's icon wait until a model has been drawn, and without a model come at once.
TEST_F(MainFrameTest, TheStartUpSplashAndLargeIconsFollowTheFirstDrawnModel) {
    TestApp& app = TestApp::get();
    frame->openFile(writeModel("a.zel"));
    frame->openFile(writeModel("b.zel", 1));
    ASSERT_EQ(frame->views().size(), 2u);
    EXPECT_EQ(frame->GetIcons().GetIconCount(), 2u);
    // forgetFinishedStartUp clears the record that start-up finished, so
    // finishStartUpAfterFirstPaint waits again for the first paint.
    app.forgetFinishedStartUp();
    app.finishStartUpAfterFirstPaint();
    EXPECT_TRUE(aboutBoxes().empty()) << "the splash came before any model was drawn";

    // The repaint is the first paint; the loop pumps events until the splash appears, for at most
    // five seconds.
    view(1)->canvas()->Refresh();
    for (wxStopWatch w; aboutBoxes().empty() && w.Time() < 5000;)
        pump();
    auto boxes = aboutBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->IsShown());
    EXPECT_TRUE(boxes[0]->splashTimerRunning());
    // The frame's icons grow from two sizes to seven; FALLBACK_NONE makes the check fail unless an
    // exact 256-pixel icon is present.
    EXPECT_EQ(frame->GetIcons().GetIconCount(), 7u);
    EXPECT_TRUE(frame->GetIcons().GetIcon(wxSize(256, 256), wxIconBundle::FALLBACK_NONE).IsOk());
    // Drawing again, or another window, shows no second splash.
    view(0)->canvas()->Refresh();
    view(1)->canvas()->Refresh();
    pump();
    EXPECT_EQ(aboutBoxes().size(), 1u);
    boxes[0]->Destroy();
    pump();

    // With no model left there is nothing to wait for, so the splash comes at once, with no pump
    // in between.
    frame->closeAll();
    pump();
    app.forgetFinishedStartUp();
    app.finishStartUpAfterFirstPaint();
    boxes = aboutBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0]->IsShown());
    boxes[0]->Destroy();
}

TEST_F(MainFrameTest, AFrameDestroyedWithModelsInsideTakesThemAlongWithoutAsking) {
    auto* other = new MainFrame;
    // The second frame shares the test's prompts, so any close question it asked would land in
    // closeQuestions.
    other->prompts = frame->prompts;
    other->Show();
    other->newModel();
    other->newModel();
    MeshView* modified = other->views().back();
    modified->commitState("Move",
                          modified->document().model.pivot({Length(1, LengthUnit::M), {}, {}}));
    auto running = std::make_shared<ScriptedAction>(modified, modified->document().model, "Busy");
    modified->startAction(running);
    pump();
    // Destroying the frame, unlike closing it, asks nothing even though a model is modified, and
    // ends the running action.
    other->Destroy();
    pump();
    EXPECT_TRUE(closeQuestions.empty());
    EXPECT_EQ(running->state(), Action::State::DEINITIALIZED);
}
