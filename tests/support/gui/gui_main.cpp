#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include "../assert_capture.h"
#include "zel/shell/gui/app.h"

namespace {
// The application object of the tests: App::get() works, but no main frame, splash or
// command-line files; each test builds the windows it needs.
class TestApp : public zel::App {
public:
    bool OnInit() override {
        zel::setSettingsProvider([this] { return settings_; });
        return true;
    }
};
} // namespace

// Listing the tests must work without a display (test discovery runs before Xvfb is there).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    wxApp::SetInstance(new TestApp);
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
