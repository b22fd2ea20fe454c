#pragma once

#include <wx/colour.h>

#include "zel/model/color.h"

namespace zel {

// The toolkit's colour (opaque) for a colour of the model or of the settings.
inline wxColour toWxColour(Color c) {
    return wxColour(c.r, c.g, c.b);
}

} // namespace zel
