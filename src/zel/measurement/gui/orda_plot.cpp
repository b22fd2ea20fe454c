/*
 * Shows an order analysis as bars and lets the user select orders. The constructor merges the
 * channels into one bar per order, takes the channels' running frequency and sizes the axis once.
 * layout adds a check box under each bar. Both a box and a click on a bar's slot go through
 * toggle, which updates selected_ and repaints. Each paint recomputes the plot area, moves the
 * boxes under their bars and syncs their ticks with selected_. importedFreqs turns selected_ into
 * animation frequencies.
 */
#include "zel/measurement/gui/orda_plot.h"

#include <wx/checkbox.h>
#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/sizer.h>

#include "zel/display/gui/colour.h"
#include "zel/editing/number_format.h"

namespace zel {

OrdaPlot::OrdaPlot(wxWindow* parent, std::string setName, std::vector<OrdaChannel> channels)
    : Plot(parent), setName_(std::move(setName)), channels_(std::move(channels)), bars_(ordaBars(channels_)),
      runningFrequency_(ordaRunningFrequency(channels_)) {
    // With no channels, setup_ keeps its default.
    if (!channels_.empty())
        setup_ = channels_.front().setup;
    // The axis top is fixed here from the tallest finite bar and never follows later changes.
    axisTop_ = axisTopFor(largestFinite(bars_.values), displayUnit(setup_, *currentSettings()).scale);
}

std::vector<AnimFreq> OrdaPlot::importedFreqs(const EditorMesh& base) const {
    return ordaImportedFreqs(channels_, bars_, runningFrequency_, selected_, setName_, base);
}

void OrdaPlot::layout() {
    plotWindow_->SetMinSize(wxSize(400, 300));
    checkPanel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 20), wxTAB_TRAVERSAL | wxBORDER_NONE,
                              "panel");
    for (std::size_t i = 0; i < bars_.orders.size(); ++i) {
        auto* box = new wxCheckBox(checkPanel_, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, "check");
        // i is captured by value, so each box toggles its own bar. GetValue already holds the
        // state after the click.
        box->Bind(wxEVT_CHECKBOX, [this, i, box](wxCommandEvent&) { toggle(i, box->GetValue()); });
        checkBoxes_.push_back(box);
    }
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(plotWindow_, 1, wxEXPAND);
    all->Add(checkPanel_, 0, wxEXPAND);
    SetSizer(all);
    plotWindow_->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { onPaint(); });
    plotWindow_->Bind(wxEVT_LEFT_DOWN, &OrdaPlot::onLeftDown, this);
}

// Inserting or erasing an index twice has no effect, so a repeated toggle is harmless.
void OrdaPlot::toggle(std::size_t bar, bool on) {
    if (on)
        selected_.insert(bar);
    else
        selected_.erase(bar);
    plotWindow_->Refresh();
}

void OrdaPlot::onPaint() {
    wxAutoBufferedPaintDC dc(plotWindow_);
    paint(dc, plotWindow_->GetClientSize());
}

void OrdaPlot::paint(wxDC& dc, const wxSize& size) {
    const SettingsPtr settings = currentSettings();
    const Settings& s = *settings;
    dc.SetBackground(wxBrush(toWxColour(s.plotBackgroundColor)));
    dc.Clear();
    std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::CreateFromUnknownDC(dc));
    if (!gc)
        return;
    // Margins are 50 px left, 10 px top, 20 px right and 30 px bottom; a 400x300 window gives {50,
    // 10, 330, 260}. Clicks are hit-tested against this rectangle from the last paint.
    plotRect_ = {50, 10, size.x - 70, size.y - 40};
    const PlotRect r = plotRect_;
    const std::size_t m = bars_.orders.size();
    // For a width of 330 and 3 bars, each bar is 44 px wide with a 66 px gap.
    const OrdaGeometry g = ordaGeometry(m, r.width);
    const wxColour select = toWxColour(s.plotSelectColor);
    const wxColour axis = toWxColour(s.plotAxisColor);
    gc->SetPen(*wxTRANSPARENT_PEN);
    for (std::size_t i = 0; i < m; ++i) {
        const bool on = selected_.count(i) != 0;
        const double left = g.left(i, r.x);
        const double top = valueY(bars_.values[i]);
        gc->SetBrush(wxBrush(on ? select : toWxColour(s.plotBarsColor)));
        // valueY clamps the top into the plot area, so the height is never negative; a value at or
        // below the axis bottom draws no bar.
        if (r.y + r.height - top > 0)
            gc->DrawRectangle(left, top, g.barWidth, r.y + r.height - top);
        const wxString order = wxString::Format("%sx", formatNumber(bars_.orders[i]));
        // The second label is the order times the running frequency, for example order 2 at 25 Hz
        // gives 50.
        const wxString hz = wxString::Format("%s %s", formatNumber(bars_.orders[i] * runningFrequency_),
                                             unitDisplayName(FrequencyUnit::HZ));
        gc->SetFont(labelFont(), on ? select : axis);
        double w = 0;
        double h = 0;
        gc->GetTextExtent(order, &w, &h);
        gc->DrawText(order, left + (g.barWidth - w) / 2, r.y + r.height + 5);
        gc->GetTextExtent(hz, &w, &h);
        gc->DrawText(hz, left + (g.barWidth - w) / 2, r.y + r.height + 15);
        // checkBoxes_ is empty until layout has run, so the bounds check lets paint work before
        // that.
        if (i < checkBoxes_.size()) {
            wxCheckBox* box = checkBoxes_[i];
            const wxSize bs = box->GetSize();
            // Centres the box under its bar and vertically inside the check panel.
            const wxPoint at(static_cast<int>(left + (g.barWidth - bs.x) / 2), (checkPanel_->GetClientSize().y - bs.y) / 2);
            // The box is moved and set only when something differs. SetValue sends no checkbox
            // event, so syncing here does not call toggle again.
            if (box->GetPosition() != at)
                box->Move(at);
            if (box->GetValue() != on)
                box->SetValue(on);
        }
    }
    gc->SetPen(wxPen(axis, 1));
    gc->StrokeLine(r.x, r.y + r.height, r.x + r.width, r.y + r.height);
    drawMagnitudeAxis(*gc, displayUnit(setup_, s), s);
}

void OrdaPlot::onLeftDown(wxMouseEvent& e) {
    const PlotRect& r = plotRect_;
    // The plot area is empty before the first paint or in a window too small to hold it.
    if (r.width <= 0 || r.height <= 0)
        return;
    const std::size_t m = bars_.orders.size();
    // With a single bar, a click anywhere selects that bar.
    if (const auto bar = ordaBarAt(ordaGeometry(m, r.width), m, r.x, e.GetX())) {
        toggle(*bar, selected_.count(*bar) == 0);
    }
}

} // namespace zel
