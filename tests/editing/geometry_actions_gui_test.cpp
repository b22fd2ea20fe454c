// The shape, transformation, ref and selection commands of a model window, driven through its
// menu commands and the controls of their dialogs.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "support/units.h"
#include "zel/editing/gui/add_shape_action.h"
#include "zel/editing/gui/pivot_action.h"
#include "zel/editing/gui/transform_action.h"
#include "zel/editing/input_values.h"
#include "zel/model/mesh_document.h"
#include "zel/shell/gui/app.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/menus.h"
#include "zel/shell/gui/mesh_view.h"

using namespace zel;

namespace {

using test::deg;
using test::m;

// Points A, B, C with lines A-B and B-C, a direction at A; A is selected.
EditorMesh model() {
    // A at the origin, B 1 m along X and C 1 m along Y; the tests below work their expected
    // coordinates out from these positions.
    return EditorMesh()
        .vertices({{"A", m(0), m(0), m(0), {}}, {"B", m(1), m(0), m(0), {}}, {"C", m(0), m(1), m(0), {}}})
        .edges({{"A", "B", {}, {}}, {"B", "C", {}, {}}})
        .dirs({{1, "A", deg(0), deg(0), {}}})
        .selectedVertices({"A"});
}

// Every window of a kind under a parent, in the order they were made.
template <class W> void collect(wxWindow* parent, std::vector<W*>& out) {
    // Depth first, each child before its own children, so the order follows creation within each
    // parent.
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* w = dynamic_cast<W*>(child))
            out.push_back(w);
        // Recurses into every child, whether it matched or not, so controls nested inside panels
        // are found.
        collect(child, out);
    }
}
template <class W> std::vector<W*> all(wxWindow* parent) {
    std::vector<W*> out;
    collect(parent, out);
    return out;
}
// Returns the first window of type W with exactly this label. If none has it, it records a test
// failure and returns null, so callers check the result before using it.
template <class W> W* labelled(wxWindow* parent, const wxString& label) {
    for (W* w : all<W>(parent))
        if (w->GetLabel() == label)
            return w;
    ADD_FAILURE() << "nothing labelled " << label;
    return nullptr;
}

// What the user's typing does: the text changes and the field hears of it.
void type(wxTextCtrl* field, const wxString& text) { field->SetValue(text); }

void click(wxButton* button) {
    // Builds the event a click would send and passes it through the button's own handler, so no
    // mouse or screen is needed.
    wxCommandEvent e(wxEVT_BUTTON, button->GetId());
    e.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(e);
}

void choose(wxRadioButton* radio) {
    // The value is set before the event goes out, so handlers that read GetValue see the new
    // choice; SetInt(1) marks it as chosen.
    radio->SetValue(true);
    wxCommandEvent e(wxEVT_RADIOBUTTON, radio->GetId());
    e.SetEventObject(radio);
    e.SetInt(1);
    radio->GetEventHandler()->ProcessEvent(e);
}

void tick(wxCheckBox* check, bool on) {
    // As for radio buttons, the box is set first and the event's int carries the new state.
    check->SetValue(on);
    wxCommandEvent e(wxEVT_CHECKBOX, check->GetId());
    e.SetEventObject(check);
    e.SetInt(on);
    check->GetEventHandler()->ProcessEvent(e);
}

// Null if the dialog has no window with wxID_OK or that window is not a button.
wxButton* okButton(wxDialog* dialog) { return dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK)); }

std::vector<std::string> pointNames(const EditorMesh& mesh) {
    std::vector<std::string> out;
    for (const Vertex& v : mesh.vertices())
        out.push_back(v.id);
    return out;
}

// Throws for an unknown name, so a wrong expectation fails the test.
const Vertex& point(const EditorMesh& mesh, const std::string& id) {
    for (const Vertex& v : mesh.vertices())
        if (v.id == id)
            return v;
    throw std::runtime_error("no point " + id);
}

// The model seen with the default camera on a 400 by 400 pixel area.
Project projection(const EditorMesh& mesh) {
    // A fixed 400 by 400 area with the default camera and a matrix computed for the mesh, so tests
    // can turn a point's position into the pixel a click on it would hit.
    Project p;
    p.width = 400;
    p.height = 400;
    p.matrix = computeViewMatrix(p.camera, mesh);
    return p;
}

class GeometryActions : public testing::Test {
protected:
    void SetUp() override {
        // The frame is shown so that dialogs opened by actions have a visible parent.
        frame = new MainFrame();
        frame->Show();
        // The close prompt always answers wxID_NO, so closing in TearDown never waits on a
        // question.
        frame->prompts.reallyClose = [](wxWindow*) { return int(wxID_NO); };
        // Each test starts from model() with an empty history, which is why tests expect undo
        // sizes counted from 0.
        view = new MeshView(frame, makeMeshDocument("test", std::nullopt, "New", model()));
        frame->addView(view);
        // Lets pending events run before the test body starts.
        wxYield();
    }
    void TearDown() override {
        // The views are closed before the frame is destroyed, and the yield lets the destruction
        // take place.
        frame->closeAll();
        frame->Destroy();
        wxYield();
    }

    void command(int id) {
        // Sends the menu event straight to the view's handler, as picking the menu item would.
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(view);
        view->GetEventHandler()->ProcessEvent(e);
    }
    // After the command, the view's current action is cast to A; if none started or it is of
    // another kind, the result is null and a failure is recorded.
    template <class A> std::shared_ptr<A> start(int id) {
        command(id);
        auto action = std::dynamic_pointer_cast<A>(view->currentAction());
        EXPECT_TRUE(action) << id;
        return action;
    }
    // Reads the enabled state from the view's own menu bar.
    bool menuEnabled(int id) { return view->GetMenuBar()->IsEnabled(id); }
    const MeshDocument& doc() const { return view->document(); }

    MainFrame* frame = nullptr;
    MeshView* view = nullptr;
};

// Runs events until done() holds or a few seconds have passed; the result is done().
template <class Done> bool waitFor(Done done) {
    // Runs pending events and polls every 10 ms for up to 5000 ms, then checks one last time after
    // the deadline.
    for (wxStopWatch w; w.Time() < 5000;) {
        wxYield();
        if (done())
            return true;
        wxMilliSleep(10);
    }
    return done();
}

} // namespace

// Keys pressed on the screen: the keyboard starts in the first field of the dialog, Return
// confirms and Escape cancels.
TEST_F(GeometryActions, ReturnConfirmsAndEscapeCancelsFromTheKeyboard) {
    // The simulator sends real key events to whatever window has focus, so each dialog must be on
    // screen and focused before keys are sent.
    wxUIActionSimulator sim;
    const auto open = [&](int id) {
        command(id);
        // Only dialog-based actions count; null comes back if none started or the dialog was not
        // shown within the wait.
        auto* action = dynamic_cast<DialogAction*>(view->currentAction().get());
        if (!action || !waitFor([&] { return action->dialog()->IsShownOnScreen(); }))
            return static_cast<DialogAction*>(nullptr);
        // Without a window manager nobody gives a window that comes up the keyboard.
        action->dialog()->Raise();
        // Waits until some window has the focus, since raising it is not immediate.
        waitFor([&] { return wxWindow::FindFocus() != nullptr; });
        return action;
    };

    DialogAction* move = open(cmd::TRANSLATE);
    ASSERT_NE(move, nullptr);
    // Focus starts in the dialog's first text field.
    ASSERT_EQ(wxWindow::FindFocus(), all<wxTextCtrl>(move->dialog())[0]);
    // Typing 3 into the first field and pressing Return should leave one history entry, with A
    // moved from x = 0 to x = 3 m.
    sim.Text("3");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([&] { return view->currentAction() == nullptr; }));
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(point(doc().model, "A").x, m(3));

    // For the box, Escape must add no history entry and leave the three points as they were.
    DialogAction* box = open(cmd::ADD_BOX);
    ASSERT_NE(box, nullptr);
    // The box's own first field, not the centre's.
    ASSERT_EQ(wxWindow::FindFocus(), all<wxTextCtrl>(box->dialog())[0]);
    sim.Text("5");
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return view->currentAction() == nullptr; }));
    EXPECT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(doc().model.vertices().size(), 3u);
}

TEST_F(GeometryActions, EachShapeCommandOpensItsDialogAndAddsTheShapeOnOk) {
    struct Case {
        int id;
        const char* title;
        std::size_t points;
        std::size_t lines;
    };
    const Case cases[] = {
        {cmd::ADD_BOX, "Add box", 8, 12},      {cmd::ADD_CIRCLE, "Add circle/polygon", 12, 12},
        {cmd::ADD_LINE, "Add line", 4, 3},     {cmd::ADD_GRID, "Add grid", 16, 24},
        {cmd::ADD_SPHERE, "Add sphere", 50, 108},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const EditorMesh before = doc().model;
        const std::size_t entries = doc().undo.size();
        auto action = start<AddShapeAction>(c.id);
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->dialog()->IsShown());
        EXPECT_EQ(action->dialog()->GetTitle(), c.title);
        // While a shape is being placed, the selection commands have nothing to feed.
        EXPECT_FALSE(menuEnabled(cmd::SELECT_ALL_VERTICES));
        EXPECT_FALSE(menuEnabled(cmd::ADD_BOX));
        // The preview already holds the shape before OK is clicked.
        EXPECT_EQ(action->result().vertices().size(), before.vertices().size() + c.points);

        // OK commits a single entry, named by the dialog's title.
        click(okButton(action->dialog()));
        EXPECT_EQ(view->currentAction(), nullptr);
        EXPECT_EQ(doc().undo.size(), entries + 1);
        EXPECT_EQ(doc().current.name, c.title);
        EXPECT_EQ(doc().model.vertices().size(), before.vertices().size() + c.points);
        EXPECT_EQ(doc().model.edges().size(), before.edges().size() + c.lines);
        // Exactly the new points are selected.
        NameSet added;
        // The points past the old count are taken as the new ones, so this expects shapes to be
        // appended at the end.
        for (std::size_t i = before.vertices().size(); i < doc().model.vertices().size(); ++i)
            added.insert(doc().model.vertices()[i].id);
        EXPECT_EQ(doc().model.selectedVertices(), added);
        EXPECT_TRUE(menuEnabled(cmd::SELECT_ALL_VERTICES));
    }
}

TEST_F(GeometryActions, ShapeInputsChangeThePreviewAndACountAboveItsLimitIsRefused) {
    auto circle = start<AddCircleAction>(cmd::ADD_CIRCLE);
    ASSERT_TRUE(circle);
    // Radius, Points, then the centre's X, Y and Z.
    const auto fields = all<wxTextCtrl>(circle->dialog());
    ASSERT_EQ(fields.size(), 5u);
    // The defaults are radius 1 and 12 points.
    EXPECT_EQ(fields[0]->GetValue(), "1");
    EXPECT_EQ(fields[1]->GetValue(), "12");

    // 1000 is refused: the field takes the error colour, and the count and preview stay at 12,
    // while 999 is then accepted.
    type(fields[1], "1000");
    EXPECT_EQ(fields[1]->GetBackgroundColour(), wxColour(247, 147, 130));
    EXPECT_EQ(circle->points, 12u);
    EXPECT_EQ(circle->result().vertices().size(), 3u + 12u);
    type(fields[1], "999");
    EXPECT_EQ(circle->result().vertices().size(), 3u + 999u);
    type(fields[1], "4");
    EXPECT_EQ(circle->result().vertices().size(), 3u + 4u);

    type(fields[0], "2");
    type(fields[2], "10");
    // With radius 2 and centre X 10, the ref point at the origin puts point 1 at (10, 2).
    const EditorMesh preview = circle->result();
    // The first point on +Y from the centre, the centre 10 m along X from the ref point.
    EXPECT_EQ(point(preview, "1").x, m(10));
    EXPECT_EQ(point(preview, "1").y, m(2));
    // Rejecting leaves the history empty.
    circle->reject();
    EXPECT_EQ(doc().undo.size(), 0u);

    auto grid = start<AddGridAction>(cmd::ADD_GRID);
    const auto gridFields = all<wxTextCtrl>(grid->dialog());
    // The third grid field is taken as the X count: 50 is refused and the default 4 stays, while
    // 49 is accepted, giving 3 + 49 × 4 = 199 points.
    type(gridFields[2], "50");
    EXPECT_EQ(grid->xPoints, 4u);
    type(gridFields[2], "49");
    EXPECT_EQ(grid->result().vertices().size(), 3u + 49u * 4u);
    grid->reject();
}

TEST_F(GeometryActions, MoveByTypedOffsetIsOneHistoryStep) {
    // The targets start as the document's selection, which is A.
    auto move = start<TranslateAction>(cmd::TRANSLATE);
    ASSERT_TRUE(move);
    EXPECT_EQ(move->dialog()->GetTitle(), "Move/Copy");
    EXPECT_EQ(move->targets(), NameSet{"A"});
    const auto fields = all<wxTextCtrl>(move->dialog());
    ASSERT_EQ(fields.size(), 3u);
    // X is set to 2 and Z to -1, so A goes from the origin to (2, 0, -1), while B, not a target,
    // stays at x = 1, and nothing enters the history during the preview.
    type(fields[0], "2");
    type(fields[2], "-1");
    EXPECT_EQ(point(move->result(), "A").x, m(2));
    EXPECT_EQ(point(move->result(), "A").z, m(-1));
    EXPECT_EQ(point(move->result(), "B").x, m(1));
    EXPECT_EQ(doc().undo.size(), 0u);

    // OK commits one entry named after the dialog and keeps A selected.
    click(okButton(move->dialog()));
    EXPECT_EQ(view->currentAction(), nullptr);
    ASSERT_EQ(doc().undo.size(), 1u);
    EXPECT_EQ(doc().current.name, "Move/Copy");
    EXPECT_EQ(point(doc().model, "A").x, m(2));
    EXPECT_EQ(doc().model.selectedVertices(), NameSet{"A"});
}

TEST_F(GeometryActions, CopyModeEnablesItsOptionsAndAddsCopies) {
    auto move = start<TranslateAction>(cmd::TRANSLATE);
    ASSERT_TRUE(move);
    wxCheckBox* connect = labelled<wxCheckBox>(move->dialog(), "Connect with original");
    wxCheckBox* lines = labelled<wxCheckBox>(move->dialog(), "Copy lines");
    wxCheckBox* dirs = labelled<wxCheckBox>(move->dialog(), "Copy directions");
    wxRadioButton* moveButton = labelled<wxRadioButton>(move->dialog(), "Move points");
    wxRadioButton* copyButton = labelled<wxRadioButton>(move->dialog(), "Copy points");
    ASSERT_TRUE(connect && lines && dirs && moveButton && copyButton);
    EXPECT_EQ(moveButton->GetName(), "radioButton");
    // Move is the default mode, and all three copy options start disabled.
    EXPECT_TRUE(moveButton->GetValue());
    EXPECT_FALSE(connect->IsEnabled());
    EXPECT_FALSE(lines->IsEnabled());
    EXPECT_FALSE(dirs->IsEnabled());

    // Ticked while moving: no effect.
    tick(connect, true);
    // Connecting has no effect in move mode, so the model still has two lines.
    EXPECT_EQ(move->result().edges().size(), 2u);

    // Choosing copy mode enables the copy options.
    choose(copyButton);
    EXPECT_TRUE(move->mode().copy);
    EXPECT_TRUE(connect->IsEnabled());
    EXPECT_TRUE(dirs->IsEnabled());
    tick(dirs, true);
    tick(lines, true);
    // Clicking B in the view adds it to the points copied.
    const EditorMesh shown = move->result();
    // Clicking at B's projected pixel is expected to add B to the targets.
    const Project p = projection(shown);
    const glm::vec2 at = p.project(vertexPosition(point(shown, "B")));
    EXPECT_TRUE(move->onClick(p, at.x, at.y, false));
    EXPECT_EQ(move->targets(), (NameSet{"A", "B"}));

    // The second field is Y, so the copies land 5 m along Y.
    type(all<wxTextCtrl>(move->dialog())[1], "5");
    click(okButton(move->dialog()));
    const EditorMesh& result = doc().model;
    // The copies 1 and 2 come right before their originals A and B. The copies sit at y = 5 while
    // A stays at 0, and the selection moves to the copies.
    EXPECT_EQ(pointNames(result), (std::vector<std::string>{"1", "A", "2", "B", "C"}));
    EXPECT_EQ(point(result, "1").y, m(5));
    EXPECT_EQ(point(result, "A").y, m(0));
    EXPECT_EQ(result.selectedVertices(), (NameSet{"1", "2"}));
    // Line A-B is copied as 1-2, and A-1 and B-2 join each original to its copy; B-C is not copied
    // because C is not a target.
    ASSERT_EQ(result.edges().size(), 5u); // A-B, B-C, A-1, B-2, 1-2
    EXPECT_EQ(result.edges()[2].a, "A");
    EXPECT_EQ(result.edges()[2].b, "1");
    EXPECT_EQ(result.edges()[4].a, "1");
    EXPECT_EQ(result.edges()[4].b, "2");
    // The direction at A is copied to point 1 under the new number 2 and placed before the
    // original.
    ASSERT_EQ(result.dirs().size(), 2u);
    EXPECT_EQ(result.dirs()[0].vert_id, "1");
    EXPECT_EQ(result.dirs()[0].id, 2u);
    // The whole copy is one history step.
    EXPECT_EQ(doc().undo.size(), 1u);
}

TEST_F(GeometryActions, SelectionCommandsFeedAMoveButNotACopy) {
    auto rotate = start<RotateAction>(cmd::ROTATE);
    ASSERT_TRUE(rotate);
    // During a rotate the point selection commands stay enabled, but direction selection and the
    // other transform commands do not.
    EXPECT_TRUE(menuEnabled(cmd::SELECT_ALL_VERTICES));
    EXPECT_TRUE(menuEnabled(cmd::SELECT_MORE));
    EXPECT_FALSE(menuEnabled(cmd::SELECT_ALL_DIRS));
    EXPECT_FALSE(menuEnabled(cmd::ROTATE));

    // Select more goes from A along line A-B to B, and it changes the action's targets, not the
    // document's selection.
    command(cmd::SELECT_MORE);
    EXPECT_EQ(rotate->targets(), (NameSet{"A", "B"}));
    command(cmd::SELECT_NOTHING);
    EXPECT_EQ(rotate->targets(), NameSet{});
    // A click on nothing is still taken by the action.
    EXPECT_TRUE(rotate->onClick(projection(rotate->result()), -1000, -1000, false));
    // A click that hits nothing is consumed, and with no targets the preview is the document with
    // its selection cleared.
    EXPECT_EQ(rotate->result(), doc().model.selectedVertices({}));

    command(cmd::SELECT_ALL_VERTICES);
    EXPECT_EQ(rotate->targets(), (NameSet{"A", "B", "C"}));
    // In copy mode the selection commands no longer change the targets.
    choose(labelled<wxRadioButton>(rotate->dialog(), "Copy points"));
    command(cmd::SELECT_NO_VERTICES);
    EXPECT_EQ(rotate->targets(), (NameSet{"A", "B", "C"}));
    EXPECT_EQ(doc().undo.size(), 0u);

    // A quarter turn about Z (the axis it starts with) of the copies.
    type(all<wxTextCtrl>(rotate->dialog())[0], "90");
    // A quarter turn about Z takes B at (1, 0, 0) to y = 1. Copy directions is left unticked, so
    // the model keeps one direction.
    click(okButton(rotate->dialog()));
    EXPECT_EQ(doc().current.name, "Rotate");
    EXPECT_NEAR(point(doc().model, "2").y.toBase(), 1.0, 1e-12); // B turned onto +Y
    EXPECT_EQ(doc().model.dirs().size(), 1u);
}

TEST_F(GeometryActions, RotateScaleAndMirrorDialogs) {
    auto rotate = start<RotateAction>(cmd::ROTATE);
    // The defaults are the Z axis and the angle unit from the app settings.
    EXPECT_EQ(rotate->axis, Axis::Z);
    EXPECT_EQ(rotate->angle.unit, App::get().settings()->angleUnit);
    choose(labelled<wxRadioButton>(rotate->dialog(), "Y axis"));
    EXPECT_EQ(rotate->axis, Axis::Y);
    command(cmd::SELECT_ALL_VERTICES);
    type(all<wxTextCtrl>(rotate->dialog())[0], "90");
    // B at +X goes to +Z, and the direction at A (along +X) with it.
    EXPECT_NEAR(point(rotate->result(), "B").z.toBase(), 1.0, 1e-12);
    // The direction at A, with zero angles, points along +X, and a quarter turn about Y takes it
    // to +Z.
    EXPECT_NEAR(dirVector(rotate->result().dirs()[0]).z, 1.0f, 1e-6f);

    // Starting the next command keeps the rotation.
    auto scale = start<ScaleAction>(cmd::SCALE);
    // Starting the scale commits the pending rotation as an entry named Rotate, and the targets
    // carry over to the scale.
    ASSERT_TRUE(scale);
    EXPECT_EQ(doc().current.name, "Rotate");
    EXPECT_EQ(scale->targets(), (NameSet{"A", "B", "C"}));
    EXPECT_EQ(scale->scale.unit, RatioUnit::PERCENT);
    EXPECT_DOUBLE_EQ(scale->scale.value, 100.0);
    EXPECT_EQ(all<wxTextCtrl>(scale->dialog())[0]->GetValue(), "100");
    // At -200 %, C at y = 1, which the turn about Y left alone, goes to y = -2.
    type(all<wxTextCtrl>(scale->dialog())[0], "-200");
    EXPECT_NEAR(point(scale->result(), "C").y.toBase(), -2.0, 1e-12);
    click(okButton(scale->dialog()));
    EXPECT_EQ(doc().current.name, "Scale");

    auto mirror = start<MirrorAction>(cmd::MIRROR);
    EXPECT_EQ(mirror->axis, Axis::X);
    choose(labelled<wxRadioButton>(mirror->dialog(), "Y axis"));
    // Mirroring with Y chosen flips C from y = -2 to y = 2.
    EXPECT_NEAR(point(mirror->result(), "C").y.toBase(), 2.0, 1e-12);
    // Closing the dialog changes nothing.
    mirror->dialog()->Close();
    // The history still holds exactly the two entries Rotate and Scale.
    EXPECT_EQ(view->currentAction(), nullptr);
    EXPECT_EQ(doc().current.name, "Scale");
    EXPECT_EQ(doc().undo.size(), 2u);
}

TEST_F(GeometryActions, SelectionCommandsWithoutAnActionAreHistorySteps) {
    struct Step {
        int id;
        const char* name;
        NameSet points;
        IdSet dirs;
    };
    // Each step gives the selection expected afterwards. Select more runs A to A, B and then to A,
    // B, C, following the lines, and Select less on all three keeps all three.
    const Step steps[] = {
        {cmd::SELECT_MORE, "Select more", {"A", "B"}, {}},
        {cmd::SELECT_MORE, "Select more", {"A", "B", "C"}, {}},
        {cmd::SELECT_ALL_DIRS, "Select all directions", {"A", "B", "C"}, {1}},
        {cmd::SELECT_NO_VERTICES, "Deselect all points", {}, {1}},
        {cmd::SELECT_INVERT, "Invert selection", {"A", "B", "C"}, {1}},
        {cmd::SELECT_NO_DIRS, "Deselect all directions", {"A", "B", "C"}, {}},
        {cmd::SELECT_NOTHING, "Deselect everything", {}, {}},
        {cmd::SELECT_ALL_VERTICES, "Select all points", {"A", "B", "C"}, {}},
        {cmd::SELECT_LESS, "Select less", {"A", "B", "C"}, {}},
    };
    std::size_t entries = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // A history entry is expected only when the step changes a selection, and its name is
        // checked only then.
        const bool changes = doc().model.selectedVertices() != s.points || doc().model.selectedDirs() != s.dirs;
        command(s.id);
        EXPECT_EQ(doc().model.selectedVertices(), s.points);
        EXPECT_EQ(doc().model.selectedDirs(), s.dirs);
        // The bool adds 0 or 1 to the running count.
        entries += changes;
        EXPECT_EQ(doc().undo.size(), entries);
        if (changes) {
            EXPECT_EQ(doc().current.name, s.name);
        }
    }
}

TEST_F(GeometryActions, RefCommands) {
    // To the selection: nothing selected, nothing happens.
    command(cmd::SELECT_NO_VERTICES);
    // Nothing is selected here, so Ref to selection has nothing to centre on.
    const std::size_t entries = doc().undo.size();
    command(cmd::PIVOT_SELECTION);
    EXPECT_EQ(doc().undo.size(), entries);
    EXPECT_EQ(view->currentAction(), nullptr);

    command(cmd::SELECT_INVERT);
    // Inverting an empty selection selects all three points, whose centre is ((0 + 1 + 0) / 3, (0
    // + 0 + 1) / 3), or (1/3, 1/3).
    command(cmd::PIVOT_SELECTION);
    EXPECT_EQ(doc().current.name, "Ref to selection");
    EXPECT_EQ(doc().model.pivot().x, m(1.0 / 3));
    EXPECT_EQ(doc().model.pivot().y, m(1.0 / 3));

    command(cmd::PIVOT_ORIGIN);
    EXPECT_EQ(doc().current.name, "Ref to origin");
    EXPECT_EQ(doc().model.pivot().x, m(0));
    // Already there: no entry.
    const std::size_t atOrigin = doc().undo.size();
    // The ref point is already at the origin, so this adds no entry.
    command(cmd::PIVOT_ORIGIN);
    EXPECT_EQ(doc().undo.size(), atOrigin);

    auto coords = start<PivotCoordsAction>(cmd::PIVOT_COORDS);
    ASSERT_TRUE(coords);
    EXPECT_EQ(coords->dialog()->GetTitle(), "Set ref coordinates");
    // Moving the ref point is disabled while the coordinates dialog is open.
    EXPECT_FALSE(menuEnabled(cmd::PIVOT_MOVE));
    auto fields = all<wxTextCtrl>(coords->dialog());
    ASSERT_EQ(fields.size(), 3u);
    // Setting Y to 4 gives the ref point (0, 4, 0).
    type(fields[1], "4");
    EXPECT_EQ(coords->result().pivot().y, m(4));
    click(okButton(coords->dialog()));
    EXPECT_EQ(doc().current.name, "Set ref coordinates");

    auto moveRef = start<PivotMoveAction>(cmd::PIVOT_MOVE);
    ASSERT_TRUE(moveRef);
    fields = all<wxTextCtrl>(moveRef->dialog());
    ASSERT_EQ(fields.size(), 3u);
    // The move fields start at 0; X = 2 and Y = -1 take the ref point from (0, 4) to (2, 3).
    EXPECT_EQ(fields[1]->GetValue(), "0");
    type(fields[1], "-1");
    type(fields[0], "2");
    click(okButton(moveRef->dialog()));
    EXPECT_EQ(doc().current.name, "Move ref");
    EXPECT_EQ(doc().model.pivot().x, m(2));
    EXPECT_EQ(doc().model.pivot().y, m(3));

    // A shape is placed about the ref point.
    auto line = start<AddLineAction>(cmd::ADD_LINE);
    // The line's first point is expected at the ref point (2, 3).
    type(all<wxTextCtrl>(line->dialog())[1], "1");
    EXPECT_EQ(point(line->result(), "1").x, m(2));
    EXPECT_EQ(point(line->result(), "1").y, m(3));
    line->reject();
}
