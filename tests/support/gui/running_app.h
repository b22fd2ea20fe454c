#pragma once

#include <memory>
#include <vector>

#include <wx/string.h>
#include <wx/utils.h>

#include "support/temp_files.h"

class wxProcess;

namespace zel::test {

// Runs a command and gives its standard output, without the last line break.
wxString runCommand(const wxString& command);

// The real program, started on the test's X server as a user would from the command line, with
// a configuration folder ($XDG_CONFIG_HOME) of its own and a state folder ($XDG_STATE_HOME, where
// the recovery files live) of its own or the one given, so that several runs can share it. It is
// killed at the end if it still runs.
class RunningApp {
public:
    explicit RunningApp(const std::vector<wxString>& files, const wxString& stateDir = wxString());
    ~RunningApp();
    RunningApp(const RunningApp&) = delete;
    RunningApp& operator=(const RunningApp&) = delete;

    bool started() const { return pid_ != 0; }
    const wxString& configDir() const { return configDir_; }

    // The X window of a visible window whose title matches the pattern (the main frame by
    // default), once it is mapped; empty after a few seconds without.
    wxString waitForWindow(const wxString& titlePattern = "^ZEL$", int tenthsOfASecond = 100);
    // How many visible windows of this display have a title matching the pattern.
    static int countWindows(const wxString& titlePattern);
    // Keys pressed in the window given, through the X server.
    static void pressKeys(const wxString& window, const wxString& keys);
    // A click of the left button at a point of the window given.
    static void click(const wxString& window, int x, int y);

    // Exits through the File menu's accelerator, as a user would; true once the process ended.
    bool quit(const wxString& window);
    // Sends a signal; true once the process ended.
    bool signal(wxSignal signal);
    // True once the process has ended, waiting up to about ten seconds.
    bool waitForEnd();

    // What the program wrote on its standard error so far.
    wxString stderrText() const;
    // The recent files the program wrote at exit, most recent first.
    std::vector<wxString> recentFiles() const;

private:
    wxString stderrPath() const { return configDir_ + "/stderr.txt"; }

    TempDir config_;
    wxString configDir_ = wxString::FromUTF8(config_.path().string());
    wxProcess* process_ = nullptr;
    long pid_ = 0;
    std::shared_ptr<bool> ended_ = std::make_shared<bool>(false);
};

} // namespace zel::test
