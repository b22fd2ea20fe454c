/*
 * Checks, with the running application, that a frame given a stored rectangle is pulled back onto
 * the screen and that later moves are written back to the settings. It also checks that grid
 * column widths remembered under a key are applied to a grid registered later under the same key.
 * The fixture copies the settings pointer before each test and puts it back afterwards, so records
 * written here do not reach other tests.
 */
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/grid.h>

#include "zel/editing/gui/window_geometry.h"
#include "zel/shell/gui/app.h"

using namespace zel;

namespace {
// Runs three rounds of yield plus idle processing, so events queued while earlier ones are handled
// also get a chance to run before stored values are read.
void pump() {
    for (int i = 0; i < 3; ++i) {
        wxYield();
        wxTheApp->ProcessIdle();
    }
}

class WindowGeometryTest : public testing::Test {
protected:
    // The saved pointer is restored in TearDown, which undoes both updateSettings and any geometry
    // the frames stored under "probe".
    void SetUp() override { saved_ = App::get().settings(); }
    void TearDown() override { App::get().setSettings(*saved_); }

private:
    SettingsPtr saved_;
};
} // namespace

TEST_F(WindowGeometryTest, AWindowComesBackOnTheScreenAndItsMovesAreKept) {
    // Remembered on a monitor to the left that is no longer there.
    updateSettings([](Settings& s) { s.windowRects["probe"] = {-900, 40, 400, 300, false}; });

    auto* frame = new wxFrame(nullptr, wxID_ANY, "probe");
    rememberWindowGeometry("probe", frame);
    // The stored rect spans x -900 to -500, wholly left of the screen, so it is placed at x 0 and
    // narrowed to the 100 px that must stay visible, while the height of 300 fits and is kept.
    EXPECT_EQ(frame->GetPosition().x, 0);
    EXPECT_EQ(frame->GetSize(), wxSize(100, 300)) << "a hundred pixels reach onto the screen";
    frame->Show();
    pump();

    // Moving and resizing the shown frame must reach the record under the same key; value_or turns
    // a missing record into a default rect, which then fails the comparison.
    frame->SetSize(120, 80, 500, 350);
    pump();
    const WindowRect kept = App::get().windowRect("probe").value_or(WindowRect{});
    EXPECT_EQ(kept, (WindowRect{120, 80, 500, 350, false}));
    frame->Destroy();
    pump();
}

TEST_F(WindowGeometryTest, ColumnWidthsLastForTheRunOfTheProgram) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "grid");
    auto* grid = new wxGrid(frame, wxID_ANY);
    grid->CreateGrid(2, 3);
    rememberColumnWidths("probe-table", grid);
    grid->SetColSize(1, 177);
    // The column-size event is built and processed by hand after SetColSize, since the test relies
    // on that event for the width to be recorded.
    wxGridSizeEvent resized(grid->GetId(), wxEVT_GRID_COL_SIZE, grid, 1);
    grid->ProcessWindowEvent(resized);

    // A second grid under the same key gets column 1 at 177, while the untouched column 0 matches
    // the first grid.
    auto* again = new wxGrid(frame, wxID_ANY);
    again->CreateGrid(2, 3);
    rememberColumnWidths("probe-table", again);
    EXPECT_EQ(again->GetColSize(1), 177);
    EXPECT_EQ(again->GetColSize(0), grid->GetColSize(0));
    frame->Destroy();
    pump();
}
