/*
 * Starts the built program as a child process and drives it from outside through xdotool commands
 * that run synchronously. The constructor gives the child a private configuration folder and sends
 * its standard error to a file in that folder. It starts the child asynchronously with a wxProcess
 * whose end event sets a shared flag. waitForEnd, quit, signal and the destructor poll that flag
 * while yielding to the event loop, and after exit stderrText and recentFiles read what the
 * program left in the folder.
 */
#include "running_app.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/fileconf.h>
#include <wx/process.h>
#include <wx/wfstream.h>

namespace zel::test {

using namespace std::chrono_literals;

// Standard error is collected but dropped; output lines are joined with line breaks and the
// trailing whitespace trimmed, so a single window id compares directly.
wxString runCommand(const wxString& command) {
    wxArrayString out, err;
    wxExecute(command, out, err, wxEXEC_SYNC | wxEXEC_NODISABLE);
    wxString text;
    for (const auto& line : out)
        text += line + "\n";
    return text.Trim();
}

RunningApp::RunningApp(const std::vector<wxString>& files, const wxString& stateDir) {
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    // Without a state folder given, the state files share the configuration folder.
    env.env["XDG_CONFIG_HOME"] = configDir_;
    env.env["XDG_STATE_HOME"] = stateDir.empty() ? configDir_ : stateDir;
    // Through a shell that keeps the program's standard error in a file and then becomes the
    // program (exec), so the process id is the program's.
    env.env["ZEL_TEST_STDERR"] = stderrPath();
    // $0 is the program path and "$@" the files, so each file arrives as one argument even with
    // spaces in it.
    std::vector<wxString> args{"/bin/sh", "-c", "exec \"$0\" \"$@\" 2>\"$ZEL_TEST_STDERR\"", ZEL_APP_PATH};
    args.insert(args.end(), files.begin(), files.end());
    std::vector<const wchar_t*> argv;
    for (const wxString& a : args)
        argv.push_back(a.wc_str());
    argv.push_back(nullptr);
    process_ = new wxProcess;
    // The flag outlives this object; the toolkit deletes the process object at the end.
    process_->Bind(wxEVT_END_PROCESS, [ended = ended_](wxProcessEvent& e) {
        *ended = true;
        e.Skip();
    });
    // pid_ stays 0 when the start fails, which started() reports.
    pid_ = wxExecute(argv.data(), wxEXEC_ASYNC, process_, &env);
}

// Kills only a process that still runs, then waits so that the end event is handled before the
// flag's last owner goes.
RunningApp::~RunningApp() {
    if (pid_ && wxProcess::Exists(pid_)) {
        wxProcess::Kill(pid_, wxSIGKILL);
        waitForEnd();
    }
}

// Tries up to tenthsOfASecond times, 100 ms apart (the default 100 gives about ten seconds), and
// keeps the first id when several windows match.
wxString RunningApp::waitForWindow(const wxString& titlePattern, int tenthsOfASecond) {
    for (int i = 0; i < tenthsOfASecond; ++i) {
        const wxString id = runCommand("xdotool search --onlyvisible --name '" + titlePattern + "'");
        if (!id.empty())
            return id.BeforeFirst('\n');
        std::this_thread::sleep_for(100ms);
    }
    return {};
}

int RunningApp::countWindows(const wxString& titlePattern) {
    const wxString ids = runCommand("xdotool search --onlyvisible --name '" + titlePattern + "'");
    // runCommand trimmed the last line break, so "1\n2" splits into exactly 2 ids.
    return ids.empty() ? 0 : static_cast<int>(wxSplit(ids, '\n').size());
}

void RunningApp::pressKeys(const wxString& window, const wxString& keys) {
    // --sync waits until the focus has moved before keys are sent; --clearmodifiers keeps held
    // modifiers out of the keys.
    runCommand("xdotool windowfocus --sync " + window);
    runCommand("xdotool key --clearmodifiers " + keys);
}

void RunningApp::click(const wxString& window, int x, int y) {
    runCommand(wxString::Format("xdotool mousemove --sync --window %s %d %d click 1", window, x, y));
}

bool RunningApp::waitForEnd() {
    // At most 100 rounds of 100 ms, about ten seconds.
    for (int i = 0; i < 100 && !*ended_; ++i) {
        std::this_thread::sleep_for(100ms);
        wxYield(); // the end of the child arrives through the event loop
    }
    // Clearing pid_ keeps signal and the destructor from acting on an ended process's id.
    if (*ended_)
        pid_ = 0;
    return *ended_;
}

bool RunningApp::quit(const wxString& window) {
    pressKeys(window, "ctrl+q");
    return waitForEnd();
}

bool RunningApp::signal(wxSignal signal) {
    if (!pid_)
        return false;
    wxProcess::Kill(pid_, signal);
    return waitForEnd();
}

wxString RunningApp::stderrText() const {
    std::ifstream in(stderrPath().utf8_string(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return wxString::FromUTF8(text.str());
}

// Reads file_0, file_1, … and stops at the first missing key, so a gap ends the list; with no ini
// file the list is empty.
std::vector<wxString> RunningApp::recentFiles() const {
    wxFileInputStream in(configDir_ + "/zel.ini");
    std::vector<wxString> files;
    if (!in.IsOk())
        return files;
    wxFileConfig config(in);
    wxString value;
    for (int i = 0; config.Read(wxString::Format("recent_files/file_%d", i), &value); ++i)
        files.push_back(value);
    return files;
}

} // namespace zel::test
