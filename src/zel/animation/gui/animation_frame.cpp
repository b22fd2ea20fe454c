/*
 * Runs the animation dialog, with a set choice and a checklist of that set's frequencies on the
 * left and playback, strobe, capture and tile-split controls on the right. grid_ holds the tiles,
 * each with its set name and ticked frequency ids. params_ holds playback values such as time,
 * speed and scale, and painter_ draws the tiles from both. Widgets are created on the first Show,
 * so fillList and updateControls tolerate their absence. One timer advances params_ and repaints,
 * and the other grabs rendered frames that finishCapture turns into a GIF.
 */
#include "zel/animation/gui/animation_frame.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/time.h>

#include "zel/animation/gui/animation_host.h"
#include "zel/display/project.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/gui/window_geometry.h"
#include "zel/editing/number_format.h"
#include "zel/model/atomic_file.h"
#include "zel/model/strings.h"

namespace zel {

namespace {

// Labels with a character beyond ASCII: the source is UTF-8, the catalogue key too.
wxString translatedUtf8(const char* key) {
    // The key is converted from UTF-8 so a label containing a non-ASCII character matches its
    // catalogue entry.
    return wxGetTranslation(wxString::FromUTF8(key));
}

wxSizer* row(std::initializer_list<wxWindow*> windows) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    bool first = true;
    for (wxWindow* w : windows) {
        // Every window gets proportion 1, so all share the width equally. Only windows after the
        // first get a left border, so for {a, b} a gap appears only between a and b.
        sizer->Add(w, wxSizerFlags(1).Border(first ? 0 : wxLEFT));
        first = false;
    }
    return sizer;
}

std::int64_t nowMs() {
    // UTC wall-clock milliseconds are the time stamp onTick hands to advance.
    return wxGetUTCTimeMillis().GetValue();
}

} // namespace

AnimationFrame::AnimationFrame(wxWindow* parent, AnimationHost* host)
    : wxDialog(parent, wxID_ANY, _("Animation"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxRESIZE_BORDER, "animation"),
      host_(host), animationTimer_(this), captureTimer_(this) {
    Bind(wxEVT_CLOSE_WINDOW, &AnimationFrame::onClose, this);
    Bind(wxEVT_SHOW, [this](wxShowEvent& e) {
        e.Skip();
        repaint();
    });
    // Both timers post wxEVT_TIMER to this dialog, so each binding is filtered by its timer's id.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { onTick(nowMs()); }, animationTimer_.GetId());
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { captureFrame(); }, captureTimer_.GetId());
}

AnimationFrame::~AnimationFrame() {
    // Both timers are stopped so no tick arrives at a destroyed dialog.
    animationTimer_.Stop();
    captureTimer_.Stop();
}

void AnimationFrame::buildLayout() {
    repaint();
    // A new view starts with the first set of its model, all of it ticked.
    grid_ = initialTiles(host_->documentModel());
    // A new grid changes the tiles, so the strobe pictures start again.
    painter_.resetStrobe();
    fillList();
}

bool AnimationFrame::Show(bool show) {
    // Controls are built before the base Show so the window appears with them. Later calls return
    // early inside buildControls.
    if (show)
        buildControls();
    return wxDialog::Show(show);
}

void AnimationFrame::buildControls() {
    // A non-null freqList_ marks the controls as already built.
    if (freqList_)
        return;
    const SettingsPtr settings = currentSettings();

    setChoice_ = new wxChoice(this, wxID_ANY);
    freqList_ = new wxCheckListBox(this, wxID_ANY);
    freqList_->SetMinSize(wxSize(200, 300));
    auto* all = new wxButton(this, wxID_ANY, _("Check/uncheck all"));
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(setChoice_, wxSizerFlags(0).Expand().Border(wxBOTTOM));
    left->Add(freqList_, wxSizerFlags(1).Expand().Border(wxBOTTOM));
    left->Add(all, wxSizerFlags(0).Expand());

    auto* scale = buildSliderInput(
        this, [this] { return params_.vibrationScale; },
        [this](const double& v) {
            params_.vibrationScale = v;
            repaint();
        },
        0.0, 3.0);
    // Speed is only read when the next tick advances time, so changing it needs no repaint.
    auto* speed = buildSliderInput(
        this, [this] { return params_.speed; }, [this](const double& v) { params_.speed = v; }, -2.0, 2.0);
    auto* original = buildCheckInput(
        this, _("Show original"), [this] { return params_.showOriginal; },
        [this](const bool& v) {
            params_.showOriginal = v;
            repaint();
        });
    auto* start = buildCheckInput(
        this, _("Show start position"), [this] { return params_.showStartPosition; },
        [this](const bool& v) {
            params_.showStartPosition = v;
            repaint();
        });
    // Toggling the strobe only refreshes the controls, which enable or disable the exponent
    // slider.
    auto* strobe = buildCheckInput(
        this, _("Strobe"), [this] { return params_.strobe; },
        [this](const bool& v) {
            params_.strobe = v;
            updateControls();
        });
    strobeSlider_ = buildSliderInput(
        this, [this] { return params_.strobeExponent; },
        [this](const double& v) { params_.strobeExponent = v; }, 2.0, 7.0);
    playButton_ = new wxButton(this, wxID_ANY, _("Play"));
    stopButton_ = new wxButton(this, wxID_ANY, _("Stop"));
    captureButton_ = new wxButton(this, wxID_ANY, _("Capture"));
    auto* screenshot = new wxButton(this, wxID_ANY, _("Screenshot"));
    auto* amplitudeType = buildAmplitudeTypeInput(
        this, settings->accelerationUnit, settings->velocityUnit, settings->displacementUnit,
        [this] { return params_.amplitudeType; },
        [this](const AmplitudeType& t) {
            params_.amplitudeType = t;
            repaint();
        });
    auto* splitColumns = new wxButton(this, wxID_ANY, _("Split  |"));
    auto* cancelColumns = new wxButton(this, wxID_ANY, _("Cancel  |"));
    // These labels contain a non-ASCII dash, so they go through translatedUtf8.
    auto* splitRows = new wxButton(this, wxID_ANY, translatedUtf8(wxTRANSLATE("Split ―")));
    auto* cancelRows = new wxButton(this, wxID_ANY, translatedUtf8(wxTRANSLATE("Cancel ―")));

    wxSizer* right = stackRows({
        new wxStaticText(this, wxID_ANY, _("Vibration scale")),
        scale,
        new wxStaticText(this, wxID_ANY, _("Speed")),
        stackTight({speed, original, start, strobe, strobeSlider_}),
        row({playButton_, stopButton_}),
        row({captureButton_, screenshot}),
        new wxStaticText(this, wxID_ANY, _("Amplitude type")),
        amplitudeType,
        row({splitColumns, cancelColumns}),
        row({splitRows, cancelRows}),
    });
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(left, wxSizerFlags(1).Expand().Border(wxALL));
    columns->Add(right, wxSizerFlags(0).Expand().Border(wxALL));
    auto* close = new wxButton(this, wxID_CLOSE, _("Close"));
    SetSizerAndFit(joinPanelAndButtons(columns, buildButtonBar({close})));

    // Play's enablement depends on which frequencies are ticked, so the controls refresh after
    // toggling.
    all->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        toggleAll();
        updateControls();
        repaint();
    });
    playButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { togglePlay(); });
    stopButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { stop(); });
    // One button both starts and finishes a capture, and updateControls switches its label.
    captureButton_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (capturing_)
            finishCapture();
        else
            startCapture();
    });
    screenshot->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { host_->takeScreenshot(); });
    splitColumns->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { splitX(); });
    cancelColumns->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { unsplitX(); });
    splitRows->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { splitY(); });
    cancelRows->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { unsplitY(); });
    // Close sends a vetoable close event, so onClose hides the dialog instead of destroying it.
    close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); });
    setChoice_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { onSetChosen(); });
    freqList_->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { onListTick(); });

    // The first time, the window goes beside the main window rather than over the model.
    if (const wxWindow* top = GetParent() ? wxGetTopLevelParent(GetParent()) : nullptr;
        top && !currentSettings()->windowRects.contains("animation")) {
        const wxRect outer = top->GetScreenRect();
        const int display = wxDisplay::GetFromWindow(top);
        // When the main window is on no known display, display 0 is used.
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
        // The dialog goes just right of the main window but is pulled left so its right edge stays
        // in the work area. For example, with area right 1919, dialog width 400 and main right
        // 1700, x = min(1701, 1520) = 1520.
        const int x = std::min(outer.GetRight() + 1, area.GetRight() + 1 - GetSize().x);
        // The max calls keep the left and top edges inside the work area when the dialog does not
        // fit.
        Move(std::max(x, area.x), std::max(outer.y, area.y));
    }
    rememberWindowGeometry("animation", this);
    fillList();
}

void AnimationFrame::repaint() {
    host_->refreshCanvas();
}

void AnimationFrame::setGrid(TileGrid grid) {
    // An unchanged grid returns early, so the strobe is not reset and nothing repaints.
    if (grid == grid_)
        return;
    grid_ = std::move(grid);
    // The tiles changed their sizes: the strobe pictures start again.
    painter_.resetStrobe();
    fillList();
    updateControls();
    repaint();
}

void AnimationFrame::fillList() {
    const EditorMesh model = host_->documentModel();
    // grid_ is brought in line with the current document model even before the widgets exist.
    grid_ = pruneTicks(std::move(grid_), model);
    if (freqList_)
        fillControls(model);
    updateControls();
}

void AnimationFrame::fillControls(const EditorMesh& model) {
    // Only the active tile's set and ticks are shown in the controls.
    const Tile& tile = grid_.active();

    freqList_->Clear();
    const AnimFreqList& freqs = model.animFreqs();
    for (std::size_t i = 0; i < freqs.size(); ++i) {
        const AnimFreq& f = freqs[i];
        if (f.anim_set_id != tile.setName)
            continue;
        const unsigned u = undefinedPhasorCount(f);
        const wxString undefined =
            u > 0 ? wxString::Format(wxPLURAL("(%u undefined)", "(%u undefined)", u), u) : wxString();
        const wxString label = wxString::Format("%s %s %s", formatNumber(f.freq.value),
                                                unitDisplayName(f.freq.unit), undefined);
        // The client data is the frequency's index in animFreqs, not its id. onListTick reads it
        // back, and it is only valid for the model the list was filled from.
        const int item = freqList_->Append(label, reinterpret_cast<void*>(i));
        freqList_->Check(static_cast<unsigned>(item), tile.tickedIds.contains(f.id));
    }

    std::set<std::string> sets;
    // A std::set yields each set name once, in sorted order.
    for (const AnimFreq& f : freqs)
        sets.insert(f.anim_set_id);
    setChoice_->Clear();
    int selected = wxNOT_FOUND;
    for (const std::string& name : sets) {
        const int at = setChoice_->Append(toWx(name));
        if (name == tile.setName)
            selected = at;
    }
    // When the active tile's set name is not among the model's sets, wxNOT_FOUND leaves the choice
    // with no selection.
    setChoice_->SetSelection(selected);

    SetTitle(wxString::Format(_("Animation (%s)"), host_->viewTitle()));
}

void AnimationFrame::onSetChosen() {
    const int at = setChoice_->GetSelection();
    if (at == wxNOT_FOUND)
        return;
    // Only the active tile switches set, and fillList then lists that set's frequencies.
    grid_.active().setName = toUtf8(setChoice_->GetString(static_cast<unsigned>(at)));
    fillList();
    repaint();
}

void AnimationFrame::onListTick() {
    const EditorMesh model = host_->documentModel();
    const AnimFreqList& freqs = model.animFreqs();
    Tile& tile = grid_.active();
    // Ticks are re-derived from every listed item. Since the list holds only the active set, ticks
    // belonging to other sets are left as they are.
    for (unsigned item = 0; item < freqList_->GetCount(); ++item) {
        const auto index = reinterpret_cast<std::uintptr_t>(freqList_->GetClientData(item));
        // If the model has shrunk since the list was filled, out-of-range indices are skipped.
        if (index >= freqs.size())
            continue;
        if (freqList_->IsChecked(item))
            tile.tickedIds.insert(freqs[index].id);
        else
            tile.tickedIds.erase(freqs[index].id);
    }
    updateControls();
    repaint();
}

void AnimationFrame::updateControls() {
    // Play is enabled if any tile of the animated model has a frequency selected.
    const bool any = anyFrequencySelected(host_->animatedModel(), grid_.tiles);
    const bool isRunning = animationTimer_.IsRunning();
    // The stop button is usable when the animation is running or paused away from time zero.
    const bool stoppable = params_.time != 0.0 || isRunning;
    // Before buildControls runs the buttons are null, but the host is still told the state.
    if (playButton_) {
        playButton_->SetLabel(isRunning ? _("Pause") : _("Play"));
        playButton_->Enable(any);
        stopButton_->Enable(stoppable);
        strobeSlider_->Enable(params_.strobe);
        captureButton_->SetLabel(capturing_ ? _("Finish...") : _("Capture"));
    }
    host_->animationControlsChanged(any, isRunning, stoppable);
}

void AnimationFrame::togglePlay() {
    if (animationTimer_.IsRunning()) {
        animationTimer_.Stop();
        repaint();
    } else {
        // lastTick is cleared so the first tick after a pause begins with no earlier tick on
        // record.
        params_.lastTick.reset();
        // The interval is clamped to at least 1 ms, so a zero or negative result still starts the
        // timer.
        animationTimer_.Start(std::max(tickIntervalMs(params_, *currentSettings()), 1));
    }
    updateControls();
}

void AnimationFrame::stop() {
    params_.time = 0.0;
    animationTimer_.Stop();
    repaint();
    updateControls();
}

void AnimationFrame::onTick(std::int64_t now) {
    const EditorMesh model = host_->animatedModel();
    const SettingsPtr settings = currentSettings();
    params_ = advance(std::move(params_), now, timeRate(model, grid_.tiles, params_, *settings));
    repaint();
    const int ms = std::max(tickIntervalMs(params_, *settings), 1);
    // The interval is recomputed on every tick, and the timer restarts only when the interval
    // changed.
    if (animationTimer_.IsRunning() && animationTimer_.GetInterval() != ms) {
        animationTimer_.Stop();
        animationTimer_.Start(ms);
    }
    // Once no frequency is ticked in any tile, playback stops by itself.
    if (!anyFrequencySelected(model, grid_.tiles)) {
        animationTimer_.Stop();
        repaint();
        updateControls();
    }
}

void AnimationFrame::toggleAll() {
    // The zel:: qualifier calls the free function rather than this member of the same name.
    grid_ = zel::toggleAll(std::move(grid_), host_->documentModel());
    fillList();
}

void AnimationFrame::splitX() {
    setGrid(zel::splitX(grid_, currentSettings()->maxSplitCount));
}

void AnimationFrame::splitY() {
    setGrid(zel::splitY(grid_, currentSettings()->maxSplitCount));
}

void AnimationFrame::unsplitX() {
    setGrid(zel::unsplitX(grid_));
}

void AnimationFrame::unsplitY() {
    setGrid(zel::unsplitY(grid_));
}

void AnimationFrame::renameSet(const std::string& from, const std::string& to) {
    // The zel:: qualifier selects the free renameSet over the member.
    grid_ = zel::renameSet(std::move(grid_), from, to);
    fillList();
    repaint();
}

void AnimationFrame::toggleShown() {
    if (IsShown())
        Close();
    else
        Show();
}

void AnimationFrame::selectTileAt(const Project& area, float x, float y) {
    const auto at = tileUnder(grid_, area.width, area.height, x, y);
    // A point outside every tile leaves the active tile unchanged.
    if (!at)
        return;
    grid_.activeX = at->first;
    grid_.activeY = at->second;
    fillList();
    repaint();
}

void AnimationFrame::onClose(wxCloseEvent& e) {
    if (!e.CanVeto()) {
        e.Skip(); // the model window is closing: this window goes with it
        return;
    }
    // A user close resets time and stops the timer as stop() does, and also hides the window.
    params_.time = 0.0;
    animationTimer_.Stop();
    Hide();
    repaint();
    updateControls();
    e.Veto();
}

void AnimationFrame::paintTiles(DrawCtx& ctx, const EditorMesh& model) {
    painter_.paint(ctx, model, grid_, params_);
}

void AnimationFrame::startCapture() {
    if (capturing_)
        return;
    capturing_ = true;
    // Each capture starts with an empty frame buffer.
    frames_ = std::make_unique<std::vector<IndexedFrame>>();
    // The frames are mapped to the palette as they arrive, one byte a pixel.
    mapper_.emplace(capturePalette(*currentSettings(), host_->documentModel()));
    captureTimer_.Start(captureIntervalMs(params_, *currentSettings()));
    updateControls();
}

void AnimationFrame::captureFrame() {
    // A late timer event after finishing, or before setup, adds nothing.
    if (!capturing_ || !frames_ || !mapper_)
        return;
    const wxImage image = host_->renderCanvas();
    if (!image.IsOk())
        return;
    IndexedFrame frame;
    frame.width = image.GetWidth();
    frame.height = image.GetHeight();
    // Each pixel takes one palette index. For example, an 800x600 frame holds 480000 bytes, mapped
    // from the 1440000 RGB bytes of wxImage data.
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * frame.height);
    mapper_->map(image.GetData(), frame.pixels.size(), frame.pixels.data());
    frames_->push_back(std::move(frame));
}

void AnimationFrame::finishCapture() {
    if (!capturing_)
        return;
    capturing_ = false;
    // The capture timer stops first so no frame is added while the GIF is written.
    captureTimer_.Stop();
    // end is the cleanup shared by every exit path, including empty, aborted and saved captures.
    const auto end = [this] {
        frames_.reset();
        mapper_.reset();
        captureTimer_.Stop();
        updateControls();
    };
    if (!frames_ || frames_->empty() || !mapper_) {
        end();
        return;
    }
    std::vector<IndexedFrame>& frames = *frames_;
    const SettingsPtr settings = currentSettings();

    // Frames can differ in size when the canvas was resized during capture. The largest width and
    // height are used, for example 800x600 from frames of 800x600 and 640x480, and every frame is
    // centred on it.
    int width = 0;
    int height = 0;
    for (const IndexedFrame& f : frames) {
        width = std::max(width, f.width);
        height = std::max(height, f.height);
    }
    const int count = static_cast<int>(frames.size());
    std::optional<std::string> gif;
    {
        wxProgressDialog progress(_("Preparing the animation..."),
                                  _("The images must be processed before they can be used in the animation."),
                                  count, this, wxPD_CAN_ABORT | wxPD_APP_MODAL);
        GifWriter writer(width, height, mapper_->palette(), captureFrameDelayMs(*settings));
        bool aborted = false;
        for (int i = 0; i < count; ++i) {
            // Update returns false when the user aborts, in which case gif stays empty and nothing
            // is saved.
            if (!progress.Update(i, wxString())) {
                aborted = true;
                break;
            }
            // The background is the first palette colour.
            writer.addFrame(centredFrame(std::move(frames[static_cast<std::size_t>(i)]), width, height, 0));
            // The slot is reset after the move, so pixel memory is released as frames are written.
            frames[static_cast<std::size_t>(i)] = IndexedFrame{};
        }
        if (!aborted)
            gif = writer.finish();
        progress.Hide();
    }
    // The captured frames are freed before the save dialog opens.
    frames_.reset();
    if (!gif) {
        end();
        return;
    }

    const auto path = host_->chooseSaveFile(
        this, _("Save animation as"), settings->lastScreenshotSaveDir,
        wxString::Format(_("animation %s.gif"), toWx(host_->documentName())),
        _("GIF files (*.gif)|*.gif|All files|*.*"));
    if (path) {
        // The save folder is remembered even if the write then fails.
        updateSettings([&path](Settings& s) { s.lastScreenshotSaveDir = wxFileName(*path).GetPath(); });
        // Written whole or not at all, and a failure is told, not only logged.
        if (const auto failure = writeFileAtomically(toUtf8(*path), *gif))
            wxLogError(_("Could not save the animation to %s:\n%s"), *path, *failure);
    }
    end();
}

} // namespace zel
