/*
 * Shows one spectrum's magnitudes as bars over its coherence curve and lets the user pick lines to
 * import. The constructor derives the magnitudes, coherence, line spacing and axis top, and layout
 * builds the controls and binds their events. Mouse, wheel, key and control events go to the
 * FrespPicker or change the view, then ask for a repaint. paint draws from the picker and view and
 * records plotRect_, which the mouse handlers hit-test against, so hits use the area of the last
 * paint. The list box mirrors picker_.picked, which importedFreqs hands on.
 */
#include "zel/measurement/gui/fresp_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "zel/display/gui/colour.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/number_format.h"

namespace zel {

namespace {

// One notch of the wheel zooms by this much.
constexpr double ZOOM_STEP = 1.25;

// A wxWidgets id of its own for each of the controls the plot names by number.
constexpr int PREVIOUS_ID = 0;
constexpr int NEXT_ID = 1;
constexpr int BY_CURSOR_ID = 2;
constexpr int BY_LEVEL_ID = 3;

// A frequency followed by the Hz unit's display name, used for list rows, axis labels and the
// readout.
wxString hzText(double hz) {
    return wxString::Format("%s %s", formatNumber(hz), unitDisplayName(FrequencyUnit::HZ));
}

} // namespace

// A zero line spacing becomes 1, so frequencies and typeFrequency's division stay finite. picker_
// is built again once axisTop_ is known, because its starting level is half of it.
FrespPlot::FrespPlot(wxWindow* parent, std::string setName, const std::vector<FrespSpectrum>& spectra)
    : Plot(parent), setName_(std::move(setName)), spectra_(frespSpectra(spectra)),
      magnitudes_(spectrumMagnitudes(spectra_.reference)), coherence_(spectra_.reference.coherence.toVector()),
      lineSpacing_(spectra_.reference.lineSpacing == 0.0 ? 1.0 : spectra_.reference.lineSpacing),
      picker_(0, 1.0), view_(fullView(magnitudes_.size())) {
    const SettingsPtr settings = currentSettings();
    axisTop_ = axisTopFor(largestFinite(magnitudes_), displayUnit(spectra_.reference.setup, *settings).scale);
    picker_ = FrespPicker(magnitudes_.size(), axisTop_);
}

std::vector<AnimFreq> FrespPlot::importedFreqs(const EditorMesh& base) const {
    return frespImportedFreqs(spectra_, picker_.picked, setName_, base);
}

void FrespPlot::layout() {
    const int border = wxSizerFlags::GetDefaultBorder();
    plotWindow_->SetMinSize(wxSize(300, 200));

    // Extended selection lets Delete remove several picked lines at once.
    list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                          wxLB_EXTENDED | wxLB_ALWAYS_SB, wxDefaultValidator, "listBox");
    auto* add = new wxButton(this, wxID_ADD, _("Add"));
    auto* remove = new wxButton(this, wxID_REMOVE, _("Delete"));
    auto* clear = new wxButton(this, wxID_CLEAR, _("Delete all"));
    auto* deleteRow = new wxBoxSizer(wxHORIZONTAL);
    deleteRow->Add(remove, 1, wxEXPAND | wxRIGHT, border);
    deleteRow->Add(clear, 1, wxEXPAND);
    auto* side = new wxBoxSizer(wxVERTICAL);
    side->Add(list_, 1, wxEXPAND | wxBOTTOM, border);
    side->Add(add, 0, wxEXPAND | wxBOTTOM, border);
    side->Add(deleteRow, 0, wxEXPAND);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(plotWindow_, 1, wxEXPAND | wxRIGHT, border);
    top->Add(side, 0, wxEXPAND);

    previous_ = new wxButton(this, PREVIOUS_ID, wxString(L"\u25C0"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    text_ = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_CENTRE,
                           wxDefaultValidator, "text");
    next_ = new wxButton(this, NEXT_ID, wxString(L"\u25B6"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    byCursor_ = new wxRadioButton(this, BY_CURSOR_ID, _("By cursor"), wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    byLevel_ = new wxRadioButton(this, BY_LEVEL_ID, _("By level"));
    logAxis_ = new wxCheckBox(this, wxID_ANY, _("Logarithmic magnitudes"));
    // The peak width changes which lines are level candidates, so setting it repaints.
    auto* width = buildOddWidthInput(
        this, [this] { return picker_.peakWidth; },
        [this](unsigned w) {
            picker_.peakWidth = w;
            repaint();
        });
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(previous_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    bottom->Add(text_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    bottom->Add(next_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3 * border);
    bottom->Add(byCursor_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    bottom->Add(byLevel_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3 * border);
    bottom->Add(logAxis_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    bottom->AddStretchSpacer();
    bottom->Add(new wxStaticText(this, wxID_ANY, _("Peak width")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    bottom->Add(width, 0, wxALIGN_CENTER_VERTICAL);

    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(top, 1, wxEXPAND | wxBOTTOM, border);
    all->Add(bottom, 0, wxEXPAND);
    SetSizer(all);

    byCursor_->SetValue(picker_.mode == PickMode::CURSOR);
    byLevel_->SetValue(picker_.mode == PickMode::LEVEL);
    updateFrequencyText();

    plotWindow_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { onPaint(); });
    plotWindow_->Bind(wxEVT_LEFT_DOWN, &FrespPlot::onLeftDown, this);
    plotWindow_->Bind(wxEVT_LEFT_UP, &FrespPlot::onLeftUp, this);
    plotWindow_->Bind(wxEVT_MOTION, &FrespPlot::onMotion, this);
    plotWindow_->Bind(wxEVT_MOUSEWHEEL, &FrespPlot::onWheel, this);
    // The middle button starts a pan, and onMotion measures each move from panFrom_.
    plotWindow_->Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent& e) { panFrom_ = e.GetX(); });
    plotWindow_->Bind(wxEVT_MIDDLE_UP, [this](wxMouseEvent&) { panFrom_.reset(); });
    // Leaving the window drops the pointer so the readout disappears, and Skip lets other handlers
    // see the event too.
    plotWindow_->Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        pointer_.reset();
        plotWindow_->Refresh();
        e.Skip();
    });
    plotWindow_->Bind(wxEVT_KEY_DOWN, &FrespPlot::onKey, this);
    // onKey is bound on the panel as well as the plot window, so the arrows step the cursor when
    // either one has focus.
    Bind(wxEVT_KEY_DOWN, &FrespPlot::onKey, this);

    previous_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (picker_.step(-1))
            repaint();
    });
    next_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (picker_.step(1))
            repaint();
    });
    // Unparseable text and frequencies outside the spectrum leave the cursor where it is.
    // ChangeValue in updateFrequencyText sends no wxEVT_TEXT, so rewriting the text does not land
    // back here.
    text_->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
        const std::optional<double> hz = parseNumber(text_->GetValue());
        if (hz && picker_.typeFrequency(*hz, lineSpacing_))
            repaint();
    });
    byCursor_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { setMode(PickMode::CURSOR); });
    byLevel_->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { setMode(PickMode::LEVEL); });
    logAxis_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { setLogarithmic(logAxis_->GetValue()); });
    add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        picker_.add(magnitudes_);
        rebuildList();
    });
    remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        wxArrayInt selections;
        list_->GetSelections(selections);
        std::vector<std::size_t> lines;
        // Each list row carries its line number as client data, stored there by rebuildList.
        for (int i : selections)
            lines.push_back(reinterpret_cast<std::uintptr_t>(list_->GetClientData(static_cast<unsigned>(i))));
        picker_.remove(lines);
        rebuildList();
    });
    clear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        picker_.clear();
        rebuildList();
    });
}

void FrespPlot::setMode(PickMode mode) {
    picker_.setMode(mode);
    const bool byCursor = mode == PickMode::CURSOR;
    // Typing a frequency and stepping only move the cursor, so their controls are enabled in
    // cursor mode only.
    text_->Enable(byCursor);
    previous_->Enable(byCursor);
    next_->Enable(byCursor);
    byCursor_->SetValue(byCursor);
    byLevel_->SetValue(!byCursor);
    repaint();
}

void FrespPlot::rebuildList() {
    // Freeze and Thaw hold off redrawing while the list is refilled. Rows come in ascending line
    // order from the set.
    list_->Freeze();
    list_->Clear();
    for (std::size_t line : picker_.picked)
        list_->Append(hzText(double(line) * lineSpacing_), reinterpret_cast<void*>(static_cast<std::uintptr_t>(line)));
    list_->Thaw();
    repaint();
}

void FrespPlot::repaint() { plotWindow_->Refresh(); }

void FrespPlot::updateFrequencyText() {
    if (!text_ || picker_.lines() == 0)
        return;
    const wxString value = formatNumber(double(picker_.cursor) * lineSpacing_);
    // An unchanged text is left alone so the caret is not reset while typing. A typed value
    // between lines is rewritten to its line's frequency on the next paint, with the caret kept as
    // far as the new text allows.
    if (text_->GetValue() == value)
        return;
    const long at = text_->GetInsertionPoint();
    text_->ChangeValue(value);
    text_->SetInsertionPoint(std::min(at, text_->GetLastPosition()));
}

wxString FrespPlot::readout() const {
    if (!pointer_ || magnitudes_.empty())
        return wxString();
    const PlotRect& r = plotRect_;
    // The bottom edge row counts as inside the area.
    if (pointer_->x < r.x || pointer_->x >= r.x + r.width || pointer_->y < r.y || pointer_->y > r.y + r.height)
        return wxString();
    // The readout gives the frequency and magnitude of the line under the pointer, in the
    // reference setup's display unit.
    const double line = std::floor(view_.lineAt(pointer_->x, r.x, r.width));
    if (!(line >= 0.0) || line >= double(magnitudes_.size()))
        return wxString();
    const auto l = static_cast<std::size_t>(line);
    const DisplayUnit unit = displayUnit(spectra_.reference.setup, *currentSettings());
    return hzText(line * lineSpacing_) + "   " + formatDisplayed(magnitudes_[l], unit);
}

void FrespPlot::onPaint() {
    wxAutoBufferedPaintDC dc(plotWindow_);
    paint(dc, plotWindow_->GetClientSize());
}

void FrespPlot::paint(wxDC& dc, const wxSize& size) {
    const SettingsPtr settings = currentSettings();
    const Settings& s = *settings;
    dc.SetBackground(wxBrush(toWxColour(s.plotBackgroundColor)));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;

    // The margins are 50 left, 10 top, and 20 right and bottom, so a 400 by 300 client gives an
    // area at (50, 10) of 330 by 270. A small window can make the width or height zero or
    // negative, which skips the drawing that needs them.
    plotRect_ = {50, 10, size.x - 70, size.y - 30};
    const PlotRect r = plotRect_;
    const std::size_t L = magnitudes_.size();
    const bool area = r.width > 0 && r.height > 0;
    const bool byLevel = picker_.mode == PickMode::LEVEL;
    const DisplayUnit unit = displayUnit(spectra_.reference.setup, s);

    if (area && L > 0) {
        gc->PushState();
        // The clip is one row taller than the area, so coherence 0, drawn on row y + height, is
        // not cut off.
        gc->Clip(r.x, r.y, r.width, r.height + 1);
        if (byLevel) {
            const double x0 = view_.toX(double(picker_.rangeStart), r.x, r.width);
            // The shading ends at the x of the line after rangeEnd, so the last line of the range
            // is covered.
            const double x1 = view_.toX(double(picker_.rangeEnd) + 1.0, r.x, r.width);
            gc->SetPen(*wxTRANSPARENT_PEN);
            gc->SetBrush(wxBrush(toWxColour(s.plotBackgroundColor).ChangeLightness(80)));
            gc->DrawRectangle(x0, r.y, x1 - x0, r.height);
        }

        // The coherence curve, one polyline through whole pixels (a stroke per segment costs
        // ten times as much on a dense spectrum).
        const std::vector<PlotPoint> path = coherencePath(coherence_, view_, r);
        if (path.size() > 1) {
            std::vector<wxPoint2DDouble> points;
            points.reserve(path.size());
            for (const PlotPoint& p : path)
                points.emplace_back(std::trunc(p.x), std::trunc(p.y));
            gc->SetPen(wxPen(toWxColour(s.plotCoherenceColor), 1));
            gc->SetAntialiasMode(wxANTIALIAS_NONE);
            gc->StrokeLines(points.size(), points.data());
            gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        }

        // The bars, gathered into one path per colour.
        const std::vector<std::size_t> candidates = picker_.candidates(magnitudes_);
        // Both picked (a set) and candidates (ascending from levelCandidates, or the single cursor
        // line) are sorted, so one lower_bound tells whether any of first ... last is among them.
        const auto hasIn = [](const auto& sorted, std::size_t first, std::size_t last) {
            const auto it = std::lower_bound(sorted.begin(), sorted.end(), first);
            return it != sorted.end() && *it <= last;
        };
        enum Shade { BARS, SELECT, CURSOR, BARS_OUT, SELECT_OUT };
        std::map<Shade, wxGraphicsPath> paths;
        const auto pathFor = [&](Shade shade) -> wxGraphicsPath& {
            auto it = paths.find(shade);
            if (it == paths.end())
                it = paths.emplace(shade, gc->CreatePath()).first;
            return it->second;
        };
        const double bottomY = r.y + r.height;
        for (const BarColumn& c : barColumns(magnitudes_, view_, r.x, r.width)) {
            const bool picked = hasIn(picker_.picked, c.first, c.last);
            const bool candidate = hasIn(candidates, c.first, c.last);
            const bool outside = byLevel && (c.last < picker_.rangeStart || c.first > picker_.rangeEnd);
            // A candidate colour wins over picked, and picked wins over plain. Outside the range,
            // which only applies in level mode, plain and picked bars are lighter. In cursor mode
            // the cursor's column runs to the top of the area.
            const Shade shade = candidate ? CURSOR : picked ? (outside ? SELECT_OUT : SELECT) : (outside ? BARS_OUT : BARS);
            const bool full = !byLevel && picker_.cursor >= c.first && picker_.cursor <= c.last;
            const double top = full ? r.y : valueY(c.value);
            if (bottomY - top > 0)
                pathFor(shade).AddRectangle(c.left, top, c.width, bottomY - top);
        }
        const std::map<Shade, wxColour> colours{
            {BARS, toWxColour(s.plotBarsColor)},
            {SELECT, toWxColour(s.plotSelectColor)},
            {CURSOR, toWxColour(s.plotCursorColor)},
            {BARS_OUT, toWxColour(s.plotBarsColor).ChangeLightness(150)},
            {SELECT_OUT, toWxColour(s.plotSelectColor).ChangeLightness(150)},
        };
        gc->SetPen(*wxTRANSPARENT_PEN);
        // The map orders the fills by Shade, so later shades paint over earlier ones where columns
        // overlap: BARS goes first and SELECT_OUT last.
        for (auto& [shade, path] : paths) {
            gc->SetBrush(wxBrush(colours.at(shade)));
            gc->FillPath(path);
        }
        gc->PopState();
    }

    // The mark of coherence 1 and the magnitude axis.
    gc->SetPen(wxPen(toWxColour(s.plotCoherenceColor), 1));
    // The short tick marks coherence 1 at the top edge of the area.
    gc->StrokeLine(r.x - 4, r.y, r.x + 4, r.y);
    drawMagnitudeAxis(*gc, unit, s);

    // The frequency axis.
    const wxColour axis = toWxColour(s.plotAxisColor);
    gc->SetFont(labelFont(), axis);
    if (area && L > 0) {
        double labelWidth = 0;
        double labelHeight = 0;
        // The label of the last line sets how far apart frequencyLabelLines places the labels, and
        // each label is centred under its line.
        gc->GetTextExtent(hzText(double(L - 1) * lineSpacing_), &labelWidth, &labelHeight);
        for (std::size_t line : frequencyLabelLines(view_, L, r.width, labelWidth)) {
            const wxString label = hzText(double(line) * lineSpacing_);
            double w = 0;
            double h = 0;
            gc->GetTextExtent(label, &w, &h);
            gc->DrawText(label, view_.toX(double(line), r.x, r.width) - w / 2, r.y + r.height + 5);
        }
    }
    gc->SetPen(wxPen(axis, 1));
    gc->StrokeLine(r.x, r.y + r.height, r.x + r.width, r.y + r.height);

    // The cursor's height or the level.
    if (area && L > 0) {
        const wxColour cursor = toWxColour(s.plotCursorColor);
        gc->SetPen(wxPen(cursor, 1));
        if (!byLevel) {
            const double y = valueY(magnitudes_[std::min(picker_.cursor, L - 1)]);
            // size.x - 20 is the right edge of the area, r.x + r.width.
            gc->StrokeLine(r.x, y, size.x - 20, y);
        } else {
            const double y = valueY(picker_.level);
            gc->StrokeLine(r.x, y, size.x - 20, y);
            drawTick(*gc, picker_.level, unit, cursor);
        }
    }
    // By level the cursor does not move, so the text is refreshed only in cursor mode.
    if (!byLevel)
        updateFrequencyText();

    // What lies under the pointer, in the top right corner.
    const wxString under = readout();
    if (!under.empty()) {
        gc->SetFont(labelFont(), axis);
        double w = 0;
        double h = 0;
        gc->GetTextExtent(under, &w, &h);
        gc->DrawText(under, r.x + r.width - w - 4, r.y + 2);
    }
}

void FrespPlot::onLeftDown(wxMouseEvent& e) {
    // Focus moves to the plot so the arrow keys reach onKey.
    plotWindow_->SetFocus();
    if (picker_.pressLeft(plotRect_, view_, scale(), e.GetX(), e.GetY()))
        repaint();
}

void FrespPlot::onLeftUp(wxMouseEvent&) {
    if (picker_.releaseLeft())
        repaint();
}

void FrespPlot::onMotion(wxMouseEvent& e) {
    // The readout follows the pointer, so every motion repaints.
    pointer_ = e.GetPosition();
    if (e.LeftIsDown())
        picker_.dragTo(plotRect_, view_, scale(), e.GetX(), e.GetY());
    if (e.MiddleIsDown() && panFrom_ && plotRect_.width > 0) {
        // The pixel move becomes a shift in lines, against the drag: with a 400-pixel area showing
        // 1000 lines, 40 pixels to the right shifts the view by -100. panFrom_ then takes the
        // current x, so each motion moves the view by its own step.
        view_ = panView(view_, magnitudes_.size(), -double(e.GetX() - *panFrom_) / plotRect_.width * view_.count);
        panFrom_ = e.GetX();
    }
    const bool resize = picker_.nearRangeEnd(plotRect_, view_, e.GetX());
    plotWindow_->SetCursor(resize ? wxCursor(wxCURSOR_SIZEWE) : wxNullCursor);
    repaint();
}

void FrespPlot::onWheel(wxMouseEvent& e) {
    if (plotRect_.width <= 0 || e.GetWheelRotation() == 0 || e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL)
        return;
    // A rotation of 240 with delta 120 is 2 notches, giving a factor of 1.25 squared, 1.5625. The
    // delta is held to at least 1, and the pointer's fraction across the area anchors the zoom.
    const double notches = double(e.GetWheelRotation()) / std::max(1, e.GetWheelDelta());
    const double f = double(e.GetX() - plotRect_.x) / plotRect_.width;
    view_ = zoomView(view_, magnitudes_.size(), std::pow(ZOOM_STEP, notches), f);
    repaint();
}

void FrespPlot::onKey(wxKeyEvent& e) {
    const int key = e.GetKeyCode();
    if (picker_.mode == PickMode::CURSOR && (key == WXK_LEFT || key == WXK_RIGHT)) {
        picker_.step(key == WXK_LEFT ? -1 : 1);
        repaint();
        return;
    }
    // By level the arrows are consumed without effect instead of being passed on. Other keys are
    // skipped so default handling sees them.
    if (picker_.mode == PickMode::LEVEL && (key == WXK_LEFT || key == WXK_RIGHT))
        return;
    e.Skip();
}

} // namespace zel
