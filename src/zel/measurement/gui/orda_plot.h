#pragma once

#include <set>
#include <string>
#include <vector>

#include "zel/measurement/gui/plot.h"
#include "zel/measurement/imported_freqs.h"

class wxCheckBox;
class wxDC;
class wxMouseEvent;

namespace zel {

// One bar per order of an order analysis, labelled with its order and frequency; a click on a
// bar's slot or its check box selects it.
class OrdaPlot : public Plot {
public:
    // channels holds at least one channel.
    OrdaPlot(wxWindow* parent, std::string setName, std::vector<OrdaChannel> channels);

    // The sizers, the check boxes and the bindings; called once before the plot is laid out.
    void layout();

    // One animation frequency per selected bar, with ids free in base.
    std::vector<AnimFreq> importedFreqs(const EditorMesh& base) const;

    const OrdaBars& bars() const { return bars_; }
    double runningFrequency() const { return runningFrequency_; }
    const std::set<std::size_t>& selected() const { return selected_; }
    const std::vector<wxCheckBox*>& checkBoxes() const { return checkBoxes_; }
    wxPanel* checkPanel() const { return checkPanel_; }

    // Everything the plot window shows, drawn on dc for a window of the given size.
    void paint(wxDC& dc, const wxSize& size);

private:
    void onPaint();
    void onLeftDown(wxMouseEvent& e);
    void toggle(std::size_t bar, bool on);

    std::string setName_;
    AmplitudeSetup setup_;
    std::vector<OrdaChannel> channels_;
    OrdaBars bars_;
    double runningFrequency_ = 0.0;
    std::set<std::size_t> selected_;
    wxPanel* checkPanel_ = nullptr;
    std::vector<wxCheckBox*> checkBoxes_;
};

} // namespace zel
