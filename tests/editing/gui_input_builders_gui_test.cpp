/*
 * Drives the wx input builders inside a real frame and checks the two-way binding they set up.
 * Each builder reads its start value through the getter and writes changes through the setter.
 * Text fields are painted with the invalid colour when their text does not parse or the setter
 * returns false. Events a user would cause are built by hand and sent through the control's event
 * handler, because programmatic changes in wx raise no such events. Each test gets a fresh frame,
 * and the built controls are its children.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/textctrl.h>

#include "support/assert_capture.h"
#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/thickness_combo_box.h"
#include "zel/editing/number_format.h"

using namespace zel;

namespace {

class InputBuilders : public testing::Test {
protected:
    // Every builder needs a parent window; a new top-level frame per test keeps the controls of
    // one test out of the next.
    void SetUp() override { frame = new wxFrame(nullptr, wxID_ANY, "inputs"); }
    // Destroy lets wx tear down the frame and every child control built in the test in its own
    // order.
    void TearDown() override { frame->Destroy(); }

    // What the user's pick in a drop-down sends.
    static void pick(wxComboBox* combo, int index) {
        // SetSelection alone raises no wxEVT_COMBOBOX, so the event is built with the index and
        // text a real pick carries. A handler that reads either the event or the control then sees
        // the same choice.
        combo->SetSelection(index);
        wxCommandEvent e(wxEVT_COMBOBOX, combo->GetId());
        e.SetEventObject(combo);
        e.SetInt(index);
        e.SetString(combo->GetString(static_cast<unsigned>(index)));
        combo->GetEventHandler()->ProcessEvent(e);
    }

    // wx owns the frame once it is created; the pointer is kept only for TearDown and as the
    // parent of the built controls.
    wxFrame* frame = nullptr;
};

// Compared with a control's background to tell whether it is marked as invalid; it equals the
// value input_values_test expects from invalidFieldBackground.
const wxColour invalid(247, 147, 130);

} // namespace

TEST_F(InputBuilders, QuantityInputConvertsToTheFirstUnitAndOnAUnitChangeWithoutATextEvent) {
    // Starts in micrometres, a unit the drop-down lacks, so the builder must convert before
    // showing anything: 1500 µm is 0.0015 m.
    Length bound{1500.0, LengthUnit::UM};
    std::vector<Length> set;
    wxSizer* sizer = buildLengthInput(
        frame, [&] { return bound; },
        [&](const Length& q) {
            set.push_back(q);
            bound = q;
        });
    // The sizer holds the text field at index 0 and the unit drop-down at index 1. dynamic_cast
    // yields null if that layout changes, and the ASSERT turns that into a failure rather than a
    // crash.
    auto* text = dynamic_cast<wxTextCtrl*>(sizer->GetItem(std::size_t{0})->GetWindow());
    auto* units = dynamic_cast<wxComboBox*>(sizer->GetItem(std::size_t{1})->GetWindow());
    ASSERT_TRUE(text && units);

    // µm is not offered: the quantity is converted to m at once.
    EXPECT_EQ(units->GetSelection(), 0);
    EXPECT_EQ(units->GetValue(), "m");
    // The conversion reaches the model through the setter at build time, so the bound value and
    // the shown text agree from the start.
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(bound.unit, LengthUnit::M);
    EXPECT_DOUBLE_EQ(bound.value, 0.0015);
    EXPECT_EQ(text->GetValue(), formatNumber(0.0015));

    int textEvents = 0;
    // Bound after building, so the count covers only later changes; Skip lets the builder's own
    // text handler still receive each event.
    text->Bind(wxEVT_TEXT, [&](wxCommandEvent& e) {
        ++textEvents;
        e.Skip();
    });
    // Switching 0.0015 m to mm gives 1.5. The text is rewritten without a wxEVT_TEXT, so the one
    // new setter call comes from the unit handler alone.
    pick(units, 1); // mm
    EXPECT_EQ(textEvents, 0);
    EXPECT_EQ(text->GetValue(), formatNumber(1.5));
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(bound.unit, LengthUnit::MM);
    EXPECT_DOUBLE_EQ(bound.value, 1.5);

    // Typing keeps the unit; a text that is no number leaves the value alone.
    text->SetValue("2");
    // SetValue raises wxEVT_TEXT, so the typed 2 goes through the text handler and is stored in
    // the current unit, mm.
    EXPECT_EQ(textEvents, 1);
    EXPECT_EQ(bound.unit, LengthUnit::MM);
    EXPECT_DOUBLE_EQ(bound.value, 2.0);
    // "2x" fails to parse, so neither the value nor the setter count moves. The count stays at 3:
    // one at build, one for the unit pick and one for "2".
    text->SetValue("2x");
    EXPECT_DOUBLE_EQ(bound.value, 2.0);
    EXPECT_EQ(set.size(), 3u);
}

TEST_F(InputBuilders, ChoiceInputForcesAValueNotInItsListToTheFirstEntry) {
    // 7 is outside the list, so the builder replaces it with the first entry and writes that back
    // at once.
    int bound = 7;
    std::vector<int> set;
    const ChoiceList<int> choices{{1, "one"}, {2, "two"}, {3, "three"}};
    wxComboBox* combo = buildChoiceInput<int>(
        frame, choices, [&] { return bound; },
        [&](const int& v) {
            set.push_back(v);
            bound = v;
        });
    EXPECT_EQ(set, std::vector<int>{1});
    EXPECT_EQ(combo->GetSelection(), 0);
    EXPECT_EQ(combo->GetValue(), "one");

    // Index 2 holds 3; the pick arrives through the hand-built event and is the only write after
    // the forced one.
    pick(combo, 2);
    EXPECT_EQ(set, (std::vector<int>{1, 3}));

    // A value in the list is selected and not written back.
    bound = 2;
    set.clear();
    wxComboBox* second = buildChoiceInput<int>(
        frame, choices, [&] { return bound; }, [&](const int& v) { set.push_back(v); });
    EXPECT_TRUE(set.empty());
    EXPECT_EQ(second->GetSelection(), 1);
}

TEST_F(InputBuilders, UnsignedFieldTurnsRedAndKeepsInvalidTextFromTheSetter) {
    std::vector<unsigned> set;
    bool accept = true;
    // The setter's bool is a second verdict beside parsing: false paints the field as invalid,
    // just as unparsable text does.
    wxTextCtrl* text = buildUnsignedInput(
        frame, [] { return 5u; },
        [&](const unsigned& v) {
            set.push_back(v);
            return accept;
        });
    EXPECT_EQ(text->GetValue(), "5");

    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"-3", false}, {"abc", false}, {"2147483648", false}, {"12ab", true}, {" 8", true}};
    for (const auto& c : cases) {
        text->SetValue(c.text);
        EXPECT_EQ(text->GetBackgroundColour() == invalid, !c.valid) << c.text;
    }
    // The setter is reached only for texts that parse; the three refused texts never call it.
    EXPECT_EQ(set, (std::vector<unsigned>{12, 8}));

    // The setter's refusal shows the same way.
    accept = false;
    // 9 parses and reaches the setter, which now returns false, so here the colour comes from the
    // refusal and not from parsing.
    text->SetValue("9");
    EXPECT_EQ(text->GetBackgroundColour(), invalid);
    accept = true;
    // A later accepted value clears the colour again, so the mark is recomputed on each change.
    text->SetValue("10");
    EXPECT_NE(text->GetBackgroundColour(), invalid);
}

TEST_F(InputBuilders, DoubleFieldPassesOnlyNumbers) {
    std::vector<double> set;
    // The setter accepts only non-negative values, so a number that parses but is negative
    // exercises the refusal path.
    wxTextCtrl* text = buildDoubleInput(
        frame, [] { return 2.5; },
        [&](const double& v) {
            set.push_back(v);
            return v >= 0;
        });
    EXPECT_EQ(text->GetValue(), formatNumber(2.5));
    // "1e3" reads as 1000. "1e" lacks exponent digits and never reaches the setter, while "-1"
    // reaches it and is refused, which is why set ends with 1000 and −1.
    text->SetValue("1e3");
    EXPECT_NE(text->GetBackgroundColour(), invalid);
    text->SetValue("1e");
    EXPECT_EQ(text->GetBackgroundColour(), invalid);
    text->SetValue("-1");
    EXPECT_EQ(text->GetBackgroundColour(), invalid);
    EXPECT_EQ(set, (std::vector<double>{1000.0, -1.0}));
}

TEST_F(InputBuilders, SliderMapsItsPositionsOntoTheRange) {
    double bound = 2.5;
    // Positions run from 0 to 999 over [0, 10]; 2.5 lies a quarter of the way along, and 0.25 ×
    // 1000 = 250.
    wxSlider* slider = buildSliderInput(
        frame, [&] { return bound; }, [&](const double& v) { bound = v; }, 0.0, 10.0);
    EXPECT_EQ(slider->GetMin(), 0);
    EXPECT_EQ(slider->GetMax(), 999);
    EXPECT_EQ(slider->GetValue(), 250);

    // SetValue raises no wxEVT_SLIDER, so the event is sent by hand. Position 999 maps back to 0 +
    // 999 / 1000 × 10 = 9.99, so the top position stays just under max.
    slider->SetValue(999);
    wxCommandEvent e(wxEVT_SLIDER, slider->GetId());
    e.SetEventObject(slider);
    e.SetInt(999);
    slider->GetEventHandler()->ProcessEvent(e);
    EXPECT_DOUBLE_EQ(bound, 9.99);

    // Collects assertion messages raised while it lives. Equal bounds give an empty range, which
    // the builder must report through an assertion naming min != max.
    test::ExpectAssertions expect;
    buildSliderInput(
        frame, [] { return 1.0; }, [](const double&) {}, 1.0, 1.0);
    EXPECT_TRUE(expect.sawMessage("min != max"));
}

TEST_F(InputBuilders, ThicknessComboSelectsTheEntryOfTheValueAndDefaultForNone) {
    std::optional<unsigned> bound;
    std::vector<std::optional<unsigned>> set;
    const auto getter = [&] { return bound; };
    const auto setter = [&](const std::optional<unsigned>& t) { set.push_back(t); };

    // With the getter's nullopt, the box selects the entry that is nullopt; without such an entry,
    // no item is selected (wxNOT_FOUND).
    auto* withDefault = new ThicknessComboBox(frame, wxID_ANY, {std::nullopt, 1u, 2u}, getter, setter);
    EXPECT_EQ(withDefault->GetSelection(), 0);
    auto* withoutDefault = new ThicknessComboBox(frame, wxID_ANY, {1u, 2u}, getter, setter);
    EXPECT_EQ(withoutDefault->GetSelection(), wxNOT_FOUND);
    bound = 2u;
    // The getter now gives 2, which is found at index 2 of {nullopt, 1, 2}.
    auto* two = new ThicknessComboBox(frame, wxID_ANY, {std::nullopt, 1u, 2u}, getter, setter);
    EXPECT_EQ(two->GetSelection(), 2);
    // The height reported for item 0 is expected to be 30.
    EXPECT_EQ(two->OnMeasureItem(0), 30);

    wxCommandEvent e(wxEVT_COMBOBOX, two->GetId());
    e.SetEventObject(two);
    e.SetInt(1);
    // No SetSelection precedes this event and the box still has 2 selected. A setter call with 1
    // can therefore only come from the event's int, index 1.
    two->GetEventHandler()->ProcessEvent(e);
    // An index past the list is ignored.
    e.SetInt(5);
    two->GetEventHandler()->ProcessEvent(e);
    // Only the in-range event reached the setter, once, carrying the entry at index 1.
    EXPECT_EQ(set, (std::vector<std::optional<unsigned>>{1u}));
}
