/*
 * Shows a bare wxFrame to check the GUI test setup can open windows.
 */
#include <gtest/gtest.h>
#include <wx/frame.h>

TEST(GuiHarness, ShowsAFrameUnderTheHiddenServer) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "probe");
    frame->Show();
    wxYield();
    EXPECT_TRUE(frame->IsShown());
    frame->Destroy();
}
