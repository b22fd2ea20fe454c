/*
 * Entry point for tests without a GUI: it starts wx without an application, logs to stderr, and
 * turns wx assertions into test failures.
 */
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include "assert_capture.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    wxInitializer wx;
    if (!wx.IsOk())
        return 1;
    wxLog::SetActiveTarget(new wxLogStderr);
    zel::test::installAssertHandler();
    return RUN_ALL_TESTS();
}
