/*
 * Builds the drawing context a canvas paints through: a projection made from the camera, the view
 * centre, the client size, the settings and the flags, plus the label font. The settings' render
 * style picks the kind of context. The nice style gets a graphics context on the DC, where this is
 * allowed and one can be made; otherwise the fast context draws on the DC itself.
 */
#include "zel/display/gui/draw_ctx.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/graphics.h>

#include "zel/display/gui/fast_draw_ctx.h"
#include "zel/display/gui/nice_draw_ctx.h"
#include "zel/model/settings.h"

namespace zel {

// Sizes below 1 are raised to 1, so a zero or negative setting still gives a usable font.
wxFont labelFontOf(const Settings& settings) {
    return wxFont(wxFontInfo(std::max(1, settings.labelFontSize)).Family(wxFONTFAMILY_SWISS));
}

// Works out the mesh's view centre on each call; the other overload takes a centre already known.
std::shared_ptr<DrawCtx> makeDrawCtx(wxDC& dc, bool niceAllowed, const Camera& camera,
                                     const EditorMesh& mesh, const ViewFlags& flags,
                                     wxSize clientSize) {
    return makeDrawCtx(dc, niceAllowed, camera, viewCentre(mesh), flags, clientSize);
}

std::shared_ptr<DrawCtx> makeDrawCtx(wxDC& dc, bool niceAllowed, const Camera& camera,
                                     const glm::vec3& centre, const ViewFlags& flags,
                                     wxSize clientSize) {
    // The settings are fetched once, so the projection, the font and the style all come from the
    // same settings.
    const SettingsPtr settings = currentSettings();
    Project projection{computeViewMatrix(camera, centre),
                       static_cast<float>(clientSize.GetWidth()),
                       static_cast<float>(clientSize.GetHeight()),
                       camera,
                       *settings,
                       flags};
    wxFont font = labelFontOf(*settings);

    switch (settings->renderStyle) {
    case Settings::RenderStyle::NICE:
        if (niceAllowed) {
            // The shared pointer owns the graphics context and frees it with the drawing context.
            std::shared_ptr<wxGraphicsContext> gc(
                wxGraphicsRenderer::GetDefaultRenderer()->CreateContextFromUnknownDC(dc));
            if (gc)
                return std::make_shared<NiceDrawCtx>(std::move(projection), std::move(font),
                                                     std::move(gc));
            // No graphics context for this DC: draw the fast way rather than not at all.
        }
        return std::make_shared<FastDrawCtx>(std::move(projection), std::move(font), &dc);
    case Settings::RenderStyle::FAST:
        return std::make_shared<FastDrawCtx>(std::move(projection), std::move(font), &dc);
    }
    // Reached only for a render style the switch does not list.
    return nullptr;
}

} // namespace zel
