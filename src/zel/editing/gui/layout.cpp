/*
 * Builds the shared dialog layout out of wxWidgets box sizers. Each public function creates a new
 * wxBoxSizer, fills it through the anonymous helpers and hands it to the caller to insert. add
 * places whichever half of a LayoutItem is set, stack gives every item the same flags, and
 * labelRow pairs a newly created static text with an input. The public variants differ only in
 * orientation, proportion and which sides get a border; the markup texts escape plain strings
 * before wrapping them in tags.
 */
#include "zel/editing/gui/layout.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace zel {

namespace {
void add(wxSizer* sizer, const LayoutItem& item, const wxSizerFlags& flags) {
    // A window is chosen before a sizer, and an item with neither set adds nothing, so a null
    // input leaves a row holding only its label.
    if (item.window)
        sizer->Add(item.window, flags);
    else if (item.sizer)
        sizer->Add(item.sizer, flags);
}

// Templated so that both stackRows overloads, one for an initializer_list and one for a vector,
// share it; items go in their given order, all with the same flags.
template <class Items>
wxSizer* stack(int orient, const Items& items, const wxSizerFlags& flags) {
    auto* sizer = new wxBoxSizer(orient);
    for (const auto& item : items)
        add(sizer, item, flags);
    return sizer;
}

// The two proportions decide who gets the spare width: 1 and 0 give it to the label, 0 and 1 to
// the input. The label is created as a child of parent, so parent must be the window that will
// hold this sizer.
wxSizer* labelRow(wxWindow* parent, const wxString& label, const LayoutItem& input,
                  int labelProportion, int inputProportion) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(new wxStaticText(parent, wxID_ANY, label),
               wxSizerFlags(labelProportion).Border(wxLEFT | wxRIGHT | wxTOP));
    add(sizer, input, wxSizerFlags(inputProportion).Border(wxLEFT | wxRIGHT | wxTOP));
    return sizer;
}

// Only &, < and > are escaped, which is enough for SetLabelMarkup to show the text as it is; for
// example "a<b & c" becomes "a&lt;b &amp; c". Quotes are left unchanged.
wxString escapeMarkup(const wxString& text) {
    wxString out;
    for (wxUniChar c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}
} // namespace

wxSizer* buildLabelRow(wxWindow* parent, const wxString& label, LayoutItem input) {
    return labelRow(parent, label, input, 1, 0);
}

wxSizer* buildLabelRowStretched(wxWindow* parent, const wxString& label, LayoutItem input) {
    return labelRow(parent, label, input, 0, 1);
}

wxSizer* stackRows(std::initializer_list<LayoutItem> rows) {
    return stack(wxVERTICAL, rows, wxSizerFlags(0).Expand().Border(wxBOTTOM));
}

wxSizer* stackRows(const std::vector<LayoutItem>& rows) {
    return stack(wxVERTICAL, rows, wxSizerFlags(0).Expand().Border(wxBOTTOM));
}

wxSizer* stackTight(std::initializer_list<LayoutItem> rows) {
    return stack(wxVERTICAL, rows, wxSizerFlags(0).Expand());
}

wxSizer* stackColumns(std::initializer_list<LayoutItem> columns) {
    return stack(wxHORIZONTAL, columns, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP));
}

wxSizer* stackColumnsNatural(std::initializer_list<LayoutItem> columns) {
    return stack(wxHORIZONTAL, columns, wxSizerFlags(0).Expand().Border(wxLEFT | wxRIGHT | wxTOP));
}

wxSizer* stackColumnsBottom(std::initializer_list<LayoutItem> columns) {
    return stack(wxHORIZONTAL, columns, wxSizerFlags(0).Expand().Border(wxBOTTOM));
}

wxSizer* buildGap() {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    // A spacer 1 pixel wide and one default border high.
    sizer->Add(1, wxSizerFlags::GetDefaultBorder());
    return sizer;
}

wxSizer* buildButtonBar(const std::vector<wxButton*>& buttons) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->AddStretchSpacer();
    // DIP values are scaled for the first button's display. An empty list passes null, and the bar
    // then holds only the stretch spacer and the trailing gap.
    const wxWindow* scale = buttons.empty() ? nullptr : buttons.front();
    for (wxButton* b : buttons)
        sizer->Add(b, wxSizerFlags(0).CenterVertical().Border(wxLEFT | wxRIGHT,
                                                              wxWindow::FromDIP(3, scale)));
    // This trailing 9-DIP gap keeps the last button away from the right edge.
    sizer->AddSpacer(wxWindow::FromDIP(9, scale));
    return sizer;
}

wxSizer* joinPanelAndButtons(LayoutItem main, wxSizer* buttonBar) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The content takes all spare height (proportion 1), while the bar below keeps its own height.
    add(sizer, main, wxSizerFlags(1).Expand().Border(wxALL));
    sizer->Add(buttonBar, wxSizerFlags(0).Expand().Border(wxALL));
    return sizer;
}

wxSizer* buildMarkupText(wxWindow* parent, const wxString& markup) {
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    auto* text = new wxStaticText(parent, wxID_ANY, wxString());
    // The label starts out empty and the markup is set afterwards, because a label given to the
    // constructor is not parsed as markup.
    text->SetLabelMarkup(markup);
    sizer->Add(text, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxTOP));
    return sizer;
}

wxSizer* buildHintText(wxWindow* parent, const wxString& text) {
    // Escaping first means brackets inside the text cannot open tags of their own.
    return buildMarkupText(parent, "<i>" + escapeMarkup(text) + "</i>");
}

} // namespace zel
