#include "zel/editing/gui/thickness_combo_box.h"

#include <wx/dc.h>
#include <wx/pen.h>

namespace zel {

namespace {
constexpr int ITEM_HEIGHT = 30;
constexpr int INSET = 5;

wxArrayString labelsOf(const std::vector<std::optional<unsigned>>& thicknesses) {
    wxArrayString labels;
    for (const auto& t : thicknesses)
        labels.Add(t ? wxString::Format("%u", *t) : _("default"));
    return labels;
}
} // namespace

ThicknessComboBox::ThicknessComboBox(wxWindow* parent, wxWindowID id,
                                     std::vector<std::optional<unsigned>> thicknesses,
                                     Getter<std::optional<unsigned>> getter,
                                     Setter<std::optional<unsigned>> setter)
    : thicknesses_(std::move(thicknesses)), getter_(std::move(getter)), setter_(std::move(setter)) {
    Create(parent, id, " ", wxDefaultPosition, wxSize(parent->FromDIP(80), -1), labelsOf(thicknesses_),
           wxCB_READONLY);
    const std::optional<unsigned> current = getter_();
    for (std::size_t i = 0; i < thicknesses_.size(); ++i) {
        if (thicknesses_[i] == current) {
            SetSelection(static_cast<int>(i));
            break;
        }
    }
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) {
        e.Skip();
        pick(e.GetSelection());
    });
    // Picking the entry that is already chosen sends no selection event, yet the thickness apply
    // input must apply it again; the closing list does. It carries no index of its own, so the
    // current one is taken: a list closed without a pick leaves the value as it was.
    Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& e) {
        e.Skip();
        pick(GetSelection());
    });
}

void ThicknessComboBox::pick(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < thicknesses_.size())
        setter_(thicknesses_[static_cast<std::size_t>(index)]);
}

void ThicknessComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int) const {
    if (item < 0 || static_cast<std::size_t>(item) >= thicknesses_.size())
        return;
    const auto& thickness = thicknesses_[static_cast<std::size_t>(item)];
    if (thickness) {
        wxPen pen(dc.GetTextForeground(), static_cast<int>(*thickness), wxPENSTYLE_SOLID);
        pen.SetCap(wxCAP_BUTT);
        dc.SetPen(pen);
        const int y = rect.y + rect.height / 2;
        dc.DrawLine(rect.x + INSET, y, rect.x + rect.width - INSET, y);
    } else {
        dc.DrawText(_("default"), rect.x + INSET, rect.y + (rect.height - dc.GetCharHeight()) / 2);
    }
}

wxCoord ThicknessComboBox::OnMeasureItem(size_t) const { return ITEM_HEIGHT; }

} // namespace zel
