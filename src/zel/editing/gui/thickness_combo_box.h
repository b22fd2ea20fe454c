#pragma once

#include <optional>
#include <vector>

#include <wx/odcombo.h>

#include "zel/editing/bindings.h"

namespace zel {

// A drop-down of line thicknesses that shows each one as a line of that width. An entry without a
// value reads "default" (the thickness of the settings).
class ThicknessComboBox : public wxOwnerDrawnComboBox {
public:
    ThicknessComboBox(wxWindow* parent, wxWindowID id, std::vector<std::optional<unsigned>> thicknesses,
                      Getter<std::optional<unsigned>> getter, Setter<std::optional<unsigned>> setter);

    void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;
    wxCoord OnMeasureItem(size_t item) const override;

private:
    void pick(int index);

    std::vector<std::optional<unsigned>> thicknesses_;
    Getter<std::optional<unsigned>> getter_;
    Setter<std::optional<unsigned>> setter_;
};

} // namespace zel
