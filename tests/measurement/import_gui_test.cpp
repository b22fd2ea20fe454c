/*
 * Drives the measurement import GUI with synthetic wx events. PlotFrame tests put one FrespPlot or
 * OrdaPlot in a 900x600 frame and send mouse, key and command events straight to their handlers,
 * then check the picker, list, readout and view. ImportInView tests open the example model in a
 * MainFrame with a MeshView, replace the file chooser and the undefined-values message through
 * importPrompts(), and answer modal dialogs with a ModalScript queued in the order they appear.
 * Each import ends by pressing OK on the current action's dialog, after which the model's
 * frequencies, the undo history and the animation window are checked.
 */
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "measurement/record_builder.h"
#include "support/gui/modal_script.h"
#include "support/temp_files.h"
#include "zel/animation/gui/anim_freqs_frame.h"
#include "zel/animation/gui/animation_frame.h"
#include "zel/measurement/gui/fresp_plot.h"
#include "zel/measurement/gui/import_actions.h"
#include "zel/measurement/gui/orda_plot.h"
#include "zel/model/model_file.h"
#include "zel/model/settings.h"
#include "zel/shell/gui/main_frame.h"
#include "zel/shell/gui/mesh_view.h"

using namespace zel;
using namespace zel::test;

namespace {

// Turns doubles into their f64 byte strings and wraps them in a slice that PackedDoubles reads.
PackedDoubles packed(const std::vector<double>& v) {
    std::string bytes;
    for (double x : v)
        bytes += f64(x);
    return PackedDoubles(ByteSlice::copyOf(bytes));
}

// A spectrum whose magnitudes are the given values (real parts, no imaginary part), coherence 1.
FrespSpectrum spectrumOf(const std::vector<double>& re, double spacing = 0.5) {
    FrespSpectrum s;
    s.channel = 1;
    s.lineSpacing = spacing;
    s.re = packed(re);
    s.im = packed(std::vector<double>(re.size(), 0.0));
    // All three arrays have re.size() entries, so an empty re gives a spectrum without lines.
    s.coherence = packed(std::vector<double>(re.size(), 1.0));
    return s;
}

// Sets position and button state directly and processes the event on the window's handler at once,
// so the real pointer never moves; motion is sent with left or middle held to drag and without to
// hover.
void send(wxWindow* w, wxEventType type, int x, int y, bool left = false, bool middle = false) {
    wxMouseEvent e(type);
    e.m_x = x;
    e.m_y = y;
    e.m_leftDown = left;
    e.m_middleDown = middle;
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

void key(wxWindow* w, int code) {
    wxKeyEvent e(wxEVT_KEY_DOWN);
    e.m_keyCode = code;
    e.SetEventObject(w);
    w->GetEventHandler()->ProcessEvent(e);
}

// Radio buttons and check boxes carry their new state in the event's int, so it is set to 1; other
// controls get a plain command event.
template <class Control> void command(Control* c, wxEventType type) {
    wxCommandEvent e(type, c->GetId());
    e.SetEventObject(c);
    if constexpr (std::is_same_v<Control, wxRadioButton> || std::is_same_v<Control, wxCheckBox>)
        e.SetInt(1);
    c->GetEventHandler()->ProcessEvent(e);
}

// Refresh and Update force an immediate paint, and wxYield then runs whatever that queued, so the
// paint code runs during the test.
void paintNow(wxWindow* w) {
    w->Refresh();
    w->Update();
    wxYield();
}

// A frame holding one plot, sized so that the plot window is large.
class PlotFrame : public testing::Test {
protected:
    void SetUp() override {
        // The large frame gives a plot area wider than 100 px, which the first plot test asserts.
        frame = new wxFrame(nullptr, wxID_ANY, "plot", wxDefaultPosition, wxSize(900, 600));
    }
    void TearDown() override {
        frame->Destroy();
        wxYield();
    }
    // The plot is laid out, placed in the sizer and painted once before any event is sent.
    template <class P> P* show(P* plot) {
        plot->layout();
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(plot, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        paintNow(plot->plotWindow());
        return plot;
    }
    // The pixel of the middle of line i.
    int lineX(const FrespPlot* p, double i) const {
        const PlotRect& r = p->plotRect();
        // Adding 0.5 aims at the centre of line i, so truncating to int still lands inside that
        // line.
        return static_cast<int>(p->view().toX(i + 0.5, r.x, r.width));
    }
    wxFrame* frame = nullptr;
};

// Finds a child by id; wxDynamicCast gives null when the window is not a wxButton.
wxButton* button(wxWindow* parent, int id) { return wxDynamicCast(parent->FindWindow(id), wxButton); }

} // namespace

TEST_F(PlotFrame, FrespCursorPicksByClickKeysButtonsAndTypedFrequency) {
    std::vector<double> m(100, 1.0);
    auto* plot = show(new FrespPlot(frame, "set", {spectrumOf(m)}));
    // With 100 lines the cursor starts at 38, that is 0.382 × 100 rounded down, and the box shows
    // 38 × 0.5 Hz = 19.
    EXPECT_EQ(plot->picker().cursor, 38u);
    EXPECT_EQ(plot->frequencyText()->GetValue(), "19");
    wxWindow* w = plot->plotWindow();
    ASSERT_GT(plot->plotRect().width, 100);

    send(w, wxEVT_LEFT_DOWN, lineX(plot, 70), 50, true);
    EXPECT_EQ(plot->picker().cursor, 70u);
    send(w, wxEVT_MOTION, lineX(plot, 72), 50, true);
    EXPECT_EQ(plot->picker().cursor, 72u);
    send(w, wxEVT_LEFT_UP, lineX(plot, 72), 50);
    // Left arrow steps back to 71, then two presses of Next step forward to 73, shown after
    // painting as 73 × 0.5 = 36.5 Hz.
    key(w, WXK_LEFT);
    EXPECT_EQ(plot->picker().cursor, 71u);
    command(plot->nextButton(), wxEVT_BUTTON);
    command(plot->nextButton(), wxEVT_BUTTON);
    EXPECT_EQ(plot->picker().cursor, 73u);
    paintNow(w);
    EXPECT_EQ(plot->frequencyText()->GetValue(), "36.5");

    // A frequency beyond the last line leaves the cursor; one inside moves it.
    plot->frequencyText()->SetValue("500");
    EXPECT_EQ(plot->picker().cursor, 73u);
    plot->frequencyText()->SetValue("10");
    EXPECT_EQ(plot->picker().cursor, 20u);

    // "Add" twice lists the line once, with its client data.
    command(button(plot, wxID_ADD), wxEVT_BUTTON);
    command(button(plot, wxID_ADD), wxEVT_BUTTON);
    ASSERT_EQ(plot->pickedList()->GetCount(), 1u);
    EXPECT_EQ(plot->pickedList()->GetString(0), "10 Hz");
    // Each entry's client data holds the line index as a pointer-sized integer, here 20 for 10 Hz.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(plot->pickedList()->GetClientData(0)), 20u);
    plot->frequencyText()->SetValue("5");
    command(button(plot, wxID_ADD), wxEVT_BUTTON);
    EXPECT_EQ(plot->pickedList()->GetString(0), "5 Hz");
    plot->pickedList()->SetSelection(1);
    command(button(plot, wxID_REMOVE), wxEVT_BUTTON);
    EXPECT_EQ(plot->picker().picked, (std::set<std::size_t>{10}));
    command(button(plot, wxID_CLEAR), wxEVT_BUTTON);
    EXPECT_EQ(plot->pickedList()->GetCount(), 0u);
}

TEST_F(PlotFrame, FrespLevelModePicksThePeaksInsideTheDraggedRange) {
    std::vector<double> m(200, 0.1);
    for (std::size_t p : {30u, 90u, 150u}) {
        m[p - 1] = 0.5;
        m[p] = 1.0;
        m[p + 1] = 0.5;
    }
    auto* plot = show(new FrespPlot(frame, "set", {spectrumOf(m)}));
    wxWindow* w = plot->plotWindow();
    // The control with id 3 is the radio button for level mode; in that mode the frequency box and
    // the Previous button are disabled.
    command(wxDynamicCast(plot->FindWindow(3), wxRadioButton), wxEVT_RADIOBUTTON);
    EXPECT_EQ(plot->picker().mode, PickMode::LEVEL);
    EXPECT_FALSE(plot->frequencyText()->IsEnabled());
    EXPECT_FALSE(plot->previousButton()->IsEnabled());
    key(w, WXK_LEFT); // nothing by level
    // The cursor stays at 76 (0.382 × 200 rounded down), since arrows do nothing in level mode.
    EXPECT_EQ(plot->picker().cursor, 76u);

    // Drag the end from the last line down to line 120, then the start past it to line 160: the
    // range becomes 120 .. 160.
    send(w, wxEVT_LEFT_DOWN, lineX(plot, 199), 50, true);
    send(w, wxEVT_MOTION, lineX(plot, 120), 50, true);
    send(w, wxEVT_LEFT_UP, lineX(plot, 120), 50);
    EXPECT_EQ(plot->picker().rangeEnd, 120u);
    send(w, wxEVT_LEFT_DOWN, lineX(plot, 2), 50, true);
    send(w, wxEVT_MOTION, lineX(plot, 160), 50, true);
    send(w, wxEVT_LEFT_UP, lineX(plot, 160), 50);
    EXPECT_EQ(plot->picker().rangeStart, 120u);
    EXPECT_EQ(plot->picker().rangeEnd, 160u);
    command(button(plot, wxID_ADD), wxEVT_BUTTON);
    EXPECT_EQ(plot->picker().picked, (std::set<std::size_t>{150}));

    // The level dragged left of the plot area above the peaks leaves nothing to add.
    const PlotRect r = plot->plotRect();
    // A press at x 10, left of the plot area, grabs the level; one pixel below the area's top puts
    // it above the 1.0 peaks, leaving no candidates.
    send(w, wxEVT_LEFT_DOWN, 10, r.y + 1, true);
    EXPECT_TRUE(plot->picker().draggingLevel);
    send(w, wxEVT_LEFT_UP, 10, r.y + 1);
    EXPECT_GT(plot->picker().level, 1.0);
    EXPECT_TRUE(plot->picker().candidates(plot->magnitudes()).empty());
    paintNow(w);
}

TEST_F(PlotFrame, FrespWheelZoomsMiddleDragPansAndTheReadoutFollows) {
    std::vector<double> m(1000, 1.0);
    auto* plot = show(new FrespPlot(frame, "set", {spectrumOf(m, 0.25)}));
    wxWindow* w = plot->plotWindow();
    const PlotRect r = plot->plotRect();

    send(w, wxEVT_MOTION, lineX(plot, 400), r.y + 20);
    EXPECT_TRUE(plot->readout().StartsWith("100 Hz")) << plot->readout();
    send(w, wxEVT_LEAVE_WINDOW, 0, 0);
    EXPECT_TRUE(plot->readout().empty());

    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_x = lineX(plot, 400);
    wheel.m_y = r.y + 20;
    wheel.m_wheelRotation = 3 * 120;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    w->GetEventHandler()->ProcessEvent(wheel);
    const LineView zoomed = plot->view();
    EXPECT_LT(zoomed.count, 600.0);
    EXPECT_NEAR(zoomed.lineAt(wheel.m_x, r.x, r.width), 400.5, 1.0); // the line under the pointer stays
    paintNow(w);

    // A middle-button drag 100 px to the right pans toward lower lines and keeps the number of
    // visible lines unchanged.
    send(w, wxEVT_MIDDLE_DOWN, r.x + 100, 50, false, true);
    send(w, wxEVT_MOTION, r.x + 200, 50, false, true);
    send(w, wxEVT_MIDDLE_UP, r.x + 200, 50);
    EXPECT_LT(plot->view().first, zoomed.first);
    EXPECT_DOUBLE_EQ(plot->view().count, zoomed.count);

    // A click in the zoomed view reaches the line under it.
    send(w, wxEVT_LEFT_DOWN, lineX(plot, 300), 50, true);
    EXPECT_EQ(plot->picker().cursor, 300u);

    // The logarithmic axis keeps the plot usable.
    auto* log = wxDynamicCast(wxWindow::FindWindowByLabel(_("Logarithmic magnitudes"), plot), wxCheckBox);
    ASSERT_TRUE(log);
    // SetValue sends no event, so the check-box command is processed by hand.
    log->SetValue(true);
    command(log, wxEVT_CHECKBOX);
    EXPECT_TRUE(plot->logarithmic());
    paintNow(w);
}

TEST_F(PlotFrame, FrespWithoutLinesStaysUsable) {
    // A spectrum without lines is pressed, dragged, stepped, added to in both modes and painted;
    // nothing is picked and no frequency is imported.
    auto* plot = show(new FrespPlot(frame, "set", {spectrumOf({})}));
    wxWindow* w = plot->plotWindow();
    send(w, wxEVT_LEFT_DOWN, 100, 50, true);
    send(w, wxEVT_MOTION, 120, 50, true);
    key(w, WXK_RIGHT);
    command(button(plot, wxID_ADD), wxEVT_BUTTON);
    command(wxDynamicCast(plot->FindWindow(3), wxRadioButton), wxEVT_RADIOBUTTON);
    command(button(plot, wxID_ADD), wxEVT_BUTTON);
    paintNow(w);
    EXPECT_EQ(plot->pickedList()->GetCount(), 0u);
    EXPECT_TRUE(plot->importedFreqs(EditorMesh()).empty());
}

TEST_F(PlotFrame, OrdaClicksAndCheckBoxesSelectBars) {
    OrdaChannel one;
    one.channel = 2;
    one.frequency = 50.0;
    one.orders = {1.0};
    one.amplitudes = {2.0};
    one.phases = {45.0};
    auto* plot = show(new OrdaPlot(frame, "orders", {one}));
    ASSERT_EQ(plot->checkBoxes().size(), 1u);
    const PlotRect r = plot->plotRect();
    // The single bar lies inside the plot area, its check box under it.
    const OrdaGeometry g = ordaGeometry(1, r.width);
    EXPECT_GT(g.left(0, r.x), r.x);
    EXPECT_LT(g.left(0, r.x) + g.barWidth, r.x + r.width);
    const int boxCentre = plot->checkBoxes()[0]->GetPosition().x + plot->checkBoxes()[0]->GetSize().x / 2;
    EXPECT_NEAR(boxCentre, g.left(0, r.x) + g.barWidth / 2, 2);

    send(plot->plotWindow(), wxEVT_LEFT_DOWN, 5, 5, true); // any click toggles the only bar
    EXPECT_EQ(plot->selected(), (std::set<std::size_t>{0}));
    paintNow(plot->plotWindow());
    EXPECT_TRUE(plot->checkBoxes()[0]->GetValue());
    // Unchecking the box and sending its event clears the selection; checking it again selects bar
    // 0, whose imported frequency is the channel's 50 Hz.
    plot->checkBoxes()[0]->SetValue(false);
    command(plot->checkBoxes()[0], wxEVT_CHECKBOX);
    EXPECT_TRUE(plot->selected().empty());
    plot->checkBoxes()[0]->SetValue(true);
    command(plot->checkBoxes()[0], wxEVT_CHECKBOX);
    const auto freqs = plot->importedFreqs(EditorMesh());
    ASSERT_EQ(freqs.size(), 1u);
    EXPECT_EQ(toHertz(freqs[0].freq), 50.0);
}

namespace {

// A model window on the example model, in a main frame.
class ImportInView : public testing::Test {
protected:
    void SetUp() override {
        // The prompts are copied before any of them is replaced, so TearDown can restore them.
        saved = importPrompts();
        frame = new MainFrame();
        frame->Show();
        // reallyClose answers wxID_NO, so closeAll in TearDown gets an answer without showing a
        // dialog.
        frame->prompts.reallyClose = [](wxWindow*) { return int(wxID_NO); };
        auto loaded = loadModel(ZEL_SOURCE_DIR "/examples/motor_pump.zel");
        ASSERT_TRUE(loaded);
        view = new MeshView(frame, loaded->document);
        frame->addView(view);
        wxYield();
        // Messages about undefined values are collected instead of shown, so tests can count and
        // read them.
        importPrompts().showUndefinedValues = [this](wxWindow*, const wxString& text) { messages.push_back(text); };
    }
    void TearDown() override {
        importPrompts() = saved;
        frame->closeAll();
        frame->Destroy();
        wxYield();
    }
    const EditorMesh& model() const { return view->document().model; }
    std::size_t countInSet(const std::string& name) const {
        std::size_t n = 0;
        for (const AnimFreq& f : model().animFreqs())
            n += f.anim_set_id == name;
        return n;
    }

    ImportPrompts saved;
    MainFrame* frame = nullptr;
    MeshView* view = nullptr;
    std::vector<wxString> messages;
};

// An APS file of three channels at 10, 12 and 11 Hz; the third has no amplitude.
std::string apsFile() {
    std::string bytes;
    // Only the first record carries block A; the third's amplitude, the largest double, is the one
    // reported as undefined.
    bytes += Rec{1, 10.0, 0, apsBlockA(7, 4), {}, {}, doubles({1.0, 30.0})}.bytes();
    bytes += Rec{2, 12.0, 0, {}, {}, {}, doubles({2.0, -45.0})}.bytes();
    bytes += Rec{3, 11.0, 0, {}, {}, {}, doubles({1.7976931348623157e308, 10.0})}.bytes();
    return bytes;
}

// Writes the bytes into the temporary directory and returns the full path for the replaced file
// chooser.
std::string fileIn(const TempDir& dir, const std::string& name, const std::string& bytes) {
    writeBytes(dir / name, bytes);
    return (dir / name).string();
}

} // namespace

TEST_F(ImportInView, ApsFileThroughTheRealDialogsBecomesOneHistoryEntry) {
    TempDir dir;
    const std::string path = fileIn(dir, "measured.aps", apsFile());
    wxString chosenFrom;
    // The replaced chooser records the directory it was offered and returns the APS file.
    importPrompts().chooseFile = [&](wxWindow*, const wxString& from) -> std::optional<wxString> {
        chosenFrom = from;
        return wxString::FromUTF8(path);
    };
    const std::size_t before = model().animFreqs().size();
    const std::size_t undo = view->document().undo.size();

    ModalScript script;
    // An empty name asks again; the second time the name is typed and confirmed.
    script.then(_("Import animation set"), [](wxDialog& d) { ModalScript::click(d, wxID_OK); })
        .then(_("Import animation set"), [](wxDialog& d) {
            ModalScript::type(d, wxString::FromUTF8("Měření 1"));
            ModalScript::click(d, wxID_OK);
        });
    // Started from the "Import" button of the animation frequencies window.
    ASSERT_TRUE(view->animFreqsFrame());
    // The Import button is found by window name in the animation frequencies window and clicked
    // through a command event, the same way the user starts an import.
    auto* import = wxDynamicCast(wxWindow::FindWindowByName("importButton", view->animFreqsFrame()), wxButton);
    ASSERT_TRUE(import);
    EXPECT_TRUE(import->IsEnabled());
    wxCommandEvent click(wxEVT_BUTTON, import->GetId());
    click.SetEventObject(import);
    import->GetEventHandler()->ProcessEvent(click);
    // Every queued dialog was answered, and the directory of the chosen file is now stored in the
    // settings.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(currentSettings()->lastImportDir, wxString::FromUTF8(dir.path().string()));

    // The import leaves an ImportApsAction as the view's current action with its dialog open; its
    // result already holds one more frequency than the model.
    auto* action = dynamic_cast<ImportApsAction*>(view->currentAction().get());
    ASSERT_TRUE(action);
    EXPECT_EQ(action->dialog()->GetTitle(), "Import APS");
    EXPECT_EQ(action->result().animFreqs().size(), before + 1);
    // Pressing OK ends the action, adds one undo entry named Import APS, and reports the single
    // undefined amplitude once.
    ModalScript::click(*action->dialog(), wxID_OK);
    wxYield();

    EXPECT_FALSE(view->currentAction());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The imported animation set contains 1 undefined amplitude.");
    EXPECT_EQ(view->document().undo.size(), undo + 1);
    EXPECT_EQ(view->document().current.name, "Import APS");
    ASSERT_EQ(countInSet("Měření 1"), 1u);
    const AnimFreq& f = model().animFreqs().back();
    // The three channels at 10, 12 and 11 Hz become one frequency at 11 Hz with a phasor per
    // channel.
    EXPECT_EQ(toHertz(f.freq), 11.0);
    EXPECT_EQ(f.phasors.size(), 3u);
    // Channel 1's amplitude read as acceleration in base units is 1.4142135623730951.
    EXPECT_EQ(f.phasors.at(1).amp->acceleration(f.freq)->toBase(), 1.4142135623730951);
    EXPECT_EQ(model().animFreqs().size(), before + 1);
    // The animation window offers the new set.
    ASSERT_TRUE(view->animationFrame());
    // The non-ASCII set name must appear exactly, case included, in the animation window's choice.
    EXPECT_NE(view->animationFrame()->setChoice()->FindString(wxString::FromUTF8("Měření 1"), true), wxNOT_FOUND);
}

TEST_F(ImportInView, ExistingSetIsMergedOrReplacedAndCancelAsksForTheNameAgain) {
    TempDir dir;
    const std::string path = fileIn(dir, "measured.aps", apsFile());
    importPrompts().chooseFile = [&](wxWindow*, const wxString&) -> std::optional<wxString> {
        return wxString::FromUTF8(path);
    };
    const std::string existing = "Impact test";
    const std::size_t old = countInSet(existing);
    // The example model already has frequencies in this set, so the name clashes.
    ASSERT_GT(old, 0u);

    // importAs types the existing name and answers the clash dialog with answer; with cancelFirst
    // the clash is cancelled once, which brings back the name dialog with the name still typed.
    const auto importAs = [&](int answer, bool cancelFirst) {
        ModalScript script;
        script.then(_("Import animation set"), [&](wxDialog& d) {
            ModalScript::type(d, existing);
            ModalScript::click(d, wxID_OK);
        });
        if (cancelFirst) {
            script.then(_("Animation set already exists"), [](wxDialog& d) { ModalScript::click(d, wxID_CANCEL); })
                .then(_("Import animation set"), [&](wxDialog& d) {
                    // The typed name is still there.
                    EXPECT_EQ(ModalScript::findText(&d)->GetValue(), existing);
                    ModalScript::click(d, wxID_OK);
                });
        }
        script.then(_("Animation set already exists"), [answer](wxDialog& d) { ModalScript::click(d, answer); });
        // importAnimSet starts the same flow as the Import button.
        importAnimSet(frame, view);
        EXPECT_TRUE(script.done());
        auto* action = dynamic_cast<ImportAction*>(view->currentAction().get());
        ASSERT_TRUE(action);
        ModalScript::click(*action->dialog(), wxID_OK);
        wxYield();
    };

    importAs(0, true); // Merge
    // Merging adds one frequency to the set, and every id in the model stays unique.
    EXPECT_EQ(countInSet(existing), old + 1);
    std::set<unsigned> ids;
    for (const AnimFreq& f : model().animFreqs())
        EXPECT_TRUE(ids.insert(f.id).second) << f.id;

    importAs(1, false); // Replace
    // Replacing leaves only the new frequency in the set, while the other set keeps its four.
    EXPECT_EQ(countInSet(existing), 1u);
    EXPECT_EQ(countInSet("Running at 2958 RPM"), 4u);
}

TEST_F(ImportInView, CancelledFileDialogKeepsTheDirectoryAndAnUnreadableFileStoresIt) {
    updateSettings([](Settings& s) { s.lastImportDir = "/nowhere"; });
    // A cancelled chooser ends the import after the name is given, with no action started and
    // lastImportDir unchanged.
    importPrompts().chooseFile = [](wxWindow*, const wxString&) -> std::optional<wxString> { return std::nullopt; };
    {
        ModalScript script;
        script.then(_("Import animation set"), [](wxDialog& d) {
            ModalScript::type(d, "new");
            ModalScript::click(d, wxID_OK);
        });
        importAnimSet(frame, view);
    }
    EXPECT_EQ(currentSettings()->lastImportDir, "/nowhere");
    EXPECT_FALSE(view->currentAction());

    TempDir dir;
    // An empty file cannot be read, so no action starts, yet its directory is still stored.
    const std::string path = fileIn(dir, "empty.bin", "");
    importPrompts().chooseFile = [&](wxWindow*, const wxString&) -> std::optional<wxString> {
        return wxString::FromUTF8(path);
    };
    {
        // wxLogNull silences wx log output from the failed read for the rest of this block.
        wxLogNull quiet;
        ModalScript script;
        script.then(_("Import animation set"), [](wxDialog& d) {
            ModalScript::type(d, "new");
            ModalScript::click(d, wxID_OK);
        });
        importAnimSet(frame, view);
    }
    EXPECT_EQ(currentSettings()->lastImportDir, wxString::FromUTF8(dir.path().string()));
    EXPECT_FALSE(view->currentAction());
}

TEST_F(ImportInView, FrespAndOrdaFilesOpenTheirPlots) {
    TempDir dir;
    // Two FRESP channels of 8 lines at 1.25 Hz; line 3 of the first is a peak.
    const auto frespRec = [](std::uint32_t ch, double peak) {
        std::vector<double> re(8, 0.1);
        re[3] = peak;
        std::string data;
        for (double v : re)
            data += f64(v);
        data += std::string(8 * 8, '\0');
        for (int i = 0; i < 8; ++i)
            data += f64(0.9);
        return Rec{ch, 0.0, 8, frespBlockA(10.0f, 8), frespBlockB(7, 4), {}, data};
    };
    const std::string fresp = fileIn(dir, "f.bin", frespRec(1, 2.0).bytes() + frespRec(2, 1.0).bytes());
    const std::string orda = fileIn(dir, 
        "o.bin", Rec{4, 20.0, 3, ordaBlockA(false, 2), {}, {}, doubles({0.0, 1.0, 2.0, 0.0, 10.0, 20.0})}.bytes());

    for (const std::string& path : {fresp, orda}) {
        // The chooser captures the loop variable by reference and is replaced on each pass, so
        // each import opens its own file.
        importPrompts().chooseFile = [&](wxWindow*, const wxString&) -> std::optional<wxString> {
            return wxString::FromUTF8(path);
        };
        ModalScript script;
        script.then(_("Import animation set"), [](wxDialog& d) {
            ModalScript::type(d, "picked");
            ModalScript::click(d, wxID_OK);
        });
        // The second import goes into the set the first one made.
        if (path == orda)
            script.then(_("Animation set already exists"), [](wxDialog& d) { ModalScript::click(d, 0); });
        importAnimSet(frame, view);
        EXPECT_TRUE(script.done());
        ASSERT_TRUE(view->currentAction());
        // The type of the current action shows which plot opened: FRESP gives ImportFrespAction
        // and ORDA gives ImportOrdaAction.
        if (auto* f = dynamic_cast<ImportFrespAction*>(view->currentAction().get())) {
            EXPECT_EQ(f->dialog()->GetTitle(), "Import Fresp");
            f->plot()->frequencyText()->SetValue("3.75");
            command(button(f->plot(), wxID_ADD), wxEVT_BUTTON);
            ModalScript::click(*f->dialog(), wxID_OK);
        } else if (auto* o = dynamic_cast<ImportOrdaAction*>(view->currentAction().get())) {
            EXPECT_EQ(o->dialog()->GetTitle(), "Import Orda");
            ASSERT_EQ(o->plot()->checkBoxes().size(), 2u);
            // Checking the second bar imports a frequency of 40 Hz, with phase 20 on channel 4.
            o->plot()->checkBoxes()[1]->SetValue(true);
            command(o->plot()->checkBoxes()[1], wxEVT_CHECKBOX);
            ModalScript::click(*o->dialog(), wxID_OK);
        } else {
            FAIL() << "no plot action for " << path;
        }
        wxYield();
    }
    // Neither file has undefined values, so no message is shown.
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(countInSet("picked"), 2u);
    // The FRESP frequency comes second to last and the ORDA frequency last; both are in the set
    // "picked".
    const AnimFreq& fr = model().animFreqs()[model().animFreqs().size() - 2];
    EXPECT_EQ(toHertz(fr.freq), 3.75);
    EXPECT_EQ(fr.phasors.size(), 2u);
    const AnimFreq& od = model().animFreqs().back();
    EXPECT_EQ(toHertz(od.freq), 40.0);
    EXPECT_EQ(od.phasors.at(4).phase->value, 20.0);
    EXPECT_EQ(view->document().current.name, "Import Orda");
}
