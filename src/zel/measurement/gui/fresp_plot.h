#pragma once

#include <optional>
#include <string>
#include <vector>

#include "zel/measurement/gui/plot.h"
#include "zel/measurement/imported_freqs.h"

class wxButton;
class wxCheckBox;
class wxDC;
class wxKeyEvent;
class wxListBox;
class wxMouseEvent;
class wxRadioButton;
class wxTextCtrl;

namespace zel {

// The magnitude spectrum of the first channel of a frequency-response file as bars, with its
// coherence as a curve. The user picks lines with the cursor, or the peaks above a level inside
// a range, into a list; the wheel zooms the frequency axis about the pointer and the middle
// button pans it.
class FrespPlot : public Plot {
public:
    // spectra holds at least one spectrum; the first is the reference.
    FrespPlot(wxWindow* parent, std::string setName, const std::vector<FrespSpectrum>& spectra);

    // The sizers, the controls and the bindings; called once before the plot is laid out.
    void layout();

    // One animation frequency per picked line, with ids free in base.
    std::vector<AnimFreq> importedFreqs(const EditorMesh& base) const;

    const FrespPicker& picker() const { return picker_; }
    const std::vector<double>& magnitudes() const { return magnitudes_; }
    double lineSpacing() const { return lineSpacing_; }
    const LineView& view() const { return view_; }
    // The text shown for the line under the pointer; empty when the pointer is not over a line.
    wxString readout() const;

    wxButton* previousButton() const { return previous_; }
    wxButton* nextButton() const { return next_; }
    wxTextCtrl* frequencyText() const { return text_; }
    wxListBox* pickedList() const { return list_; }

    // Everything the plot window shows, drawn on dc for a window of the given size.
    void paint(wxDC& dc, const wxSize& size);

private:
    void onPaint();
    void onLeftDown(wxMouseEvent& e);
    void onLeftUp(wxMouseEvent& e);
    void onMotion(wxMouseEvent& e);
    void onWheel(wxMouseEvent& e);
    void onKey(wxKeyEvent& e);
    void setMode(PickMode mode);
    void rebuildList();
    void repaint();
    void updateFrequencyText();

    std::string setName_;
    FrespSpectra spectra_;
    std::vector<double> magnitudes_;
    std::vector<double> coherence_;
    double lineSpacing_ = 1.0;
    FrespPicker picker_;
    LineView view_;
    std::optional<int> panFrom_;
    std::optional<wxPoint> pointer_;

    wxButton* previous_ = nullptr;
    wxButton* next_ = nullptr;
    wxTextCtrl* text_ = nullptr;
    wxRadioButton* byCursor_ = nullptr;
    wxRadioButton* byLevel_ = nullptr;
    wxCheckBox* logAxis_ = nullptr;
    wxListBox* list_ = nullptr;
};

} // namespace zel
