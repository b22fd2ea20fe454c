// The table dialogs in a real model window, driven through their buttons, the keyboard and the
// canvas as a user drives them.
#include <wx/button.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/toolbar.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>

#include "support/gui/modal_answers.h"
#include "support/units.h"
#include "../shell/frame_fixture.h"
#include "zel/editing/gui/dirs_table.h"
#include "zel/editing/gui/edges_table.h"
#include "zel/editing/gui/vertices_table.h"
#include "zel/shell/gui/menus.h"

using namespace zel;
using namespace zel::test;

namespace {

// Pumps the event loop every 10 ms for up to five seconds until done() holds, then checks done()
// once more. Waiting this way lets simulated keys and posted events arrive.
template <class Done> bool waitFor(Done done) {
    for (wxStopWatch w; w.Time() < 5000;) {
        wxYield();
        if (done())
            return true;
        wxMilliSleep(10);
    }
    return done();
}

// Copies the listed error texts in display order.
std::vector<wxString> listed(wxListBox* list) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        out.push_back(list->GetString(i));
    return out;
}

// Finds a child window by its window name and returns null when it is missing or is not a
// wxButton.
wxButton* buttonNamed(wxWindow* parent, const wxString& name) {
    return dynamic_cast<wxButton*>(wxWindow::FindWindowByName(name, parent));
}

// Sends the button event straight to the button instead of simulating a mouse click, so it does
// not depend on screen position or focus.
void press(wxButton* button) {
    wxCommandEvent e(wxEVT_BUTTON, button->GetId());
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
}

using test::deg;
using test::m;

// Points 1 to 3 in a row along X, lines 1-2 and 2-3, direction 1 at point 2 with a phasor.
EditorMesh smallModel() {
    // Only direction 1 exists, so the single phasor is keyed 1.
    AnimFreq f{1, "set", {10, FrequencyUnit::HZ}, AmplitudeType::VELOCITY,
               {{1, Phasor{deg(0), std::make_shared<const VelocityAmp>(Velocity{1, VelocityUnit::MM_S})}}}};
    return EditorMesh()
        .vertices({{"1", m(0), m(0), m(0), {}}, {"2", m(1), m(0), m(0), {}}, {"3", m(2), m(0), m(0), {}}})
        .edges({{"1", "2", {}, {}}, {"2", "3", {}, {}}})
        .dirs({{1, "2", deg(0), deg(0), {}}})
        .animFreqs({f});
}

} // namespace

// Fixture that opens a model in a MeshView of the test frame, starts table actions by command and
// drives them. Each step pumps events so the view and dialogs are up to date before the next
// expectation.
class TablesTest : public FrameTest {
protected:
    void open(const EditorMesh& model) {
        v = new MeshView(frame, makeMeshDocument("small", std::nullopt, "New", model));
        frame->addView(v);
        pump();
    }
    // EXPECT_NE records a failure but still returns null, so each caller must ASSERT on the result
    // before using it.
    template <class A> A* start(int command) {
        this->command(command);
        pump();
        auto* a = dynamic_cast<A*>(v->currentAction().get());
        EXPECT_NE(a, nullptr);
        return a;
    }
    // OK is the dialog's wxID_OK window, and accepting rows is shown by it being enabled.
    bool okEnabled(TableActionBase* a) { return a->dialog()->FindWindow(wxID_OK)->IsEnabled(); }
    // Where the point is drawn in the canvas.
    glm::vec2 pointOnCanvas(const std::string& id) {
        // Uses the shown model, which can differ from the document's model while an action
        // previews an edit, so the click lands where the point is drawn.
        const Project p = v->canvas()->getProject();
        for (const Vertex& vertex : v->shownModel().vertices())
            if (vertex.id == id)
                return p.project(vertexPosition(vertex));
        ADD_FAILURE() << "no point " << id;
        return {};
    }
    void clickPoint(const std::string& id) {
        const glm::vec2 s = pointOnCanvas(id);
        // Calls the view's click handler directly at the projected screen position, so no mouse
        // input is needed.
        v->onCanvasClick(v->canvas()->getProject(), s.x, s.y, false);
        pump();
    }

    MeshView* v = nullptr;
    // Sends real key input to the focused window, which is why the tests raise the dialog and
    // focus the grid before typing.
    wxUIActionSimulator sim;
};

TEST_F(TablesTest, ANameTypedTwiceInTheExampleIsListedAndDisablesOk) {
    frame->openFile(wxString(ZEL_SOURCE_DIR) + "/examples/motor_pump.zel");
    pump();
    v = view(0);
    // The vertex table opens with one grid row per point of the example.
    auto* a = start<VerticesAction>(cmd::VERTICES);
    ASSERT_TRUE(a);
    const std::size_t points = v->document().model.vertices().size();
    ASSERT_EQ(a->grid()->GetNumberRows(), static_cast<int>(points));
    // The name of the first row, which is typed again to make a duplicate.
    const std::string existing = a->table()->rows[0].id;
    EXPECT_TRUE(okEnabled(a));

    a->dialog()->Raise();
    // The insert button adds a row and opens its name editor, so text typed next goes into the new
    // row.
    press(buttonNamed(a->dialog(), "insertButton"));
    ASSERT_TRUE(waitFor([&] { return a->grid()->IsCellEditControlShown(); }));
    EXPECT_EQ(a->grid()->GetNumberRows(), static_cast<int>(points + 1));
    sim.Text(existing.c_str());
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(waitFor([&] { return !a->errorList()->IsEmpty(); }));
    // The same message appears twice, once for the existing row and once for the new one.
    const wxString message = wxString::Format("Point '%s' is defined more than once", toWx(existing));
    EXPECT_EQ(listed(a->errorList()), (std::vector<wxString>{message, message}));
    EXPECT_TRUE(a->errorList()->IsShown());
    EXPECT_FALSE(okEnabled(a));
    // Only the two rows in error can be edited now.
    EXPECT_EQ(a->table()->rowErrors.size(), 2u);
    // Picks row 2 when the first row in error is row 0, and row 0 otherwise, as a row outside the
    // errors. Column 1 of that row must be read-only while the row in error can be edited.
    const unsigned other = *a->table()->rowErrors.begin() == 0 ? 2 : 0;
    EXPECT_TRUE(a->grid()->IsReadOnly(static_cast<int>(other), 1));
    EXPECT_FALSE(a->grid()->IsReadOnly(static_cast<int>(*a->table()->rowErrors.begin()), 1));
    // Inserting is refused while a row is in error.
    press(buttonNamed(a->dialog(), "insertButton"));
    EXPECT_EQ(a->grid()->GetNumberRows(), static_cast<int>(points + 1));

    // Escape first gives up an edit, then closes the dialog without a result.
    a->grid()->SetFocus();
    // Reopens an editor on a row in error so that the first Escape has an edit to give up.
    a->grid()->SetGridCursor(static_cast<int>(*a->table()->rowErrors.begin()), 0);
    a->grid()->EnableCellEditControl();
    ASSERT_TRUE(waitFor([&] { return a->grid()->IsCellEditControlShown(); }));
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return !a->grid()->IsCellEditControlShown(); }));
    // After the first Escape the action is still running; only the second Escape ends it.
    EXPECT_EQ(v->currentAction().get(), a);
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return !v->currentAction(); }));
}

TEST_F(TablesTest, EditsWithoutMessagesEnterTheHistoryAtOnce) {
    open(smallModel());
    auto* a = start<VerticesAction>(cmd::VERTICES);
    ASSERT_TRUE(a);
    // Setting a cell applies the rows at once. With no messages the edit goes straight into the
    // document as one undo step named after the table.
    a->grid()->SetCellValue(0, 0, "10"); // point 1 renamed
    EXPECT_EQ(v->document().undo.size(), 1u);
    EXPECT_EQ(v->document().current.name, "Points");
    const EditorMesh& now = v->document().model;
    EXPECT_EQ(now.edges()[0].a, "10");
    // Sorted by name: 10 goes after 2 and 3, and its row with it.
    EXPECT_EQ(a->grid()->GetCellValue(2, 0), "10");
    // A coordinate that is not a number changes nothing.
    a->grid()->SetCellValue(0, 1, "abc");
    // After the rename, row 0 is point 2 at x = 1 m. The text abc is not taken, so the cell still
    // shows 1 and no undo step is added.
    EXPECT_EQ(a->grid()->GetCellValue(0, 1), "1");
    EXPECT_EQ(v->document().undo.size(), 1u);
    // Two points at one place are warned about: accepted, but nothing is committed.
    a->grid()->SetCellValue(0, 1, "2");
    EXPECT_EQ(listed(a->errorList()).size(), 2u);
    EXPECT_TRUE(okEnabled(a));
    EXPECT_EQ(v->document().undo.size(), 1u);
    press(dynamic_cast<wxButton*>(a->dialog()->FindWindow(wxID_OK)));
    pump();
    EXPECT_FALSE(v->currentAction());
    EXPECT_EQ(v->document().undo.size(), 2u);
}

TEST_F(TablesTest, DeletingPointRowsAsksWhatGoesWithThem) {
    open(smallModel());
    auto* a = start<VerticesAction>(cmd::VERTICES);
    ASSERT_TRUE(a);
    // Answers modal dialogs while in scope: it records their captions and messages and returns the
    // answer set here.
    ModalAnswers answers;
    answers.answer = wxID_CANCEL;
    a->grid()->SelectRow(1); // point 2: two lines, one direction
    a->deleteSelectedRows();
    ASSERT_EQ(answers.captions.size(), 1u);
    EXPECT_EQ(answers.captions[0], "Confirm deletion");
    // Point 2 ends both lines and carries direction 1. Cancel leaves all three rows in place.
    EXPECT_EQ(answers.messages[0], L"Do you really want to delete:\n \u2022 1 point\n \u2022 2 lines\n \u2022 1 direction\n");
    EXPECT_EQ(a->grid()->GetNumberRows(), 3);

    // The Delete key of the grid asks the same.
    answers.answer = wxID_OK;
    a->dialog()->Raise();
    a->grid()->SetFocus();
    // Selecting the row after focusing the grid, then pumping, lets the Delete key reach the grid.
    a->grid()->SelectRow(1);
    pump();
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(waitFor([&] { return answers.captions.size() == 2; }));
    EXPECT_EQ(a->grid()->GetNumberRows(), 2);
    const EditorMesh& now = v->document().model;
    EXPECT_EQ(now.vertices().size(), 2u);
    EXPECT_TRUE(now.edges().empty());
    EXPECT_TRUE(now.dirs().empty());
    // Direction 1 goes with point 2, and its phasor goes with it.
    EXPECT_TRUE(now.animFreqs()[0].phasors.empty());
}

TEST_F(TablesTest, ABlockPastedFromASpreadsheetFillsAndAppendsRowsInOneStep) {
    open(smallModel());
    auto* a = start<VerticesAction>(cmd::VERTICES);
    ASSERT_TRUE(a);
    // The text is tab and CRLF separated and is pasted at row 3, column 0, just past the last row,
    // so both lines become new rows. The whole paste is one undo step.
    a->tableBase()->paste("P1\t5\t6\t7\r\nP2\t8\t9\t10\r\n", 3, 0);
    EXPECT_EQ(a->grid()->GetNumberRows(), 5);
    const EditorMesh& now = v->document().model;
    ASSERT_EQ(now.vertices().size(), 5u);
    EXPECT_EQ(v->document().undo.size(), 1u);
    // New rows go to the front of the model's order, in the order they were pasted.
    EXPECT_EQ(now.vertices()[0].id, "P1");
    EXPECT_EQ(now.vertices()[1].id, "P2");
    EXPECT_EQ(now.vertices()[1].z, m(10));
}

TEST_F(TablesTest, ClickingTwoPointsAddsTheLineAndClickingThemAgainRemovesIt) {
    open(smallModel());
    auto* a = start<EdgesAction>(cmd::EDGES);
    ASSERT_TRUE(a);
    // The first click only remembers point 1 as the pending start.
    clickPoint("1");
    EXPECT_EQ(a->pendingStart(), std::optional<std::string>("1"));
    clickPoint("3");
    EXPECT_FALSE(a->pendingStart());
    ASSERT_EQ(a->table()->rows.size(), 3u);
    // The line is stored with the later click first (3-1). It is selected and reaches the document
    // at once.
    EXPECT_EQ(a->table()->rows[2].a, "3");
    EXPECT_EQ(a->table()->rows[2].b, "1");
    EXPECT_EQ(a->table()->selectedRowList(), (std::vector<std::size_t>{2}));
    EXPECT_EQ(v->document().model.edges().size(), 3u);
    // Clicking the same two points again, in either order, removes the line.
    clickPoint("3");
    clickPoint("1");
    EXPECT_EQ(a->table()->rows.size(), 2u);
    EXPECT_EQ(v->document().model.edges().size(), 2u);
}

TEST_F(TablesTest, DirectionRowsFollowTheSelectionAndTheCanvas) {
    open(smallModel().dirs({{1, "2", deg(0), deg(0), {}}, {2, "3", deg(90), deg(0), {}}}));
    auto* a = start<DirsAction>(cmd::DIRS);
    ASSERT_TRUE(a);
    // Row 1 is direction 2, and column 2 shows its azimuth of 90 degrees.
    EXPECT_EQ(a->grid()->GetCellValue(1, 2), "90.0");
    // The number column of an existing direction is read-only.
    EXPECT_TRUE(a->grid()->IsReadOnly(0, 0));
    // Selecting direction 2 from outside selects its row (row 1) and goes into the action's
    // result.
    a->setDirSelection({2});
    EXPECT_EQ(a->table()->selectedRowList(), (std::vector<std::size_t>{1}));
    EXPECT_EQ(a->result().selectedDirs(), (IdSet{2}));
    // Column 1 is the point. Point 9 does not exist, which is an error, so OK is disabled.
    a->grid()->SetCellValue(0, 1, "9");
    EXPECT_EQ(listed(a->errorList()), (std::vector<wxString>{"Point '9' does not exist"}));
    EXPECT_FALSE(okEnabled(a));
}

TEST_F(TablesTest, ReturnInACellTakesTheTextAndKeepsTheDialogOpen) {
    open(smallModel());
    auto* a = start<VerticesAction>(cmd::VERTICES);
    ASSERT_TRUE(a);
    a->dialog()->Raise();
    press(buttonNamed(a->dialog(), "insertButton"));
    ASSERT_TRUE(waitFor([&] { return a->grid()->IsCellEditControlShown(); }));
    // Typed into the name editor of the inserted row, followed by Return.
    sim.Text("Q");
    sim.Char(WXK_RETURN);
    // The new point stands on point 1 (at the ref), so it is only warned about, not committed.
    ASSERT_TRUE(waitFor([&] {
        const auto& rows = a->table()->rows;
        return std::any_of(rows.begin(), rows.end(), [](const VertexRow& r) { return r.id == "Q"; });
    }));
    pump();
    // Return took the text without closing the dialog, so the action is still running.
    EXPECT_EQ(v->currentAction().get(), a);
}

TEST_F(TablesTest, ColoursThicknessesAndCoordinateSystemsReachTheRows) {
    open(smallModel());
    auto* a = start<VerticesAction>(cmd::VERTICES);
    ASSERT_TRUE(a);
    // The colour choice starts as the default colour and goes onto every selected row.
    ASSERT_TRUE(a->colorChoice());
    // Selects rows 0 and 2; the second call adds to the selection.
    a->grid()->SelectRow(0);
    a->grid()->SelectRow(2, true);
    a->applyColor();
    const Color chosen = *a->colorChoice();
    const EditorMesh& now = v->document().model;
    EXPECT_EQ(now.vertices()[0].color, chosen);
    EXPECT_FALSE(now.vertices()[1].color);
    EXPECT_EQ(now.vertices()[2].color, chosen);
    // The grid table's GetAttr hands back a reference the caller owns, hence the DecRef below.
    wxGridCellAttr* attr = a->table()->GetAttr(0, 1, wxGridCellAttr::Any);
    EXPECT_EQ(attr->GetBackgroundColour(), wxColour(chosen.r, chosen.g, chosen.b));
    attr->DecRef();

    a->setCoordSystem(CoordSystem::SPHERICAL);
    // In spherical, column 1 becomes the radius, in metres. Point 2 sits 1 m from the ref at
    // elevation 0.
    EXPECT_EQ(a->grid()->GetColLabelValue(1), "Radius\n[m]");
    EXPECT_EQ(a->grid()->GetCellValue(1, 1), "1");
    EXPECT_EQ(a->grid()->GetCellValue(1, 2), "0");
    // With radius 1 and elevation 0 kept, an azimuth of 90 degrees moves point 2 from (1, 0, 0) to
    // (0, 1, 0).
    a->grid()->SetCellValue(1, 3, "90"); // azimuth: point 2 turns to +Y
    EXPECT_NEAR(v->document().model.vertices()[1].y.toBase(), 1.0, 1e-12);
    EXPECT_NEAR(v->document().model.vertices()[1].x.toBase(), 0.0, 1e-12);

    auto* lines = start<EdgesAction>(cmd::EDGES);
    ASSERT_TRUE(lines);
    lines->grid()->SelectRow(1);
    lines->table()->setRowThickness(1, 3u);
    EXPECT_EQ(v->document().model.edges()[1].thickness, 3u);
    EXPECT_FALSE(v->document().model.edges()[0].thickness);
}
