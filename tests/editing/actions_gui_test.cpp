/*
 * Drives editing actions through a live main frame and mesh view, and checks how they begin, how
 * they end and what they write to the document's undo history. Each test gets a fresh frame
 * holding one view on a three-point model. Commands arrive as synthetic menu, button and close
 * events, and the view's handler deals with each one at once. ProbeAction counts its setup and
 * teardown hooks and can run a step from inside its own acceptance. PenCounter stands in for a
 * drawing context and counts pens of one colour. Assertion messages raised by the code under test
 * are gathered with test::ExpectAssertions instead of stopping the run.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "support/assert_capture.h"
#include "support/units.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/editing/gui/add_dirs_action.h"
#include "zel/editing/gui/instant_action.h"
#include "zel/editing/gui/remove_action.h"
#include "zel/model/mesh_document.h"
#include "zel/shell/gui/app.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/menus.h"
#include "zel/shell/gui/mesh_view.h"

using namespace zel;
using State = Action::State;

namespace {

using test::m;

// Points A, B, C with lines A-B and B-C; A is selected.
EditorMesh model() {
    // Selecting only A matters in the tests below: deleting points then touches exactly one line,
    // and no line has both ends selected.
    return EditorMesh()
        .vertices({{"A", m(0), m(0), m(0), {}}, {"B", m(1), m(0), m(0), {}}, {"C", m(0), m(1), m(0), {}}})
        .edges({{"A", "B", {}, {}}, {"B", "C", {}, {}}})
        .selectedVertices({"A"});
}

// An action that records what the view asks of it. Its result is the base with point C moved.
class ProbeAction : public Action {
public:
    ProbeAction(MeshView* view, EditorMesh base) : Action(view), base_(std::move(base)) {}

    EditorMesh result() const override {
        if (state() == State::ACCEPTED && whileAccepted) {
            // Run once, from inside the view's acceptance, where the state is ACCEPTED.
            auto step = std::move(whileAccepted);
            // The step is cleared before it is called, so a result() reached again from inside the
            // step does not run it a second time.
            whileAccepted = nullptr;
            step(const_cast<ProbeAction&>(*this));
        }
        // The last vertex, which is C in model(), is lifted to z = 5 m. The result therefore
        // always differs from the base, and a commit always has something to record.
        VertexList v = base_.vertices();
        v.back().z = m(5);
        return base_.vertices(std::move(v));
    }
    wxString changeName() const override { return "Probe"; }

    // It is mutable so that the const result() can clear it. Only the state-machine test sets it.
    mutable std::function<void(ProbeAction&)> whileAccepted;
    // These count calls to doInitialize and doDeinitialize. The lifecycle test expects each of
    // them to reach 1.
    int initialized = 0;
    int deinitialized = 0;

protected:
    void doInitialize() override { ++initialized; }
    void doDeinitialize() override { ++deinitialized; }

private:
    EditorMesh base_;
};

// An instant action whose result is its base: nothing changes.
class UnchangedAction : public InstantAction {
public:
    using InstantAction::InstantAction;
    EditorMesh result() const override { return base(); }
};

class Actions : public testing::Test {
protected:
    void SetUp() override {
        frame = new MainFrame();
        frame->Show();
        // Answers every close prompt with wxID_NO instead of asking, so closeAll in TearDown
        // finishes without a modal question.
        frame->prompts.reallyClose = [](wxWindow*) { return int(wxID_NO); };
        view = new MeshView(frame, makeMeshDocument("test", std::nullopt, "New", model()));
        frame->addView(view);
        // Lets pending events run so that the frame and the view are set up before the test body
        // starts.
        wxYield();
    }
    void TearDown() override {
        frame->closeAll();
        frame->Destroy();
        // Top-level windows are destroyed on a later idle pass. Yielding lets that happen before
        // the next test builds its own frame.
        wxYield();
    }

    // Sends a menu command straight to the view's handler and returns once it has been handled.
    // This does not consult whether the menu item is enabled; tests check that separately with
    // menuEnabled.
    void command(int id) {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(e);
    }
    bool menuEnabled(int id) { return view->GetMenuBar()->IsEnabled(id); }
    const MeshDocument& doc() const { return view->document(); }

    MainFrame* frame = nullptr;
    MeshView* view = nullptr;
};

// Counts the pens drawn in one colour.
class PenCounter : public DrawCtx {
public:
    PenCounter(Project p, Color color) : DrawCtx(std::move(p), wxFont()), color_(color) {}
    int count = 0;
    // Adding a bool adds 0 or 1, so count ends up as the number of pens set in the watched colour
    // through either overload.
    void setPen(Color c) override { count += c == color_; }
    void setPen(Color c, int) override { count += c == color_; }
    void clearPen() override {}
    void setBrush(Color) override {}
    void clearBrush() override {}
    void setTextColor(Color) override {}
    void setScaledFont(Color, double) override {}
    void drawLine(float, float, float, float) override {}
    void drawEllipse(float, float, float, float) override {}
    void drawText(const wxString&, float, float) override {}
    void drawRectangle(float, float, float, float) override {}
    void drawBitmap(const wxBitmap&, float, float) override {}
    std::shared_ptr<DrawCtx> createForDc(wxMemoryDC&) const override { return nullptr; }
    void pushState() override {}
    void popState() override {}
    void clip(float, float, float, float) override {}
    void translate(float, float) override {}
    // Returns one zero extent per character, so text layout gets a value for every character
    // without needing a real font.
    std::vector<float> partialTextExtents(const wxString& text) override {
        return std::vector<float>(text.length(), 0.0f);
    }

private:
    Color color_;
};

// The model seen with the default camera on a 400 by 400 pixel area.
Project projection(const EditorMesh& mesh) {
    // The same projection is used both to turn points into click positions and to draw, so clicks
    // land on the projected vertices.
    Project p;
    p.width = 400;
    p.height = 400;
    p.matrix = computeViewMatrix(p.camera, mesh);
    return p;
}

// Returns null when the dialog has no wxID_OK child or when that child is not a button.
wxButton* okButton(wxDialog* dialog) { return dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK)); }

// Fires the button's command event directly, as a real click would, without the window having to
// be under the mouse.
void click(wxButton* button) {
    wxCommandEvent e(wxEVT_BUTTON, button->GetId());
    e.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(e);
}

// Sends a vetoable close, like the one the title bar sends. The dialog's own handler decides how
// to respond to it.
void closeWithTitleBar(wxDialog* dialog) {
    wxCloseEvent e(wxEVT_CLOSE_WINDOW, dialog->GetId());
    e.SetEventObject(dialog);
    e.SetCanVeto(true);
    dialog->GetEventHandler()->ProcessEvent(e);
}

} // namespace

// Every step against every state the action can be seen in: allowed steps move it on, forbidden
// ones are reported with their own message and change nothing.
TEST_F(Actions, StateMachineAllowsOnlyItsTransitions) {
    // FRESH is never started. STARTED is running in the view. ACCEPTING runs the step from inside
    // the view's acceptance. ENDED was started and then rejected.
    enum class From { FRESH, STARTED, ACCEPTING, ENDED };
    enum class Step { INITIALIZE, ACCEPT, REJECT, COMMIT, CHANGE, DEINITIALIZE };
    struct Row {
        From from;
        Step step;
        const char* assertion; // empty when the step is allowed
        State after;
    };
    const char* twice = "Action was initialized twice";
    const char* notActive = "Only active or unconfirmed action can be accepted";
    const char* accepted = "Accepted action was rejected";
    const char* commited = "Inactive action commited";
    const char* changed = "Inactive action changed";
    const char* indeterminate = "Action in indeterminate state was deinitialized";
    // This is the text of a failed check in the view, raised when an action that is not its
    // current one is rejected.
    const char* notCurrent = "action == this->currentAction.get()";
    // For example, STARTED with ACCEPT raises nothing and ends DEINITIALIZED, while ACCEPTING with
    // REJECT raises the accepted message and stays ACCEPTED.
    const Row rows[] = {
        {From::FRESH, Step::INITIALIZE, "", State::ACTIVE},
        {From::FRESH, Step::ACCEPT, notActive, State::UNINITIALIZED},
        // Rejecting is allowed in this state, but the view knows nothing of the action.
        {From::FRESH, Step::REJECT, notCurrent, State::REJECTED},
        {From::FRESH, Step::COMMIT, commited, State::UNINITIALIZED},
        {From::FRESH, Step::CHANGE, changed, State::UNINITIALIZED},
        {From::FRESH, Step::DEINITIALIZE, indeterminate, State::UNINITIALIZED},
        {From::STARTED, Step::INITIALIZE, twice, State::ACTIVE},
        {From::STARTED, Step::ACCEPT, "", State::DEINITIALIZED},
        {From::STARTED, Step::REJECT, "", State::DEINITIALIZED},
        {From::STARTED, Step::COMMIT, "", State::ACTIVE},
        {From::STARTED, Step::CHANGE, "", State::ACTIVE},
        {From::STARTED, Step::DEINITIALIZE, indeterminate, State::ACTIVE},
        {From::ACCEPTING, Step::INITIALIZE, twice, State::ACCEPTED},
        {From::ACCEPTING, Step::ACCEPT, notActive, State::ACCEPTED},
        {From::ACCEPTING, Step::REJECT, accepted, State::ACCEPTED},
        {From::ACCEPTING, Step::COMMIT, commited, State::ACCEPTED},
        {From::ACCEPTING, Step::CHANGE, changed, State::ACCEPTED},
        {From::ENDED, Step::INITIALIZE, twice, State::DEINITIALIZED},
        {From::ENDED, Step::ACCEPT, notActive, State::DEINITIALIZED},
        {From::ENDED, Step::REJECT, notCurrent, State::REJECTED},
        {From::ENDED, Step::COMMIT, commited, State::DEINITIALIZED},
        {From::ENDED, Step::CHANGE, changed, State::DEINITIALIZED},
        {From::ENDED, Step::DEINITIALIZE, indeterminate, State::DEINITIALIZED},
    };
    const auto run = [](Action& a, Step step) {
        switch (step) {
        case Step::INITIALIZE: a.initialize(); break;
        case Step::ACCEPT: a.accept(); break;
        case Step::REJECT: a.reject(); break;
        case Step::COMMIT: a.commit(); break;
        case Step::CHANGE: a.change(); break;
        case Step::DEINITIALIZE: a.deinitialize(); break;
        }
    };

    int row = 0;
    for (const Row& r : rows) {
        // Tags any failure with the row index, counting from 0 in table order.
        SCOPED_TRACE(row++);
        auto action = std::make_shared<ProbeAction>(view, doc().model);
        std::optional<State> seen;
        // Created before the step so that every assertion this row causes is caught here.
        test::ExpectAssertions expect;
        switch (r.from) {
        case From::FRESH: run(*action, r.step); break;
        case From::STARTED:
            view->startAction(action);
            run(*action, r.step);
            break;
        case From::ACCEPTING:
            // This runs inside accept(). seen keeps the state as it was right after the step,
            // because accept() carries on once the step returns.
            action->whileAccepted = [&](ProbeAction& a) {
                run(a, r.step);
                seen = a.state();
            };
            view->startAction(action);
            action->accept();
            break;
        case From::ENDED:
            view->startAction(action);
            action->reject();
            run(*action, r.step);
            break;
        }
        // A non-empty text means the row must raise exactly that one assertion, and an allowed
        // step must raise none.
        if (*r.assertion) {
            EXPECT_TRUE(expect.sawMessage(r.assertion)) << r.assertion;
            EXPECT_EQ(expect.seen().size(), 1u);
        } else {
            EXPECT_TRUE(expect.seen().empty());
        }
        // For ACCEPTING rows, the state recorded inside acceptance is checked; for all other rows,
        // the state after the step is checked.
        EXPECT_EQ(seen.value_or(action->state()), r.after);

        // Leave nothing running for the next row.
        if (view->currentAction())
            view->currentAction()->reject();
        // An action destroyed before reaching DEINITIALIZED raises its own assertion, as the
        // lifecycle test shows. Releasing the reference inside a separate capture keeps that
        // message away from this row's check.
        if (action->state() != State::DEINITIALIZED) {
            test::ExpectAssertions quiet;
            action.reset();
        }
        // Undoes until the history is empty, so every row starts again from the original model.
        command(wxID_UNDO);
        while (!doc().undo.empty())
            command(wxID_UNDO);
    }
}

TEST_F(Actions, StartingAndEndingCallTheHooksOnceAndKeepTheHistory) {
    auto action = std::make_shared<ProbeAction>(view, doc().model);
    view->startAction(action);
    EXPECT_EQ(action->initialized, 1);
    EXPECT_EQ(view->currentAction(), action);
    // Commit records the current result under changeName(), and the action stays current.
    action->commit();
    EXPECT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(doc().current.name, "Probe");
    action->accept();
    EXPECT_EQ(action->deinitialized, 1);
    EXPECT_EQ(view->currentAction(), nullptr);
    // The accepted result equals the committed one: no second entry.
    EXPECT_EQ(doc().undo.size(), 1u);

    test::ExpectAssertions expect;
    { ProbeAction never(view, doc().model); }
    EXPECT_TRUE(expect.sawMessage("Action was not deinitialized"));
}

TEST_F(Actions, ASecondCommandAcceptsTheFirstAction) {
    command(cmd::ADD_DIRS);
    auto first = std::dynamic_pointer_cast<AddDirsAction>(view->currentAction());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->dialog()->IsShown());
    // Deleting points is disabled while an action runs, and it is enabled again once the deletion
    // has finished.
    EXPECT_FALSE(menuEnabled(cmd::DELETE_VERTICES));

    // shownModel() is read before startAction runs, so the removal's base already holds the first
    // action's previewed direction. Starting the removal then accepts the first action.
    view->startAction(std::make_shared<RemoveVerticesAction>(view, view->shownModel()));
    EXPECT_EQ(first->state(), State::DEINITIALIZED);
    // The direction the first one previewed at A went into the history.
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(doc().current.name, "Add directions");
    ASSERT_EQ(doc().model.dirs().size(), 1u);
    EXPECT_EQ(doc().model.dirs()[0].vert_id, "A");
    // The deletion asks about A, its line and its new direction.
    auto second = std::dynamic_pointer_cast<RemoveVerticesAction>(view->currentAction());
    ASSERT_TRUE(second);
    EXPECT_EQ(second->deletionSummary(), (DeletionSummary{1, 1, 1, 0, 0}));
    ASSERT_TRUE(second->dialog());
    EXPECT_TRUE(second->dialog()->IsShown());

    // OK applies the deletion: A goes along with its direction, leaving two points and no
    // directions.
    click(okButton(second->dialog()));
    EXPECT_EQ(view->currentAction(), nullptr);
    EXPECT_EQ(doc().current.name, "Delete points");
    EXPECT_EQ(doc().model.vertices().size(), 2u);
    EXPECT_TRUE(doc().model.dirs().empty());
    EXPECT_TRUE(menuEnabled(cmd::DELETE_VERTICES));
}

TEST_F(Actions, UndoRejectsAnOpenDialogActionAndClosesItsDialog) {
    command(cmd::ADD_DIRS);
    auto first = std::dynamic_pointer_cast<AddDirsAction>(view->currentAction());
    ASSERT_TRUE(first);
    // OK commits a batch but keeps the action running, so the undo entry exists while first is
    // still current.
    click(okButton(first->dialog()));
    ASSERT_EQ(doc().undo.size(), 1u);

    // Starting a second one accepts the first, as in the previous test.
    command(cmd::ADD_DIRS);
    auto second = std::dynamic_pointer_cast<AddDirsAction>(view->currentAction());
    ASSERT_TRUE(second && second != first);
    // The weak reference turns null once the dialog is destroyed, so the test can check for that
    // without touching freed memory.
    wxWeakRef<wxDialog> dialog = second->dialog();
    EXPECT_TRUE(menuEnabled(wxID_UNDO) == false); // disabled while an action runs
    // The command is sent even though its menu item is disabled. It rejects the running action and
    // also takes back the first batch.
    command(wxID_UNDO);
    EXPECT_EQ(second->state(), State::DEINITIALIZED);
    EXPECT_EQ(view->currentAction(), nullptr);
    // The dialog is destroyed on a later pass of the event loop, so the weak reference is checked
    // only after yielding.
    wxYield();
    EXPECT_FALSE(dialog);
    // The batch of the first action was undone.
    EXPECT_TRUE(doc().undo.empty());
    EXPECT_TRUE(doc().model.dirs().empty());
    EXPECT_EQ(doc().redo.size(), 1u);
}

TEST_F(Actions, ClosingADialogWithTheTitleBarRejects) {
    command(cmd::ADD_DIRS);
    auto action = std::dynamic_pointer_cast<AddDirsAction>(view->currentAction());
    ASSERT_TRUE(action);
    wxWeakRef<wxDialog> dialog = action->dialog();
    // The close request counts as a rejection, so nothing that was previewed is written to the
    // history.
    closeWithTitleBar(dialog);
    EXPECT_EQ(action->state(), State::DEINITIALIZED);
    EXPECT_EQ(view->currentAction(), nullptr);
    EXPECT_TRUE(doc().undo.empty());
    wxYield();
    EXPECT_FALSE(dialog);

    // A confirmation closed the same way rejects too.
    command(cmd::DELETE_VERTICES);
    auto removal = std::dynamic_pointer_cast<RemoveVerticesAction>(view->currentAction());
    ASSERT_TRUE(removal && removal->dialog());
    closeWithTitleBar(removal->dialog());
    EXPECT_EQ(view->currentAction(), nullptr);
    EXPECT_EQ(doc().model.vertices().size(), 3u);
    EXPECT_TRUE(doc().undo.empty());
}

TEST_F(Actions, AnEmptyConfirmationAppliesWithoutADialog) {
    // Only A is selected, so no line has both ends selected.
    auto action = std::make_shared<RemoveEdgesAction>(view, view->shownModel());
    // With nothing to confirm, starting the action applies it and ends it at once. Since nothing
    // is removed, the document is neither changed nor marked modified.
    view->startAction(action);
    EXPECT_EQ(action->dialog(), nullptr);
    EXPECT_EQ(action->state(), State::DEINITIALIZED);
    EXPECT_EQ(view->currentAction(), nullptr);
    EXPECT_TRUE(doc().undo.empty());
    EXPECT_FALSE(doc().modified);
}

TEST_F(Actions, AnInstantActionThatChangesNothingLeavesNoHistoryEntry) {
    auto action = std::make_shared<UnchangedAction>(view, "Nothing", view->shownModel());
    // The action finishes inside startAction. Because its result equals its base, no history is
    // recorded and modified stays false.
    view->startAction(action);
    EXPECT_EQ(action->state(), State::DEINITIALIZED);
    EXPECT_EQ(view->currentAction(), nullptr);
    EXPECT_TRUE(doc().undo.empty());
    EXPECT_FALSE(doc().modified);
}

TEST_F(Actions, AddDirectionsCommitsEachBatchAndStaysOpen) {
    command(cmd::ADD_DIRS);
    auto action = std::dynamic_pointer_cast<AddDirsAction>(view->currentAction());
    ASSERT_TRUE(action);
    EXPECT_EQ(okButton(action->dialog())->GetLabel(), "Add");
    EXPECT_TRUE(action->wantsBlinking());

    // Each OK commits the current batch under "Add directions" and leaves the action and its
    // dialog running.
    click(okButton(action->dialog()));
    EXPECT_EQ(view->currentAction(), action);
    EXPECT_TRUE(action->dialog()->IsShown());
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(doc().current.name, "Add directions");
    EXPECT_EQ(doc().model.dirs().size(), 1u);

    // The same angles again add nothing.
    click(okButton(action->dialog()));
    EXPECT_EQ(doc().undo.size(), 1u);

    // Away from the ref point at the origin, for all points: A lies on the ref, so its direction
    // is the +X one it already has; B and C get the next numbers.
    action->setMode(AddDirsMode::TO_REF);
    // selectAll puts all three points in the list. A is skipped, so this batch adds ids 2 and 3,
    // the smallest free numbers after 1.
    action->selectAll();
    click(okButton(action->dialog()));
    EXPECT_EQ(doc().undo.size(), 2u);
    ASSERT_EQ(doc().model.dirs().size(), 3u);
    EXPECT_EQ(doc().model.dirs()[1].id, 2u);
    EXPECT_EQ(doc().model.dirs()[1].vert_id, "B");
    EXPECT_EQ(doc().model.dirs()[2].id, 3u);
    EXPECT_EQ(doc().model.dirs()[2].vert_id, "C");

    action->selectNone();
    // With an empty list the preview adds nothing, so the result equals what has already been
    // committed.
    EXPECT_EQ(action->result().dirs().size(), 3u);
    // Closing the dialog ends the action without a further entry, since each batch is already in
    // the history.
    action->dialog()->Close();
    EXPECT_EQ(view->currentAction(), nullptr);
    EXPECT_EQ(doc().undo.size(), 2u);
}

TEST_F(Actions, APresetIsConvertedIntoTheUnitOfItsFieldAndShown) {
    // The setting is global to the app, and it is set back to degrees at the end of this test.
    updateSettings([](Settings& s) { s.angleUnit = AngleUnit::GRAD; });
    command(cmd::ADD_DIRS);
    auto action = std::dynamic_pointer_cast<AddDirsAction>(view->currentAction());
    ASSERT_TRUE(action);
    action->setMode(AddDirsMode::FROM_REF);
    // A preset switches the mode to ABSOLUTE and expresses -Y as -100 grad, a quarter turn of the
    // 400-grad circle.
    action->applyPreset(AddDirsPreset::MINUS_Y);
    EXPECT_EQ(action->params().mode, AddDirsMode::ABSOLUTE);
    EXPECT_EQ(action->params().azim.unit, AngleUnit::GRAD);
    EXPECT_DOUBLE_EQ(action->params().azim.value, -100.0);

    // The rebuilt angle inputs show the new values.
    wxWindow* angles = nullptr;
    // The angle inputs are rebuilt as a child panel, and the last wxPanel among the action panel's
    // children is taken to be that panel.
    for (wxWindow* child : action->panel()->GetChildren())
        if (dynamic_cast<wxPanel*>(child))
            angles = child;
    ASSERT_TRUE(angles);
    EXPECT_TRUE(angles->IsEnabled());
    std::vector<wxString> texts;
    for (wxWindow* child : angles->GetChildren())
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            texts.push_back(text->GetValue());
    EXPECT_EQ(texts, (std::vector<wxString>{"-100", "0"}));

    updateSettings([](Settings& s) { s.angleUnit = AngleUnit::DEG; });
    action->reject();
}

TEST_F(Actions, AddDirectionsTogglesClickedPointsAndBlinksWhatItWillAdd) {
    command(cmd::ADD_DIRS);
    auto action = std::dynamic_pointer_cast<AddDirsAction>(view->currentAction());
    ASSERT_TRUE(action);
    const Project p = projection(action->base());
    // Clicks the projected position of the named point and returns onClick's answer, or returns
    // false if no point has that name.
    const auto clickPoint = [&](const char* name) {
        for (const Vertex& v : action->base().vertices())
            if (v.id == name) {
                const glm::vec2 at = p.project(vertexPosition(v));
                return action->onClick(p, at.x, at.y, false);
            }
        return false;
    };
    // A starts in the list because it is selected, and clicking C appends C.
    EXPECT_TRUE(clickPoint("C"));
    EXPECT_TRUE(clickPoint("A")); // listed: taken off
    EXPECT_TRUE(clickPoint("A")); // and appended again, after C
    EXPECT_EQ(action->params().targets, (std::vector<std::string>{"C", "A"}));
    EXPECT_TRUE(action->onClick(p, -1000, -1000, false)); // nothing there: still handled
    const EditorMesh preview = action->result();
    ASSERT_EQ(preview.dirs().size(), 2u);
    EXPECT_EQ(preview.dirs()[0].vert_id, "C");
    // C comes first in the list, so it takes direction 1.
    EXPECT_EQ(preview.dirs()[0].id, 1u);

    // The directions about to be added are drawn in the bright phase only.
    const Color selected = App::get().settings()->dirSelectColor;
    PenCounter bright(p, selected), dark(p, selected);
    action->drawBlinking(bright, true);
    action->drawBlinking(dark, false);
    EXPECT_GT(bright.count, 0);
    EXPECT_EQ(dark.count, 0);

    // Setting the selection replaces the list outright instead of toggling entries.
    action->setVertexSelection({"B"});
    EXPECT_EQ(action->params().targets, std::vector<std::string>{"B"});
    action->reject();
}
