#pragma once

#include <initializer_list>
#include <vector>

#include <wx/string.h>

class wxButton;
class wxSizer;
class wxWindow;

namespace zel {

// A window or a sizer to be placed by one of the layout functions.
struct LayoutItem {
    LayoutItem(wxWindow* w) : window(w) {}
    LayoutItem(wxSizer* s) : sizer(s) {}
    wxWindow* window = nullptr;
    wxSizer* sizer = nullptr;
};

// Every dialog is put together from these, so all of them keep the same spacing. Each returns a
// new box sizer; the border is the toolkit's default one, scaled for the screen.

// A label that takes the spare width, then the input at its own size.
wxSizer* buildLabelRow(wxWindow* parent, const wxString& label, LayoutItem input);
// A label at its own size, then the input taking the spare width.
wxSizer* buildLabelRowStretched(wxWindow* parent, const wxString& label, LayoutItem input);

// Rows one below the other, each as wide as the column, a border below each.
wxSizer* stackRows(std::initializer_list<LayoutItem> rows);
wxSizer* stackRows(const std::vector<LayoutItem>& rows);
// The same without borders.
wxSizer* stackTight(std::initializer_list<LayoutItem> rows);
// Columns side by side sharing the width, a border left, right and above each.
wxSizer* stackColumns(std::initializer_list<LayoutItem> columns);
// Columns side by side at their own widths, a border left, right and above each.
wxSizer* stackColumnsNatural(std::initializer_list<LayoutItem> columns);
// Columns side by side at their own widths, a border below each only.
wxSizer* stackColumnsBottom(std::initializer_list<LayoutItem> columns);

// Empty space one border high.
wxSizer* buildGap();

// The buttons of a dialog, pushed to the right.
wxSizer* buildButtonBar(const std::vector<wxButton*>& buttons);
// The dialog's content above its button bar.
wxSizer* joinPanelAndButtons(LayoutItem main, wxSizer* buttonBar);

// A text with markup ("<b>", "<i>"), wrapping as wide as the dialog.
wxSizer* buildMarkupText(wxWindow* parent, const wxString& markup);
// A plain text shown in italics.
wxSizer* buildHintText(wxWindow* parent, const wxString& text);

} // namespace zel
