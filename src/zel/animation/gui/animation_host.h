#pragma once

#include <optional>
#include <string>

#include <wx/image.h>
#include <wx/string.h>

#include "zel/model/editor_mesh.h"

class wxWindow;

namespace zel {

// What the animation window needs from the model window it serves. The model window implements
// it, so the animation never includes the model window's header.
class AnimationHost {
public:
    // The document's model (the frequency list is made from it).
    virtual EditorMesh documentModel() const = 0;
    // The model as the editing action in progress shows it, else the document's: what moves.
    virtual EditorMesh animatedModel() const = 0;
    // The title of the model window and the document's name (for the image's file name).
    virtual wxString viewTitle() const = 0;
    virtual std::string documentName() const = 0;
    // Repaints the canvas, which asks the animation window to paint its tiles while it is shown.
    virtual void refreshCanvas() = 0;
    // The canvas rendered as a screenshot renders it; an invalid image when it has no size.
    virtual wxImage renderCanvas() = 0;
    // The model window's screenshot command.
    virtual void takeScreenshot() = 0;
    // Play is possible, the animation runs, Stop is possible: the model window's commands follow.
    virtual void animationControlsChanged(bool playEnabled, bool playing, bool stopEnabled) = 0;
    // The save dialog for the animated image: the chosen path, or nothing when cancelled.
    virtual std::optional<wxString> chooseSaveFile(wxWindow* parent, const wxString& message,
                                                   const wxString& dir, const wxString& file,
                                                   const wxString& wildcard) = 0;

protected:
    ~AnimationHost() = default;
};

} // namespace zel
