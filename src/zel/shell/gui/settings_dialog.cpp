/*
 * Builds the settings dialog's notebook pages and connects each input to `working_`, a copy of the
 * application's settings. Each accepted edit calls edited(), which merges the dialog's part of
 * `working_` into the application's current settings through makeCurrent and copyEditedPart.
 * `initial_` is taken when the dialog is built and is what Cancel brings back. Moves and resizes
 * are stored quietly once construction is done. Each way of ending the dialog sets `closing_`
 * before it calls makeCurrent and Destroy, so that the moves and sizes reported while the window
 * goes away are not stored.
 */
#include "zel/shell/gui/settings_dialog.h"

#include <algorithm>
#include <limits>
#include <vector>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "zel/editing/gui/gui_input_builders.h"
#include "zel/editing/gui/layout.h"
#include "zel/editing/gui/thickness_combo_box.h"
#include "zel/editing/gui/window_geometry.h"
#include "zel/editing/input_values.h"
#include "zel/shell/gui/app.h"

namespace zel {

namespace {

// The key of this dialog's own rectangle in Settings::windowRects, shared by copyEditedPart, the
// constructor and storePlacement.
const wxString PLACEMENT_KEY = "settings";

using ColorRow = SettingsDialog::ColorRow;

// The colours of the model views and of the plots, in the order of their pages.
const std::vector<ColorRow>& viewColors() {
    // Built on the first call and kept for the run, because the rows are read both when pages are
    // built and on every copyEditedPart. A colour added here is shown and copied with no other
    // change. wxTRANSLATE only marks a label for extraction; buildColorsPage translates it when it
    // builds the row.
    static const std::vector<ColorRow> rows{
        {wxTRANSLATE("Points"), &Settings::vertexNormalColor},
        {wxTRANSLATE("Selected points"), &Settings::vertexSelectColor},
        {wxTRANSLATE("Lines"), &Settings::edgeNormalColor},
        {wxTRANSLATE("Selected lines"), &Settings::edgeSelectColor},
        {wxTRANSLATE("Directions"), &Settings::dirNormalColor},
        {wxTRANSLATE("Selected directions"), &Settings::dirSelectColor},
        {wxTRANSLATE("Unassigned directions"), &Settings::dirUnassignedColor},
        {wxTRANSLATE("Original"), &Settings::originalColor},
        {wxTRANSLATE("Background"), &Settings::backgroundColor},
        {wxTRANSLATE("Axes"), &Settings::axesColor},
        {wxTRANSLATE("Grid"), &Settings::gridColor},
        {wxTRANSLATE("Ref"), &Settings::pivotColor},
        {wxTRANSLATE("Inactive tile"), &Settings::tileInactiveColor},
        {wxTRANSLATE("Active tile"), &Settings::tileActiveColor},
    };
    return rows;
}

// The rows of the "Graph colors" page, kept and used the same way as viewColors.
const std::vector<ColorRow>& plotColors() {
    static const std::vector<ColorRow> rows{
        {wxTRANSLATE("Background"), &Settings::plotBackgroundColor},
        {wxTRANSLATE("Bars"), &Settings::plotBarsColor},
        {wxTRANSLATE("Selection"), &Settings::plotSelectColor},
        {wxTRANSLATE("Cursor"), &Settings::plotCursorColor},
        {wxTRANSLATE("Coherence"), &Settings::plotCoherenceColor},
        {wxTRANSLATE("Axis"), &Settings::plotAxisColor},
    };
    return rows;
}

// Copies the part of the settings the dialog edits.
void copyEditedPart(const Settings& from, Settings& to) {
    // Every field a page edits must be copied here, or its edit would not reach the application
    // and Cancel would not undo it. A field not listed keeps the value it has in `to`.
    to.lengthUnit = from.lengthUnit;
    to.angleUnit = from.angleUnit;
    to.ratioUnit = from.ratioUnit;
    to.accelerationUnit = from.accelerationUnit;
    to.velocityUnit = from.velocityUnit;
    to.displacementUnit = from.displacementUnit;
    to.frequencyUnit = from.frequencyUnit;
    // Walks both colour lists, so no colour needs a line of its own here.
    for (const auto* rows : {&viewColors(), &plotColors()})
        for (const ColorRow& row : *rows)
            to.*row.field = from.*row.field;
    to.vertexSize = from.vertexSize;
    to.vertexStyle = from.vertexStyle;
    to.edgeThickness = from.edgeThickness;
    to.dirLength = from.dirLength;
    to.axesLength = from.axesLength;
    to.labelFontSize = from.labelFontSize;
    to.renderStyle = from.renderStyle;
    to.animationFps = from.animationFps;
    to.captureFps = from.captureFps;
    to.animationPeriod = from.animationPeriod;
    to.maxSplitCount = from.maxSplitCount;
    to.language = from.language;
    // When `from` has no placement, the one in `to` is erased. Cancel with an `initial_` that had
    // none therefore drops a placement stored while the dialog was open.
    if (const auto it = from.windowRects.find(PLACEMENT_KEY); it != from.windowRects.end())
        to.windowRects[PLACEMENT_KEY] = it->second;
    else
        to.windowRects.erase(PLACEMENT_KEY);
}

// The units a picker offers, and the stored one behind them when it is not among them: opening
// the dialog shows the setting as it is instead of changing it.
template <class U>
std::vector<U> offeredUnits(const std::vector<U>& units, U stored) {
    // With the units {mm, m} and a stored "in", the result is {mm, m, in}. With a stored "m", the
    // list comes back unchanged.
    std::vector<U> offered = units;
    if (std::find(offered.begin(), offered.end(), stored) == offered.end())
        offered.push_back(stored);
    return offered;
}

// A page of label rows.
wxPanel* newPage(wxNotebook* notebook) {
    // wxTAB_TRAVERSAL lets Tab move between the inputs of the page.
    return new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
}

// Shows a negative stored value as 0 instead of letting it wrap to a huge unsigned number.
unsigned asUnsigned(int value) { return value < 0 ? 0u : static_cast<unsigned>(value); }

} // namespace

// The header declares `initial_` before `working_`, so `working_(initial_)` copies an
// already-built value: both start equal to the application's settings as they are now.
SettingsDialog::SettingsDialog(wxWindow* parent, wxWindowID id, App* application)
    : wxDialog(parent, id, _("Settings"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxMINIMIZE_BOX | wxRESIZE_BORDER, "dialog"),
      application_(application), initial_(*application->settings()), working_(initial_) {
    auto* notebook = new wxNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxNB_TOP, "notebook");
    notebook->AddPage(buildColorsPage(notebook, viewColors()), _("Colors"));
    notebook->AddPage(buildColorsPage(notebook, plotColors()), _("Graph colors"));
    notebook->AddPage(buildRenderPage(notebook), _("Render"));
    notebook->AddPage(buildUnitsPage(notebook), _("Units"));
    notebook->AddPage(buildAnimationPage(notebook), _("Animation"));
    notebook->AddPage(buildLanguagePage(notebook), _("Language"));

    auto* ok = new wxButton(this, wxID_OK, _("OK"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    auto* reset = new wxButton(this, wxID_RESET, _("Reset"), wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "button");
    ok->SetDefault();
    // Fits the dialog to its widest page. The loop below can widen it further when the tab labels
    // need more room.
    SetSizerAndFit(joinPanelAndButtons(notebook, buildButtonBar({ok, cancel, reset})));
    // The notebook asks for the width of its widest page; wide enough for every tab to show, no
    // tab hides behind the scrolling arrows.
    int tabs = 0;
    // Each tab counts its label's text width plus 32 DIP of padding, scaled to the screen. For
    // example, six labels 60 pixels wide at 100% give 6 × 92 = 552, plus four default borders.
    for (std::size_t i = 0; i < notebook->GetPageCount(); ++i)
        tabs += notebook->GetTextExtent(notebook->GetPageText(i)).x + FromDIP(32);
    const int width = tabs + 4 * wxSizerFlags::GetDefaultBorder();
    if (GetClientSize().x < width)
        SetClientSize(width, GetClientSize().y);
    // Set after the widening, so the user cannot shrink the dialog until tabs hide.
    SetMinSize(GetSize());

    // Each button and the close event lead to exactly one of the four ending methods, and each of
    // these destroys the dialog.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onOk(); });
    // Escape arrives here too.
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onCancel(); });
    reset->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onReset(); });
    // Without this handler the title-bar close would keep the default behaviour and skip
    // makeCurrent.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { onClose(); });

    // Restores the stored rectangle before the move and size handlers exist, so restoring it does
    // not write it back.
    if (const auto it = working_.windowRects.find(PLACEMENT_KEY); it != working_.windowRects.end())
        placeWindow(this, it->second);
    // Bound once the dialog is built, so that building it stores no placement of its own.
    const auto store = [this](wxEvent& e) {
        // Skip lets the toolkit's own handling of the event, such as the sizer layout, still run.
        e.Skip();
        storePlacement();
    };
    Bind(wxEVT_MOVE, store);
    Bind(wxEVT_SIZE, store);
    Bind(wxEVT_MAXIMIZE, store);
}

// The getter and setter of each row capture the row's member pointer by value, so every input
// edits its own field of `working_`. The setter applies the colour at once through edited().
wxPanel* SettingsDialog::buildColorsPage(wxNotebook* notebook,
                                         const std::vector<ColorRow>& colors) {
    wxPanel* page = newPage(notebook);
    std::vector<LayoutItem> rows;
    for (const ColorRow& row : colors) {
        auto* input = buildColorInput(
            page, [this, f = row.field] { return working_.*f; },
            [this, f = row.field](const Color& c) {
                working_.*f = c;
                edited();
            });
        // The label is translated here at run time from the string marked in viewColors or
        // plotColors.
        rows.emplace_back(buildLabelRow(page, wxGetTranslation(row.label), input));
    }
    page->SetSizer(stackRows(rows));
    return page;
}

wxPanel* SettingsDialog::buildRenderPage(wxNotebook* notebook) {
    wxPanel* page = newPage(notebook);
    // Sizes in pixels: only a positive one draws anything.
    const auto positive = [this, page](double Settings::*field) {
        return buildDoubleInput(
            page, [this, field] { return working_.*field; },
            [this, field](const double& v) {
                if (!(v > 0))
                    return false;
                working_.*field = v;
                edited();
                return true;
            });
    };
    // A stored positive thickness outside the list is added to it, so 7 gives {1, 2, 3, 4, 5, 7}.
    // A stored zero or negative value is not added, and asUnsigned shows it as 0.
    std::vector<unsigned> thicknesses{1, 2, 3, 4, 5};
    if (working_.edgeThickness > 0)
        thicknesses = offeredUnits(thicknesses, static_cast<unsigned>(working_.edgeThickness));
    page->SetSizer(stackRows({
        buildLabelRow(page, _("Point size"), positive(&Settings::vertexSize)),
        buildLabelRow(page, _("Point style"),
                      buildVertexStyleInput(
                          page, [this] { return working_.vertexStyle; },
                          [this](const Settings::VertexStyle& v) {
                              working_.vertexStyle = v;
                              edited();
                          })),
        buildLabelRow(page, _("Line thickness"),
                      buildThicknessInput(
                          page, thicknesses, [this] { return asUnsigned(working_.edgeThickness); },
                          [this](const unsigned& t) {
                              // The cast cannot overflow, because every choice comes from the
                              // thickness list above.
                              working_.edgeThickness = static_cast<int>(t);
                              edited();
                          })),
        buildLabelRow(page, _("Direction length"), positive(&Settings::dirLength)),
        buildLabelRow(page, _("Axes length"), positive(&Settings::axesLength)),
        buildLabelRow(page, _("Label font size"),
                      buildUnsignedInput(
                          page, [this] { return asUnsigned(working_.labelFontSize); },
                          [this](const unsigned& v) {
                              // The field is an int, so a value such as 3000000000 is refused
                              // instead of being cast into a negative number.
                              if (v > static_cast<unsigned>(std::numeric_limits<int>::max()))
                                  return false;
                              working_.labelFontSize = static_cast<int>(v);
                              edited();
                              return true;
                          })),
        buildLabelRow(page, _("Rendering style"),
                      buildRenderStyleInput(
                          page, [this] { return working_.renderStyle; },
                          [this](const Settings::RenderStyle& v) {
                              working_.renderStyle = v;
                              edited();
                          })),
    }));
    return page;
}

wxPanel* SettingsDialog::buildUnitsPage(wxNotebook* notebook) {
    wxPanel* page = newPage(notebook);
    // A template lambda, so that one picker serves every unit type. The offered list always holds
    // the stored unit.
    const auto picker = [this, page]<class U>(const std::vector<U>& units, U Settings::*field) {
        return buildUnitInput<U>(
            page, offeredUnits(units, working_.*field), [this, field] { return working_.*field; },
            [this, field](const U& u) {
                working_.*field = u;
                edited();
            });
    };
    page->SetSizer(stackRows({
        buildLabelRow(page, _("Length"), picker(lengthUnits(), &Settings::lengthUnit)),
        buildLabelRow(page, _("Angle"), picker(angleUnits(), &Settings::angleUnit)),
        buildLabelRow(page, _("Ratio"), picker(ratioUnits(), &Settings::ratioUnit)),
        buildLabelRow(page, _("Acceleration"), picker(accelerationUnits(), &Settings::accelerationUnit)),
        buildLabelRow(page, _("Velocity"), picker(velocityUnits(), &Settings::velocityUnit)),
        buildLabelRow(page, _("Displacement"), picker(displacementUnits(), &Settings::displacementUnit)),
        buildLabelRow(page, _("Frequency"), picker(frequencyUnits(), &Settings::frequencyUnit)),
    }));
    return page;
}

wxPanel* SettingsDialog::buildAnimationPage(wxNotebook* notebook) {
    wxPanel* page = newPage(notebook);
    // Refuses values that a cast to the int fields would turn negative.
    const auto fitsInt = [](unsigned v) { return v <= static_cast<unsigned>(std::numeric_limits<int>::max()); };
    // The capture takes every n-th frame of the animation, so it runs at most as fast as the
    // animation itself: a framerate below the capture framerate is refused, and so is a capture
    // framerate above the framerate.
    auto* fps = buildUnsignedInput(
        page, [this] { return asUnsigned(working_.animationFps); },
        [this, fitsInt](const unsigned& v) {
            // Zero is refused. A framerate below the capture framerate is refused too: with
            // captureFps at 10, typing 5 is refused and 30 is accepted.
            if (v == 0 || !fitsInt(v) || static_cast<int>(v) < working_.captureFps)
                return false;
            working_.animationFps = static_cast<int>(v);
            edited();
            return true;
        });
    auto* captureFps = buildUnsignedInput(
        page, [this] { return asUnsigned(working_.captureFps); },
        [this, fitsInt](const unsigned& v) {
            // The mirror of the framerate rule: with animationFps at 30, a capture framerate of 60
            // is refused and 15 is accepted.
            if (v == 0 || !fitsInt(v) || static_cast<int>(v) > working_.animationFps)
                return false;
            working_.captureFps = static_cast<int>(v);
            edited();
            return true;
        });
    auto* period = buildTimeInput(
        page, [this] { return working_.animationPeriod; },
        [this](const Time& t) {
            // The period is compared in seconds, so a zero or negative time in any unit is
            // refused. This setter returns nothing, so a refused value is simply left unstored.
            if (!(t.to(TimeUnit::S).value > 0))
                return;
            working_.animationPeriod = t;
            edited();
        });
    auto* splits = buildUnsignedInput(
        page, [this] { return asUnsigned(working_.maxSplitCount); },
        [this, fitsInt](const unsigned& v) {
            // At least one split is required.
            if (v == 0 || !fitsInt(v))
                return false;
            working_.maxSplitCount = static_cast<int>(v);
            edited();
            return true;
        });
    page->SetSizer(stackRows({
        buildLabelRow(page, _("Framerate"), fps),
        buildLabelRow(page, _("Capture framerate"), captureFps),
        buildLabelRow(page, _("Time period"), period),
        buildLabelRow(page, _("Maximum split count"), splits),
    }));
    return page;
}

wxPanel* SettingsDialog::buildLanguagePage(wxNotebook* notebook) {
    wxPanel* page = newPage(notebook);
    // The system's language (an empty code) comes first, then the languages of the catalogues;
    // a stored code without a catalogue is listed as it is.
    ChoiceList<wxString> languages{{wxString(), _("System language")}};
    // A stored code that is not among the application's languages is appended, so the choice can
    // still show it.
    std::vector<wxString> codes = application_->languages();
    if (!working_.language.empty() && std::find(codes.begin(), codes.end(), working_.language) == codes.end())
        codes.push_back(working_.language);
    for (const wxString& code : codes) {
        // A code the toolkit does not know gives a null result, and the code itself is then shown
        // as its name: a stored "xx" shows as "xx".
        const wxLanguageInfo* info = wxLocale::FindLanguageInfo(code);
        languages.emplace_back(code, info ? info->Description : code);
    }
    auto* choice = buildChoiceInput<wxString>(
        page, languages, [this] { return working_.language; },
        [this](const wxString& code) {
            working_.language = code;
            edited();
        });
    auto* hint = new wxBoxSizer(wxHORIZONTAL);
    // The hint is indented by two default borders.
    hint->Add(buildHintText(page, _("Changes will take effect after restarting the application")),
              wxSizerFlags(1).Border(wxLEFT, 2 * wxSizerFlags::GetDefaultBorder()));
    page->SetSizer(stackRows({buildLabelRow(page, _("Language"), choice), hint}));
    return page;
}

// Starts from the application's current settings rather than from `source`, so anything outside
// the dialog's part that changed meanwhile is kept. QUIET goes through replaceSettings, ANNOUNCED
// through setSettings.
void SettingsDialog::makeCurrent(const Settings& source, SettingsChange how) {
    Settings next = *application_->settings();
    copyEditedPart(source, next);
    if (how == SettingsChange::QUIET)
        application_->replaceSettings(next);
    else
        application_->setSettings(next);
}

void SettingsDialog::storePlacement() {
    // The toolkit reports the window going away as moves and sizes too.
    if (closing_)
        return;
    // The stored rectangle, if any, is passed to changedPlacement, and a new one is stored only
    // when that call returns one.
    const auto it = working_.windowRects.find(PLACEMENT_KEY);
    const auto stored = it == working_.windowRects.end() ? std::nullopt : std::optional<WindowRect>(it->second);
    if (const auto r = changedPlacement(this, stored)) {
        // Written into `working_`, so later edits and OK carry the new placement too.
        working_.windowRects[PLACEMENT_KEY] = *r;
        makeCurrent(working_, SettingsChange::QUIET);
    }
}

void SettingsDialog::onOk() {
    // Set before anything else, so that the moves and sizes reported while Destroy runs are not
    // stored. saveConfig runs after makeCurrent, so the file gets the edits.
    closing_ = true;
    makeCurrent(working_, SettingsChange::ANNOUNCED);
    application_->saveConfig();
    Destroy();
}

void SettingsDialog::onCancel() {
    closing_ = true;
    // Merges `initial_`, which brings back the colours, units, rendering, animation, language and
    // placement as they were when the dialog opened. It is announced, so the windows repaint with
    // the old values.
    makeCurrent(initial_, SettingsChange::ANNOUNCED);
    Destroy();
}

// Keeps the edits like OK, but writes no file.
void SettingsDialog::onClose() {
    closing_ = true;
    makeCurrent(working_, SettingsChange::ANNOUNCED);
    Destroy();
}

void SettingsDialog::onReset() {
    wxMessageDialog question(this, _("Do you really want to reset application settings to defaults?"),
                             _("Confirm reset to defaults"), wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION);
    // Any answer but Yes, including closing the question, leaves the dialog open with its edits in
    // force.
    if (question.ShowModal() != wxID_YES)
        return;
    closing_ = true;
    // Nothing is merged before resetConfig, so the dialog's edits do not go back over the reset.
    application_->resetConfig();
    Destroy();
}

} // namespace zel
