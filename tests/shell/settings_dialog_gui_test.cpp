/*
 * Drives the settings dialog through the application's own command, toolbar and widgets, and
 * checks what reaches the live settings, the model canvas and the user configuration file.
 * ModalAnswers intercepts the modal dialogs the settings dialog opens: it answers colour choosers
 * with a preset colour and message boxes with a preset button, and records the question text.
 * SettingsDialogTest finds the dialog among the top-level windows and reaches fields and combo
 * boxes by their position among a notebook page's children. Each action is followed by pump so its
 * events run before the checks. TearDown destroys any dialog left open, deletes the user file and
 * reopens the configuration in English, so every test starts from the same state.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/combobox.h>
#include <wx/fileconf.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/wfstream.h>

#include "frame_fixture.h"
#include "support/gui/test_app.h"
#include "zel/display/gui/colour.h"
#include "zel/editing/input_values.h"
#include "zel/shell/gui/menus.h"
#include "zel/shell/gui/settings_dialog.h"

namespace zel::test {
namespace {

using namespace std::chrono_literals;

// Answers the modal dialogs the settings dialog opens (the colour chooser, the reset question)
// instead of showing them, and keeps what they asked.
class ModalAnswers : public wxModalDialogHook {
public:
    // As a fixture member, the hook is registered for the whole test and unregistered when the
    // fixture goes.
    ModalAnswers() { Register(); }
    ~ModalAnswers() override { Unregister(); }

    // The colour a chooser returns; when empty, the chooser is cancelled.
    std::optional<Color> color;
    int questionAnswer = wxID_NO;
    std::vector<wxString> questions;

protected:
    // Returning anything other than wxID_NONE keeps the dialog from showing and makes that value
    // the result of ShowModal.
    int Enter(wxDialog* dialog) override {
        if (auto* chooser = dynamic_cast<wxColourDialog*>(dialog)) {
            if (!color)
                return wxID_CANCEL;
            // Puts the colour into the dialog's colour data, where the caller reads it back.
            chooser->GetColourData().SetColour(toWxColour(*color));
#ifdef __WXGTK__
            // The GTK chooser reads the colour back from its colour selection once it is
            // answered; the functions are found in the running process (GdkRGBA is four doubles).
            using GetSelection = void* (*)(void*);
            using SetRgba = void (*)(void*, const double*);
            // RTLD_DEFAULT searches every loaded library. If either function is not found, only
            // the colour data set above is used.
            auto selection = reinterpret_cast<GetSelection>(
                dlsym(RTLD_DEFAULT, "gtk_color_selection_dialog_get_color_selection"));
            auto set = reinterpret_cast<SetRgba>(dlsym(RTLD_DEFAULT, "gtk_color_selection_set_current_rgba"));
            if (selection && set) {
                // Channels go from 0–255 to 0–1 with full opacity; 200 becomes about 0.784.
                const double rgba[4] = {color->r / 255.0, color->g / 255.0, color->b / 255.0, 1.0};
                set(selection(chooser->GetHandle()), rgba);
            }
#endif
            return wxID_OK;
        }
        if (auto* question = dynamic_cast<wxMessageDialog*>(dialog)) {
            // Records the question as "title: message" so a test can compare the whole text.
            questions.push_back(question->GetTitle() + ": " + question->GetMessage());
            return questionAnswer;
        }
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// Looks at direct children only, in the order the window list holds them, which is what the
// index-based helpers below rely on.
template <class T>
std::vector<T*> childrenOf(wxWindow* parent) {
    std::vector<T*> found;
    for (wxWindow* child : parent->GetChildren())
        if (auto* c = dynamic_cast<T*>(child))
            found.push_back(c);
    return found;
}

// The point size in the user's file on disk.
double storedPointSize() {
    // Reads the file from disk afresh, so the result shows what was written rather than what is
    // held in memory.
    wxFileInputStream in(TestApp::get().userConfigPath());
    wxFileConfig file(in);
    return readSettings(file).vertexSize;
}

// Follows the notebook's page order, which the first test checks.
enum Page { COLORS, GRAPH_COLORS, RENDER, UNITS, ANIMATION, LANGUAGE };

class SettingsDialogTest : public OneModelTest {
protected:
    void TearDown() override {
        if (SettingsDialog* d = dialog())
            d->Destroy();
        OneModelTest::TearDown();
        // The next test starts from an empty configuration again.
        TestApp& app = TestApp::get();
        if (wxFileExists(app.userConfigPath()))
            wxRemoveFile(app.userConfigPath());
        // Reopens with no defaults file. The language is then forced to English so that labels and
        // questions compare as English text.
        app.openConfig(app.userConfigPath(), wxString());
        Settings english = *app.settings();
        english.language = "en";
        app.setSettings(english);
    }

    // Destroy is deferred, so a dialog that is already being deleted is skipped; after a close,
    // this returns null.
    static SettingsDialog* dialog() {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* d = dynamic_cast<SettingsDialog*>(w); d && !d->IsBeingDeleted())
                return d;
        return nullptr;
    }

    SettingsDialog* open() {
        command(cmd::SETTINGS);
        pump();
        return dialog();
    }

    static wxWindow* page(Page p) {
        // The notebook is found by its window name; a null result comes back if it is absent.
        auto* notebook = wxDynamicCast(dialog()->FindWindow("notebook"), wxNotebook);
        return notebook ? notebook->GetPage(static_cast<std::size_t>(p)) : nullptr;
    }
    // at throws when the page has fewer controls than the index asks for.
    static wxTextCtrl* field(Page p, std::size_t i) { return childrenOf<wxTextCtrl>(page(p)).at(i); }
    static wxComboBox* choice(Page p, std::size_t i) { return childrenOf<wxComboBox>(page(p)).at(i); }

    // Sends the button event straight to the button instead of simulating the mouse, then pumps so
    // any follow-up events run.
    static void click(int id) {
        auto* button = wxDynamicCast(dialog()->FindWindow(id), wxButton);
        ASSERT_NE(button, nullptr);
        wxCommandEvent e(wxEVT_BUTTON, id);
        e.SetEventObject(button);
        button->ProcessWindowEvent(e);
        pump();
    }

    // Types a whole new text into a field, as the field reports it.
    static void type(wxTextCtrl* text, const wxString& value) {
        // SetValue raises the text-changed event, which the dialog handles as if the user had
        // typed.
        text->SetValue(value);
        pump();
    }
    static bool showsError(wxTextCtrl* text) {
        // An invalid entry is shown only by the field's background colour.
        return text->GetBackgroundColour() == toWxColour(invalidFieldBackground());
    }

    static const Settings& current() { return *App::get().settings(); }

    // The colour of the model window's canvas on the screen, inside its top left corner.
    Color canvasCorner() {
        // Refresh and Update force a repaint before the screen is captured.
        v->canvas()->Refresh();
        v->canvas()->Update();
        pump();
        const wxString shot = dir_ + "/screen.png";
        // Captures the whole screen with an external command and waits for it to finish.
        wxExecute("/usr/bin/import -window root '" + shot + "'", wxEXEC_SYNC);
        wxImage image;
        if (!image.LoadFile(shot, wxBITMAP_TYPE_PNG))
            return {};
        // Samples 3 px inside the canvas's top left corner to stay clear of its edge. If the
        // capture could not be loaded, a default Color is returned instead.
        const wxPoint p = v->canvas()->GetScreenPosition() + wxPoint(3, 3);
        return {image.GetRed(p.x, p.y), image.GetGreen(p.x, p.y), image.GetBlue(p.x, p.y)};
    }

    ModalAnswers answers;
};

TEST_F(SettingsDialogTest, TheSettingsCommandOpensOneDialogAndBringsItBack) {
    SettingsDialog* first = open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), "Settings");
    auto* notebook = wxDynamicCast(first->FindWindow("notebook"), wxNotebook);
    ASSERT_NE(notebook, nullptr);
    std::vector<wxString> tabs;
    for (std::size_t i = 0; i < notebook->GetPageCount(); ++i)
        tabs.push_back(notebook->GetPageText(i));
    EXPECT_EQ(tabs, (std::vector<wxString>{"Colors", "Graph colors", "Render", "Units", "Animation", "Language"}));
    EXPECT_EQ(childrenOf<wxButton>(page(COLORS)).size(), 14u);
    EXPECT_EQ(childrenOf<wxButton>(page(GRAPH_COLORS)).size(), 6u);

    // The model window's toolbar reaches the same dialog.
    tool(v, cmd::SETTINGS);
    pump();
    EXPECT_EQ(dialog(), first);
    int dialogs = 0;
    for (wxWindow* w : wxTopLevelWindows)
        dialogs += dynamic_cast<SettingsDialog*>(w) != nullptr;
    EXPECT_EQ(dialogs, 1);
}

TEST_F(SettingsDialogTest, TheBackgroundIsLiveInTheModelWindowsAndCancelBringsItBack) {
    ASSERT_EQ(canvasCorner(), (Color{255, 255, 255}));
    ASSERT_NE(open(), nullptr);
    answers.color = Color{200, 30, 40};
    // "Background" is the ninth colour.
    wxButton* background = childrenOf<wxButton>(page(COLORS)).at(8);
    wxCommandEvent e(wxEVT_BUTTON, background->GetId());
    e.SetEventObject(background);
    background->ProcessWindowEvent(e);
    pump();
    // The chosen colour applies at once, before OK, both to the settings and to the canvas.
    EXPECT_EQ(current().backgroundColor, (Color{200, 30, 40}));
    EXPECT_EQ(canvasCorner(), (Color{200, 30, 40}));

    // Cancel restores the background that was set before the dialog opened.
    click(wxID_CANCEL);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(current().backgroundColor, (Color{255, 255, 255}));
    EXPECT_EQ(canvasCorner(), (Color{255, 255, 255}));
    // Cancelling the colour chooser changes nothing.
    ASSERT_NE(open(), nullptr);
    answers.color.reset();
    background = childrenOf<wxButton>(page(COLORS)).at(8);
    background->ProcessWindowEvent(e);
    EXPECT_EQ(current().backgroundColor, (Color{255, 255, 255}));
}

TEST_F(SettingsDialogTest, SizesAndRatesOutsideTheirRangeShowTheErrorColourAndKeepTheOldValue) {
    Settings s = current();
    // The capture framerate may not exceed the framerate. Starting at 30 and 10 fixes the limits
    // for the capture cases.
    s.animationFps = 30;
    s.captureFps = 10;
    App::get().setSettings(s);
    ASSERT_NE(open(), nullptr);
    struct Case {
        Page page;
        std::size_t field;
        const char* text;
        bool accepted;
        std::function<double(const Settings&)> value;
    };
    const auto pointSize = [](const Settings& x) { return x.vertexSize; };
    const auto dirLength = [](const Settings& x) { return x.dirLength; };
    const auto axesLength = [](const Settings& x) { return x.axesLength; };
    const auto fontSize = [](const Settings& x) { return double(x.labelFontSize); };
    const auto fps = [](const Settings& x) { return double(x.animationFps); };
    const auto capture = [](const Settings& x) { return double(x.captureFps); };
    const auto splits = [](const Settings& x) { return double(x.maxSplitCount); };
    // The order matters. Capture 31 fails against fps 30 and capture 30 passes. fps 29 then fails
    // because it falls below that capture rate, and 60 passes. On the Render page, a font size of
    // 0 is accepted while the other sizes reject 0.
    const Case cases[] = {
        {RENDER, 0, "0", false, pointSize},   {RENDER, 0, "-2", false, pointSize},
        {RENDER, 0, "2.5", true, pointSize},  {RENDER, 1, "0", false, dirLength},
        {RENDER, 1, "-1", false, dirLength},  {RENDER, 1, "40", true, dirLength},
        {RENDER, 2, "0", false, axesLength},  {RENDER, 2, "12", true, axesLength},
        {RENDER, 3, "0", true, fontSize},     {RENDER, 3, "-1", false, fontSize},
        {ANIMATION, 0, "0", false, fps},      {ANIMATION, 1, "0", false, capture},
        {ANIMATION, 3, "0", false, splits},   {ANIMATION, 3, "4", true, splits},
        // The capture framerate stays between 1 and the framerate.
        {ANIMATION, 1, "31", false, capture}, {ANIMATION, 1, "30", true, capture},
        {ANIMATION, 0, "29", false, fps},     {ANIMATION, 0, "60", true, fps},
    };
    for (const Case& c : cases) {
        // before is taken on each pass, so a rejected text is compared with the last accepted
        // value.
        const double before = c.value(current());
        wxTextCtrl* text = field(c.page, c.field);
        type(text, c.text);
        EXPECT_EQ(showsError(text), !c.accepted) << c.page << "/" << c.field << ": " << c.text;
        if (c.accepted)
            EXPECT_EQ(c.value(current()), std::stod(c.text)) << c.page << "/" << c.field << ": " << c.text;
        else
            EXPECT_EQ(c.value(current()), before) << c.page << "/" << c.field << ": " << c.text;
    }
    // A period that is not positive is ignored.
    wxTextCtrl* period = field(ANIMATION, 2);
    // A period of 0 leaves the period at 1 s, and 0.25 is taken.
    type(period, "0");
    EXPECT_EQ(current().animationPeriod.to(TimeUnit::S).value, 1.0);
    type(period, "0.25");
    EXPECT_EQ(current().animationPeriod.to(TimeUnit::S).value, 0.25);
}

// An edit applies at once but is written only on OK. A title-bar close keeps 9 in memory while the
// file still holds 7, until writeConfig runs.
TEST_F(SettingsDialogTest, OkWritesTheFileAtOnceTheTitleBarCloseKeepsTheEditsForTheNextWrite) {
    const wxString path = TestApp::get().userConfigPath();
    ASSERT_NE(open(), nullptr);
    type(field(RENDER, 0), "7");
    EXPECT_FALSE(wxFileExists(path));
    click(wxID_OK);
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(wxFileExists(path));
    EXPECT_EQ(storedPointSize(), 7.0);

    ASSERT_NE(open(), nullptr);
    type(field(RENDER, 0), "9");
    dialog()->Close();
    pump();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(current().vertexSize, 9.0);
    EXPECT_EQ(storedPointSize(), 7.0);
    TestApp::get().writeConfig();
    EXPECT_EQ(storedPointSize(), 9.0);
}

TEST_F(SettingsDialogTest, ResetEmptiesTheUsersFileAfterAskingWhileTheDefaultsFileStillApplies) {
    TestApp& app = TestApp::get();
    const wxString defaults = dir_ + "/zel.def";
    // The defaults file sets the length unit, and the user file sets the angle unit and the point
    // size.
    std::ofstream(defaults.utf8_string()) << "[units]\nlength=ft\n";
    std::ofstream(app.userConfigPath().utf8_string()) << "[units]\nangle=rad\n[render]\nvertex_size=8\n";
    app.openConfig(app.userConfigPath(), defaults);
    ASSERT_EQ(current().angleUnit, AngleUnit::RAD);

    ASSERT_NE(open(), nullptr);
    answers.questionAnswer = wxID_NO;
    // Answering No asks once, keeps the dialog open and changes nothing.
    click(wxID_RESET);
    ASSERT_EQ(answers.questions.size(), 1u);
    EXPECT_EQ(answers.questions[0],
              "Confirm reset to defaults: Do you really want to reset application settings to defaults?");
    EXPECT_NE(dialog(), nullptr);
    EXPECT_EQ(current().angleUnit, AngleUnit::RAD);

    answers.questionAnswer = wxID_YES;
    // Answering Yes closes the dialog and empties the user file. The length unit still comes from
    // the defaults file, while the angle and point size fall back to deg and 4.
    click(wxID_RESET);
    pump();
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(wxFileName::GetSize(app.userConfigPath()), 0u);
    EXPECT_EQ(current().lengthUnit, LengthUnit::FT);
    EXPECT_EQ(current().angleUnit, AngleUnit::DEG);
    EXPECT_EQ(current().vertexSize, 4.0);
}

// A move is recorded in windowRects at once, Cancel drops it, and OK keeps it, so the next opening
// appears at 230,170.
TEST_F(SettingsDialogTest, CancelForgetsAMoveAndTheNextOpeningComesBackWhereOkLeftIt) {
    ASSERT_EQ(current().windowRects.count("settings"), 0u);
    ASSERT_NE(open(), nullptr);
    dialog()->Move(210, 160);
    pump();
    ASSERT_EQ(current().windowRects.count("settings"), 1u);
    EXPECT_EQ(current().windowRects.at("settings").x, 210);
    click(wxID_CANCEL);
    EXPECT_EQ(current().windowRects.count("settings"), 0u);

    ASSERT_NE(open(), nullptr);
    dialog()->Move(230, 170);
    pump();
    click(wxID_OK);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(dialog()->GetPosition(), wxPoint(230, 170));
}

TEST_F(SettingsDialogTest, OpeningAndOkChangeNothingTheUserDidNotTouch) {
    Settings s = current();
    s.lengthUnit = LengthUnit::YD;
    s.accelerationUnit = AccelerationUnit::MM_S2;
    s.ratioUnit = RatioUnit::RATIO;
    s.frequencyUnit = FrequencyUnit::CPS;
    s.edgeThickness = 7;
    // An empty language shows as "System language", the first entry before one entry per available
    // language.
    s.language = "";
    App::get().setSettings(s);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(choice(UNITS, 0)->GetValue(), "yd");
    EXPECT_EQ(choice(UNITS, 6)->GetValue(), "CPS");
    EXPECT_EQ(choice(LANGUAGE, 0)->GetValue(), "System language");
    EXPECT_EQ(choice(LANGUAGE, 0)->GetCount(), 1 + App::get().languages().size());
    click(wxID_OK);
    Settings after = current();
    // Opening the dialog records its own rectangle, so that entry is removed before comparing
    // everything else.
    after.windowRects.erase("settings");
    EXPECT_TRUE(after == s);

    // Picking a language, then the system's again.
    ASSERT_NE(open(), nullptr);
    wxComboBox* language = choice(LANGUAGE, 0);
    for (int pick : {1, 0}) {
        // SetSelection sends no event, so the combo box event is built and sent by hand.
        language->SetSelection(pick);
        wxCommandEvent e(wxEVT_COMBOBOX, language->GetId());
        e.SetEventObject(language);
        e.SetInt(pick);
        language->ProcessWindowEvent(e);
    }
    EXPECT_EQ(current().language, "");
}

TEST_F(SettingsDialogTest, EditsAndCancelKeepWhatChangedOutsideTheDialog) {
    ASSERT_NE(open(), nullptr);
    // A recent file added from outside while the dialog is open survives Cancel, which restores
    // only what the dialog changed.
    App::get().addRecentFile("/models/pump.zel");
    type(field(RENDER, 0), "6");
    EXPECT_EQ(current().recentFiles, std::vector<wxString>{"/models/pump.zel"});
    click(wxID_CANCEL);
    EXPECT_EQ(current().vertexSize, 4.0);
    EXPECT_EQ(current().recentFiles, std::vector<wxString>{"/models/pump.zel"});
}

TEST_F(SettingsDialogTest, EscapeCancelsAndReturnConfirmsFromTheKeyboard) {
    wxUIActionSimulator sim;
    // Polls up to 50 times, 20 ms apart with a pump each time, for at most about a second of
    // waiting.
    const auto waitFor = [](const std::function<bool()>& done) {
        for (int i = 0; i < 50 && !done(); ++i) {
            std::this_thread::sleep_for(20ms);
            pump();
        }
        return done();
    };
    for (const int key : {WXK_ESCAPE, WXK_RETURN}) {
        ASSERT_NE(open(), nullptr);
        // Raising the dialog and focusing a field on the shown page make the simulated key reach
        // the dialog.
        dialog()->Raise();
        wxTextCtrl* size = field(RENDER, 0);
        auto* notebook = wxDynamicCast(dialog()->FindWindow("notebook"), wxNotebook);
        notebook->SetSelection(RENDER);
        size->SetFocus();
        pump();
        type(size, "3");
        ASSERT_EQ(current().vertexSize, 3.0);
        sim.Char(key);
        ASSERT_TRUE(waitFor([] { return dialog() == nullptr; })) << key;
        // Escape cancels back to 4, and Return confirms 3.
        EXPECT_EQ(current().vertexSize, key == WXK_ESCAPE ? 4.0 : 3.0) << key;
    }
}

} // namespace
} // namespace zel::test
