#pragma once

#include <optional>

#include <wx/string.h>

#include "zel/display/project.h"
#include "zel/model/camera.h"
#include "zel/model/editor_mesh.h"

namespace zel {

class DrawCtx;

// What a canvas needs from the window that owns it. The canvas keeps the camera and turns the
// mouse into camera moves; everything about the model (what is shown, how it is drawn, what a
// click does) is the owner's.
class CanvasOwner {
public:
    // The model shown: the one the camera fits and the projection is made for.
    virtual EditorMesh shownModel() const = 0;
    // What the window shows (points, lines, labels, ...).
    virtual const ViewFlags& flags() const = 0;
    // Paints the scene on a context set up for the canvas.
    virtual void draw(DrawCtx& ctx) = 0;
    // A left click and a left double click at (x, y) in canvas pixels.
    virtual void onCanvasClick(const Project& project, float x, float y, bool ctrl) = 0;
    virtual void onCanvasDoubleClick(const Project& project, float x, float y, bool ctrl) = 0;
    // The tooltip for the mouse at (x, y); none hides it.
    virtual std::optional<wxString> hoverText(const Project& project, float x, float y) const = 0;

protected:
    ~CanvasOwner() = default;
};

} // namespace zel
