#pragma once

#include <wx/window.h>

#include "zel/display/project.h"
#include "zel/model/camera.h"

class wxDC;

namespace zel {

class CanvasOwner;

// The 3D view inside a model window. It holds the window's camera, paints the model through a
// drawing context and turns the mouse into camera moves: the middle button turns, the right one
// pans and the wheel zooms about the centre. What is drawn, and what a click does, is the owner's.
class Canvas : public wxWindow {
public:
    // The owner outlives the canvas (it is usually the parent window itself).
    Canvas(wxWindow* parent, CanvasOwner* owner);

    // Draws the scene on any DC: the paint handler allows the anti-aliased context, screenshots
    // do not.
    void draw(wxDC& dc, bool niceAllowed);
    // The projection of the model shown, for the current size, camera, settings and flags.
    Project getProject() const;
    // Zooms and centres the camera so the model fits. The fit is made again whenever the canvas
    // changes its size (laid out at last, tiled beside another model, the frame resized) until
    // the user zooms, pans or turns the camera, or a camera is set.
    void autoscale(const EditorMesh& mesh);
    // Zooms about the centre of the window by the wheel rotation (120 per notch on most mice).
    void zoom(int wheelRotation);

    const Camera& camera() const { return camera_; }
    void setCamera(const Camera& camera);

    // The tooltip names the point under the pointer in the model shown, or is hidden. The model,
    // the camera and whether the canvas is on the screen at all change under a pointer that
    // stays put, so it is worked out again after every paint and whenever the window holding the
    // canvas is activated or deactivated.
    void updateToolTip();

private:
    void onPaint();
    void onMotion(wxMouseEvent& e);
    void onSize(wxSizeEvent& e);
    void showToolTipAt(int x, int y);
    void hideToolTip();

    CanvasOwner* owner_;
    int lastX_ = 0;
    int lastY_ = 0;
    bool leftDown_ = false;
    bool rightDown_ = false;
    bool middleDown_ = false;
    Camera camera_;
    // The shown model's view centre between paints (asked for by const questions too).
    mutable ViewCentreCache centres_;
    // The camera is the fit of the last autoscale, and nobody has moved it since.
    bool fitted_ = false;
    // A paint has asked for the tooltip to be worked out once the drawing is done.
    bool toolTipPending_ = false;
};

} // namespace zel
