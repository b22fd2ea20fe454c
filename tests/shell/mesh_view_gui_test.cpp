/*
 * Drives a model window in the shared frame fixture through its menus, toolbar, canvas events and
 * command dispatch, and checks the document, its undo history, the settings and the files written
 * to a temporary folder. ScriptedAction objects are started on the window, receive its clicks and
 * repaints, and are then accepted or rejected; that is when history entries and menu states
 * change. The clickPoint helper projects a vertex with the canvas's current projection and sends a
 * synthetic left-button press there, so selection needs no real mouse. Dialog answers come from
 * the fixture's queues, so a test fills closeAnswer or fileAnswers before the command that asks.
 */
#include <thread>

#include <wx/image.h>
#include <wx/toolbar.h>

#include "frame_fixture.h"
#include "zel/display/gui/canvas.h"
#include "zel/shell/gui/menus.h"

using namespace zel;
using namespace zel::test;

namespace {
// Returns a mesh whose first vertex lies dx metres further along x, built through the const
// vertices setter. The fixture's first point starts at x = 1 m, so moved(m, 1) puts it at 2 m,
// which the redo check below relies on.
EditorMesh moved(const EditorMesh& m, double dx) {
    VertexList vs = m.vertices();
    vs.front().x = vs.front().x + Length(dx, LengthUnit::M);
    return m.vertices(vs);
}

// A click of the left button on the canvas at a model point's place on the screen.
void clickPoint(MeshView* v, const std::string& id, bool ctrl) {
    // The projection is read once so the click lands where the canvas draws the point now; screen
    // coordinates are truncated to whole pixels, so 120.7 becomes 120.
    const Project p = v->canvas()->getProject();
    for (const Vertex& vertex : v->document().model.vertices()) {
        if (vertex.id != id)
            continue;
        const glm::vec2 s = p.project(vertexPosition(vertex));
        wxMouseEvent e(wxEVT_LEFT_DOWN);
        e.SetPosition(wxPoint(static_cast<int>(s.x), static_cast<int>(s.y)));
        e.SetLeftDown(true);
        e.SetControlDown(ctrl);
        e.SetEventObject(v->canvas());
        // Processed directly by the canvas's handlers, with no real mouse or focus. Returning here
        // means a second vertex with the same id gets no second click.
        v->canvas()->ProcessWindowEvent(e);
        return;
    }
    // Reached only when no vertex has the id; the test keeps running, so later checks still report
    // what happened.
    ADD_FAILURE() << "no point " << id;
}
} // namespace

class MeshViewTest : public OneModelTest {};

TEST_F(MeshViewTest, HasTheModelMenusInOrderWithTheirLabelsAndAccelerators) {
    wxMenuBar* bar = v->GetMenuBar();
    ASSERT_EQ(frame->GetMenuBar(), bar);
    std::vector<wxString> titles;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        titles.push_back(bar->GetMenuLabel(i));
    EXPECT_EQ(titles, (std::vector<wxString>{"&File", "&Edit", "&Select", "&Ref", "A&nimate",
                                             "&View", "&Window", "&Help"}));
    EXPECT_EQ(label(bar, wxID_SAVEAS), "Save &as...\tCtrl-Shift-S");
    EXPECT_EQ(label(bar, cmd::SCREENSHOT), "Take screens&hot...\tH");
    EXPECT_EQ(label(bar, cmd::SELECT_MORE), "&More\tCtrl-+");
    EXPECT_EQ(label(bar, cmd::SELECT_LESS), "&Less\tCtrl--");
    EXPECT_EQ(label(bar, cmd::DELETE_DIRS), "Delete d&irections\tShift-Del");
    EXPECT_EQ(label(bar, cmd::ADD_SPHERE), "&Sphere...\tShift-S");
    // The accelerators the labels name are the ones the toolkit reads from them.
    struct Accel {
        int id;
        int flags;
        int key;
    };
    // Each entry pairs a command with the modifier flags and key code the toolkit must parse from
    // the label's text, so a label whose accelerator part is misspelt fails here.
    for (const Accel& a :
         {Accel{cmd::SELECT_MORE, wxACCEL_CTRL, '+'}, Accel{cmd::SELECT_LESS, wxACCEL_CTRL, '-'},
          Accel{cmd::DELETE_DIRS, wxACCEL_SHIFT, WXK_DELETE},
          Accel{cmd::PLAY, wxACCEL_NORMAL, WXK_SPACE}, Accel{cmd::SCREENSHOT, wxACCEL_NORMAL, 'H'},
          Accel{wxID_SAVEAS, wxACCEL_CTRL | wxACCEL_SHIFT, 'S'}}) {
        // GetAccel returns a newly allocated entry, or null when the label names no accelerator;
        // the unique_ptr frees it, and the ASSERT stops the loop before a null is dereferenced.
        std::unique_ptr<wxAcceleratorEntry> entry(bar->FindItem(a.id)->GetAccel());
        ASSERT_TRUE(entry) << a.id;
        EXPECT_EQ(entry->GetFlags(), a.flags) << a.id;
        EXPECT_EQ(entry->GetKeyCode(), a.key) << a.id;
    }
    EXPECT_EQ(bar->FindItem(cmd::AUTOSCALE)->GetHelp(),
              "Automatically scale the model to fit inside the window");
    // Commands whose dialogs come later are there and disabled; the view's own work.
    for (int id :
         {int(cmd::PLAY)})
        EXPECT_FALSE(bar->IsEnabled(id)) << id;
    // These are enabled while no action runs; the undo test below checks that VERTICES goes off
    // once one starts.
    for (int id : {int(wxID_SAVE), int(cmd::SETTINGS), int(cmd::SCREENSHOT), int(cmd::AUTOSCALE),
                   int(cmd::SHOW_GRID), int(cmd::ADD_BOX), int(cmd::SELECT_ALL_VERTICES), int(cmd::PIVOT_MOVE),
                   int(cmd::VERTICES), int(cmd::EDGES), int(cmd::DIRS), int(cmd::ANIM_FREQS)})
        EXPECT_TRUE(bar->IsEnabled(id)) << id;

    // The toolbar in its order.
    wxToolBar* tb = v->toolBar();
    EXPECT_EQ(tb->GetName(), "toolbar");
    // There are 23 slots: 19 tools and 4 separators. Separators are matched by kind, because they
    // carry no command id of their own.
    const std::vector<int> order{wxID_NEW,
                                 wxID_OPEN,
                                 wxID_SAVE,
                                 wxID_SAVEAS,
                                 wxID_CLOSE,
                                 cmd::SETTINGS,
                                 wxID_SEPARATOR,
                                 cmd::ANIM_FREQS,
                                 wxID_SEPARATOR,
                                 cmd::PLAY,
                                 cmd::STOP,
                                 cmd::ANIMATION_CONTROLS,
                                 cmd::AUTOSCALE,
                                 wxID_SEPARATOR,
                                 cmd::TOOL_SHOW_VERTICES,
                                 cmd::TOOL_SHOW_EDGES,
                                 cmd::TOOL_SHOW_DIRS,
                                 cmd::TOOL_SHOW_GRID,
                                 cmd::TOOL_SHOW_AXES,
                                 cmd::TOOL_SHOW_PIVOT,
                                 wxID_SEPARATOR,
                                 cmd::TOOL_SHOW_VERTEX_LABELS,
                                 cmd::TOOL_SHOW_DIR_LABELS};
    // The count is checked first so GetToolByPos never reads past the end when a tool is missing.
    ASSERT_EQ(static_cast<std::size_t>(tb->GetToolsCount()), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        const wxToolBarToolBase* t = tb->GetToolByPos(static_cast<int>(i));
        if (order[i] == wxID_SEPARATOR)
            EXPECT_TRUE(t->IsSeparator()) << i;
        else
            EXPECT_EQ(t->GetId(), order[i]) << i;
    }
    EXPECT_EQ(tb->FindById(cmd::TOOL_SHOW_PIVOT)->GetShortHelp(), "Show pivot");
}

TEST_F(MeshViewTest, AnActionThatChangesNothingAddsNoHistoryEntry) {
    // Built on the current model, so accepting it yields a model equal to the one already there.
    auto same = std::make_shared<ScriptedAction>(v, v->document().model, "Nothing");
    v->startAction(same);
    same->accept();
    EXPECT_TRUE(v->document().undo.empty());
    EXPECT_FALSE(v->document().modified);
    EXPECT_EQ(same->deinitialized, 1);
    EXPECT_EQ(v->currentAction(), nullptr);

    // Equal in value counts, not equal in bytes: 1 m is 1000 mm.
    VertexList vs = v->document().model.vertices();
    // Converting to mm keeps the value (1 m becomes 1000 mm), so the commit compares equal, and
    // neither a history entry nor a title asterisk appears.
    vs.front().x = vs.front().x.to(LengthUnit::MM);
    v->commitState("Units only", v->document().model.vertices(vs));
    EXPECT_TRUE(v->document().undo.empty());
    EXPECT_EQ(v->GetTitle(), "Model 1");
}

TEST_F(MeshViewTest, TheUndoLabelNamesTheChangeAndIsDisabledWhenEmptyOrBusy) {
    wxMenuBar* bar = v->GetMenuBar();
    EXPECT_EQ(label(bar, wxID_UNDO), "Undo");
    EXPECT_FALSE(bar->IsEnabled(wxID_UNDO));

    // After this commit the undo label carries the change's name, and the title gains an asterisk
    // for the unsaved change.
    v->commitState("Move points", moved(v->document().model, 1));
    EXPECT_EQ(label(bar, wxID_UNDO), "&Undo Move points\tCtrl-Z");
    EXPECT_TRUE(bar->IsEnabled(wxID_UNDO));
    EXPECT_EQ(v->GetTitle(), "Model 1*");

    // Its preview moves the point a further 2 m, to 4 m. It is rejected below, so that value never
    // reaches the document.
    auto busy = std::make_shared<ScriptedAction>(v, moved(v->document().model, 2), "Scale");
    v->startAction(busy);
    EXPECT_FALSE(bar->IsEnabled(wxID_UNDO));
    EXPECT_FALSE(bar->IsEnabled(cmd::VERTICES));

    // Undo while the action runs rejects it, then undoes the last committed change.
    command(wxID_UNDO);
    EXPECT_EQ(busy->state(), Action::State::DEINITIALIZED);
    EXPECT_EQ(v->currentAction(), nullptr);
    EXPECT_EQ(label(bar, wxID_UNDO), "Undo");
    EXPECT_FALSE(bar->IsEnabled(wxID_UNDO));
    EXPECT_EQ(label(bar, wxID_REDO), "&Redo Move points\tCtrl-Y");
    EXPECT_TRUE(bar->IsEnabled(wxID_REDO));
    // With nothing left to undo, the edited model equals the stored current state.
    EXPECT_EQ(v->document().model, v->document().current.model);

    command(wxID_REDO);
    EXPECT_EQ(label(bar, wxID_REDO), "Redo");
    // Redo restores the committed move, putting x at 2 m rather than the 4 m of the rejected
    // preview.
    EXPECT_EQ(v->document().model.vertices().front().x, Length(2, LengthUnit::M));
}

TEST_F(MeshViewTest, StartingAnActionAcceptsTheRunningOneFirst) {
    auto first = std::make_shared<ScriptedAction>(v, moved(v->document().model, 1), "First");
    auto second = std::make_shared<ScriptedAction>(v, moved(v->document().model, 5), "Second");
    v->startAction(first);
    v->startAction(second);
    // Starting the second action accepted the first, so the history entry bears the first one's
    // name before the second runs.
    EXPECT_EQ(first->state(), Action::State::DEINITIALIZED);
    EXPECT_EQ(v->document().current.name, "First");
    EXPECT_EQ(v->currentAction(), second);
    // While it runs, the canvas shows and picks in its preview.
    EXPECT_EQ(v->shownModel(), second->result());
    second->reject();
    // Rejecting the second action leaves only the first action's entry.
    EXPECT_EQ(v->document().undo.size(), 1u);
    EXPECT_EQ(v->currentAction(), nullptr);
}

TEST_F(MeshViewTest, UndoSetsTheModifiedFlagEvenBackAtTheSavedState) {
    const wxString path = dir_ + "/saved.zel";
    v->commitState("Move", moved(v->document().model, 1));
    // Saving clears the flag, names the window after the file without its extension, and puts the
    // path first among the recent files.
    ASSERT_TRUE(v->saveTo(path));
    EXPECT_FALSE(v->document().modified);
    EXPECT_EQ(v->GetTitle(), "saved");
    EXPECT_EQ(App::get().settings()->recentFiles.front(), path);

    v->commitState("Move again", moved(v->document().model, 1));
    // Undo returns the model to the state that was saved, yet the flag is set again rather than
    // compared with the saved model.
    command(wxID_UNDO);
    EXPECT_TRUE(v->document().modified);
    EXPECT_EQ(v->GetTitle(), "saved*");
}

TEST_F(MeshViewTest, AClickOnASelectedPointClearsTheSelectionAndWithCtrlRemovesOnlyThatPoint) {
    // The plain click selects point 1; the Ctrl clicks then add points 2 and 3.
    clickPoint(v, "1", false);
    clickPoint(v, "2", true);
    clickPoint(v, "3", true);
    EXPECT_EQ(v->document().model.selectedVertices(), (NameSet{"1", "2", "3"}));
    // Selecting by clicking is not a change of the file.
    EXPECT_FALSE(v->document().modified);
    EXPECT_TRUE(v->document().undo.empty());

    // Ctrl on a selected point removes only that point; the plain click on the selected point 3
    // then empties the whole selection.
    clickPoint(v, "2", true);
    EXPECT_EQ(v->document().model.selectedVertices(), (NameSet{"1", "3"}));
    clickPoint(v, "3", false);
    EXPECT_TRUE(v->document().model.selectedVertices().empty());

    // A click with nothing under it clears the selection.
    clickPoint(v, "4", false);
    // Once point 4 is selected, pixel (2, 2) has no point under it; this event carries no Ctrl
    // flag.
    wxMouseEvent e(wxEVT_LEFT_DOWN);
    e.SetPosition(wxPoint(2, 2));
    v->canvas()->ProcessWindowEvent(e);
    EXPECT_TRUE(v->document().model.selectedVertices().empty());
}

TEST_F(MeshViewTest, ClicksGoToTheRunningActionInstead) {
    auto action = std::make_shared<ScriptedAction>(v, v->document().model, "Pick");
    v->startAction(action);
    clickPoint(v, "1", false);
    // The action receives exactly one click, and the document's selection stays empty.
    EXPECT_EQ(action->clicks.size(), 1u);
    EXPECT_TRUE(v->document().model.selectedVertices().empty());
    action->reject();
}

TEST_F(MeshViewTest, SaveThenCancelInTheSaveDialogKeepsTheWindow) {
    v->commitState("Move", moved(v->document().model, 1));
    // The close question is answered with Save, and the single empty file answer cancels the Save
    // as dialog that follows.
    closeAnswer = wxID_YES;
    fileAnswers = {std::nullopt};
    command(wxID_CLOSE);
    pump();
    // Cancelling keeps the window open and the document still modified.
    ASSERT_EQ(frame->views().size(), 1u);
    EXPECT_TRUE(v->document().modified);
    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].message, "Save as");
    EXPECT_EQ(fileRequests[0].defaultFile, "Model 1");

    // The tab's close button and the frame's close event ask the same question.
    EXPECT_FALSE(v->Close());
    // Close() is refused while the change is unsaved, and it counts as a second question.
    EXPECT_EQ(closeQuestions.size(), 2u);

    // Saving under a name then closes it.
    fileAnswers = {dir_ + "/kept.zel"};
    command(wxID_CLOSE);
    pump();
    EXPECT_TRUE(frame->views().empty());
    // This time the answer is a path: the file is written, the window closes, and its folder is
    // remembered.
    EXPECT_TRUE(wxFileExists(dir_ + "/kept.zel"));
    EXPECT_EQ(App::get().settings()->lastSaveDir, dir_);
}

TEST_F(MeshViewTest, ASaveThatCannotBeWrittenKeepsTheModifiedFlag) {
    v->commitState("Move", moved(v->document().model, 1));
    // The folder does not exist, so the write fails.
    fileAnswers = {dir_ + "/no/such/folder/x.zel"};
    command(wxID_SAVE);
    EXPECT_TRUE(v->document().modified);
    // No path is taken on, so a later Save asks again, and the failed path does not reach the
    // recent files.
    EXPECT_FALSE(v->document().path);
    EXPECT_TRUE(App::get().settings()->recentFiles.empty());
}

TEST_F(MeshViewTest, AScreenshotIsDrawnWithTheFastContextEvenInNiceStyle) {
    // NICE makes on-screen painting use the nice context; the recorder logs for each draw whether
    // the fast one was used.
    updateSettings([](Settings& s) { s.renderStyle = Settings::RenderStyle::NICE; });
    auto recorder = std::make_shared<ScriptedAction>(v, v->document().model, "Look");
    v->startAction(recorder);
    v->canvas()->Refresh();
    v->canvas()->Update();
    pump();
    ASSERT_FALSE(recorder->drawnFast.empty());
    EXPECT_FALSE(recorder->drawnFast.back()) << "the screen is painted with the nice context";

    const wxString png = dir_ + "/shot.png";
    fileAnswers = {png};
    command(cmd::SCREENSHOT);
    // The screenshot repaints through the fast context, which leaves true as the last record.
    EXPECT_TRUE(recorder->drawnFast.back());
    EXPECT_EQ(fileRequests.back().defaultFile, "screenshot Model 1.png");
    EXPECT_EQ(App::get().settings()->lastScreenshotSaveDir, dir_);
    wxImage image;
    ASSERT_TRUE(image.LoadFile(png, wxBITMAP_TYPE_PNG));
    // The saved image has the canvas client size, pixel for pixel.
    EXPECT_EQ(image.GetSize(), v->canvas()->GetClientSize());
    // The background colour of the settings fills the corner.
    EXPECT_EQ(image.GetRed(0, image.GetHeight() - 1), 255);
    recorder->reject();
}

// The canvas paints into a buffer in memory, so in the anti-aliased style a large model's lines
// and markers are drawn on two bands of rows at once where there are two cores.
TEST_F(MeshViewTest, TheScreenIsPaintedOnTwoBandsInNiceStyle) {
    updateSettings([](Settings& s) { s.renderStyle = Settings::RenderStyle::NICE; });
    VertexList points;
    EdgeList lines;
    // A 30 by 30 grid gives 900 points. Edges join each point to its neighbour at i - 1, giving 29
    // × 30 = 870 edges, and z grows as 0.1·i·j up to 84.1 m.
    constexpr int SIDE = 30;
    const auto name = [](int i, int j) { return "g" + std::to_string(i) + "_" + std::to_string(j); };
    for (int i = 0; i < SIDE; ++i) {
        for (int j = 0; j < SIDE; ++j) {
            points.push_back(Vertex{name(i, j), Length(i, LengthUnit::M), Length(j, LengthUnit::M),
                                    Length(0.1 * i * j, LengthUnit::M), std::nullopt});
            if (i > 0)
                lines.push_back(Edge{name(i - 1, j), name(i, j), std::nullopt, std::nullopt});
        }
    }
    const EditorMesh grid = EditorMesh().vertices(std::move(points)).edges(std::move(lines));
    auto recorder = std::make_shared<ScriptedAction>(v, grid, "Look");
    v->startAction(recorder);
    // Autoscaling on the grid makes the whole mesh fill the canvas before it is painted.
    v->canvas()->autoscale(grid);
    v->canvas()->Refresh();
    v->canvas()->Update();
    pump();
    ASSERT_FALSE(recorder->drawnInBands.empty()) << "the screen is painted with the nice context";
    EXPECT_GE(v->canvas()->GetClientSize().y, 256);
    // Bands are expected exactly when at least two hardware threads are reported. With one, or
    // with 0 when the count is unknown, painting stays on one band.
    EXPECT_EQ(recorder->drawnInBands.back(), std::thread::hardware_concurrency() >= 2);
    recorder->reject();
}

TEST_F(MeshViewTest, ViewTogglesStayInStepBetweenMenuAndToolbar) {
    wxMenuBar* bar = v->GetMenuBar();
    wxToolBar* tb = v->toolBar();
    EXPECT_TRUE(bar->IsChecked(cmd::SHOW_EDGES));
    EXPECT_TRUE(tb->GetToolState(cmd::TOOL_SHOW_EDGES));
    EXPECT_FALSE(bar->IsChecked(cmd::SHOW_VERTEX_LABELS));
    EXPECT_FALSE(tb->GetToolState(cmd::TOOL_SHOW_GRID));

    // The second argument sets the menu item's check state; unchecking it clears the flag, and the
    // tool follows.
    command(cmd::SHOW_EDGES, false);
    EXPECT_FALSE(v->flags().showEdges);
    EXPECT_FALSE(tb->GetToolState(cmd::TOOL_SHOW_EDGES));

    // The reverse direction: pressing a tool updates the flag and the matching menu item.
    tool(v, cmd::TOOL_SHOW_VERTEX_LABELS, true);
    EXPECT_TRUE(v->flags().showVertexLabels);
    EXPECT_TRUE(bar->IsChecked(cmd::SHOW_VERTEX_LABELS));
    tool(v, cmd::TOOL_SHOW_GRID, true);
    EXPECT_TRUE(bar->IsChecked(cmd::SHOW_GRID));
    EXPECT_TRUE(v->flags().showGrid);
    // The flags belong to the window: another model window keeps its own.
    command(wxID_NEW);
    // The new window, view(1), still shows edges even though the first window turned them off.
    EXPECT_TRUE(view(1)->flags().showEdges);
}

TEST_F(MeshViewTest, ShowToolbarIsStoredInTheSettings) {
    EXPECT_TRUE(v->toolBar()->IsShown());
    // Unlike the view flags, this setting is global: it is stored in the settings and applied to
    // every window.
    command(cmd::SHOW_TOOLBAR, false);
    EXPECT_FALSE(App::get().settings()->showToolbar);
    EXPECT_FALSE(v->toolBar()->IsShown());
    EXPECT_FALSE(v->GetMenuBar()->IsChecked(cmd::SHOW_TOOLBAR));
    // A window opened afterwards starts without it.
    command(wxID_NEW);
    // view(1), opened while the setting was off, starts hidden, and turning the setting back on
    // shows its toolbar too.
    EXPECT_FALSE(view(1)->toolBar()->IsShown());
    command(cmd::SHOW_TOOLBAR, true);
    EXPECT_TRUE(App::get().settings()->showToolbar);
    EXPECT_TRUE(view(1)->toolBar()->IsShown());
}

TEST_F(MeshViewTest, AutoscaleFitsThePreviewOfTheRunningAction) {
    const Camera before = v->canvas()->camera();
    // The preview moves one point 100 m away, so fitting it must shrink the scale to under a tenth
    // of its value before.
    auto big = std::make_shared<ScriptedAction>(v, moved(v->document().model, 100), "Grow");
    v->startAction(big);
    command(cmd::AUTOSCALE);
    EXPECT_LT(v->canvas()->camera().scale, before.scale / 10);
    big->reject();
}

TEST_F(MeshViewTest, TheHoverTextNamesThePointInTheLengthUnitOfTheSettings) {
    updateSettings([](Settings& s) { s.lengthUnit = LengthUnit::MM; });
    const Project p = v->canvas()->getProject();
    // vertices()[1] is point 2. The mm setting prints its -1 m and 1 m coordinates as -1000 and
    // 1000, and a position one pixel to the right still hits it.
    const glm::vec2 at = p.project(vertexPosition(v->document().model.vertices()[1]));
    EXPECT_EQ(v->hoverText(p, at.x + 1, at.y), wxString("Point 2: (-1000 1000 0) [mm]"));
    // A spot near the corner hits no point and yields no text.
    EXPECT_EQ(v->hoverText(p, 1, 1), std::nullopt);
}

TEST_F(MeshViewTest, TheMarksOfABlinkingActionAlternateTwiceASecond) {
    auto blinking = std::make_shared<ScriptedAction>(v, v->document().model, "Mark");
    blinking->blinks = true;
    v->startAction(blinking);
    // Over 1.3 seconds the 500 ms timer ticks twice or three times, each tick a repaint in the
    // other phase.
    const wxLongLong end = wxGetLocalTimeMillis() + 1300;
    while (wxGetLocalTimeMillis() < end) {
        wxMilliSleep(20);
        pump();
    }
    // At least two recorded repaints, with both phases among them, show that the marks alternate.
    ASSERT_GE(blinking->phases.size(), 2u);
    EXPECT_NE(std::count(blinking->phases.begin(), blinking->phases.end(), true), 0);
    EXPECT_NE(std::count(blinking->phases.begin(), blinking->phases.end(), false), 0);
    blinking->reject();
}

TEST_F(MeshViewTest, PlayTurnsIntoPauseWhileTheAnimationPlays) {
    // The play label turns to Pause and keeps its Space shortcut, in both the menu and the toolbar
    // help.
    v->setAnimationControls(true, true, true);
    EXPECT_EQ(label(v->GetMenuBar(), cmd::PLAY), "&Pause\tSpace");
    EXPECT_EQ(v->toolBar()->GetToolShortHelp(cmd::PLAY), "Pause");
    v->setAnimationControls(true, false, false);
    EXPECT_EQ(label(v->GetMenuBar(), cmd::PLAY), "&Play\tSpace");
    EXPECT_EQ(v->toolBar()->GetToolShortHelp(cmd::PLAY), "Play");
    // The commands follow what the animation window reports.
    EXPECT_TRUE(v->GetMenuBar()->IsEnabled(cmd::PLAY));
    EXPECT_FALSE(v->GetMenuBar()->IsEnabled(cmd::STOP));
    v->setAnimationControls(false, false, true);
    EXPECT_FALSE(v->GetMenuBar()->IsEnabled(cmd::PLAY));
    EXPECT_TRUE(v->GetMenuBar()->IsEnabled(cmd::STOP));
}
