#pragma once

#include <memory>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "zel/display/project.h"

class wxDC;
class wxMemoryDC;

namespace zel {

// A projection that can draw. Glyphs and scenes draw only through these operations, so the same
// drawing goes to the anti-aliased context, the fast one, or a recorder in the tests.
// Coordinates are screen pixels (floats); each context decides how to round them.
class DrawCtx : public Project {
public:
    DrawCtx(Project project, wxFont labelFont)
        : Project(std::move(project)), labelFont(std::move(labelFont)) {}
    virtual ~DrawCtx() = default;

    wxFont labelFont;

    virtual void setPen(Color c) = 0; // solid, width 1
    virtual void setPen(Color c, int width) = 0;
    virtual void clearPen() = 0;
    virtual void setBrush(Color c) = 0;
    virtual void clearBrush() = 0;
    virtual void setTextColor(Color c) = 0;                 // selects the label font too
    virtual void setScaledFont(Color c, double factor) = 0; // the label font, scaled
    virtual void drawLine(float x1, float y1, float x2, float y2) = 0;
    virtual void drawEllipse(float x, float y, float w, float h) = 0;
    virtual void drawText(const wxString& text, float x, float y) = 0; // top-left at (x, y)
    virtual void drawRectangle(float x, float y, float w, float h) = 0;
    virtual void drawBitmap(const wxBitmap& bitmap, float x, float y) = 0;
    // A context of the same kind with this projection and font, drawing onto another DC.
    virtual std::shared_ptr<DrawCtx> createForDc(wxMemoryDC& dc) const = 0;
    virtual void pushState() = 0; // saves translation and clipping
    virtual void popState() = 0;
    virtual void clip(float x, float y, float w, float h) = 0; // device coordinates
    virtual void translate(float dx, float dy) = 0;
    // For each character, the width of the text up to and including it, in the label font.
    virtual std::vector<float> partialTextExtents(const wxString& text) = 0;

protected:
    DrawCtx(const DrawCtx&) = default;
    DrawCtx& operator=(const DrawCtx&) = default;
};

// The context for one paint or screenshot of a model, with the settings in force: the
// anti-aliased one when the render style asks for it and the caller allows it, else the fast one.
// Returns null for a render style it does not know (nothing is drawn). clientSize is the size of
// the drawing area (the canvas's client size).
std::shared_ptr<DrawCtx> makeDrawCtx(wxDC& dc, bool niceAllowed, const Camera& camera,
                                     const EditorMesh& mesh, const ViewFlags& flags,
                                     wxSize clientSize);
// The same about the model's view centre found already (a window keeps it between paints).
std::shared_ptr<DrawCtx> makeDrawCtx(wxDC& dc, bool niceAllowed, const Camera& camera,
                                     const glm::vec3& centre, const ViewFlags& flags,
                                     wxSize clientSize);

// The label font of the settings.
wxFont labelFontOf(const Settings& settings);

} // namespace zel
