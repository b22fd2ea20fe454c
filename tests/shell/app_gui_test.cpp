/*
 * Tests the application's settings, command line, languages and About dialog through the single
 * TestApp. Tests change the shared settings with setSettings(). The open wxFileConfig takes the
 * change at once, but only writeConfig() puts it into the user's zel.ini. AppTest's TearDown
 * deletes that file and reopens an empty configuration with no defaults file. It then goes back to
 * US English, so one test's settings do not reach the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include <unistd.h>

#include <wx/cmdline.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/stopwatch.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include "support/gui/test_app.h"
#include "zel/shell/gui/about_dialog.h"

namespace zel {
namespace {

using test::TestApp;

// Reads the file as raw bytes, so a byte-order mark or any other stray byte shows up in the
// result.
std::string fileText(const wxString& path) {
    std::ifstream in(path.utf8_string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses the file with its own wxFileConfig and readSettings. This shows what a later start would
// read, apart from the application's open configuration.
Settings readFile(const wxString& path) {
    wxFileInputStream in(path);
    wxFileConfig config(in);
    return readSettings(config);
}

// Leaves the application with an empty configuration in its own folder and English texts.
class AppTest : public testing::Test {
protected:
    void TearDown() override {
        TestApp& app = TestApp::get();
        if (wxFileExists(app.userConfigPath()))
            wxRemoveFile(app.userConfigPath());
        // The empty second argument means no defaults file, unlike the call in the defaults test.
        app.openConfig(app.userConfigPath(), wxString());
        app.installTranslations(wxLANGUAGE_ENGLISH_US);
    }
};

TEST_F(AppTest, TheConfigurationLivesInTheUsersConfigurationFolderWhichIsMadeWhenMissing) {
    TestApp& app = TestApp::get();
    EXPECT_EQ(wxFileName(TestApp::userConfigPath()).GetFullPath(),
              wxFileName(app.configDir(), "zel.ini").GetFullPath());

    // userConfigPath() follows XDG_CONFIG_HOME when called and makes the folder if missing. The
    // variable is put back at once so later calls use the test's folder.
    const wxString nested = app.configDir() + "/not/yet";
    wxSetEnv("XDG_CONFIG_HOME", nested);
    const wxString path = TestApp::userConfigPath();
    wxSetEnv("XDG_CONFIG_HOME", app.configDir());
    EXPECT_EQ(wxFileName(path).GetFullPath(), wxFileName(nested, "zel.ini").GetFullPath());
    EXPECT_TRUE(wxDirExists(nested));
}

TEST_F(AppTest, TheCommandLineNamesModelFilesInOrder) {
    TestApp& app = TestApp::get();
    // Duplicates are kept and "-" is taken as a file name, not an option.
    const char* argv[] = {"zel", "/m/b.zel", "/m/a.zel", "-", "/m/b.zel"};
    wxCmdLineParser parser(static_cast<int>(std::size(argv)), const_cast<char**>(argv));
    app.OnInitCmdLine(parser);
    ASSERT_EQ(parser.Parse(false), 0);
    ASSERT_TRUE(app.OnCmdLineParsed(parser));
    EXPECT_EQ(app.commandLineFiles(), (std::vector<wxString>{"/m/b.zel", "/m/a.zel", "-", "/m/b.zel"}));
}

TEST_F(AppTest, SettingsReachTheFileAtExit) {
    TestApp& app = TestApp::get();
    const wxString path = app.userConfigPath();
    Settings s = *app.settings();
    s.lengthUnit = LengthUnit::MM;
    s.lastOpenDir = wxString::FromUTF8("/home/jan/m\xC4\x9B\xC5\x99" "en\xC3\xAD");
    s.windowRects["main"] = {10, 20, 700, 500, false};
    // lgo is set to 1 but must not be written. The file has no "lgo" text, and the read-back
    // settings are compared with lgo at 0.
    s.lgo = 1;
    app.setSettings(s);
    app.addRecentFile("/models/pump.zel");
    // A change is in the configuration at once, in the file only when it is written.
    EXPECT_EQ(app.config()->Read("units/length", ""), "mm");
    EXPECT_FALSE(wxFileExists(path));

    app.writeConfig();
    ASSERT_TRUE(wxFileExists(path));
    const std::string text = fileText(path);
    // A byte-order mark would make the file unreadable next to the defaults file.
    EXPECT_NE(text.rfind("\xEF\xBB\xBF", 0), 0u);
    EXPECT_EQ(text.find("lgo"), std::string::npos);

    Settings expected = *app.settings();
    expected.lgo = 0;
    // Everything else must survive the trip through the file, including the non-ASCII folder name
    // and the window rectangle.
    EXPECT_TRUE(readFile(path) == expected);
}

TEST_F(AppTest, TheSettingsFileIsReplacedWholeAndOnlyWhenWritten) {
    TestApp& app = TestApp::get();
    const wxString path = app.userConfigPath();
    const std::string before = "[units]\nlength=ft\n";
    // The file exists on disk with "ft" before openConfig, so the write must replace real content.
    std::ofstream(path.utf8_string()) << before;
    // A second name for the file as it is: a file rewritten in place would change under it too.
    const wxString old = wxFileName(app.configDir(), "old.ini").GetFullPath();
    // old.ini keeps the old text only if the save puts the new text in a fresh file that then
    // takes the name.
    ASSERT_EQ(::link(path.utf8_string().c_str(), old.utf8_string().c_str()), 0);

    app.openConfig(path, wxString());
    Settings s = *app.settings();
    s.lengthUnit = LengthUnit::MM;
    app.setSettings(s);
    app.writeConfig();
    EXPECT_EQ(readFile(path).lengthUnit, LengthUnit::MM);
    EXPECT_EQ(fileText(old), before);
    wxArrayString left;
    // The temporary ".zel-save-*" files made while saving must all be gone afterwards.
    wxDir::GetAllFiles(app.configDir(), &left, ".zel-save-*", wxDIR_FILES | wxDIR_HIDDEN);
    EXPECT_TRUE(left.empty()) << left[0];

    // A change not yet written stays out of the file, even when the configuration goes.
    const std::string written = fileText(path);
    s.lengthUnit = LengthUnit::IN;
    app.setSettings(s);
    // Reopening drops the unwritten "in" unit; the file keeps exactly the bytes of the last write.
    app.openConfig(path, wxString());
    EXPECT_EQ(fileText(path), written);
    wxRemoveFile(old);
}

TEST_F(AppTest, TheUsersFileOverridesTheDefaultsFileWhichStaysUntouched) {
    TestApp& app = TestApp::get();
    const wxString defaults = wxFileName(app.configDir(), "zel.def").GetFullPath();
    const std::string defaultsText = "lgo=1\n[units]\nlength=ft\nangle=rad\n";
    std::ofstream(defaults.utf8_string()) << defaultsText;
    std::ofstream(app.userConfigPath().utf8_string()) << "[units]\nlength=mm\n";

    // The user file sets only the length, so the angle (rad) and lgo (1) come from the defaults
    // file.
    app.openConfig(app.userConfigPath(), defaults);
    EXPECT_EQ(app.settings()->lengthUnit, LengthUnit::MM);
    EXPECT_EQ(app.settings()->angleUnit, AngleUnit::RAD);
    EXPECT_EQ(app.settings()->lgo, 1);
    // The settings in force for the core are the application's.
    EXPECT_EQ(currentSettings(), app.settings());

    Settings s = *app.settings();
    s.angleUnit = AngleUnit::GRAD;
    app.setSettings(s);
    app.writeConfig();
    // Writing leaves the defaults file byte for byte as it was.
    EXPECT_EQ(fileText(defaults), defaultsText);
    EXPECT_EQ(readFile(app.userConfigPath()).angleUnit, AngleUnit::GRAD);
    wxRemoveFile(defaults);
}

TEST_F(AppTest, ARecentFileMovesToTheFront) {
    TestApp& app = TestApp::get();
    app.addRecentFile("/a.zel");
    app.addRecentFile("/b.zel");
    app.addRecentFile("/A.zel");
    app.addRecentFile("/a.zel");
    // The adds give [a], then [b, a], then [A, b, a], then [a, A, b]. Case counts, so "/A.zel" is
    // a separate file, and re-adding "/a.zel" moves it to the front without a second entry.
    EXPECT_EQ(app.settings()->recentFiles, (std::vector<wxString>{"/a.zel", "/A.zel", "/b.zel"}));
}

TEST_F(AppTest, StartingInCzechShowsCzechTexts) {
    TestApp& app = TestApp::get();
    Settings s = *app.settings();
    s.language = "cs";
    app.setSettings(s);
    app.setUpLanguage();
    EXPECT_EQ(_("&File"), wxString::FromUTF8("&Soubor"));
    EXPECT_EQ(AboutDialog::versionText(), "Verze 1.10.0");
    const auto& languages = app.languages();
    ASSERT_FALSE(languages.empty());
    EXPECT_EQ(languages.front(), "en");
    EXPECT_NE(std::find(languages.begin(), languages.end(), "cs"), languages.end());

    // An unknown language falls back to the system's, here made the plain C one.
    std::map<wxString, std::optional<wxString>> environment;
    // The four locale variables are saved and cleared so the fallback is the C locale. They are
    // restored at the end so later tests see the same environment.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        wxString value;
        environment[name] = wxGetEnv(name, &value) ? std::optional<wxString>(value) : std::nullopt;
        wxUnsetEnv(name);
    }
    s.language = "klingon";
    app.setSettings(s);
    app.setUpLanguage();
    EXPECT_EQ(_("&File"), "&File");
    for (const auto& [name, value] : environment)
        value ? wxSetEnv(name, *value) : wxUnsetEnv(name);
}

TEST_F(AppTest, TheAboutBoxShowsItsPictureAndHidesOnAClick) {
    auto* about = new AboutDialog(nullptr, false);
    // Built with false it is the plain About box, with a fixed 460 x 250 client area and no logo
    // or timer.
    EXPECT_EQ(about->GetClientSize(), wxSize(460, 250));
    EXPECT_EQ(about->GetTitle(), "About");
    EXPECT_FALSE(about->showsLogo());
    EXPECT_FALSE(about->splashTimerRunning());
    about->Show();
    wxYield();
    ASSERT_TRUE(about->IsShown());

    wxUIActionSimulator sim;
    sim.MouseMove(about->ClientToScreen(wxPoint(100, 100)));
    wxYield();
    // The loop yields for up to 5 s so the click can be handled and hide the dialog.
    sim.MouseClick();
    for (wxStopWatch w; about->IsShown() && w.Time() < 5000;) {
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_FALSE(about->IsShown());
    // Top-level windows are destroyed, not deleted; the toolkit frees them later.
    about->Destroy();
}

TEST_F(AppTest, TheSplashHidesItselfAndTheLogoFollowsTheSetting) {
    TestApp& app = TestApp::get();
    Settings s = *app.settings();
    s.lgo = 1;
    app.setSettings(s);

    // Built with true it is the splash: its timer runs and it hides itself, waited for up to 10 s.
    // It shows the logo because lgo is 1.
    auto* splash = new AboutDialog(nullptr, true);
    EXPECT_TRUE(splash->showsLogo());
    EXPECT_TRUE(splash->splashTimerRunning());
    splash->Show();
    for (wxStopWatch w; splash->IsShown() && w.Time() < 10000;) {
        wxYield();
        wxMilliSleep(20);
    }
    EXPECT_FALSE(splash->IsShown());
    splash->Destroy();
}

} // namespace
} // namespace zel
