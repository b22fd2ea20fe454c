// Starts the real program on this test's own X server, as a user would from the command line.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "support/gui/running_app.h"
#include "support/temp_files.h"
#include "zel/model/model_file.h"
#include "zel/model/strings.h"

namespace {
using namespace std::chrono_literals;

using zel::test::RunningApp;

wxString run(const wxString& command) { return zel::test::runCommand(command); }
} // namespace

TEST(EndToEnd, ShowsTheExampleModelAndKeepsAScreenshot) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxString example = wxString(ZEL_SOURCE_DIR) + "/examples/motor_pump.zel";
    RunningApp app({example});
    ASSERT_TRUE(app.started());
    const wxString window = app.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main frame never appeared";
    // The About box shows for two seconds at start.
    std::this_thread::sleep_for(3500ms);
    const wxString shot = "e2e_motor_pump.png";
    run("/usr/bin/import -window root " + shot);

    wxImage image;
    ASSERT_TRUE(image.LoadFile(shot, wxBITMAP_TYPE_PNG));
    // The frame comes up at 750 x 550: below the toolbar the canvas is white with the model's
    // grey lines and coloured points on it.
    int background = 0;
    int drawn = 0;
    for (int y = 150; y < 500; ++y) {
        for (int x = 20; x < 700; ++x) {
            const int sum = image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y);
            background += sum == 3 * 255;
            drawn += sum < 3 * 200;
        }
    }
    EXPECT_GT(background, 150000) << "the canvas is not showing";
    EXPECT_GT(drawn, 1000) << "the model is not drawn";
    EXPECT_TRUE(app.quit(window)) << "Ctrl+Q did not end the program";
}

// GTK reports misuse of its widgets on standard error ("Gtk-CRITICAL **", "GLib-GObject-WARNING
// **"); a clean start, a model window and a clean exit print none of them.
TEST(EndToEnd, StartsAndEndsWithoutToolkitWarnings) {
    const wxString example = wxString(ZEL_SOURCE_DIR) + "/examples/motor_pump.zel";
    RunningApp app({example});
    ASSERT_TRUE(app.started());
    const wxString window = app.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main frame never appeared";
    std::this_thread::sleep_for(2500ms);
    EXPECT_TRUE(app.quit(window));
    const wxString text = app.stderrText();
    wxArrayString lines = wxSplit(text, '\n');
    for (const wxString& line : lines)
        EXPECT_FALSE(line.Contains("-WARNING **") || line.Contains("-CRITICAL **")) << line;
}

// The About splash comes up over the first model window once it is drawn, and goes by itself.
TEST(EndToEnd, TheAboutSplashShowsAtStartAndGoesByItself) {
    const wxString example = wxString(ZEL_SOURCE_DIR) + "/examples/motor_pump.zel";
    RunningApp app({example});
    ASSERT_TRUE(app.started());
    const wxString window = app.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main frame never appeared";
    EXPECT_FALSE(app.waitForWindow("^About$", 100).empty()) << "no splash at start";
    bool gone = false;
    for (int i = 0; i < 60 && !gone; ++i) {
        std::this_thread::sleep_for(100ms);
        gone = RunningApp::countWindows("^About$") == 0;
    }
    EXPECT_TRUE(gone) << "the splash stayed";
    EXPECT_TRUE(app.quit(window));
}

TEST(EndToEnd, PlayMovesTheExampleModel) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    const wxString example = wxString(ZEL_SOURCE_DIR) + "/examples/motor_pump.zel";
    RunningApp app({example});
    ASSERT_TRUE(app.started());
    const wxString window = app.waitForWindow();
    ASSERT_FALSE(window.empty()) << "the main frame never appeared";
    std::this_thread::sleep_for(3500ms);
    // Space plays the animation of the model window, which shows the animation controls.
    run("xdotool windowfocus --sync " + window);
    run("xdotool key --clearmodifiers space");
    std::this_thread::sleep_for(1000ms);
    run("/usr/bin/import -window root e2e_play_1.png");
    std::this_thread::sleep_for(170ms);
    run("/usr/bin/import -window root e2e_play_2.png");

    wxImage first;
    wxImage second;
    ASSERT_TRUE(first.LoadFile("e2e_play_1.png", wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(second.LoadFile("e2e_play_2.png", wxBITMAP_TYPE_PNG));
    ASSERT_EQ(first.GetSize(), second.GetSize());
    int differing = 0;
    for (int y = 0; y < first.GetHeight(); ++y)
        for (int x = 0; x < first.GetWidth(); ++x)
            differing += first.GetRed(x, y) != second.GetRed(x, y) ||
                         first.GetGreen(x, y) != second.GetGreen(x, y) ||
                         first.GetBlue(x, y) != second.GetBlue(x, y);
    EXPECT_GT(differing, 50) << "the canvas did not move between the two pictures";
    EXPECT_TRUE(app.quit(window)) << "Ctrl+Q did not end the program";
}

TEST(EndToEnd, OpensTheFilesOfTheCommandLineInOrder) {
    const zel::test::TempDir temp;
    const wxString dir = wxString::FromUTF8(temp.path().string());
    const wxString first = dir + "/first.zel";
    const wxString second = dir + "/second.zel";
    const auto record = zel::newDocument("x");
    ASSERT_TRUE(
        zel::saveModel(zel::toUtf8(first), record.document.model, std::nullopt, std::nullopt));
    ASSERT_TRUE(
        zel::saveModel(zel::toUtf8(second), record.document.model, std::nullopt, std::nullopt));
    {
        RunningApp app({first, second});
        const wxString window = app.waitForWindow();
        ASSERT_FALSE(window.empty());
        std::this_thread::sleep_for(1500ms);
        ASSERT_TRUE(app.quit(window));
        // Each opened file went to the front of the recent files: the second was opened last.
        EXPECT_EQ(app.recentFiles(), (std::vector<wxString>{second, first}));
    }
}

TEST(EndToEnd, AnUnknownOptionGivesTheUsageAndStatusTwoAndHelpStatusZero) {
    char pattern[] = "/tmp/zel-e2e-usage-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["XDG_CONFIG_HOME"] = pattern;
    struct Case {
        const char* arguments;
        long status;
    };
    for (const Case& c : {Case{"--no-such-option", 2}, Case{"-q model.zel", 2}, Case{"--help", 0}}) {
        wxArrayString out, err;
        const long status = wxExecute(wxString("'") + ZEL_APP_PATH + "' " + c.arguments, out, err,
                                      wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
        EXPECT_EQ(status, c.status) << c.arguments;
        wxString text;
        for (const auto& line : out)
            text += line + "\n";
        for (const auto& line : err)
            text += line + "\n";
        EXPECT_TRUE(text.Contains("Usage:")) << c.arguments << ": " << text;
        EXPECT_TRUE(text.Contains("zel-file")) << c.arguments;
    }
    // Nothing was started, so nothing was written.
    EXPECT_FALSE(wxFileName::FileExists(wxString(pattern) + "/zel.ini"));
    wxFileName::Rmdir(pattern, wxPATH_RMDIR_RECURSIVE);
}

// Asked from a terminal without a display, --help and --version still answer on standard output.
TEST(EndToEnd, HelpAndVersionAnswerWithoutADisplay) {
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env.erase("DISPLAY");
    env.env.erase("WAYLAND_DISPLAY");
    struct Case {
        const char* arguments;
        const char* firstLine;
    };
    for (const Case& c : {Case{"--version", "zel 1.10.0"}, Case{"--help", "Usage: zel"}, Case{"-h model.zel", "Usage: zel"}}) {
        wxArrayString out, err;
        const long status = wxExecute(wxString("'") + ZEL_APP_PATH + "' " + c.arguments, out, err,
                                      wxEXEC_SYNC | wxEXEC_NODISABLE, &env);
        EXPECT_EQ(status, 0) << c.arguments;
        ASSERT_FALSE(out.empty()) << c.arguments;
        EXPECT_TRUE(out[0].StartsWith(c.firstLine)) << c.arguments << ": " << out[0];
        EXPECT_TRUE(err.empty()) << c.arguments << ": " << err[0];
    }
}
