#include <filesystem>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/eventfilter.h>
#include <wx/gifdecod.h>
#include <wx/slider.h>
#include <wx/toolbar.h>
#include <wx/wfstream.h>

#include "shell/frame_fixture.h"
#include "support/log_capture.h"
#include "support/units.h"
#include "zel/animation/gui/animation_frame.h"
#include "zel/shell/gui/menus.h"

using namespace zel;
using namespace zel::test;

namespace {

void press(wxButton* button) {
    wxCommandEvent e(wxEVT_BUTTON, button->GetId());
    e.SetEventObject(button);
    button->ProcessWindowEvent(e);
}

// The user ticks or unticks an item of the frequency list.
void tick(wxCheckListBox* list, unsigned item, bool on) {
    list->Check(item, on);
    wxCommandEvent e(wxEVT_CHECKLISTBOX, list->GetId());
    e.SetInt(static_cast<int>(item));
    e.SetEventObject(list);
    list->ProcessWindowEvent(e);
}

void choose(wxChoice* choice, const wxString& name) {
    choice->SetStringSelection(name);
    wxCommandEvent e(wxEVT_CHOICE, choice->GetId());
    e.SetInt(choice->GetSelection());
    e.SetEventObject(choice);
    choice->ProcessWindowEvent(e);
}

// The child control of the kind with the label.
template <class Control> Control* labelled(wxWindow* parent, const wxString& label) {
    for (wxWindow* child : parent->GetChildren())
        if (auto* c = dynamic_cast<Control*>(child); c && c->GetLabel() == label)
            return c;
    ADD_FAILURE() << "no control " << label;
    return nullptr;
}

wxButton* buttonLabelled(wxWindow* parent, const wxString& label) {
    return labelled<wxButton>(parent, label);
}

// The user ticks or unticks a check box.
void setChecked(wxCheckBox* box, bool on) {
    box->SetValue(on);
    wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
    e.SetInt(on ? 1 : 0);
    e.SetEventObject(box);
    box->ProcessWindowEvent(e);
}

// A drag on the canvas with the middle button held, which turns the view. The first motion only
// tells where the drag starts.
void turnView(wxWindow* canvas, int dx, int dy) {
    auto move = [canvas](int x, int y, bool held) {
        wxMouseEvent e(wxEVT_MOTION);
        e.SetPosition(wxPoint(x, y));
        e.SetMiddleDown(held);
        e.SetEventObject(canvas);
        canvas->ProcessWindowEvent(e);
    };
    move(100, 100, false);
    move(100, 100, true);
    move(100 + dx / 2, 100 + dy / 2, true);
    move(100 + dx, 100 + dy, true);
    move(100 + dx, 100 + dy, false);
}

// Presses "Cancel" on the progress dialog with the given title as soon as it is shown, as the
// user would while the frames are being prepared.
class CancelProgress : public wxEventFilter {
public:
    explicit CancelProgress(wxString title) : title_(std::move(title)) { wxEvtHandler::AddFilter(this); }
    ~CancelProgress() override { wxEvtHandler::RemoveFilter(this); }
    CancelProgress(const CancelProgress&) = delete;
    CancelProgress& operator=(const CancelProgress&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_SHOW || pressed)
            return Event_Skip;
        auto* dialog = wxDynamicCast(event.GetEventObject(), wxDialog);
        if (!dialog || dialog->GetTitle() != title_ || !static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        auto* cancel = wxDynamicCast(dialog->FindWindow(wxID_CANCEL), wxButton);
        if (!cancel)
            return Event_Skip;
        pressed = true;
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(cancel);
        cancel->GetEventHandler()->ProcessEvent(click);
        return Event_Skip;
    }
    bool pressed = false;

private:
    wxString title_;
};

std::vector<wxString> items(wxCheckListBox* list) {
    std::vector<wxString> out;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        out.push_back(list->GetString(i));
    return out;
}

int differingPixels(const wxImage& a, const wxImage& b) {
    if (a.GetSize() != b.GetSize())
        return -1;
    int n = 0;
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    for (int i = 0; i < a.GetWidth() * a.GetHeight(); ++i, p += 3, q += 3)
        n += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
    return n;
}

Phasor phasor(double mps, std::optional<double> phaseDeg) {
    Phasor p;
    p.amp = std::make_shared<VelocityAmp>(Velocity{mps, VelocityUnit::M_S});
    if (phaseDeg)
        p.phase = deg(*phaseDeg);
    return p;
}

// The new-model square with two sets: A at 12.5 Hz (one phasor without phase, one undefined)
// and 25 Hz, and B at 10 Hz.
EditorMesh animatedSquare(const EditorMesh& square) {
    DirList dirs;
    unsigned n = 1;
    for (const Vertex& v : square.vertices())
        dirs.push_back({n++, v.id, deg(0), deg(90), {}});
    EditorMesh m = square.dirs(dirs);
    AnimFreq a1{1, "A", {12.5, FrequencyUnit::HZ}, AmplitudeType::VELOCITY,
                {{1, phasor(1, 0)}, {2, phasor(1, std::nullopt)}, {3, Phasor{deg(10), Phasor::undefinedAmplitude()}}}};
    AnimFreq a2{2, "A", {25, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {{1, phasor(1, 90)}, {4, phasor(2, 0)}}};
    AnimFreq b{3, "B", {10, FrequencyUnit::HZ}, AmplitudeType::VELOCITY, {{2, phasor(1, 45)}}};
    return m.animFreqs({a1, a2, b});
}

} // namespace

class AnimationFrameTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
            wxImage::AddHandler(new wxGIFHandler);
        command(wxID_NEW);
        v = view(0);
        v->commitState("Shapes", animatedSquare(v->document().model));
        pump();
        a = v->animationFrame();
        // The tests reach its controls whether it is shown or not.
        a->buildControls();
    }
    MeshView* v = nullptr;
    AnimationFrame* a = nullptr;
};

TEST_F(AnimationFrameTest, ListsTheActiveSetWithTheUndefinedCountAndTheSets) {
    // The window was built for the empty new model: the commit refilled it, nothing is ticked.
    EXPECT_EQ(a->tiles().active().setName, "");
    choose(a->setChoice(), "A");
    EXPECT_EQ(items(a->freqList()), (std::vector<wxString>{"12.5 Hz (2 undefined)", "25 Hz "}));
    EXPECT_EQ(a->setChoice()->GetCount(), 2u);
    EXPECT_EQ(a->GetTitle(), "Animation (" + v->GetTitle() + ")");
    EXPECT_FALSE(a->playButton()->IsEnabled());
    EXPECT_FALSE(v->GetMenuBar()->IsEnabled(cmd::PLAY));

    // Ticks of a set come back when the set is chosen again.
    tick(a->freqList(), 1, true);
    EXPECT_EQ(a->tiles().active().tickedIds, (std::set<unsigned>{2}));
    EXPECT_TRUE(a->playButton()->IsEnabled());
    EXPECT_TRUE(v->GetMenuBar()->IsEnabled(cmd::PLAY));
    choose(a->setChoice(), "B");
    EXPECT_EQ(items(a->freqList()), (std::vector<wxString>{"10 Hz "}));
    EXPECT_FALSE(a->freqList()->IsChecked(0));
    choose(a->setChoice(), "A");
    EXPECT_TRUE(a->freqList()->IsChecked(1));
    EXPECT_FALSE(a->freqList()->IsChecked(0));

    press(buttonLabelled(a, _("Check/uncheck all")));
    EXPECT_EQ(a->tiles().active().tickedIds, (std::set<unsigned>{1, 2}));
    press(buttonLabelled(a, _("Check/uncheck all")));
    EXPECT_TRUE(a->tiles().active().tickedIds.empty());
}

TEST_F(AnimationFrameTest, WithoutItsControlsYetTheWindowStillFollowsTheModel) {
    // A model opened with frequencies starts with its first set ticked: Play is offered before
    // the window has ever been shown (its controls are only put on when it is).
    auto* opened = new MeshView(frame, makeMeshDocument("opened", std::nullopt, "Open model", v->document().model));
    frame->addView(opened);
    pump();
    EXPECT_EQ(opened->animationFrame()->tiles().active().tickedIds, (std::set<unsigned>{1, 2}));
    EXPECT_TRUE(opened->GetMenuBar()->IsEnabled(cmd::PLAY));

    // The ticked frequencies go from the model while the window has no controls: Play goes too.
    opened->commitState("Remove", v->document().model.animFreqs({}));
    pump();
    EXPECT_TRUE(opened->animationFrame()->tiles().active().tickedIds.empty());
    EXPECT_FALSE(opened->GetMenuBar()->IsEnabled(cmd::PLAY));

    // Shown for the first time, the window lists the model as it is now.
    opened->commitState("Back", v->document().model);
    AnimationFrame* w = opened->animationFrame();
    w->Show();
    pump();
    EXPECT_EQ(w->setChoice()->GetCount(), 2u);
    EXPECT_EQ(w->GetTitle(), "Animation (" + opened->GetTitle() + ")");
    w->Close();
}

TEST_F(AnimationFrameTest, PlayShowsTheWindowAndTheCanvasMoves) {
    choose(a->setChoice(), "A");
    press(buttonLabelled(a, _("Check/uncheck all")));
    EXPECT_FALSE(a->IsShown());
    command(cmd::PLAY);
    pump();
    ASSERT_TRUE(a->IsShown());
    ASSERT_TRUE(a->running());
    EXPECT_TRUE(v->animationShown());
    EXPECT_EQ(a->playButton()->GetLabel(), _("Pause"));
    EXPECT_EQ(label(v->GetMenuBar(), cmd::PLAY), _("&Pause\tSpace"));
    EXPECT_EQ(v->toolBar()->GetToolShortHelp(cmd::PLAY), _("Pause"));
    EXPECT_TRUE(v->GetMenuBar()->IsEnabled(cmd::STOP));
    EXPECT_EQ(a->animationInterval(), 33);

    const wxImage before = v->renderCanvas();
    a->onTick(1000);
    a->onTick(1040);
    const wxImage after = v->renderCanvas();
    EXPECT_GT(a->params().time, 0.0);
    EXPECT_GT(differingPixels(before, after), 20) << "the model does not move";

    // Pause keeps the time, Stop returns to the start.
    command(cmd::PLAY);
    EXPECT_FALSE(a->running());
    EXPECT_EQ(label(v->GetMenuBar(), cmd::PLAY), _("&Play\tSpace"));
    EXPECT_GT(a->params().time, 0.0);
    EXPECT_TRUE(v->GetMenuBar()->IsEnabled(cmd::STOP));
    command(cmd::STOP);
    EXPECT_EQ(a->params().time, 0.0);
    EXPECT_FALSE(v->GetMenuBar()->IsEnabled(cmd::STOP));
    EXPECT_TRUE(a->IsShown());

    // Closing the window hides it, resets the time and gives the canvas back to the model.
    command(cmd::PLAY);
    a->onTick(2000);
    a->onTick(2040);
    a->Close();
    pump();
    EXPECT_FALSE(a->IsShown());
    EXPECT_FALSE(a->running());
    EXPECT_EQ(a->params().time, 0.0);
    EXPECT_FALSE(v->animationShown());
    // "Controls" shows it again and hides it.
    command(cmd::ANIMATION_CONTROLS);
    EXPECT_TRUE(a->IsShown());
    command(cmd::ANIMATION_CONTROLS);
    EXPECT_FALSE(a->IsShown());
}

TEST_F(AnimationFrameTest, UntickingTheLastFrequencyStopsAtTheNextTick) {
    choose(a->setChoice(), "B");
    tick(a->freqList(), 0, true);
    command(cmd::PLAY);
    ASSERT_TRUE(a->running());
    tick(a->freqList(), 0, false);
    EXPECT_FALSE(a->playButton()->IsEnabled());
    EXPECT_TRUE(a->running());
    a->onTick(5000);
    EXPECT_FALSE(a->running());
}

TEST_F(AnimationFrameTest, AChangedFramerateTakesEffectOneTickLater) {
    choose(a->setChoice(), "B");
    tick(a->freqList(), 0, true);
    command(cmd::PLAY);
    EXPECT_EQ(a->animationInterval(), 33);
    updateSettings([](Settings& s) { s.animationFps = 10; });
    EXPECT_EQ(a->animationInterval(), 33);
    a->onTick(100);
    EXPECT_EQ(a->animationInterval(), 100);
    command(cmd::STOP);
}

TEST_F(AnimationFrameTest, TilesSplitAndTheClickedTileBecomesActive) {
    a->Show();
    choose(a->setChoice(), "A");
    press(buttonLabelled(a, _("Split  |")));
    press(buttonLabelled(a, _("Split  |"))); // the limit of 2 columns
    press(buttonLabelled(a, wxString::FromUTF8("Split ―")));
    EXPECT_EQ(a->tiles().tilesX, 2u);
    EXPECT_EQ(a->tiles().tilesY, 2u);
    EXPECT_EQ(a->tiles().tiles.size(), 4u);

    // A click in the lower right quarter of the canvas.
    const wxSize size = v->canvas()->GetClientSize();
    wxMouseEvent e(wxEVT_LEFT_DOWN);
    e.SetPosition(wxPoint(size.x * 3 / 4, size.y * 3 / 4));
    e.SetLeftDown(true);
    e.SetEventObject(v->canvas());
    v->canvas()->ProcessWindowEvent(e);
    EXPECT_EQ(a->tiles().activeX, 1u);
    EXPECT_EQ(a->tiles().activeY, 1u);
    EXPECT_EQ(v->hoverText(v->canvas()->getProject(), 10, 10), std::nullopt);

    choose(a->setChoice(), "B");
    EXPECT_EQ(a->tiles().at(1, 1).setName, "B");
    EXPECT_EQ(a->tiles().at(0, 0).setName, "A");

    // A renamed set is followed by the tiles that show it.
    v->animationSetRenamed("A", "C");
    EXPECT_EQ(a->tiles().at(0, 0).setName, "C");
    EXPECT_EQ(a->tiles().at(1, 1).setName, "B");

    press(buttonLabelled(a, _("Cancel  |")));
    press(buttonLabelled(a, wxString::FromUTF8("Cancel ―")));
    EXPECT_EQ(a->tiles().tiles.size(), 1u);
    EXPECT_TRUE(a->tiles().valid());
}

TEST_F(AnimationFrameTest, TheCaptureIsWrittenAsAGifOfTheMappedFramesCentred) {
    choose(a->setChoice(), "A");
    press(buttonLabelled(a, _("Check/uncheck all")));
    a->Show();
    pump();
    press(a->captureButton());
    ASSERT_TRUE(a->capturing());
    EXPECT_EQ(a->captureButton()->GetLabel(), _("Finish..."));
    EXPECT_EQ(a->captureInterval(), 100);

    std::vector<wxImage> shots;
    a->captureFrame();
    shots.push_back(v->renderCanvas());
    a->onTick(0);
    a->onTick(30);
    a->captureFrame();
    shots.push_back(v->renderCanvas());
    // A smaller canvas gives a smaller frame, centred in the image.
    const wxSize full = v->canvas()->GetClientSize();
    v->canvas()->SetSize(full.x - 40, full.y - 20);
    a->captureFrame();
    shots.push_back(v->renderCanvas());
    ASSERT_EQ(a->capturedFrames(), 3u);
    ASSERT_EQ(shots[2].GetWidth(), full.x - 40);

    const wxString gif = dir_ + "/anim.gif";
    fileAnswers = {gif};
    press(a->captureButton());
    EXPECT_FALSE(a->capturing());
    EXPECT_EQ(a->capturedFrames(), 0u);
    EXPECT_EQ(a->captureButton()->GetLabel(), _("Capture"));
    ASSERT_FALSE(fileRequests.empty());
    EXPECT_EQ(fileRequests.back().message, _("Save animation as"));
    EXPECT_EQ(fileRequests.back().defaultFile, "animation Model 1.gif");

    wxFileInputStream in(gif);
    ASSERT_TRUE(in.IsOk());
    wxGIFDecoder decoder;
    ASSERT_EQ(decoder.LoadGIF(in), wxGIF_OK);
    ASSERT_EQ(decoder.GetFrameCount(), 3u);
    EXPECT_EQ(decoder.GetAnimationSize(), full);
    EXPECT_EQ(decoder.GetDelay(0), 100);

    PaletteMapper mapper(capturePalette(*App::get().settings(), v->document().model));
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        wxImage frame;
        ASSERT_TRUE(decoder.ConvertToImage(i, &frame));
        const wxImage& shot = shots[i];
        const int left = (full.x - shot.GetWidth()) / 2;
        const int top = (full.y - shot.GetHeight()) / 2;
        int wrong = 0;
        for (int y = 0; y < full.y; ++y) {
            for (int x = 0; x < full.x; ++x) {
                const bool inside = x >= left && y >= top && x < left + shot.GetWidth() && y < top + shot.GetHeight();
                const Color want = inside ? mapper.palette()[mapper.indexOf(Color{shot.GetRed(x - left, y - top),
                                                                                   shot.GetGreen(x - left, y - top),
                                                                                   shot.GetBlue(x - left, y - top)})]
                                          : App::get().settings()->backgroundColor;
                wrong += frame.GetRed(x, y) != want.r || frame.GetGreen(x, y) != want.g || frame.GetBlue(x, y) != want.b;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_GT(differingPixels(shots[0], shots[1]), 0);
}

TEST_F(AnimationFrameTest, AGifThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    a->startCapture();
    a->captureFrame();
    LogCapture log;
    fileAnswers = {dir_ + "/no such folder/anim.gif"};
    a->finishCapture();
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("no such folder"), std::string::npos) << log.errors()[0];
    EXPECT_FALSE(a->capturing());

    // Cancelling the save dialog writes nothing and ends the capture.
    a->startCapture();
    a->captureFrame();
    fileAnswers = {std::nullopt};
    a->finishCapture();
    EXPECT_FALSE(a->capturing());
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(AnimationFrameTest, AbortingThePreparationWritesNothingAndTheAnimationGoesOn) {
    choose(a->setChoice(), "A");
    press(buttonLabelled(a, _("Check/uncheck all")));
    command(cmd::PLAY);
    pump();
    ASSERT_TRUE(a->running());
    press(a->captureButton());
    for (int i = 0; i < 5; ++i) {
        a->onTick(1000 + 40 * i);
        a->captureFrame();
    }
    ASSERT_EQ(a->capturedFrames(), 5u);

    LogCapture log;
    CancelProgress cancel(_("Preparing the animation..."));
    fileAnswers = {dir_ + "/anim.gif"};
    press(a->captureButton()); // "Finish..."
    EXPECT_TRUE(cancel.pressed) << "the progress dialog was not shown";

    // No save dialog, no file, no temporary file; the capture has ended.
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_TRUE(std::filesystem::is_empty(tempDir_.path()));
    EXPECT_TRUE(log.errors().empty());
    EXPECT_FALSE(a->capturing());
    EXPECT_EQ(a->capturedFrames(), 0u);
    EXPECT_EQ(a->captureButton()->GetLabel(), _("Capture"));
    EXPECT_EQ(a->captureInterval(), 100); // the capture timer stopped with its interval kept

    // The animation runs on.
    EXPECT_TRUE(a->running());
    EXPECT_EQ(a->playButton()->GetLabel(), _("Pause"));
    const double before = a->params().time;
    ASSERT_TRUE(a->params().lastTick);
    a->onTick(*a->params().lastTick + 40);
    EXPECT_GT(a->params().time, before);
    command(cmd::STOP);

    // A new capture starts from nothing.
    press(a->captureButton());
    EXPECT_TRUE(a->capturing());
    EXPECT_EQ(a->capturedFrames(), 0u);
    fileAnswers = {std::nullopt};
    press(a->captureButton());
}

TEST_F(AnimationFrameTest, TurningTheViewClearsTheStrobePictures) {
    // The fast style, so a position drawn twice into a picture leaves the same pixels.
    updateSettings([](Settings& s) { s.renderStyle = Settings::RenderStyle::FAST; });
    choose(a->setChoice(), "A");
    press(buttonLabelled(a, _("Check/uncheck all")));
    a->Show();
    wxCheckBox* strobe = labelled<wxCheckBox>(a, _("Strobe"));
    ASSERT_TRUE(strobe);
    setChecked(strobe, true);
    ASSERT_TRUE(a->params().strobe);
    pump();

    // Each paint adds the position of the moment to every tile's picture.
    auto paintPositions = [&](int n) {
        for (int i = 0; i < n; ++i) {
            a->onTick(0);
            v->renderCanvas();
        }
        return v->renderCanvas();
    };
    // The picture of one position: strobe mode left for one paint and taken up again.
    auto freshPicture = [&] {
        setChecked(strobe, false);
        v->renderCanvas();
        setChecked(strobe, true);
        return v->renderCanvas();
    };

    const wxImage trails = paintPositions(5);
    const wxImage single = freshPicture();
    ASSERT_GT(differingPixels(trails, single), 50) << "the picture did not keep earlier positions";

    paintPositions(5);
    turnView(v->canvas(), 40, 25);
    const wxImage turned = v->renderCanvas();
    const wxImage turnedSingle = freshPicture();
    EXPECT_EQ(differingPixels(turned, turnedSingle), 0) << "positions of the earlier view are left";

    // Zooming changes the view too.
    paintPositions(5);
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelRotation = 120;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    wheel.SetEventObject(v->canvas());
    v->canvas()->ProcessWindowEvent(wheel);
    const wxImage zoomed = v->renderCanvas();
    EXPECT_EQ(differingPixels(zoomed, freshPicture()), 0) << "positions of the earlier zoom are left";
}

TEST_F(AnimationFrameTest, EachTileMovesWithItsOwnFrequencies) {
    choose(a->setChoice(), "A");
    press(buttonLabelled(a, _("Check/uncheck all")));
    a->Show();
    pump();
    press(buttonLabelled(a, _("Split  |")));
    // A click in the right half makes the new tile active; it keeps nothing ticked.
    const wxSize size = v->canvas()->GetClientSize();
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    click.SetPosition(wxPoint(size.x * 3 / 4, size.y / 2));
    click.SetLeftDown(true);
    click.SetEventObject(v->canvas());
    v->canvas()->ProcessWindowEvent(click);
    ASSERT_EQ(a->tiles().activeX, 1u);
    press(buttonLabelled(a, _("Check/uncheck all")));
    ASSERT_TRUE(a->tiles().at(1, 0).tickedIds.empty());
    ASSERT_EQ(a->tiles().at(0, 0).tickedIds.size(), 2u);

    a->onTick(1000);
    a->onTick(1040);
    const wxImage before = v->renderCanvas();
    a->onTick(1080);
    const wxImage after = v->renderCanvas();
    const int half = before.GetWidth() / 2;
    const wxRect left(0, 0, half - 2, before.GetHeight());
    const wxRect right(half + 2, 0, before.GetWidth() - half - 2, before.GetHeight());
    EXPECT_GT(differingPixels(before.GetSubImage(left), after.GetSubImage(left)), 20);
    EXPECT_EQ(differingPixels(before.GetSubImage(right), after.GetSubImage(right)), 0);
}
