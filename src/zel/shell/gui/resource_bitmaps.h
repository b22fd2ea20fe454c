#pragma once

#include <wx/bmpbndl.h>
#include <wx/icon.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

namespace zel {

// Pictures built into the program (res/, embedded at build time). An SVG resource scales to any
// size and to high-DPI screens; a PNG one is used at its own size. An unknown name is a fault of
// the program: it asserts and gives an empty result.
wxBitmapBundle resourceBitmapBundle(const char* name, wxSize defaultSize);
// A PNG (or SVG, at its own size) resource as an image; empty when there is none.
wxImage resourceImage(const char* name);

// The application icon ("aaaaaa") in the sizes window managers ask for (16 to 256 pixels),
// drawn once per run.
const wxIconBundle& appIconBundle();
// The same icon in the sizes of a title bar and of a tab only (16 and 32 pixels, the toolkit's
// standard icon size): a small part of the drawing of all sizes, for windows shown while the
// program starts.
const wxIconBundle& appSmallIconBundle();
wxIcon appIcon(wxSize size = wxSize(32, 32));

} // namespace zel
