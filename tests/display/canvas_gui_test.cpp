#include <cmath>
#include <numbers>

#include <wx/stopwatch.h>
#include <wx/tooltip.h>
#include <wx/uiaction.h>

#include "shell/frame_fixture.h"
#include "zel/display/gui/canvas.h"
#include "zel/shell/gui/menus.h"

using namespace zel;
using namespace zel::test;

namespace {
enum Button { NONE, LEFT, MIDDLE, RIGHT };

void move(Canvas* c, int x, int y, Button held) {
    wxMouseEvent e(wxEVT_MOTION);
    e.SetPosition(wxPoint(x, y));
    e.SetLeftDown(held == LEFT);
    e.SetMiddleDown(held == MIDDLE);
    e.SetRightDown(held == RIGHT);
    e.SetEventObject(c);
    c->ProcessWindowEvent(e);
}

// A drag in steps of 10 pixels; the first motion event only tells where it starts.
void drag(Canvas* c, int x0, int y0, int dx, int dy, Button b) {
    move(c, x0, y0, NONE);
    const int steps = std::max(std::abs(dx), std::abs(dy)) / 10;
    for (int i = 0; i <= steps; ++i)
        move(c, x0 + dx * i / steps, y0 + dy * i / steps, b);
    move(c, x0 + dx, y0 + dy, NONE);
}

void wheel(wxWindow* w, int rotation) {
    wxMouseEvent e(wxEVT_MOUSEWHEEL);
    e.m_wheelRotation = rotation;
    e.m_wheelDelta = 120;
    e.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    e.SetEventObject(w);
    w->ProcessWindowEvent(e);
}
} // namespace

class CanvasTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        command(wxID_NEW);
        pump();
        canvas = view(0)->canvas();
        canvas->setCamera(Camera{});
    }
    Canvas* canvas = nullptr;
};

TEST_F(CanvasTest, AMiddleDragTurnsTheModelAndTheElevationStopsAtTheTopAndTheBottom) {
    drag(canvas, 200, 100, 30, 0, MIDDLE);
    EXPECT_NEAR(canvas->camera().azimuth, Camera{}.azimuth + 0.3, 1e-9);
    // Dragging down by 400 pixels would tilt by 4 radians: the view stops looking from above.
    drag(canvas, 200, 50, 0, 400, MIDDLE);
    EXPECT_DOUBLE_EQ(canvas->camera().elevation, std::numbers::pi);
    drag(canvas, 200, 50, 0, 20, MIDDLE);
    EXPECT_DOUBLE_EQ(canvas->camera().elevation, std::numbers::pi);
    // And up again it ends looking from below.
    drag(canvas, 200, 450, 0, -400, MIDDLE);
    EXPECT_DOUBLE_EQ(canvas->camera().elevation, 0.0);
    // The left button does not turn anything.
    const Camera before = canvas->camera();
    drag(canvas, 100, 100, 50, 50, LEFT);
    EXPECT_EQ(canvas->camera(), before);
}

TEST_F(CanvasTest, ARightDragMovesTheDrawingWithTheMouse) {
    const Vertex& v = view(0)->document().model.vertices().front();
    const glm::vec2 before = canvas->getProject().project(vertexPosition(v));
    drag(canvas, 100, 100, 10, 0, RIGHT);
    const glm::vec2 after = canvas->getProject().project(vertexPosition(v));
    EXPECT_NEAR(after.x - before.x, 10.0f, 1e-3);
    EXPECT_NEAR(after.y - before.y, 0.0f, 1e-3);
}

TEST_F(CanvasTest, OneWheelNotchZoomsAboutTheCentre) {
    Camera c;
    c.shiftX = 10;
    c.shiftY = -4;
    canvas->setCamera(c);
    wheel(canvas, 120);
    EXPECT_DOUBLE_EQ(canvas->camera().scale, 20.0 * std::pow(2.0, 0.24));
    EXPECT_DOUBLE_EQ(canvas->camera().shiftX, 10.0 * std::pow(2.0, 0.24));
    EXPECT_DOUBLE_EQ(canvas->camera().shiftY, -4.0 * std::pow(2.0, 0.24));
    // The wheel over the model window itself zooms the same way.
    wheel(view(0), -120);
    EXPECT_DOUBLE_EQ(canvas->camera().scale, 20.0);
}

TEST_F(CanvasTest, TheTooltipNamesThePointUnderTheMouse) {
    const Project p = canvas->getProject();
    const glm::vec2 at = p.project(vertexPosition(view(0)->document().model.vertices()[0]));
    move(canvas, static_cast<int>(at.x), static_cast<int>(at.y), NONE);
    EXPECT_EQ(canvas->GetToolTipText(), "Point 1: (1 1 0) [m]");
    move(canvas, 1, 1, NONE);
    EXPECT_EQ(canvas->GetToolTip(), nullptr);
}

namespace {
// The camera that autoscale gives for the canvas's present size.
Camera fitFor(MeshView* v, const Camera& c) {
    const wxSize size = v->canvas()->GetClientSize();
    return autoscale(c, v->shownModel(), size.x, size.y);
}
} // namespace

TEST_F(CanvasTest, TheFitFollowsTheSizeOfTheCanvasUntilTheCameraIsMovedOrSet) {
    // A new window: the fit made at construction is redone for the final size.
    command(wxID_NEW);
    MeshView* v = view(1);
    pump();
    EXPECT_EQ(v->canvas()->camera(), fitFor(v, Camera{}));
    // A file with a camera keeps it.
    Camera stored;
    stored.scale = 77;
    const wxString path = dir_ + "/with_camera.zel";
    ASSERT_TRUE(saveModel(toUtf8(path), v->document().model, stored, std::nullopt));
    frame->openFile(path);
    pump();
    MeshView* fromFile = view(2);
    EXPECT_EQ(fromFile->canvas()->camera(), stored);

    // Tiled, a model fitted to the whole frame is fitted to its part of it; the camera the file
    // gave and the one the user zoomed (the first view's, set by the fixture) stay.
    const Camera zoomed = view(0)->canvas()->camera();
    command(wxID_MDI_WINDOW_TILE_VERT);
    pump();
    ASSERT_LT(v->canvas()->GetClientSize().x, 400);
    EXPECT_EQ(v->canvas()->camera(), fitFor(v, Camera{}));
    EXPECT_TRUE(fitsItsCanvas(v));
    EXPECT_EQ(fromFile->canvas()->camera(), stored);
    EXPECT_EQ(view(0)->canvas()->camera(), zoomed);

    // A zoom ends the following; Autoscale starts it again.
    wheel(v->canvas(), 120);
    const Camera afterZoom = v->canvas()->camera();
    command(wxID_MDI_WINDOW_CASCADE);
    pump();
    EXPECT_EQ(v->canvas()->camera(), afterZoom);
    v->Activate();
    command(cmd::AUTOSCALE);
    command(wxID_MDI_WINDOW_TILE_VERT);
    pump();
    EXPECT_EQ(v->canvas()->camera(), fitFor(v, afterZoom));
    EXPECT_TRUE(fitsItsCanvas(v));
}

namespace {
// Runs events until done() holds or a few seconds have passed; the result is done().
template <class Done> bool waitFor(Done done) {
    for (wxStopWatch w; w.Time() < 5000;) {
        wxYield();
        if (done())
            return true;
        wxMilliSleep(10);
    }
    return done();
}

wxString toolTipOf(const Canvas* c) { return c->GetToolTip() ? c->GetToolTipText() : wxString("<none>"); }
} // namespace

TEST_F(CanvasTest, TheTooltipFollowsTheModelTheCameraAndTheTabUnderAPointerThatStaysPut) {
    MeshView* v = view(0);
    const Vertex& first = v->document().model.vertices()[0];
    const glm::vec2 at = canvas->getProject().project(vertexPosition(first));
    const wxString tip = "Point 1: (1 1 0) [m]";
    wxUIActionSimulator sim;
    sim.MouseMove(canvas->ClientToScreen(wxPoint(static_cast<int>(at.x), static_cast<int>(at.y))));
    ASSERT_TRUE(waitFor([&] { return toolTipOf(canvas) == tip; })) << toolTipOf(canvas);

    // The point goes (the confirmation already shows the model without it), and comes back.
    v->onCanvasClick(canvas->getProject(), at.x, at.y, false);
    command(cmd::DELETE_VERTICES);
    ASSERT_NE(v->currentAction(), nullptr);
    EXPECT_TRUE(waitFor([&] { return toolTipOf(canvas) == "<none>"; })) << toolTipOf(canvas);
    v->currentAction()->accept();
    ASSERT_EQ(v->document().model.vertices().size(), 3u);
    EXPECT_TRUE(waitFor([&] { return toolTipOf(canvas) == "<none>"; })) << toolTipOf(canvas);
    command(wxID_UNDO);
    EXPECT_TRUE(waitFor([&] { return toolTipOf(canvas) == tip; })) << toolTipOf(canvas);

    // The camera moves the point away from the pointer, and back.
    const Camera camera = canvas->camera();
    wheel(canvas, 600);
    EXPECT_TRUE(waitFor([&] { return toolTipOf(canvas) == "<none>"; })) << toolTipOf(canvas);
    canvas->setCamera(camera);
    EXPECT_TRUE(waitFor([&] { return toolTipOf(canvas) == tip; })) << toolTipOf(canvas);

    // Another tab in front: this canvas is off the screen, the new one names its own point.
    EditorMesh other = v->document().model;
    VertexList vs = other.vertices();
    vs[0].id = "X";
    command(wxID_NEW);
    MeshView* second = view(1);
    second->commitState("Rename", second->document().model.vertices(vs));
    second->canvas()->setCamera(camera);
    EXPECT_TRUE(waitFor([&] { return toolTipOf(canvas) == "<none>"; })) << toolTipOf(canvas);
    EXPECT_TRUE(waitFor([&] { return toolTipOf(second->canvas()) == "Point X: (1 1 0) [m]"; }))
        << toolTipOf(second->canvas());
    // Back again: the first one's point is named anew.
    v->Activate();
    EXPECT_TRUE(waitFor([&] { return toolTipOf(canvas) == tip; })) << toolTipOf(canvas);
    EXPECT_TRUE(waitFor([&] { return toolTipOf(second->canvas()) == "<none>"; }));

    // The pointer leaves: nothing to name.
    sim.MouseMove(frame->GetScreenPosition() + wxSize(frame->GetSize().x + 20, 0));
    EXPECT_TRUE(waitFor([&] { return toolTipOf(canvas) == "<none>"; })) << toolTipOf(canvas);
}
