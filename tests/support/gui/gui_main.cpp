#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "../assert_capture.h"
#include "test_app.h"

namespace zel::test {

TestApp& TestApp::get() { return static_cast<TestApp&>(App::get()); }

bool TestApp::OnInit() {
    // Before anything asks where the configuration lives.
    char pattern[] = "/tmp/zel-gui-test-XXXXXX";
    if (!mkdtemp(pattern))
        return false;
    configDir_ = pattern;
    wxSetEnv("XDG_CONFIG_HOME", configDir_);
    // Recovery files of windows the tests open never reach the user's state folder either.
    wxSetEnv("XDG_STATE_HOME", configDir_);

    openConfig(userConfigPath(), wxString());
    Settings english = *settings_;
    english.language = "en";
    settings_ = std::make_shared<const Settings>(english);
    setUpLanguage();
    addImageHandlers();
    return true;
}

int TestApp::OnExit() {
    const int rc = App::OnExit();
    config_.reset();
    if (!configDir_.empty())
        wxFileName::Rmdir(configDir_, wxPATH_RMDIR_RECURSIVE);
    return rc;
}

} // namespace zel::test

// Listing the tests must work without a display (test discovery runs before Xvfb is there).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new zel::test::TestApp);
    if (!wxEntryStart(argc, argv))
        return 1;
    wxLog::SetActiveTarget(new wxLogStderr);
    zel::test::installAssertHandler();
    if (!wxTheApp->CallOnInit())
        return 1;
    const int rc = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return rc;
}
