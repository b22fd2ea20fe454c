#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/debug.h>
#include <wx/string.h>

#include "zel/editing/axis.h"
#include "zel/editing/bindings.h"
#include "zel/model/amplitude.h"
#include "zel/model/editor_mesh.h"
#include "zel/model/settings.h"
#include "zel/model/units.h"

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxPanel;
class wxSizer;
class wxSlider;
class wxTextCtrl;
class wxWindow;

namespace zel {

class ThicknessComboBox;

// The inputs every dialog is built from. Each creates its controls on the parent, shows the value
// the getter gives and hands what the user enters to the setter at once; the value itself stays
// with the caller. The handlers keep their own copies of getter and setter.

// Free text; the model's strings are UTF-8.
wxTextCtrl* buildTextInput(wxWindow* parent, Getter<std::string> getter, Setter<std::string> setter);
// Numbers in the user's notation. A text that is not a number, or one the setter refuses, turns
// the field red and does not reach the setter.
wxTextCtrl* buildDoubleInput(wxWindow* parent, Getter<double> getter, ValidatingSetter<double> setter);
wxTextCtrl* buildUnsignedInput(wxWindow* parent, Getter<unsigned> getter, ValidatingSetter<unsigned> setter);
wxCheckBox* buildCheckInput(wxWindow* parent, const wxString& label, Getter<bool> getter, Setter<bool> setter);
// A slider from min to max (min and max must differ).
wxSlider* buildSliderInput(wxWindow* parent, Getter<double> getter, Setter<double> setter, double min,
                           double max);
// Three radio buttons, X, Y and Z axis, on a panel of their own.
wxPanel* buildAxisInput(wxWindow* parent, Getter<Axis> getter, Setter<Axis> setter);
wxComboBox* buildVertexStyleInput(wxWindow* parent, Getter<Settings::VertexStyle> getter,
                                  Setter<Settings::VertexStyle> setter);
wxComboBox* buildRenderStyleInput(wxWindow* parent, Getter<Settings::RenderStyle> getter,
                                  Setter<Settings::RenderStyle> setter);

namespace detail {
// A read-only combo box over the labels with the given entry selected; pick gets the index of
// every entry the user selects.
wxComboBox* buildIndexedChoice(wxWindow* parent, const wxArrayString& labels, int selected,
                               std::function<void(std::size_t)> pick);
} // namespace detail

// One of a list of values. A value that is not in the list is replaced by the first entry at once,
// so what the caller holds is always one of the choices.
template <class T>
wxComboBox* buildChoiceInput(wxWindow* parent, const ChoiceList<T>& choices, Getter<T> getter, Setter<T> setter) {
    wxASSERT_MSG(!choices.empty(), "A choice input needs at least one entry");
    const T current = getter();
    wxArrayString labels;
    int selected = -1;
    auto values = std::make_shared<std::vector<T>>();
    for (std::size_t i = 0; i < choices.size(); ++i) {
        labels.Add(choices[i].second);
        values->push_back(choices[i].first);
        if (selected < 0 && choices[i].first == current)
            selected = static_cast<int>(i);
    }
    auto* combo = detail::buildIndexedChoice(parent, labels, selected < 0 ? 0 : selected,
                                             [values, setter](std::size_t i) {
                                                 if (i < values->size())
                                                     setter((*values)[i]);
                                             });
    if (selected < 0 && !choices.empty())
        setter(choices.front().first);
    return combo;
}

// Language codes, shown by the names of their languages.
wxComboBox* buildLanguageInput(wxWindow* parent, const std::vector<wxString>& codes, Getter<wxString> getter,
                               Setter<wxString> setter);
// Free text with suggestions to pick from.
wxComboBox* buildComboTextInput(wxWindow* parent, Getter<std::string> getter, Setter<std::string> setter,
                                const std::vector<std::string>& items);
// Acceleration, velocity or displacement, each labelled with its unit.
wxSizer* buildAmplitudeTypeInput(wxWindow* parent, AccelerationUnit accelerationUnit, VelocityUnit velocityUnit,
                                 LengthUnit displacementUnit, Getter<AmplitudeType> getter,
                                 Setter<AmplitudeType> setter);
wxSizer* buildAmplitudeKindInput(wxWindow* parent, Getter<AmplitudeKind> getter, Setter<AmplitudeKind> setter);
// 1, 3, 5 or 7.
wxComboBox* buildOddWidthInput(wxWindow* parent, Getter<unsigned> getter, Setter<unsigned> setter);
// A button in the colour that opens the colour dialog.
wxButton* buildColorInput(wxWindow* parent, Getter<Color> getter, Setter<Color> setter);
// A colour of its own or the one of the settings ("default"). The button applies the current
// choice again.
wxSizer* buildOptionalColorInput(wxWindow* parent, Color defaultColor, Getter<std::optional<Color>> getter,
                                 Setter<std::optional<Color>> setter, ApplyCallback apply);
ThicknessComboBox* buildThicknessInput(wxWindow* parent, const std::vector<unsigned>& thicknesses,
                                       Getter<unsigned> getter, Setter<unsigned> setter);
// A thickness of its own or the one of the settings; picking one applies it, and so does the button.
wxSizer* buildThicknessApplyInput(wxWindow* parent, const std::vector<std::optional<unsigned>>& thicknesses,
                                  Getter<std::optional<unsigned>> getter, Setter<std::optional<unsigned>> setter,
                                  ApplyCallback apply);

// A number with a unit picker. Picking another unit converts the value; a quantity in a unit that
// is not offered is converted to the first one as soon as the input is built.
template <class U>
wxSizer* buildQuantInput(wxWindow* parent, const std::vector<U>& units, Getter<Quant<U>> getter,
                         Setter<Quant<U>> setter);
wxSizer* buildLengthInput(wxWindow* parent, Getter<Length> getter, Setter<Length> setter);
wxSizer* buildAngleInput(wxWindow* parent, Getter<Angle> getter, Setter<Angle> setter);
wxSizer* buildRatioInput(wxWindow* parent, Getter<Ratio> getter, Setter<Ratio> setter);
wxSizer* buildFrequencyInput(wxWindow* parent, Getter<Frequency> getter, Setter<Frequency> setter);
wxSizer* buildTimeInput(wxWindow* parent, Getter<Time> getter, Setter<Time> setter);

// A choice of unit among the given ones, labelled with the unit names.
template <class U>
wxComboBox* buildUnitInput(wxWindow* parent, const std::vector<U>& units, Getter<U> getter, Setter<U> setter) {
    ChoiceList<U> choices;
    for (U u : units)
        choices.emplace_back(u, unitDisplayName(u));
    return buildChoiceInput<U>(parent, choices, std::move(getter), std::move(setter));
}

} // namespace zel
