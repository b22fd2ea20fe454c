#pragma once

#include <wx/string.h>

#include "zel/shell/gui/app.h"

namespace zel::test {

// The application object of the GUI tests: App::get() works and the settings are connected, but
// no main frame, splash or command-line files; each test builds the windows it needs. Its
// configuration lives in a fresh folder of its own ($XDG_CONFIG_HOME), removed at exit, so tests
// never read or write the user's settings. The texts are English unless a test switches.
class TestApp : public App {
public:
    static TestApp& get();

    bool OnInit() override;
    int OnExit() override;

    const wxString& configDir() const { return configDir_; }

    using App::addImageHandlers;
    using App::finishStartUpAfterFirstPaint;
    using App::installTranslations;
    using App::OnCmdLineParsed;
    using App::OnInitCmdLine;
    using App::openCommandLineFiles;
    using App::openConfig;
    using App::setUpLanguage;
    using App::userConfigPath;
    using App::writeConfig;

    // Start-up's last steps may run once more.
    void forgetFinishedStartUp() { startUpFinished_ = false; }

private:
    wxString configDir_;
};

} // namespace zel::test
