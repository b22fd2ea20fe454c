#include "zel/display/gui/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <wx/dcbuffer.h>
#include <wx/utils.h>

#include "zel/display/gui/canvas_owner.h"
#include "zel/display/gui/colour.h"
#include "zel/display/gui/draw_ctx.h"
#include "zel/model/settings.h"

namespace zel {

namespace {
// Radians per pixel of a middle-button drag.
constexpr double turnPerPixel = 0.01;
} // namespace

Canvas::Canvas(wxWindow* parent, CanvasOwner* owner)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(400, 300),
               wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE, "panel"),
      owner_(owner) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { onPaint(); });
    Bind(wxEVT_MOTION, &Canvas::onMotion, this);
    Bind(wxEVT_SIZE, &Canvas::onSize, this);
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& e) { zoom(e.GetWheelRotation()); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
        e.Skip();
        hideToolTip();
    });
    // Any button takes the keyboard to the canvas, so the model window's keys act on what the
    // user just clicked.
    const auto takeFocus = [this](wxMouseEvent& e) {
        e.Skip();
        if (!HasFocus())
            SetFocus();
    };
    Bind(wxEVT_MIDDLE_DOWN, takeFocus);
    Bind(wxEVT_RIGHT_DOWN, takeFocus);
    Bind(wxEVT_LEFT_DOWN, [this, takeFocus](wxMouseEvent& e) {
        takeFocus(e);
        owner_->onCanvasClick(getProject(), static_cast<float>(e.GetX()),
                              static_cast<float>(e.GetY()), e.ControlDown());
    });
    Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
        owner_->onCanvasDoubleClick(getProject(), static_cast<float>(e.GetX()),
                                    static_cast<float>(e.GetY()), e.ControlDown());
    });
}

void Canvas::draw(wxDC& dc, bool niceAllowed) {
    const auto ctx = makeDrawCtx(dc, niceAllowed, camera_, centres_.of(owner_->shownModel()),
                                 owner_->flags(), GetClientSize());
    if (ctx)
        owner_->draw(*ctx);
}

Project Canvas::getProject() const {
    const EditorMesh mesh = owner_->shownModel();
    const wxSize size = GetClientSize();
    Project p;
    p.matrix = computeViewMatrix(camera_, centres_.of(mesh));
    p.width = static_cast<float>(size.x);
    p.height = static_cast<float>(size.y);
    p.camera = camera_;
    p.settings = *currentSettings();
    p.flags = owner_->flags();
    return p;
}

void Canvas::autoscale(const EditorMesh& mesh) {
    const wxSize size = GetClientSize();
    camera_ = zel::autoscale(camera_, mesh, size.x, size.y);
    fitted_ = true;
    Refresh();
}

void Canvas::zoom(int wheelRotation) {
    const double f = std::pow(2.0, wheelRotation / 500.0);
    camera_.scale *= f;
    camera_.shiftX *= f;
    camera_.shiftY *= f;
    fitted_ = false;
    Refresh();
}

void Canvas::setCamera(const Camera& camera) {
    camera_ = camera;
    fitted_ = false;
    Refresh();
}

void Canvas::onSize(wxSizeEvent& e) {
    e.Skip();
    // A fit the user has not changed is kept a fit: the window is built at a provisional size and
    // laid out later, and tiling gives a model a part of the frame it was fitted to.
    if (fitted_) {
        const wxSize size = GetClientSize();
        camera_ = zel::autoscale(camera_, owner_->shownModel(), size.x, size.y);
    }
}

void Canvas::onPaint() {
    {
        wxBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(toWxColour(currentSettings()->backgroundColor)));
        dc.Clear();
        draw(dc, true);
    }
    // Whatever was repainted (another model, another camera, other settings) may have moved
    // the point under the pointer. The tooltip is set once the toolkit has finished drawing.
    if (!toolTipPending_) {
        toolTipPending_ = true;
        CallAfter([this] {
            toolTipPending_ = false;
            updateToolTip();
        });
    }
}

void Canvas::updateToolTip() {
    const wxPoint at = ScreenToClient(wxGetMousePosition());
    if (IsShownOnScreen() && GetClientRect().Contains(at))
        showToolTipAt(at.x, at.y);
    else
        hideToolTip();
}

void Canvas::showToolTipAt(int x, int y) {
    const auto text = owner_->hoverText(getProject(), static_cast<float>(x), static_cast<float>(y));
    if (!text)
        hideToolTip();
    else if (GetToolTipText() != *text)
        SetToolTip(*text);
}

void Canvas::hideToolTip() {
    if (GetToolTip())
        UnsetToolTip();
}

void Canvas::onMotion(wxMouseEvent& e) {
    const int x = e.GetX();
    const int y = e.GetY();
    const int dx = lastX_ - x;
    const int dy = lastY_ - y;
    bool moved = false;
    // A drag acts from its second motion event: the first only tells where it started.
    if (middleDown_ && e.MiddleIsDown()) {
        camera_.azimuth -= dx * turnPerPixel;
        camera_.elevation =
            std::clamp(camera_.elevation - dy * turnPerPixel, 0.0, std::numbers::pi);
        moved = moved || dx != 0 || dy != 0;
    }
    if (rightDown_ && e.RightIsDown()) {
        camera_.shiftX += dx;
        camera_.shiftY += dy;
        moved = moved || dx != 0 || dy != 0;
    }
    if (moved) {
        fitted_ = false;
        Refresh();
    }

    showToolTipAt(x, y);

    lastX_ = x;
    lastY_ = y;
    leftDown_ = e.LeftIsDown();
    rightDown_ = e.RightIsDown();
    middleDown_ = e.MiddleIsDown();
}

} // namespace zel
