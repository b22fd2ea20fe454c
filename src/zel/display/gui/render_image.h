#pragma once

#include <functional>

#include <wx/gdicmn.h>
#include <wx/image.h>

#include "zel/model/color.h"

class wxDC;

namespace zel {

// A picture drawn off the screen: a bitmap of the size, filled with the background, handed to
// `draw` on a memory DC and returned as an image. Screenshots, captured animation frames and the
// images of zel-tool are made this way. An invalid image for a size without area.
wxImage renderImage(wxSize size, Color background, const std::function<void(wxDC&)>& draw);

} // namespace zel
