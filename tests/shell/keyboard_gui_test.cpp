// Keys pressed on the screen, through the X server, as a user presses them: what the toolkit does
// with a key before any menu hears of it is part of what is tested here.
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stopwatch.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

#include "frame_fixture.h"
#include "zel/display/gui/canvas.h"
#include "zel/editing/gui/add_dirs_action.h"
#include "zel/editing/gui/remove_action.h"
#include "zel/shell/gui/menus.h"

using namespace zel;
using namespace zel::test;

namespace {

// Runs events until done() holds or a few seconds have passed; the result is done().
template <class Done> bool waitFor(Done done) {
    for (wxStopWatch w; w.Time() < 5000;) {
        wxYield();
        if (done())
            return true;
        wxMilliSleep(10);
    }
    return done();
}

wxPoint screenPointOf(MeshView* v, const std::string& id) {
    const Project p = v->canvas()->getProject();
    for (const Vertex& vertex : v->document().model.vertices())
        if (vertex.id == id) {
            const glm::vec2 s = p.project(vertexPosition(vertex));
            return v->canvas()->ClientToScreen(
                wxPoint(static_cast<int>(s.x), static_cast<int>(s.y)));
        }
    ADD_FAILURE() << "no point " << id;
    return {};
}

// The key event that an accelerator stands for.
wxKeyEvent keyOf(const wxAcceleratorEntry& accel) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = accel.GetKeyCode();
    e.SetControlDown((accel.GetFlags() & wxACCEL_CTRL) != 0);
    e.SetShiftDown((accel.GetFlags() & wxACCEL_SHIFT) != 0);
    e.SetAltDown((accel.GetFlags() & wxACCEL_ALT) != 0);
    return e;
}

void forEachItem(const wxMenu& menu, const std::function<void(const wxMenuItem&)>& f) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (const wxMenu* sub = item->GetSubMenu())
            forEachItem(*sub, f);
        else
            f(*item);
    }
}

template <class W> W* findChild(wxWindow* parent) {
    for (wxWindow* child : parent->GetChildren()) {
        if (auto* w = dynamic_cast<W*>(child))
            return w;
        if (W* w = findChild<W>(child))
            return w;
    }
    return nullptr;
}

} // namespace

class KeyboardTest : public OneModelTest {
protected:
    // A real click of the left button; with Ctrl held a click on nothing keeps the selection.
    void click(const wxPoint& screen, bool ctrl = false) {
        sim.MouseMove(screen);
        wxYield();
        if (ctrl)
            sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        if (ctrl)
            sim.KeyUp(WXK_CONTROL);
        pump();
    }
    // Without a window manager nobody gives a window that comes up the keyboard.
    void giveKeyboardTo(wxTopLevelWindow* window) {
        window->Raise();
        pump();
    }
    // H asks where to save a screenshot: the question shows the key got through.
    bool screenshotKeyArrives() {
        const std::size_t before = fileRequests.size();
        sim.Char('h');
        return waitFor([&] { return fileRequests.size() > before; }) &&
               fileRequests.back().message == "Save screenshot as";
    }

    wxUIActionSimulator sim;
};

TEST_F(KeyboardTest, TheFrameKnowsTheKeyOfEveryEnabledItemOfTheMenusInForce) {
    const auto commandOf = [this](int flags, int key) {
        return frame->GetAcceleratorTable()->GetCommand(keyOf(wxAcceleratorEntry(flags, key)));
    };
    wxMenuBar* bar = v->GetMenuBar();
    int enabled = 0;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        forEachItem(*bar->GetMenu(i), [&](const wxMenuItem& item) {
            const std::unique_ptr<wxAcceleratorEntry> accel(item.GetAccel());
            if (!accel)
                return;
            const int found = frame->GetAcceleratorTable()->GetCommand(keyOf(*accel));
            if (item.IsEnabled()) {
                EXPECT_EQ(found, item.GetId()) << item.GetItemLabel();
                ++enabled;
            } else {
                EXPECT_EQ(found, -1) << item.GetItemLabel();
            }
        });
    EXPECT_GE(enabled, 8);
    // Keys that differ only in their modifiers are different commands.
    EXPECT_EQ(commandOf(wxACCEL_NORMAL, WXK_DELETE), cmd::DELETE_VERTICES);
    EXPECT_EQ(commandOf(wxACCEL_CTRL, WXK_DELETE), cmd::DELETE_EDGES);
    EXPECT_EQ(commandOf(wxACCEL_SHIFT, WXK_DELETE), cmd::DELETE_DIRS);
    EXPECT_EQ(commandOf(wxACCEL_CTRL, 'S'), wxID_SAVE);
    EXPECT_EQ(commandOf(wxACCEL_CTRL | wxACCEL_SHIFT, 'S'), wxID_SAVEAS);

    // Undo gets its key with its first change, and a running action takes the editing keys away.
    EXPECT_EQ(commandOf(wxACCEL_CTRL, 'Z'), -1);
    v->commitState("Move", v->document().model.vertices(VertexList{}));
    EXPECT_EQ(commandOf(wxACCEL_CTRL, 'Z'), wxID_UNDO);
    auto busy = std::make_shared<ScriptedAction>(v, v->document().model, "Busy");
    v->startAction(busy);
    EXPECT_EQ(commandOf(wxACCEL_CTRL, 'Z'), -1);
    EXPECT_EQ(commandOf(wxACCEL_NORMAL, WXK_DELETE), -1);
    busy->reject();

    // Without a model window only the frame's own menus are left.
    v->Close(true);
    pump();
    ASSERT_TRUE(frame->views().empty());
    EXPECT_EQ(commandOf(wxACCEL_NORMAL, 'H'), -1);
    EXPECT_EQ(commandOf(wxACCEL_CTRL, 'N'), wxID_NEW);
}

TEST_F(KeyboardTest, PlainAndCtrlKeysRunTheCommandsOfTheMenus) {
    click(screenPointOf(v, "1"));
    ASSERT_EQ(v->document().model.selectedVertices(), NameSet{"1"});
    EXPECT_EQ(wxWindow::FindFocus(), v->canvas());
    const EditorMesh before = v->document().model;

    // Del asks whether the point and what hangs on it may go.
    sim.Char(WXK_DELETE);
    ASSERT_TRUE(waitFor([&] { return v->currentAction() != nullptr; }));
    auto* removal = dynamic_cast<RemoveVerticesAction*>(v->currentAction().get());
    ASSERT_NE(removal, nullptr);
    ASSERT_NE(removal->dialog(), nullptr);
    EXPECT_TRUE(removal->dialog()->IsShown());
    removal->accept();
    pump();
    ASSERT_EQ(v->document().undo.size(), 1u);
    EXPECT_EQ(v->document().model.vertices().size(), before.vertices().size() - 1);

    giveKeyboardTo(frame);
    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(waitFor([&] { return v->document().undo.empty(); }));
    EXPECT_EQ(v->document().model.vertices().size(), before.vertices().size());

    // A plain letter, also while the row of tabs has the keyboard.
    EXPECT_TRUE(screenshotKeyArrives());
    auto* tabs = findChild<wxAuiTabCtrl>(frame);
    ASSERT_NE(tabs, nullptr);
    tabs->SetFocus();
    pump();
    EXPECT_TRUE(screenshotKeyArrives());
}

TEST_F(KeyboardTest, TheKeyOfADisabledCommandDoesNothing) {
    click(screenPointOf(v, "1"));
    auto busy = std::make_shared<ScriptedAction>(v, v->document().model, "Busy");
    v->startAction(busy);
    ASSERT_FALSE(v->GetMenuBar()->IsEnabled(cmd::DELETE_VERTICES));

    // Keys are handled in turn: once H has asked, Del and I have had their chance.
    sim.Char(WXK_DELETE);
    sim.Char('i');
    EXPECT_TRUE(screenshotKeyArrives());
    EXPECT_EQ(v->currentAction(), busy);
    EXPECT_EQ(busy->state(), Action::State::ACTIVE);

    busy->reject();
    sim.Char('i');
    ASSERT_TRUE(waitFor([&] { return v->currentAction() != nullptr; }));
    EXPECT_NE(dynamic_cast<AddDirsAction*>(v->currentAction().get()), nullptr);
}

TEST_F(KeyboardTest, TextFieldsOfADialogKeepTheirLetters) {
    click(screenPointOf(v, "1"));
    sim.Char('i');
    ASSERT_TRUE(waitFor([&] { return v->currentAction() != nullptr; }));
    auto* addDirs = dynamic_cast<AddDirsAction*>(v->currentAction().get());
    ASSERT_NE(addDirs, nullptr);
    auto* field = findChild<wxTextCtrl>(addDirs->dialog());
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(waitFor([&] { return field->IsShownOnScreen(); }));
    giveKeyboardTo(addDirs->dialog());
    field->SetFocus();
    pump();
    ASSERT_EQ(wxWindow::FindFocus(), field);
    field->SetInsertionPointEnd();
    const wxString typed = field->GetValue() + "hi";

    sim.Text("hi");
    EXPECT_TRUE(waitFor([&] { return field->GetValue() == typed; }));
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_EQ(v->currentAction().get(), addDirs);
}

TEST_F(KeyboardTest, KeysGoToTheModelWhoseCanvasWasClicked) {
    command(wxID_NEW);
    MeshView* second = view(1);
    command(wxID_MDI_WINDOW_TILE_VERT);
    pump();
    ASSERT_EQ(frame->activeView(), second);

    for (MeshView* clicked : {v, second, v}) {
        const wxSize size = clicked->canvas()->GetClientSize();
        click(clicked->canvas()->ClientToScreen(wxPoint(size.x / 2, size.y - 5)));
        EXPECT_EQ(frame->activeView(), clicked);
        ASSERT_TRUE(screenshotKeyArrives());
        EXPECT_EQ(fileRequests.back().defaultFile,
                  wxString::Format("screenshot %s.png", toWx(clicked->document().name)));
    }

    // Closed by its key, the window leaves the keyboard to the one left.
    sim.Char('w', wxMOD_CONTROL);
    ASSERT_TRUE(waitFor([&] { return frame->views().size() == 1; }));
    ASSERT_TRUE(screenshotKeyArrives());
    EXPECT_EQ(fileRequests.back().defaultFile, "screenshot Model 2.png");
}

TEST_F(KeyboardTest, EscapeAndCloseEndAddingDirectionsKeepingTheBatchesAdded) {
    // A click on a point selects it alone; "I" starts adding directions to it.
    const auto open = [&](const std::string& point) -> AddDirsAction* {
        click(screenPointOf(v, point));
        sim.Char('i');
        if (!waitFor([&] { return v->currentAction() != nullptr; }))
            return nullptr;
        auto* addDirs = dynamic_cast<AddDirsAction*>(v->currentAction().get());
        if (addDirs) {
            waitFor([&] { return addDirs->dialog()->IsShownOnScreen(); });
            giveKeyboardTo(addDirs->dialog());
        }
        return addDirs;
    };
    const auto button = [](AddDirsAction* a, int id) {
        return wxDynamicCast(a->dialog()->FindWindow(id), wxButton);
    };
    const auto clickOn = [&](wxWindow* w) { click(w->GetScreenRect().GetPosition() + wxSize(5, 5)); };

    // One batch goes in; the next is only previewed when Escape is pressed.
    AddDirsAction* addDirs = open("1");
    ASSERT_NE(addDirs, nullptr);
    ASSERT_NE(button(addDirs, wxID_OK), nullptr);
    clickOn(button(addDirs, wxID_OK));
    ASSERT_EQ(v->document().undo.size(), 1u);
    ASSERT_EQ(v->document().model.dirs().size(), 1u);
    addDirs->applyPreset(AddDirsPreset::PLUS_Z);
    ASSERT_EQ(addDirs->result().dirs().size(), 2u);
    // The keyboard sits in a text field of the dialog.
    auto* field = findChild<wxTextCtrl>(addDirs->dialog());
    ASSERT_NE(field, nullptr);
    field->SetFocus();
    pump();
    wxWeakRef<wxDialog> dialog = addDirs->dialog();
    sim.Char(WXK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return v->currentAction() == nullptr; }));
    pump();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(v->document().undo.size(), 1u);
    EXPECT_EQ(v->document().model.dirs().size(), 1u);

    // "Close" beside "Add" does the same.
    addDirs = open("2");
    ASSERT_NE(addDirs, nullptr);
    wxButton* close = button(addDirs, wxID_CANCEL);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetLabel(), "Close");
    ASSERT_EQ(addDirs->result().dirs().size(), 2u);
    dialog = addDirs->dialog();
    clickOn(close);
    ASSERT_TRUE(waitFor([&] { return v->currentAction() == nullptr; }));
    pump();
    EXPECT_FALSE(dialog);
    EXPECT_EQ(v->document().undo.size(), 1u);
    EXPECT_EQ(v->document().model.dirs().size(), 1u);
}

TEST_F(KeyboardTest, EveryToolIsReachableAtTheDefaultSizeAndNarrower) {
    // The far end of the toolbar holds the overflow arrow, not a tool cut in half; the arrow's
    // menu lists the tools that did not fit, the last tool last.
    const auto reachLastTool = [&](int width) {
        SCOPED_TRACE(width);
        frame->SetSize(width, 550);
        // The toolbar is laid out twice, each time in a frame of the screen to come.
        for (int i = 0; i < 10; ++i) {
            pump();
            wxMilliSleep(50);
        }
        wxToolBar* tools = v->toolBar();
        const wxRect bar = tools->GetScreenRect();
        ASSERT_LE(bar.GetRight(), frame->GetScreenRect().GetRight());
        const bool before = v->flags().showDirLabels;
        click(wxPoint(bar.GetRight() - 6, bar.y + bar.height / 2));
        // The menu comes up in a frame of the screen to come.
        for (int i = 0; i < 5; ++i) {
            wxMilliSleep(50);
            pump();
        }
        ASSERT_EQ(v->flags().showDirLabels, before) << "a tool was cut off instead of overflowing";
        sim.Char(WXK_UP);
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(waitFor([&] { return v->flags().showDirLabels != before; }));
        EXPECT_EQ(tools->GetToolState(cmd::TOOL_SHOW_DIR_LABELS), v->flags().showDirLabels);
    };
    // From a width where every tool fits (the test's frame) to the default size of the frame.
    reachLastTool(750);
    reachLastTool(450);
    // Wide enough again, and back.
    frame->SetSize(1000, 550);
    pump();
    reachLastTool(750);
}
