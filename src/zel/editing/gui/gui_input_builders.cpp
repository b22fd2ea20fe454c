/*
 * Builds the dialog inputs declared in the header: each function creates wx controls on the
 * parent, fills them from the getter and binds handlers that pass every user entry to the setter
 * at once. The helpers in the anonymous namespace mark invalid fields, paint colour buttons, open
 * the colour dialog and stack radio buttons. buildChoiceInput and buildOddWidthInput both end in
 * detail::buildIndexedChoice. Quantity inputs pair a text field with a unit picker from
 * buildUnitInput. Inputs that take an apply callback call it after each change and again from
 * their button.
 */
#include "zel/editing/gui/gui_input_builders.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "zel/display/gui/colour.h"
#include "zel/editing/gui/thickness_combo_box.h"
#include "zel/editing/input_values.h"
#include "zel/editing/number_format.h"
#include "zel/model/strings.h"

namespace zel {

namespace {

// wxNullColour puts back the default background. Refresh repaints the field at once, so the colour
// follows each keystroke.
void showValidity(wxTextCtrl* text, bool valid) {
    text->SetBackgroundColour(valid ? wxNullColour : toWxColour(invalidFieldBackground()));
    text->Refresh();
}

// The foreground comes from contrastColor of the same colour, and the button's label is drawn in
// it. With no colour, both colours go back to the defaults.
void showColor(wxButton* button, const std::optional<Color>& color) {
    if (color) {
        button->SetBackgroundColour(toWxColour(*color));
        button->SetForegroundColour(toWxColour(contrastColor(*color)));
    } else {
        button->SetBackgroundColour(wxNullColour);
        button->SetForegroundColour(wxNullColour);
    }
    button->Refresh();
}

// The toolkit's colour dialog, opened on the colour shown; nothing when the user cancels.
std::optional<Color> askColor(wxWindow* parent, const Color& initial) {
    // The dialog opens on the colour in data. The result is read from the dialog's own data, not
    // from this local copy.
    wxColourData data;
    data.SetColour(toWxColour(initial));
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    const wxColour c = dialog.GetColourData().GetColour();
    // Only the red, green and blue components are carried into the Color.
    return Color{c.Red(), c.Green(), c.Blue()};
}

// Radio buttons stacked in a column, the one of the getter's value chosen.
template <class T>
wxSizer* buildRadioColumn(wxWindow* parent, const ChoiceList<T>& choices, Getter<T> getter, Setter<T> setter) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    const T current = getter();
    // wxRB_GROUP on the first button starts a group, and the later buttons join it. So the buttons
    // of this column exclude one another, and a second column builds a group of its own. If no
    // choice equals the current value, no button is checked and the setter is not called.
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* radio = new wxRadioButton(parent, wxID_ANY, choices[i].second, wxDefaultPosition, wxDefaultSize,
                                        i == 0 ? wxRB_GROUP : 0);
        radio->SetValue(choices[i].first == current);
        // Each handler holds its own copy of its choice's value. The setter runs only when the
        // user selects a button, never while the column is built.
        radio->Bind(wxEVT_RADIOBUTTON, [setter, value = choices[i].first](wxCommandEvent&) { setter(value); });
        sizer->Add(radio, wxSizerFlags(0));
    }
    return sizer;
}

} // namespace

namespace detail {
wxComboBox* buildIndexedChoice(wxWindow* parent, const wxArrayString& labels, int selected,
                               std::function<void(std::size_t)> pick) {
    auto* combo = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, labels,
                                 wxCB_READONLY);
    // A negative or too large index leaves nothing selected. The combo is read-only with empty
    // text, so it then shows nothing. buildOddWidthInput passes -1 on purpose for a width it does
    // not offer.
    if (selected >= 0 && static_cast<std::size_t>(selected) < labels.size())
        combo->SetSelection(selected);
    combo->Bind(wxEVT_COMBOBOX, [pick](wxCommandEvent& e) {
        // A negative selection (wxNOT_FOUND) is dropped before the cast to size_t.
        if (e.GetSelection() >= 0)
            pick(static_cast<std::size_t>(e.GetSelection()));
    });
    return combo;
}
} // namespace detail

wxTextCtrl* buildTextInput(wxWindow* parent, Getter<std::string> getter, Setter<std::string> setter) {
    auto* text = new wxTextCtrl(parent, wxID_ANY, toWx(getter()));
    // The handler is bound after the control is built, so the initial text is not echoed back to
    // the setter. Every later change of the text reaches the setter, converted to UTF-8.
    text->Bind(wxEVT_TEXT, [text, setter](wxCommandEvent&) { setter(toUtf8(text->GetValue())); });
    return text;
}

wxTextCtrl* buildDoubleInput(wxWindow* parent, Getter<double> getter, ValidatingSetter<double> setter) {
    // formatNumber writes the value and parseNumber reads it back in the same notation.
    auto* text = new wxTextCtrl(parent, wxID_ANY, formatNumber(getter()));
    text->Bind(wxEVT_TEXT, [text, setter](wxCommandEvent&) {
        const auto value = parseNumber(text->GetValue());
        // Short-circuit: the setter runs only on text that parses, and the field is valid only if
        // the setter also accepts. For example, "abc" turns the field red and leaves the setter
        // untouched; a number the setter refuses turns it red as well.
        showValidity(text, value && setter(*value));
    });
    return text;
}

wxTextCtrl* buildUnsignedInput(wxWindow* parent, Getter<unsigned> getter, ValidatingSetter<unsigned> setter) {
    auto* text = new wxTextCtrl(parent, wxID_ANY, wxString::Format("%u", getter()));
    text->Bind(wxEVT_TEXT, [text, setter](wxCommandEvent&) {
        // Same scheme as the double input: the text must parse as unsigned and the setter must
        // accept it, or the field turns red.
        const auto value = parseUnsignedField(text->GetValue());
        showValidity(text, value && setter(*value));
    });
    return text;
}

wxCheckBox* buildCheckInput(wxWindow* parent, const wxString& label, Getter<bool> getter, Setter<bool> setter) {
    auto* check = new wxCheckBox(parent, wxID_ANY, label);
    check->SetValue(getter());
    check->Bind(wxEVT_CHECKBOX, [check, setter](wxCommandEvent&) { setter(check->GetValue()); });
    return check;
}

wxSlider* buildSliderInput(wxWindow* parent, Getter<double> getter, Setter<double> setter, double min, double max) {
    wxASSERT(min != max);
    // Slider positions are integers from 0 to SLIDER_POSITIONS - 1. sliderPosition maps the value
    // into them and sliderValue maps a position back between min and max. The width is 200 DIPs,
    // scaled by FromDIP.
    auto* slider = new wxSlider(parent, wxID_ANY, sliderPosition(getter(), min, max), 0, SLIDER_POSITIONS - 1,
                                wxDefaultPosition, wxSize(parent->FromDIP(200), -1), wxSL_HORIZONTAL);
    slider->Bind(wxEVT_SLIDER, [slider, setter, min, max](wxCommandEvent&) {
        setter(sliderValue(slider->GetValue(), min, max));
    });
    return slider;
}

wxPanel* buildAxisInput(wxWindow* parent, Getter<Axis> getter, Setter<Axis> setter) {
    auto* panel = new wxPanel(parent);
    const ChoiceList<Axis> axes{{Axis::X, _("X axis")}, {Axis::Y, _("Y axis")}, {Axis::Z, _("Z axis")}};
    // The panel owns the radio column's sizer through SetSizer, and the radio buttons are children
    // of the panel.
    panel->SetSizer(buildRadioColumn<Axis>(panel, axes, std::move(getter), std::move(setter)));
    return panel;
}

wxComboBox* buildVertexStyleInput(wxWindow* parent, Getter<Settings::VertexStyle> getter,
                                  Setter<Settings::VertexStyle> setter) {
    using S = Settings::VertexStyle;
    // The list order is the combo order. A style not in the list is replaced by CIRCLE, the first
    // entry, when buildChoiceInput runs.
    const ChoiceList<S> styles{{S::CIRCLE, _("Circle")}, {S::CROSS, _("Cross")}, {S::SQUARE, _("Square")}};
    return buildChoiceInput<S>(parent, styles, std::move(getter), std::move(setter));
}

wxComboBox* buildRenderStyleInput(wxWindow* parent, Getter<Settings::RenderStyle> getter,
                                  Setter<Settings::RenderStyle> setter) {
    using S = Settings::RenderStyle;
    // TRANSLATORS: the drawing style with smooth (anti-aliased) lines
    const ChoiceList<S> styles{{S::NICE, _("HD")}, {S::FAST, _("Fast")}};
    return buildChoiceInput<S>(parent, styles, std::move(getter), std::move(setter));
}

wxComboBox* buildLanguageInput(wxWindow* parent, const std::vector<wxString>& codes, Getter<wxString> getter,
                               Setter<wxString> setter) {
    ChoiceList<wxString> languages;
    for (const wxString& code : codes) {
        // Codes the locale tables do not know are shown as the bare code.
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(code);
        languages.emplace_back(code, info ? info->Description : code);
    }
    return buildChoiceInput<wxString>(parent, languages, std::move(getter), std::move(setter));
}

wxComboBox* buildComboTextInput(wxWindow* parent, Getter<std::string> getter, Setter<std::string> setter,
                                const std::vector<std::string>& items) {
    wxArrayString labels;
    for (const std::string& item : items)
        labels.Add(toWx(item));
    // Without wxCB_READONLY the combo accepts any text, and the items are only suggestions. Its
    // minimum width is 50 DIPs.
    auto* combo = new wxComboBox(parent, wxID_ANY, toWx(getter()), wxDefaultPosition, wxDefaultSize, labels);
    combo->SetMinSize(wxSize(parent->FromDIP(50), -1));
    // Picking an item changes the text too; both reach the setter with the text shown.
    combo->Bind(wxEVT_TEXT, [combo, setter](wxCommandEvent&) { setter(toUtf8(combo->GetValue())); });
    combo->Bind(wxEVT_COMBOBOX, [setter](wxCommandEvent& e) { setter(toUtf8(e.GetString())); });
    return combo;
}

wxSizer* buildAmplitudeTypeInput(wxWindow* parent, AccelerationUnit accelerationUnit, VelocityUnit velocityUnit,
                                 LengthUnit displacementUnit, Getter<AmplitudeType> getter,
                                 Setter<AmplitudeType> setter) {
    // The unit names go into the labels once, when the input is built. A later unit change needs a
    // new input to show the new names.
    const ChoiceList<AmplitudeType> types{
        {AmplitudeType::ACCELERATION, wxString::Format(_("Acceleration [%s]"), unitDisplayName(accelerationUnit))},
        {AmplitudeType::VELOCITY, wxString::Format(_("Velocity [%s]"), unitDisplayName(velocityUnit))},
        {AmplitudeType::DISPLACEMENT, wxString::Format(_("Displacement [%s]"), unitDisplayName(displacementUnit))},
    };
    return buildRadioColumn<AmplitudeType>(parent, types, std::move(getter), std::move(setter));
}

wxSizer* buildAmplitudeKindInput(wxWindow* parent, Getter<AmplitudeKind> getter, Setter<AmplitudeKind> setter) {
    // TRANSLATORS: amplitudes measured from zero to the peak
    const ChoiceList<AmplitudeKind> kinds{{AmplitudeKind::ZERO_PEAK, _("0-peak")}, {AmplitudeKind::RMS, _("RMS")}};
    return buildRadioColumn<AmplitudeKind>(parent, kinds, std::move(getter), std::move(setter));
}

wxComboBox* buildOddWidthInput(wxWindow* parent, Getter<unsigned> getter, Setter<unsigned> setter) {
    static constexpr unsigned widths[] = {1, 3, 5, 7};
    wxArrayString labels;
    int selected = -1;
    const unsigned current = getter();
    // selected stays -1 when the current width is not 1, 3, 5 or 7. The combo then shows nothing
    // and the setter is not called.
    for (std::size_t i = 0; i < std::size(widths); ++i) {
        labels.Add(wxString::Format("%u", widths[i]));
        if (widths[i] == current)
            selected = static_cast<int>(i);
    }
    // Unlike the other choices, a width that is not offered stays as it is until the user picks.
    return detail::buildIndexedChoice(parent, labels, selected, [setter](std::size_t i) {
        // This bound check mirrors the table, so pick can never read past it.
        if (i < std::size(widths))
            setter(widths[i]);
    });
}

wxButton* buildColorInput(wxWindow* parent, Getter<Color> getter, Setter<Color> setter) {
    auto* button = new wxButton(parent, wxID_ANY, _("Select..."));
    showColor(button, getter());
    button->Bind(wxEVT_BUTTON, [parent, button, getter, setter](wxCommandEvent&) {
        // Cancelling the dialog leaves both the value and the button as they are.
        if (const auto chosen = askColor(parent, getter())) {
            setter(*chosen);
            // The button is painted from the getter, not from chosen, so it shows what the caller
            // actually stored.
            showColor(button, getter());
        }
    });
    return button;
}

wxSizer* buildOptionalColorInput(wxWindow* parent, Color defaultColor, Getter<std::optional<Color>> getter,
                                 Setter<std::optional<Color>> setter, ApplyCallback apply) {
    auto* button = new wxButton(parent, wxID_ANY, _("Color"));
    wxArrayString items;
    items.Add(_("default"));
    items.Add(_("select..."));
    auto* combo = new wxComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                 wxSize(parent->FromDIP(80), -1), items, wxCB_READONLY);
    // refresh brings the button and the list in line with the value: entry 1 ("select...") when a
    // colour is set, entry 0 ("default") otherwise.
    const auto refresh = [button, combo, getter] {
        const std::optional<Color> color = getter();
        showColor(button, color);
        combo->SetSelection(color ? 1 : 0);
    };
    refresh();
    combo->Bind(wxEVT_COMBOBOX, [parent, defaultColor, getter, setter, apply, refresh](wxCommandEvent& e) {
        // Skip lets other handlers of the same event still run.
        e.Skip();
        if (e.GetSelection() == 0) {
            setter(std::nullopt);
            refresh();
            // The order is setter, refresh, then apply, so apply sees the new value with the
            // controls already updated.
            apply();
        } else if (e.GetSelection() == 1) {
            // The dialog opens on the current colour, or on defaultColor when there is none.
            if (const auto chosen = askColor(parent, getter().value_or(defaultColor))) {
                setter(*chosen);
                refresh();
                apply();
            } else {
                // The list already shows "select..."; put back what the value is.
                refresh();
            }
        }
    });
    // The button applies the current value again without changing it.
    button->Bind(wxEVT_BUTTON, [apply](wxCommandEvent&) { apply(); });
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(button, wxSizerFlags(1).Expand());
    sizer->Add(combo, wxSizerFlags(0).Expand());
    return sizer;
}

ThicknessComboBox* buildThicknessInput(wxWindow* parent, const std::vector<unsigned>& thicknesses,
                                       Getter<unsigned> getter, Setter<unsigned> setter) {
    // ThicknessComboBox works on optional entries, so the plain list is widened. Its empty case is
    // dropped again in the setter, since an unsigned value cannot be left empty.
    std::vector<std::optional<unsigned>> entries(thicknesses.begin(), thicknesses.end());
    return new ThicknessComboBox(
        parent, wxID_ANY, std::move(entries), [getter]() -> std::optional<unsigned> { return getter(); },
        [setter](const std::optional<unsigned>& t) {
            if (t)
                setter(*t);
        });
}

wxSizer* buildThicknessApplyInput(wxWindow* parent, const std::vector<std::optional<unsigned>>& thicknesses,
                                  Getter<std::optional<unsigned>> getter, Setter<std::optional<unsigned>> setter,
                                  ApplyCallback apply) {
    auto* button = new wxButton(parent, wxID_ANY, _("Thickness"));
    // Every pick sets the value and then applies it, the empty entry (the settings' thickness)
    // included.
    auto* combo = new ThicknessComboBox(parent, wxID_ANY, thicknesses, std::move(getter),
                                        [setter, apply](const std::optional<unsigned>& t) {
                                            setter(t);
                                            apply();
                                        });
    button->Bind(wxEVT_BUTTON, [apply](wxCommandEvent&) { apply(); });
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(button, wxSizerFlags(1).Expand());
    sizer->Add(combo, wxSizerFlags(0).Expand());
    return sizer;
}

template <class U>
wxSizer* buildQuantInput(wxWindow* parent, const std::vector<U>& units, Getter<Quant<U>> getter,
                         Setter<Quant<U>> setter) {
    // The text is created before the picker on purpose. The picker may call its setter while it is
    // built, when the unit is not offered, and that setter rewrites this text with the converted
    // value. The field is capped at 80 DIPs.
    auto* text = new wxTextCtrl(parent, wxID_ANY, formatNumber(getter().value));
    text->SetMaxSize(wxSize(parent->FromDIP(80), -1));
    // A new unit converts the value; the text is replaced without a text event, which would read
    // it back in the unit of the moment and could round the converted value.
    auto* picker = buildUnitInput<U>(
        parent, units, [getter] { return getter().unit; },
        [text, getter, setter](const U& unit) {
            // The conversion starts from the value the caller holds, not from the text, so nothing
            // rounded by formatting feeds into it.
            const Quant<U> converted = getter().to(unit);
            text->ChangeValue(formatNumber(converted.value));
            setter(converted);
        });
    text->Bind(wxEVT_TEXT, [text, getter, setter](wxCommandEvent&) {
        // Text that does not parse is skipped without marking the field, unlike buildDoubleInput.
        // A number takes the caller's current unit: with the unit set to metres, "12" becomes
        // Quant(12, metres).
        if (const auto value = parseNumber(text->GetValue()))
            setter(Quant<U>(*value, getter().unit));
    });
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(text, wxSizerFlags(1).Expand().Border(wxRIGHT));
    sizer->Add(picker, wxSizerFlags(0).Expand());
    return sizer;
}

// The template is defined only in this file, so these instantiations are the only unit types other
// files can link against.
template wxSizer* buildQuantInput<LengthUnit>(wxWindow*, const std::vector<LengthUnit>&, Getter<Length>,
                                              Setter<Length>);
template wxSizer* buildQuantInput<AngleUnit>(wxWindow*, const std::vector<AngleUnit>&, Getter<Angle>, Setter<Angle>);
template wxSizer* buildQuantInput<RatioUnit>(wxWindow*, const std::vector<RatioUnit>&, Getter<Ratio>, Setter<Ratio>);
template wxSizer* buildQuantInput<FrequencyUnit>(wxWindow*, const std::vector<FrequencyUnit>&, Getter<Frequency>,
                                                 Setter<Frequency>);
template wxSizer* buildQuantInput<TimeUnit>(wxWindow*, const std::vector<TimeUnit>&, Getter<Time>, Setter<Time>);
template wxSizer* buildQuantInput<VelocityUnit>(wxWindow*, const std::vector<VelocityUnit>&, Getter<Velocity>,
                                                Setter<Velocity>);
template wxSizer* buildQuantInput<AccelerationUnit>(wxWindow*, const std::vector<AccelerationUnit>&,
                                                    Getter<Acceleration>, Setter<Acceleration>);

// Each wrapper passes the full list of units of its kind, so any unit of that type stays as it is.
wxSizer* buildLengthInput(wxWindow* parent, Getter<Length> getter, Setter<Length> setter) {
    return buildQuantInput<LengthUnit>(parent, lengthUnits(), std::move(getter), std::move(setter));
}

wxSizer* buildAngleInput(wxWindow* parent, Getter<Angle> getter, Setter<Angle> setter) {
    return buildQuantInput<AngleUnit>(parent, angleUnits(), std::move(getter), std::move(setter));
}

wxSizer* buildRatioInput(wxWindow* parent, Getter<Ratio> getter, Setter<Ratio> setter) {
    return buildQuantInput<RatioUnit>(parent, ratioUnits(), std::move(getter), std::move(setter));
}

wxSizer* buildFrequencyInput(wxWindow* parent, Getter<Frequency> getter, Setter<Frequency> setter) {
    return buildQuantInput<FrequencyUnit>(parent, frequencyUnits(), std::move(getter), std::move(setter));
}

wxSizer* buildTimeInput(wxWindow* parent, Getter<Time> getter, Setter<Time> setter) {
    return buildQuantInput<TimeUnit>(parent, timeUnits(), std::move(getter), std::move(setter));
}

} // namespace zel
